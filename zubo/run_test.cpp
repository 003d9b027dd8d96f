#include "run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_fixture.h"
#include "test_support.h"

namespace {

// The arguments, screen and terminal go into the run; the fields after them are what is expected
// to come out.
struct RunCase {
  const char* name;
  std::vector<std::string> arguments;
  ScreenSize screen;
  bool terminal;
  int width;
  int height;
  bool pause;
  int screen_asked;
};

class RunTest : public testing::TestWithParam<RunCase> {};
PRINT_CASE_BY_NAME(RunCase)

// The settings a run ends up with, and the output for a file of two items.
TEST_P(RunTest, TakesDefaultsFromTheScreen) {
  const RunCase& c = GetParam();
  TextFile file("a\nb\n");
  std::vector<std::string> texts = {"zubo"};
  texts.insert(texts.end(), c.arguments.begin(), c.arguments.end());
  texts.push_back(file.path);
  std::vector<char*> argv;
  // argv points into the strings of texts, so texts must not grow or change after this loop.
  for (std::string& text : texts) {
    argv.push_back(text.data());
  }
  // The console is shared between tests; starting from a new one makes screen_asked count this run
  // alone.
  fake_console = {};
  fake_console.screen = c.screen;
  fake_console.terminal = c.terminal;
  Settings s;
  const Outcome outcome = run_in_process(s, [&] { run_program(s, static_cast<int>(argv.size()), argv.data()); });
  // A status of -1 means that run_program returned and did not go through end_program.
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(s.width, c.width);
  EXPECT_EQ(s.height, c.height);
  EXPECT_EQ(s.pause_pages, c.pause);
  EXPECT_EQ(fake_console.screen_asked, c.screen_asked);
  // Each one-letter item is padded to 4 characters, so two of them take 8 on one line. The case
  // with width 4 gets a single column, written without padding.
  EXPECT_EQ(outcome.out, c.width > 8 ? "a   b   \n" : "a\nb\n");
  EXPECT_EQ(outcome.items_held, 0);
}

// The 1 by 1 screen in both_given_screen_not_asked differs from the expected 50 by 9, so a size
// wrongly taken from the screen would show.
INSTANTIATE_TEST_SUITE_P(
    Defaults, RunTest,
    testing::Values(RunCase{"screen_80_by_25", {}, {80, 25}, true, 80, 24, true, 1},
                    RunCase{"flow_takes_all_rows", {"-f"}, {80, 25}, true, 80, 25, true, 1},
                    RunCase{"screen_132_by_43", {}, {132, 43}, true, 132, 42, true, 1},
                    RunCase{"explicit_height_kept", {"-h", "7"}, {80, 25}, true, 80, 7, true, 1},
                    RunCase{"explicit_height_kept_with_flow", {"-fh7"}, {80, 25}, true, 80, 7, true, 1},
                    RunCase{"explicit_width", {"-w", "4"}, {80, 25}, true, 4, 24, true, 1},
                    RunCase{"both_given_screen_not_asked", {"-w50", "-h9"}, {1, 1}, true, 50, 9, true, 0},
                    RunCase{"redirected_output_never_pauses", {}, {80, 25}, false, 80, 24, false, 1},
                    RunCase{"continuous", {"-c"}, {80, 25}, true, 80, 24, false, 1}),
    case_name<RunCase>);

TEST(RunProgram, FileThatCannotBeOpened) {
  char program[] = "zubo";
  char name[] = "zubo_no_such_file_here";
  char* argv[] = {program, name, nullptr};
  Settings s;
  // The count of 2 covers the program and the file name, not the closing null.
  const Outcome outcome = run_in_process(s, [&] { run_program(s, 2, argv); });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "Unable to open \"zubo_no_such_file_here\".\n");
  EXPECT_EQ(outcome.err, "");
}

}  // namespace
