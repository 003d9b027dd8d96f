#include "zubo_main.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "fake_allocator.h"
#include "helpers.h"
#include "temp_dir.h"
#include "zubo_fixture.h"

using namespace wordgames::zubo;
using namespace wordgames::zubo::console;

namespace {

struct RunCase {
  const char* name;
  std::vector<std::string> arguments;
  ScreenSize screen;
  bool terminal;
  int width;
  // The rows of a page: one less than the screen's, so 25 gives 24, but all 25 with -f; a height
  // given with -h stays as it is.
  int height;
  bool pause;
  // How often the whole run asks for the screen size, the question in settings_for_run included.
  int screen_asked;
};

class RunTest : public testing::TestWithParam<RunCase> {};
PRINT_CASE_BY_NAME(RunCase)

// The settings a run ends up with, and the output for a file of two items.
TEST_P(RunTest, TakesDefaultsFromTheScreen) {
  const RunCase& c = GetParam();
  const WithoutEnvironment no_screen_size({"COLUMNS", "LINES"});
  TextFile file("a\nb\n");
  std::vector<std::string> arguments = c.arguments;
  arguments.push_back(file.path);
  FakeConsole console;
  console.screen = c.screen;
  console.terminal = c.terminal;

  fake_console = console;
  CommandLine line("zubo", arguments);
  Settings s;
  const Captured settings = capture_run([&](wordgames::Writer& out, const wordgames::Env&) {
    s = settings_for_run(line.argc(), line.argv(), out, FAKE_CONSOLE);
  });
  EXPECT_EQ(settings.status, -1);
  EXPECT_EQ(s.width, c.width);
  EXPECT_EQ(s.height, c.height);
  EXPECT_EQ(s.pause_pages, c.pause);

  fake_console = console;
  fake_allocator = {};
  const Captured outcome = run_main(arguments, fake_memory());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(fake_console.screen_asked, c.screen_asked);
  EXPECT_EQ(outcome.out, c.width > 8 ? "a   b\n" : "a\nb\n");
  EXPECT_EQ(fake_allocator.held(), 0u);
}

// The redirected case also reads COLUMNS and LINES, so it expects 80 by 24 on the condition that
// neither asks for another size.
INSTANTIATE_TEST_SUITE_P(
    Defaults, RunTest,
    // At a terminal the size is asked at the start and again before the
    // page, unless the command line gives both; redirected output asks once.
    testing::Values(RunCase{"screen_80_by_25", {}, {80, 25}, true, 80, 24, true, 2},
                    RunCase{"flow_takes_all_rows", {"-f"}, {80, 25}, true, 80, 25, true, 2},
                    RunCase{"screen_132_by_43", {}, {132, 43}, true, 132, 42, true, 2},
                    RunCase{"explicit_height_kept", {"-h", "7"}, {80, 25}, true, 80, 7, true, 2},
                    RunCase{"explicit_height_kept_with_flow", {"-fh7"}, {80, 25}, true, 80, 7, true, 2},
                    RunCase{"explicit_width", {"-w", "4"}, {80, 25}, true, 4, 24, true, 2},
                    RunCase{"both_given_screen_not_asked", {"-w50", "-h9"}, {1, 1}, true, 50, 9, true, 0},
                    RunCase{"redirected_output_never_pauses", {}, {80, 25}, false, 80, 24, false, 1},
                    RunCase{"continuous", {"-c"}, {80, 25}, true, 80, 24, false, 2}),
    case_name<RunCase>);

// The input is opened before any item is read, so the run ends with the message and no page begun.
TEST(RunProgram, FileThatCannotBeOpened) {
  const Captured outcome = run_main({"zubo_no_such_file_here"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Unable to open \"zubo_no_such_file_here\".\n");
}

// A run that ends early, at a key or when memory runs out for good, gives
// back every chunk it took and closes the file it opened.
TEST(RunProgram, AnEarlyEndReleasesWhatTheRunHeld) {
  struct Case {
    std::vector<std::string> options;
    std::vector<int> keys;
    std::vector<int> failing;
    std::size_t chunk_size;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"-w", "4", "-h", "2"},
       {'q'},
       {},
       ITEM_CHUNK_SIZE,
       0,
       "a\nb\n[2/4] Press any key to continue...\r" + std::string(44, ' ') + "\r",
       ""},
      {{"-c", "-w", "20"}, {}, {4, 5}, sizeof(ItemChunk) + item_block_size(1), 1, "a   b\n", "Error: out of memory.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    TextFile file("a\nb\nc\nd\n");
    std::vector<std::string> arguments = c.options;
    arguments.push_back(file.path);
    fake_console = {};
    fake_console.keys = c.keys;
    fake_allocator = {};
    fake_allocator.failing = c.failing;
    const long descriptors = open_descriptors();
    const Captured outcome = run_main(arguments, fake_memory(), c.chunk_size);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_GT(fake_allocator.blocks.size(), 0u);
    EXPECT_EQ(fake_allocator.held(), 0u) << "chunks were left held";
    EXPECT_EQ(open_descriptors(), descriptors) << "the input file was left open";
  }
}

}  // namespace
