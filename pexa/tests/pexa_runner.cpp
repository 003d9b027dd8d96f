/*
 * Writes the list to a temporary file and hands pexa_main its path ahead of the caller's
 * arguments.
 */
#include "pexa_runner.h"

#include "pexa_main.h"
#include "temp_dir.h"

Captured run_pexa(const std::vector<std::string>& args, const std::string& list, wordgames::Env env) {
  TempDir dir;
  std::vector<std::string> words = {"pexa", "-f", dir.file("list.lst", list)};
  words.insert(words.end(), args.begin(), args.end());
  return run_entry(pexa_main, words, env);
}
