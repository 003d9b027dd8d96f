#include "capture.h"

#include <cstdio>
#include <unistd.h>

#include "fail.h"
#include "output.h"
#include "temp_dir.h"

namespace {
struct RunEnded {
  int status;
};
}  // namespace

Captured capture_run(const std::function<void()>& body) {
  FILE* file = temp_stream();
  int saved_fd = out_fd;
  void (*saved_exit)(int) = run_exit;
  out_discard();
  out_fd = fileno(file);
  run_exit = [](int status) { throw RunEnded{status}; };
  Captured result;
  try {
    body();
    out_flush();
  } catch (const RunEnded& e) {
    result.status = e.status;
  }
  out_fd = saved_fd;
  run_exit = saved_exit;
  std::rewind(file);
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) result.out.append(buffer, n);
  std::fclose(file);
  return result;
}
