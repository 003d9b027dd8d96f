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
