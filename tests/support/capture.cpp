#include "capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "temp_dir.h"

namespace {

// What the stream holds, from its start; the stream is closed.
std::string read_back(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

Captured run_entry(Entry entry, std::vector<std::string> args, wordgames::Env env) {
  std::FILE* out = temp_stream();
  std::FILE* err = temp_stream();
  int null_in = open("/dev/null", O_RDONLY);
  if (null_in < 0) throw std::runtime_error("cannot open /dev/null");
  env.in = null_in;
  env.out = fileno(out);
  env.err = fileno(err);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Captured result;
  result.status = entry(static_cast<int>(args.size()), argv.data(), env);
  close(null_in);
  result.out = read_back(out);
  result.err = read_back(err);
  return result;
}

Captured run_entry_on_list(Entry entry, const char* program, const std::string& list, std::vector<std::string> args,
                           wordgames::Env env) {
  TempDir dir;
  args.insert(args.begin(), {program, "-f", dir.file("list.lst", list)});
  return run_entry(entry, args, env);
}

Captured capture_run(const std::function<void(wordgames::Writer&)>& body) {
  std::FILE* out = temp_stream();
  std::FILE* err = temp_stream();
  Captured result;
  {
    wordgames::Writer writer(fileno(out), fileno(err), "test");
    try {
      body(writer);
      writer.flush();
    } catch (const wordgames::RunEnd& end) {
      result.status = end.status;
      try {
        writer.flush();
      } catch (const wordgames::RunEnd&) {
      }
    }
  }
  result.out = read_back(out);
  result.err = read_back(err);
  return result;
}
