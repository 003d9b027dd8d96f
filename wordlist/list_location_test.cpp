#include "list_location.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fail.h"
#include "output.h"
#include "platform/platform.h"

namespace {

struct RunEnded {
  int status;
};

std::string own_dir() {
  std::string path = own_program_path(nullptr);
  return path.substr(0, path.find_last_of('/') + 1);
}

TEST(ProgramDir, IsTheRunningProgramsDirectory) {
  std::string list_path;
  size_t dir = program_dir(list_path, "ignored");
  EXPECT_EQ(list_path.substr(0, dir), own_dir());
  EXPECT_TRUE(std::filesystem::exists(list_path));
}

TEST(SetListName, EqualsStandsForTheProgramsDirectory) {
  std::string list_path;
  set_list_name(list_path, "=big.lst", nullptr);
  EXPECT_EQ(list_path, own_dir() + "big.lst");
  set_list_name(list_path, "words.txt", nullptr);
  EXPECT_EQ(list_path, "words.txt");
  set_list_name(list_path, "=", nullptr);
  EXPECT_EQ(list_path, own_dir());
  std::string long_name(5000, 'n');
  set_list_name(list_path, long_name.c_str(), nullptr);
  EXPECT_EQ(list_path, long_name);
}

// Opens list_path expecting the run to end; returns what was printed.
std::string open_failure(std::string list_path) {
  FILE* out = std::tmpfile();
  out_fd = fileno(out);
  run_exit = [](int status) { throw RunEnded{status}; };
  static WordList list;
  int status = 0;
  try {
    open_word_list(list, list_path, nullptr);
    close_word_list(list);
  } catch (const RunEnded& e) {
    status = e.status;
  }
  out_flush();
  out_fd = 1;
  std::string printed(8192, '\0');
  std::rewind(out);
  printed.resize(std::fread(printed.data(), 1, printed.size(), out));
  std::fclose(out);
  EXPECT_EQ(status, 1);
  return printed;
}

TEST(OpenWordList, UnopenableNamesGiveTheMessage) {
  EXPECT_EQ(open_failure("/nonexistent/x.lst"), "Error: unable to open \"/nonexistent/x.lst\".\n");
  // A directory opens on this system but is no list.
  EXPECT_EQ(open_failure("/tmp"), "Error: unable to open \"/tmp\".\n");
  std::string long_name(5000, 'n');
  EXPECT_EQ(open_failure(long_name), "Error: unable to open \"" + long_name + "\".\n");
}

}  // namespace
