// The terminal services seen through the built program on a
// pseudo-terminal: the prompt, the keys, the signals, the screen size, and
// the terminal's settings before and after.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "helpers.h"
#include "pty_session.h"
#include "run_program.h"
#include "temp_dir.h"
#include "zubo_samples.h"

namespace {

// These cases drive the POSIX terminal services through a pseudo-terminal
// (their suites are named Posix: the runs of the Windows programs leave them
// out); the Windows programs read the console instead
// (windows_console_test.cpp).

// The fifty items on a terminal of 40 by 6 (zubo_samples.h); with -f a
// page is all 6 rows of the terminal.
const std::string FLOW_PAGE_1 =
    "item01   item07   item13   item19\n"
    "item02   item08   item14   item20\n"
    "item03   item09   item15   item21\n"
    "item04   item10   item16   item22\n"
    "item05   item11   item17   item23\n"
    "item06   item12   item18   item24\n";

// The blanked prompt leaves the cursor at the start of an empty line; on a
// terminal of 40 columns the spaces stop short of the last column, where
// they would wrap.
const std::string BLANKING = "\r" + std::string(39, ' ') + "\r";
const std::string ALL_PAGES_WITH_PROMPTS =
    FIFTY_PAGE_1 + FIFTY_PROMPT_1 + BLANKING + "\n" + FIFTY_PAGE_2 + FIFTY_PROMPT_2 + BLANKING + "\n" + FIFTY_PAGE_3;

// The fifty items on a terminal of 30 by 6: three columns of 5 rows a
// page, and the prompt cut to 29 characters so that it does not wrap.
const std::string NARROW_PAGE_1 =
    "item01   item06   item11\n"
    "item02   item07   item12\n"
    "item03   item08   item13\n"
    "item04   item09   item14\n"
    "item05   item10   item15\n";
const std::string NARROW_PROMPT = "[15/50] Press any key to cont";

// The second page of the fifty items once the terminal of 40 by 6 has
// become 30 by 4 at the first prompt: three columns of 3 rows; and with
// -w 40 four columns of 3 rows, wider than the terminal as asked.
const std::string RESIZED_PAGE_2 =
    "item21   item24   item27\n"
    "item22   item25   item28\n"
    "item23   item26   item29\n";
const std::string RESIZED_PROMPT_2 = "[29/50] Press any key to cont";
const std::string RESIZED_PAGE_2_WIDTH_40 =
    "item21   item24   item27   item30\n"
    "item22   item25   item28   item31\n"
    "item23   item26   item29   item32\n";
const std::string RESIZED_PROMPT_2_WIDTH_40 = "[32/50] Press any key to cont";
const std::string NARROW_BLANKING = "\r" + std::string(29, ' ') + "\r";

PtyOptions terminal_40_by_6() {
  PtyOptions options;
  options.columns = 40;
  options.rows = 6;
  return options;
}

// Waits for the prompt and for the key read to be under way, then types.
void answer_prompt(PtySession& session, const std::string& prompt, const std::string& keys) {
  ASSERT_TRUE(wait_for_text(session, prompt)) << "no prompt " << prompt << " in:\n" << session.screen;
  ASSERT_TRUE(wait_for_key_mode(session)) << "the program does not wait for a key";
  type_keys(session, keys);
}

// A prompt awaited and the keys typed at it, the terminal resized first
// when a size is given.
struct Answer {
  std::string prompt;
  std::string keys;
  unsigned short columns = 0;
  unsigned short rows = 0;
};

struct PagingCase {
  const char* name;
  std::vector<std::string> options;  // the list file's name follows them
  PtyOptions terminal;
  std::vector<Answer> answers;
  std::string screen;  // what the terminal shows, line feeds as such
  std::string piped_output;
};

class PagingTest : public testing::TestWithParam<PagingCase> {};
PRINT_CASE_BY_NAME(PagingCase)

TEST_P(PagingTest, ShowsPagesAndEndsWithStatus0) {
  const PagingCase& c = GetParam();
  TextFile list(numbered_items(50));
  std::vector<std::string> arguments = c.options;
  PtyOptions terminal = c.terminal;
  if (terminal.input_from_pipe) {
    terminal.input = numbered_items(50);
  } else {
    arguments.push_back(list.path);
  }
  PtySession session = start_on_pty(program_path("zubo"), arguments, terminal);
  for (const Answer& answer : c.answers) {
    if (answer.columns != 0) {
      ASSERT_TRUE(wait_for_text(session, answer.prompt)) << "no prompt " << answer.prompt << " in:\n" << session.screen;
      resize_terminal(session, answer.columns, answer.rows);
    }
    answer_prompt(session, answer.prompt, answer.keys);
  }
  termios after;
  const int status = finish(session, after);
  EXPECT_EQ(exit_status(status), 0);
  EXPECT_EQ(session.screen, on_terminal(c.screen));
  EXPECT_EQ(session.piped_output, c.piped_output);
  EXPECT_TRUE(same_settings(session.before, after)) << "the terminal's settings changed";
}

PtyOptions terminal_30_by_6() {
  PtyOptions options = terminal_40_by_6();
  options.columns = 30;
  return options;
}

PtyOptions with_environment(std::vector<std::string> environment) {
  PtyOptions options = terminal_40_by_6();
  options.environment = std::move(environment);
  return options;
}

PtyOptions with_input_from_pipe() {
  PtyOptions options = terminal_40_by_6();
  options.input_from_pipe = true;
  return options;
}

PtyOptions with_output_to_pipe() {
  PtyOptions options = terminal_40_by_6();
  options.output_to_pipe = true;
  return options;
}

// Output through a pipe on a terminal of the given size, with the
// environment given.
PtyOptions output_to_pipe_with(unsigned short columns, unsigned short rows, std::vector<std::string> environment) {
  PtyOptions options = with_output_to_pipe();
  options.columns = columns;
  options.rows = rows;
  options.environment = std::move(environment);
  return options;
}

PtyOptions without_controlling_terminal() {
  PtyOptions options = terminal_40_by_6();
  options.controlling_terminal = false;
  return options;
}

// A key that ends the output stops at the first prompt. One that does not
// leads to the second prompt, where "q" ends: if the key left bytes unread,
// they would answer the second prompt and the third page would show.
PagingCase key_case(const char* name, const std::string& keys, bool ends) {
  if (ends) {
    return {name, {}, terminal_40_by_6(), {{FIFTY_PROMPT_1, keys}}, FIFTY_PAGE_1 + FIFTY_PROMPT_1 + BLANKING, ""};
  }
  return {name,
          {},
          terminal_40_by_6(),
          {{FIFTY_PROMPT_1, keys}, {FIFTY_PROMPT_2, "q"}},
          FIFTY_PAGE_1 + FIFTY_PROMPT_1 + BLANKING + "\n" + FIFTY_PAGE_2 + FIFTY_PROMPT_2 + BLANKING,
          ""};
}

INSTANTIATE_TEST_SUITE_P(
    Posix, PagingTest,
    testing::Values(
        // The size of the terminal gives width 40 and height 5.
        PagingCase{"prompts_with_numbers_keys_continue",
                   {},
                   terminal_40_by_6(),
                   {{FIFTY_PROMPT_1, "x"}, {FIFTY_PROMPT_2, " "}},
                   ALL_PAGES_WITH_PROMPTS,
                   ""},
        PagingCase{"list_through_standard_input_keys_from_terminal",
                   {},
                   with_input_from_pipe(),
                   {{FIFTY_PROMPT_1, "x"}, {FIFTY_PROMPT_2, "x"}},
                   ALL_PAGES_WITH_PROMPTS,
                   ""},
        PagingCase{"flow_height_is_all_rows",
                   {"-f"},
                   terminal_40_by_6(),
                   {{"[24/50] Press any key to continue...", "q"}},
                   FLOW_PAGE_1 + "[24/50] Press any key to continue..." + BLANKING,
                   ""},
        PagingCase{"prompt_cut_to_a_narrow_terminal",
                   {},
                   terminal_30_by_6(),
                   {{NARROW_PROMPT, "q"}},
                   NARROW_PAGE_1 + NARROW_PROMPT + NARROW_BLANKING,
                   ""},
        PagingCase{
            "resized_at_a_pause_next_page_fits",
            {},
            terminal_40_by_6(),
            {{FIFTY_PROMPT_1, "x", 30, 4}, {RESIZED_PROMPT_2, "q"}},
            FIFTY_PAGE_1 + FIFTY_PROMPT_1 + BLANKING + "\n" + RESIZED_PAGE_2 + RESIZED_PROMPT_2 + NARROW_BLANKING,
            ""},
        PagingCase{"resized_at_a_pause_given_width_kept",
                   {"-w", "40"},
                   terminal_40_by_6(),
                   {{FIFTY_PROMPT_1, "x", 30, 4}, {RESIZED_PROMPT_2_WIDTH_40, "q"}},
                   FIFTY_PAGE_1 + FIFTY_PROMPT_1 + BLANKING + "\n" + RESIZED_PAGE_2_WIDTH_40 +
                       RESIZED_PROMPT_2_WIDTH_40 + NARROW_BLANKING,
                   ""},
        PagingCase{"continuous_display",
                   {"-c"},
                   terminal_40_by_6(),
                   {},
                   FIFTY_PAGE_1 + "\n" + FIFTY_PAGE_2 + "\n" + FIFTY_PAGE_3,
                   ""},
        // Output through a pipe does not pause; the size is the controlling
        // terminal's.
        PagingCase{"output_to_pipe_size_of_controlling_terminal",
                   {},
                   with_output_to_pipe(),
                   {},
                   "",
                   FIFTY_PAGE_1 + "\n" + FIFTY_PAGE_2 + "\n" + FIFTY_PAGE_3},
        // COLUMNS and LINES come before the controlling terminal's size,
        // each for itself; output to the terminal takes the terminal's.
        PagingCase{"output_to_pipe_width_of_columns",
                   {},
                   output_to_pipe_with(30, 6, {"COLUMNS=40"}),
                   {},
                   "",
                   FIFTY_PAGE_1 + "\n" + FIFTY_PAGE_2 + "\n" + FIFTY_PAGE_3},
        PagingCase{"output_to_pipe_rows_of_lines",
                   {},
                   output_to_pipe_with(40, 4, {"LINES=6"}),
                   {},
                   "",
                   FIFTY_PAGE_1 + "\n" + FIFTY_PAGE_2 + "\n" + FIFTY_PAGE_3},
        PagingCase{"output_to_terminal_columns_and_lines_not_read",
                   {"-c"},
                   with_environment({"COLUMNS=20", "LINES=3"}),
                   {},
                   FIFTY_PAGE_1 + "\n" + FIFTY_PAGE_2 + "\n" + FIFTY_PAGE_3,
                   ""},
        // Output to a terminal, but no controlling terminal to read a key
        // from: the prompts show and the output goes on.
        PagingCase{"no_key_to_be_read_no_pause", {}, without_controlling_terminal(), {}, ALL_PAGES_WITH_PROMPTS, ""},
        key_case("key_q", "q", true), key_case("key_escape", "\x1b", true), key_case("key_upper_case_q", "Q", false),
        key_case("key_enter", "\r", false), key_case("key_arrow_up", "\x1b[A", false),
        key_case("key_application_arrow", "\x1bOA", false), key_case("key_f1", "\x1bOP", false),
        key_case("key_f5", "\x1b[15~", false), key_case("key_shift_f5", "\x1b[15;2~", false),
        key_case("key_linux_console_f1", "\x1b[[A", false), key_case("key_alt_q", "\x1bq", false),
        key_case("key_two_byte_character", "\xc3\xa9", false)),
    case_name<PagingCase>);

struct SignalCase {
  const char* name;
  int signal_number;
  bool typed;  // sent as Ctrl+C at the terminal rather than with kill
};

class SignalTest : public testing::TestWithParam<SignalCase> {};
PRINT_CASE_BY_NAME(SignalCase)

// The prompt is blanked too, so the shell's prompt starts on an empty line.
TEST_P(SignalTest, DiesOfItWithTheTerminalRestored) {
  const SignalCase& c = GetParam();
  TextFile list(numbered_items(50));
  PtySession session = start_on_pty(program_path("zubo"), {list.path}, terminal_40_by_6());
  ASSERT_TRUE(wait_for_text(session, FIFTY_PROMPT_1));
  ASSERT_TRUE(wait_for_key_mode(session));
  if (c.typed) {
    type_keys(session, "\x03");
  } else {
    kill(session.pid, c.signal_number);
  }
  termios after;
  const int status = finish(session, after);
  EXPECT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
  EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.signal_number);
  EXPECT_EQ(session.screen, on_terminal(FIFTY_PAGE_1 + FIFTY_PROMPT_1 + BLANKING));
  EXPECT_TRUE(same_settings(session.before, after)) << "the terminal's settings changed";
}

INSTANTIATE_TEST_SUITE_P(Posix, SignalTest,
                         testing::Values(SignalCase{"ctrl_c", SIGINT, true}, SignalCase{"sigint", SIGINT, false},
                                         SignalCase{"sigterm", SIGTERM, false}, SignalCase{"sighup", SIGHUP, false}),
                         case_name<SignalCase>);

// Job control at a pause, under an interactive shell on a pseudo-terminal:
// the shell gets the terminal back as it was, and after "fg" the program
// shows its prompt again and one key, without Enter, turns one page.
enum class Stop {
  CTRL_Z,         // typed at the terminal
  SIGTSTP_SENT,   // sent to the program with kill
  SIGSTOP_SENT,   // the stop that cannot be caught
  IN_BACKGROUND,  // started with "&": it stops when it takes the terminal
};

struct JobControlCase {
  const char* name;
  std::vector<std::string> shell;
  Stop stop;
};

class JobControlTest : public testing::TestWithParam<JobControlCase> {};
PRINT_CASE_BY_NAME(JobControlCase)

// Runs the command in the shell at the terminal and gives what it wrote.
// The markers around it are made by the shell, so the typed line, which
// the terminal shows too, does not hold them.
std::string shell_output(PtySession& session, const std::string& command) {
  const std::size_t from = session.screen.size();
  type_keys(session, "echo \"@$((6*7))@$(" + command + ")@\"\r");
  const std::string start = "@42@";
  if (!wait_for_text(session, start, from)) {
    return "(no answer to " + command + ")";
  }
  const std::size_t begin = session.screen.find(start, from) + start.size();
  if (!wait_for_text(session, "@", begin)) {
    return "(no end of the answer to " + command + ")";
  }
  return session.screen.substr(begin, session.screen.find('@', begin) - begin);
}

TEST_P(JobControlTest, StopsCleanlyAndPromptsAgainWhenResumed) {
  const JobControlCase& c = GetParam();
  TextFile list(numbered_items(50));
  PtySession session = start_on_pty(c.shell.front(), {c.shell.begin() + 1, c.shell.end()}, terminal_40_by_6());
  const std::string settings_before = shell_output(session, "stty -g");
  const std::string command = shell_quote(program_path("zubo")) + " " + shell_quote(list.path);
  std::size_t stopping_at = session.screen.size();
  if (c.stop == Stop::IN_BACKGROUND) {
    type_keys(session, "set -b; " + command + " &\r");
  } else {
    type_keys(session, command + "\r");
    answer_prompt(session, FIFTY_PROMPT_1, "");
    stopping_at = session.screen.size();
    if (c.stop == Stop::CTRL_Z) {
      type_keys(session, "\x1a");
    } else {
      const pid_t job = tcgetpgrp(session.master);
      ASSERT_GT(job, 1) << "no foreground job";
      kill(-job, c.stop == Stop::SIGTSTP_SENT ? SIGTSTP : SIGSTOP);
    }
  }
  ASSERT_TRUE(wait_for_text(session, "Stopped", stopping_at)) << session.screen;
  EXPECT_EQ(shell_output(session, "stty -g"), settings_before) << "the terminal's settings while stopped";

  // The "x" typed behind "fg" is there before the program resumes; it must
  // not turn the page.
  const std::size_t resumed_at = session.screen.size();
  type_keys(session, "fg\rx");
  ASSERT_TRUE(wait_for_text(session, FIFTY_PROMPT_1, resumed_at)) << "no prompt after fg in:\n" << session.screen;
  ASSERT_TRUE(wait_for_key_mode(session)) << "the program does not wait for a key";
  const std::size_t key_at = session.screen.size();
  type_keys(session, "y");
  ASSERT_TRUE(wait_for_text(session, FIFTY_PROMPT_2, key_at)) << session.screen;
  const std::string one_page = on_terminal(BLANKING + "\n" + FIFTY_PAGE_2 + FIFTY_PROMPT_2);
  EXPECT_EQ(session.screen.substr(key_at, one_page.size()), one_page);
  answer_prompt(session, FIFTY_PROMPT_2, "q");
  EXPECT_EQ(shell_output(session, "echo $?"), "0") << "the program's exit status";
  EXPECT_EQ(session.screen.find("item41"), std::string::npos) << "the third page showed";
  type_keys(session, "exit\r");
  termios after;
  finish(session, after);
}

// bash puts the terminal's settings back itself when a job stops; sh (dash
// on Debian) leaves them as the stopped job left them.
const std::vector<std::string> BASH = {
    "/usr/bin/env", "-i",     "PATH=/usr/bin:/bin", "TERM=dumb", "PS1=$ ", "HISTFILE=",
    "bash",         "--norc", "--noprofile",        "-i"};
const std::vector<std::string> SH = {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "TERM=dumb", "PS1=$ ", "sh", "-i"};

INSTANTIATE_TEST_SUITE_P(Posix, JobControlTest,
                         testing::Values(JobControlCase{"bash_ctrl_z", BASH, Stop::CTRL_Z},
                                         JobControlCase{"sh_ctrl_z", SH, Stop::CTRL_Z},
                                         JobControlCase{"bash_sigtstp", BASH, Stop::SIGTSTP_SENT},
                                         JobControlCase{"bash_sigstop", BASH, Stop::SIGSTOP_SENT},
                                         JobControlCase{"bash_started_in_background", BASH, Stop::IN_BACKGROUND}),
                         case_name<JobControlCase>);

}  // namespace
