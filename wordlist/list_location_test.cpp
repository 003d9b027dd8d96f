/*
 * Checks how a word list's name becomes a path and what happens when that path cannot be opened.
 * The expected directory is worked out separately from own_program_path, so the "=" cases compare
 * two routes to the same place. Failed opens run inside a capture, which hands back the status and
 * both output streams.
 */
#include "list_location.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "capture.h"
#include "platform/platform.h"

using namespace wordgames::wordlist;

namespace {

using wordgames::own_program_path;

std::string own_dir() {
  // The null argument leaves only the system's answer. Without a slash, find_last_of gives npos,
  // which wraps to 0 when 1 is added, so the directory is empty.
  std::string path = own_program_path(nullptr);
  return path.substr(0, path.find_last_of('/') + 1);
}

TEST(ProgramDir, EndsAfterTheLastSlashBackslashOrColon) {
  struct Case {
    const char* path;
    const char* dir;
  } cases[] = {{"C:\\GAMES\\PEXA.EXE", "C:\\GAMES\\"},
               {"/usr/lib/wordgames/pexa", "/usr/lib/wordgames/"},
               {"pexa", ""},
               {"A:pexa", "A:"},
               {"a/b\\c", "a/b\\"}};
  for (const Case& c : cases) {
    std::string list_path;
    // One call fills list_path with the whole path and returns the directory's length: for "a/b\c"
    // that is 4, the separator included.
    size_t dir = program_dir(list_path, c.path);
    EXPECT_EQ(list_path, c.path);
    EXPECT_EQ(list_path.substr(0, dir), c.dir) << c.path;
  }
}

TEST(ProgramDir, TheRunningProgramIsFound) {
  std::string path = own_program_path("ignored");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(path.front(), '/');
}

TEST(SetListName, EqualsStandsForTheProgramsDirectory) {
  std::string list_path;
  set_list_name(list_path, "=big.lst", nullptr);
  EXPECT_EQ(list_path, own_dir() + "big.lst");
  set_list_name(list_path, "words.txt", nullptr);
  EXPECT_EQ(list_path, "words.txt");
  set_list_name(list_path, "=", nullptr);
  EXPECT_EQ(list_path, own_dir());
  // Longer than Linux's usual path limit of 4096 bytes, so a fixed buffer of that size would cut
  // it.
  std::string long_name(5000, 'n');
  set_list_name(list_path, long_name.c_str(), nullptr);
  EXPECT_EQ(list_path, long_name);
}

// Opens list_path expecting the run to end; returns the message.
std::string open_failure(std::string list_path) {
  Captured run = capture_run([&](wordgames::Writer&) { open_word_list(list_path, nullptr, wordgames::Env{}); });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  return run.err;
}

TEST(OpenWordList, UnopenableNamesGiveTheMessage) {
  EXPECT_EQ(open_failure("/nonexistent/x.lst"), "Error: unable to open \"/nonexistent/x.lst\".\n");
  // A directory opens on this system but is no list.
  EXPECT_EQ(open_failure("/tmp"), "Error: unable to open \"/tmp\".\n");
  std::string long_name(5000, 'n');
  EXPECT_EQ(open_failure(long_name), "Error: unable to open \"" + long_name + "\".\n");
}

}  // namespace
