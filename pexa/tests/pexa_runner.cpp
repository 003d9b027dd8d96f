#include "pexa_runner.h"

#include "run.h"
#include "temp_dir.h"

Captured run_pexa(const std::vector<std::string>& args, const std::string& list) {
  TempDir dir;
  std::vector<std::string> words = {"pexa", "-f", dir.file("list.lst", list)};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return capture_run([&] { pexa_main(static_cast<int>(words.size()), argv.data()); });
}
