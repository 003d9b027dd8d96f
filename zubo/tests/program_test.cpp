// The built program, started on pipes: messages, streams, statuses, and
// what happens when the output or the memory gives out.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "build_config.h"
#include "helpers.h"
#include "pty_session.h"
#include "run_program.h"
#include "temp_dir.h"
#include "zubo_samples.h"

namespace {

ProgramResult zubo(const ProgramRun& run) { return run_program(program_path("zubo"), run); }

const std::string BANNER = "Zubolon " BANNER_CREDIT "\nVersion " SUITE_VERSION ", " BANNER_DATE "\n" BANNER_HOME "\n";
const std::string USAGE = read_file(ZUBO_FIXTURES "/usage.txt");
const char WARNING[] = "Warning: word truncated.\n";

struct MessageCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;
  std::string err;  // a warning, or with status 1 the message that ends the run (see wrote)
  int status;
};

class MessageTest : public testing::TestWithParam<MessageCase> {};
PRINT_CASE_BY_NAME(MessageCase)

TEST_P(MessageTest, WritesToItsStreams) {
  const MessageCase& c = GetParam();
  const ProgramResult result = zubo({.args = c.arguments, .input = c.input});
  if (c.status == 1) {
    EXPECT_TRUE(wrote(result, c.out, c.err));
  } else {
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(result.status, c.status);
}

const std::string LONG_LINES = std::string(250, 'x') + "\n" + std::string(100, 'y') + "\n";
const std::string LONG_LINES_OUT = std::string(99, 'x') + "\n" + std::string(99, 'x') + "\n" + std::string(52, 'x') +
                                   "\n" + std::string(99, 'y') + "\ny\n";

INSTANTIATE_TEST_SUITE_P(
    Program, MessageTest,
    testing::Values(
        MessageCase{"version", {"--version"}, "", BANNER, "", 0},
        MessageCase{"unknown_option", {"-cx"}, "", "", "Error: unknown option 'x' in '-cx'.\n", 1},
        MessageCase{"help_not_first", {"list", "--help"}, "", "", "Error: unknown option '--help'.\n", 1},
        MessageCase{"missing_value", {"-w", "5", "-h"}, "", "", "Error: missing value.\n", 1},
        MessageCase{"unable_to_open",
                    {"zubo_there_is_no_such_file"},
                    "a\n",
                    "",
                    "Unable to open \"zubo_there_is_no_such_file\".\n",
                    1},
        MessageCase{"folder_cannot_be_opened", {"."}, "", "", "Unable to open \".\".\n", 1},
        MessageCase{"empty_input_no_output", {}, "", "", "", 0},
        MessageCase{"redirected_output_blank_line_between_pages",
                    {"-w", "12", "-h", "2"},
                    "a\nbb\nccc\ndddd\neeeee\n",
                    "a    ccc\nbb   dddd\n\neeeee\n",
                    "",
                    0},
        MessageCase{
            "flow", {"-f", "-w", "12", "-h", "2"}, "a\nbb\nccc\ndddd\neeeee\n", "a    ccc\nbb   dddd\neeeee\n", "", 0},
        MessageCase{"long_lines_one_warning", {"-w", "100", "-h", "0"}, LONG_LINES, LONG_LINES_OUT, WARNING, 0},
        MessageCase{"width_beyond_int_clamped", {"-w", "99999999999999", "-h0"}, "a\nb\n", "a   b\n", "", 0},
        MessageCase{
            "height_beyond_int_clamped", {"-w", "10", "-h-99999999999999"}, "aa\nbb\ncc\n", "aa   cc\nbb\n", "", 0},
        MessageCase{"crlf_input", {"-w", "20"}, "one\r\ntwo\r\n", "one   two\n", "", 0},
        // French, German, Spanish and CJK words: each column starts at the
        // same place on the screen on every row, a wide character taking
        // two columns and an accented letter one.
        MessageCase{"words_of_four_languages_in_aligned_columns",
                    {"-w", "40", "-h", "4"},
                    "été\nçà\nnaïve\nStraße\nMädchen\nÜbermut\nniño\nañejo\nacción\n日本\n中文字\n東京\nfenêtre\nGrüße"
                    "\nmañana\n",
                    "été      Mädchen   acción   fenêtre\n"
                    "çà       Übermut   日本     Grüße\n"
                    "naïve    niño      中文字   mañana\n"
                    "Straße   añejo     東京\n",
                    "",
                    0},
        MessageCase{
            "nul_bytes_printed", {"-w", "20"}, std::string("a\0b\nc\n", 6), std::string("a\0b   c\n", 8), "", 0},
        // A tab is written as the spaces to the item's next multiple of 8
        // columns, so words and balances separated by tabs stay in line.
        MessageCase{"tab_to_the_next_stop", {"-c", "-w", "40", "-h0"}, "ab\tc\nd\n", "ab      c   d\n", "", 0},
        MessageCase{"words_and_balances_in_columns",
                    {"-w", "60", "-h", "0"},
                    "tire\t\t-??n\nretina\t\t-??\nentire\t\t-??+e\nretinue\t\t-??+eu\n",
                    "tire            -??n   entire          -??+e\n"
                    "retina          -??    retinue         -??+eu\n",
                    "",
                    0},
        // A family of three emoji joined by zero width joiners takes 6
        // columns, and Han guk written in conjoining jamo 4: the three
        // items fit a row narrower than 18.
        MessageCase{"joiners_and_jamo_measured_as_shown",
                    {"-w", "18", "-h", "0"},
                    "\U0001F468\u200D\U0001F469\u200D\U0001F467\n\u1112\u1161\u11AB\u1100\u116E\u11A8\nx\n",
                    "\U0001F468\u200D\U0001F469\u200D\U0001F467   \u1112\u1161\u11AB\u1100\u116E\u11A8   x\n",
                    "",
                    0}),
    case_name<MessageCase>);

TEST(Program, HelpTextOnStandardOutput) {
  for (const char* option : {"--help", "-?"}) {
    const ProgramResult result = zubo({.args = {option, "-x"}});
    EXPECT_EQ(result.out, BANNER + USAGE) << option;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
}

// Without a terminal the screen is taken as 80 by 25: items of 38
// characters stand two to a row (79 < 80), 24 rows to a page.
TEST(Program, DefaultsWithoutATerminal) {
  std::vector<std::string> items;
  std::string input;
  for (int n = 0; n < 50; ++n) {
    std::string item = "item" + std::to_string(n);
    item += std::string(38 - item.size(), '.');
    items.push_back(item);
    input += item + "\n";
  }
  std::string expected;
  for (int row = 0; row < 24; ++row) {
    expected += items[row] + "   " + items[row + 24] + "\n";
  }
  expected += "\n" + items[48] + "   " + items[49] + "\n";
  const ProgramResult result = zubo({.input = input});
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.status, 0);
}

// After "--" a name that begins with "-" is a file's.
TEST(Program, DoubleDashEndsTheOptions) {
  TempDir dir;
  dir.file("-notes.txt", "from notes\n");
  ProgramRun run{.args = {"-c", "--", "-notes.txt"}};
  run.cwd = dir.path();
  const ProgramResult result = zubo(run);
  EXPECT_EQ(result.out.rfind("from notes", 0), 0u) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(Program, ReadsTheLastFileNamedAndSkipsALoneDash) {
  TextFile a("from a\n");
  TextFile b("from b\n");
  const ProgramResult result = zubo({.args = {"-", a.path, b.path}, .input = "from input\n"});
  EXPECT_EQ(result.out, "from b\n");
  EXPECT_EQ(result.status, 0);
}

// On Linux only "-" begins an option group, so absolute paths name files;
// the Windows program takes "/" for an option group too.
TEST(Program, AnAbsolutePathNamesAFile) {
  TextFile list("from the file\n");
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  const std::string absolute = std::string(here) + "/" + list.path;
  if (under_emulator()) {
    const ProgramResult slash = zubo({.args = {"/c", "/w", "20", list.path}});
    EXPECT_EQ(slash.out, "from the file\n");
    EXPECT_EQ(slash.status, 0);
    return;
  }
  ProgramResult result = zubo({.args = {absolute}});
  EXPECT_EQ(result.out, "from the file\n");
  EXPECT_EQ(result.status, 0);
  result = zubo({.args = {"/no/such/file"}});
  EXPECT_TRUE(wrote(result, "", "Unable to open \"/no/such/file\".\n"));
  EXPECT_EQ(result.status, 1);
  result = zubo({.args = {"-c/f", "/dev/null"}});  // a slash inside a group is passed over
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

struct EnvironmentCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> environment;
  std::string out;
};

class EnvironmentTest : public testing::TestWithParam<EnvironmentCase> {};
PRINT_CASE_BY_NAME(EnvironmentCase)

// Output that is not a terminal takes the width from COLUMNS and the
// screen's rows from LINES, where they hold a positive number and -w or -h
// do not say otherwise; without them the screen is 80 by 25.
TEST_P(EnvironmentTest, SizesRedirectedOutput) {
  const EnvironmentCase& c = GetParam();
  const ProgramResult result = zubo({.args = c.options, .input = numbered_items(8), .environment = c.environment});
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

const std::string EIGHT_IN_ONE_ROW = "item01   item02   item03   item04   item05   item06   item07   item08\n";
const std::string EIGHT_IN_PAGES_OF_2 = "item01   item03\nitem02   item04\n\nitem05   item07\nitem06   item08\n";

INSTANTIATE_TEST_SUITE_P(
    Program, EnvironmentTest,
    testing::Values(EnvironmentCase{"none", {}, {}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"columns_and_lines", {}, {"COLUMNS=20", "LINES=3"}, EIGHT_IN_PAGES_OF_2},
                    EnvironmentCase{"columns_alone",
                                    {},
                                    {"COLUMNS=20"},
                                    "item01   item05\nitem02   item06\nitem03   item07\nitem04   item08\n"},
                    EnvironmentCase{"lines_with_the_width_given", {"-w", "20"}, {"LINES=3"}, EIGHT_IN_PAGES_OF_2},
                    EnvironmentCase{"lines_all_rows_with_flow",
                                    {"-f"},
                                    {"COLUMNS=20", "LINES=3"},
                                    "item01   item04\nitem02   item05\nitem03   item06\nitem07   item08\n"},
                    EnvironmentCase{"width_given_wins", {"-w", "80"}, {"COLUMNS=20"}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"leading_zeros", {}, {"COLUMNS=0020", "LINES=03"}, EIGHT_IN_PAGES_OF_2},
                    EnvironmentCase{"zero", {}, {"COLUMNS=0"}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"negative", {}, {"COLUMNS=-20"}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"plus_sign", {}, {"COLUMNS=+20"}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"leading_space", {}, {"COLUMNS= 20"}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"trailing_letters", {}, {"COLUMNS=20x"}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"empty", {}, {"COLUMNS="}, EIGHT_IN_ONE_ROW},
                    EnvironmentCase{"not_a_number", {}, {"COLUMNS=wide", "LINES=tall"}, EIGHT_IN_ONE_ROW}),
    case_name<EnvironmentCase>);

// Lines typed at the terminal end with one end-of-input key, as for cat.
TEST(PosixProgram, OneEndOfInputEndsTypedLines) {
  PtySession session = start_on_pty(program_path("zubo"), {"-c"}, PtyOptions{});
  type_keys(session, "cat\ndog\n\x04");
  EXPECT_TRUE(wait_for_text(session, "cat   dog\r\n")) << session.screen;
  termios after;
  EXPECT_EQ(exit_status(finish(session, after)), 0);
}

TEST(Program, WriteFailureEndsWithStatus1) {
  TextFile list("a\nb\nc\n");
  const std::vector<std::vector<std::string>> runs = {{list.path}, {"--help"}, {"--version"}};
  for (const std::vector<std::string>& arguments : runs) {
    const ProgramResult result = zubo({.args = arguments, .stdout_path = "/dev/full"});
    EXPECT_EQ(result.status, 1) << arguments[0];
    EXPECT_EQ(result.err, "Error: unable to write the output: No space left on device.\n") << arguments[0];
  }
}

// zubo file | head -1: the program dies of SIGPIPE as usual, or, when it was
// started with SIGPIPE ignored, ends with status 1; in both cases quietly.
// Windows has no SIGPIPE: there the failed write always ends the run with
// status 1.
TEST(Program, ClosedPipeEndsQuietly) {
  std::string many;
  for (int n = 0; n < 200000; ++n) {
    many += "line" + std::to_string(n) + "\n";
  }
  for (bool ignored : {false, true}) {
    const ProgramResult result =
        zubo({.args = {"-w", "80", "-h", "24"}, .input = many, .close_output_after = 1, .ignore_sigpipe = ignored});
    if (ignored || under_emulator()) {
      EXPECT_EQ(result.status, 1);
    } else {
      EXPECT_EQ(result.signal, SIGPIPE) << "exit status " << result.status;
    }
    EXPECT_EQ(result.err, "") << (ignored ? "SIGPIPE ignored" : "SIGPIPE by default");
  }
}

// With less memory than the list needs, the program prints the list in
// batches and goes on. Within a batch an empty line follows each page of
// 7 lines; the last page of a batch is followed by the next batch's first
// at once, so a run of more than 7 lines shows that a batch ended there.
TEST(MemoryLimit, RunningOutPrintsInBatches) {
  std::string input;
  std::vector<std::string> lines;
  for (int n = 0; n < 300000; ++n) {
    std::string line = std::to_string(n);
    line += std::string(60 - line.size(), '.');
    input += line + "\n";
    lines.push_back(line);
  }
  const ProgramResult result = zubo({.args = {"-c", "-w", "100", "-h", "7"}, .input = input, .data_limit = 16L << 20});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");

  std::vector<std::string> shown;
  std::size_t run = 0;
  std::size_t longest_run = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = result.out.substr(start, end - start);
    if (line.empty()) {
      run = 0;
      continue;
    }
    shown.push_back(line);
    longest_run = std::max(longest_run, ++run);
  }
  EXPECT_EQ(start, result.out.size());
  EXPECT_TRUE(shown == lines) << "the items must come out whole and in order";
  EXPECT_GT(longest_run, 7u) << "the input must be printed in more than one batch";
}

}  // namespace
