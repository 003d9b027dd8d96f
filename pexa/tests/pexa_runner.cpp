#include "pexa_runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "run.h"

Captured run_pexa(const std::vector<std::string>& args, const std::string& list) {
  char path[] = "/tmp/pexa-list-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  std::ofstream(path, std::ios::binary) << list;

  std::vector<std::string> words = {"pexa", "-f", path};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Captured result = capture_run([&] { pexa_main(static_cast<int>(words.size()), argv.data()); });
  std::remove(path);
  return result;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
