// The Windows console services seen through zubo.exe under Wine, which
// makes a pseudo-terminal its console: the window's size, the pause at the
// console, and the keys read from the console rather than standard input.
// Wine draws the console with escape sequences of its own, so these cases
// look for the text of pages and prompts, not at the whole screen.
//
// Two things cannot be tried through Wine's terminal console: the Escape
// key, whose lone byte it keeps waiting for the rest of a sequence, and
// keys with standard input on a pipe, when it does not read the terminal
// for the console at all. That the key is read from the console and not
// from standard input shows where an arrow or F1 key, three bytes on the
// terminal of which the first is Escape, is one key that goes on.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "helpers.h"
#include "pty_session.h"
#include "run_program.h"
#include "temp_dir.h"
#include "zubo_samples.h"

namespace {

// A console window of 40 by 6 holds four columns of 5 of the fifty items
// on a page, so the prompts read 20 of 50 and 40 of 50.
const std::string FIRST_ROW_1 = "item01   item06   item11   item16";
const std::string FIRST_ROW_2 = "item21   item26   item31   item36";
const std::string FIRST_ROW_3 = "item41   item44   item47   item49";

PtyOptions window_40_by_6() {
  PtyOptions options;
  options.columns = 40;
  options.rows = 6;
  return options;
}

struct KeyCase {
  const char* name;
  std::string keys;  // typed at the first prompt
  bool ends;         // whether they end the output there
};

class WindowsKeyTest : public testing::TestWithParam<KeyCase> {};
PRINT_CASE_BY_NAME(KeyCase)

// A key that ends the output stops at the first prompt; one that does not
// leads to the second, where "q" ends it before the third page.
TEST_P(WindowsKeyTest, EndsAtThePromptOrGoesOn) {
  if (!under_emulator()) {
    GTEST_SKIP() << "runs the Windows zubo under Wine";
  }
  const KeyCase& c = GetParam();
  TextFile list(numbered_items(50));
  PtySession session = start_on_pty(program_path("zubo"), {list.path}, window_40_by_6());
  ASSERT_TRUE(wait_for_text(session, FIFTY_PROMPT_1)) << "no first prompt in:\n" << session.screen;
  EXPECT_NE(session.screen.find(FIRST_ROW_1), std::string::npos) << session.screen;
  type_keys(session, c.keys);
  if (!c.ends) {
    ASSERT_TRUE(wait_for_text(session, FIFTY_PROMPT_2)) << "no second prompt in:\n" << session.screen;
    EXPECT_NE(session.screen.find(FIRST_ROW_2), std::string::npos) << session.screen;
    type_keys(session, "q");
  }
  const int status = wait_for_exit(session);
  EXPECT_EQ(exit_status(status), 0);
  EXPECT_EQ(session.screen.find(c.ends ? FIRST_ROW_2 : FIRST_ROW_3), std::string::npos) << session.screen;
}

INSTANTIATE_TEST_SUITE_P(Console, WindowsKeyTest,
                         testing::Values(KeyCase{"key_q", "q", true}, KeyCase{"key_x", "x", false},
                                         KeyCase{"key_upper_case_q", "Q", false}, KeyCase{"key_enter", "\r", false},
                                         KeyCase{"key_arrow_up", "\x1b[A", false}, KeyCase{"key_f1", "\x1bOP", false}),
                         case_name<KeyCase>);

// Output through a pipe is not the console: no pause; the size is still
// the console window's.
TEST(WindowsConsole, OutputToAPipeDoesNotPause) {
  if (!under_emulator()) {
    GTEST_SKIP() << "runs the Windows zubo under Wine";
  }
  PtyOptions options = window_40_by_6();
  options.output_to_pipe = true;
  TextFile list(numbered_items(50));
  PtySession session = start_on_pty(program_path("zubo"), {list.path}, options);
  const int status = wait_for_exit(session);
  EXPECT_EQ(exit_status(status), 0);
  const std::string out = as_linux_text(session.piped_output);
  EXPECT_EQ(out.find("Press any key"), std::string::npos) << out;
  EXPECT_EQ(out.substr(0, FIRST_ROW_1.size()), FIRST_ROW_1) << out;
  EXPECT_NE(out.find("\n\n" + FIRST_ROW_2), std::string::npos) << out;
  EXPECT_NE(out.find("\n\n" + FIRST_ROW_3), std::string::npos) << out;
}

}  // namespace
