/*
 * Checks zubo's argument parsing and its number reading with two tables of cases. Each row of the
 * first is parsed inside capture_run, which yields the exit status and what was written to both
 * output streams; the settings are compared only when parsing returned. The second table calls
 * read_decimal directly, as it neither writes nor ends the run.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "build_config.h"
#include "helpers.h"
#include "zubo_fixture.h"

using namespace wordgames::zubo;
using namespace wordgames::zubo::console;

namespace {

// Must stay above HELP, which is built from it: namespace-scope objects of one source file are
// initialized in the order of their definitions.
const std::string BANNER = "Zubolon " BANNER_CREDIT "\nVersion " SUITE_VERSION ", " BANNER_DATE "\n" BANNER_HOME "\n";
// The help: the banner, then the usage text kept in the end-to-end tests'
// fixtures.
const std::string HELP = BANNER + read_file(ZUBO_FIXTURES "/usage.txt");

// The defaults are the settings of an empty command line, and the field order lets a row stop at
// the last value that differs: {80} changes the width alone, {-1, 5} the height alone.
struct Expected {
  int width = -1;
  int height = -1;
  bool pause = true;
  bool blank = true;
  const char* path = nullptr;
};

struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  // Compared only when status is -1; rows that end the run leave it as {}.
  Expected settings;
  int status;        // -1: parsing returned
  std::string text;  // the help on standard output, or the message of status 1 on standard error
};

class ArgumentTest : public testing::TestWithParam<ArgumentCase> {};
PRINT_CASE_BY_NAME(ArgumentCase)

TEST_P(ArgumentTest, ParsesTheCommandLine) {
  const ArgumentCase& c = GetParam();
  // Has to outlive the checks below, because input_path points at the argument's own characters
  // and isn't a copy.
  CommandLine line("zubo", c.arguments);
  // Declared outside the lambda so that the parsed settings are still there once capture_run has
  // returned.
  Settings s;
  const Captured outcome = capture_run(
      [&](wordgames::Writer& out, const wordgames::Env&) { s = parse_arguments(line.argc(), line.argv(), out); });
  EXPECT_EQ(outcome.status, c.status);
  // Status 1 puts the text on standard error, the help's status 0 on standard output. The other
  // stream must stay empty, and both must when parsing returned, as text is "" in those rows.
  const bool message = c.status == 1;
  EXPECT_EQ(outcome.out, message ? "" : c.text);
  EXPECT_EQ(outcome.err, message ? c.text : "");
  if (c.status == -1) {
    EXPECT_EQ(s.width, c.settings.width);
    EXPECT_EQ(s.height, c.settings.height);
    EXPECT_EQ(s.pause_pages, c.settings.pause);
    EXPECT_EQ(s.blank_between, c.settings.blank);
    // Compares the characters, not the pointers, and takes two null pointers as equal, so a row
    // without a path demands that no file was set.
    EXPECT_STREQ(s.input_path, c.settings.path);
  }
}

// Traced example: in "-cw 12 -fh3", c turns the pause off, w ends its argument and so takes "12",
// f turns the blank line off, and h takes the remaining "3", giving {12, 3, false, false}. In "-w
// -c" the second argument is consumed as the value: a sign without digits reads as 0, and the
// pause stays on. Order matters for "-x?", where x fails before the question mark is reached.
INSTANTIATE_TEST_SUITE_P(
    Options, ArgumentTest,
    testing::Values(
        ArgumentCase{"none", {}, {}, -1, ""}, ArgumentCase{"continuous", {"-c"}, {-1, -1, false, true}, -1, ""},
        ArgumentCase{"flow", {"-f"}, {-1, -1, true, false}, -1, ""},
        ArgumentCase{"grouped", {"-fc"}, {-1, -1, false, false}, -1, ""},
        ArgumentCase{"absolute_path", {"/c/f"}, {-1, -1, true, true, "/c/f"}, -1, ""},
        ArgumentCase{"dash_and_slash", {"-c/f"}, {-1, -1, false, false}, -1, ""},
        ArgumentCase{"width_attached", {"-w80"}, {80}, -1, ""},
        ArgumentCase{"width_rest_ignored", {"-w80c"}, {80, -1, true}, -1, ""},
        ArgumentCase{"height_and_file", {"-h", "5", "x"}, {-1, 5, true, true, "x"}, -1, ""},
        ArgumentCase{"negative_height", {"-h", "-5"}, {-1, -5}, -1, ""},
        ArgumentCase{"height_without_digits", {"-hx"}, {-1, 0}, -1, ""},
        ArgumentCase{"value_after_letters", {"-cw", "12", "-fh3"}, {12, 3, false, false}, -1, ""},
        ArgumentCase{"value_is_next_argument_whatever_it_is", {"-w", "-c"}, {0}, -1, ""},
        ArgumentCase{"value_spaces_and_sign", {"-w", " +12abc"}, {12}, -1, ""},
        ArgumentCase{"minus_one_means_not_given", {"-w", "-1", "-h-1"}, {-1, -1}, -1, ""},
        ArgumentCase{"width_beyond_int", {"-w99999999999"}, {INT_MAX}, -1, ""},
        ArgumentCase{"height_beyond_int", {"-h-99999999999"}, {-1, INT_MIN}, -1, ""},
        ArgumentCase{"lone_dash_skipped", {"-", "a", "b"}, {-1, -1, true, true, "b"}, -1, ""},
        ArgumentCase{"root_folder", {"/"}, {-1, -1, true, true, "/"}, -1, ""},
        ArgumentCase{"later_file_replaces", {"a", "-c", "b"}, {-1, -1, false, true, "b"}, -1, ""},
        ArgumentCase{"missing_value", {"-h"}, {}, 1, "Error: missing value.\n"},
        ArgumentCase{"missing_value_after_others", {"-c", "-fw"}, {}, 1, "Error: missing value.\n"},
        ArgumentCase{"unknown_option", {"-cx"}, {}, 1, "Error: unknown option 'x' in '-cx'.\n"},
        ArgumentCase{"unknown_option_beyond_ascii", {"-cé"}, {}, 1, "Error: unknown option 'é' in '-cé'.\n"},
        ArgumentCase{"help_not_first", {"list", "--help"}, {}, 1, "Error: unknown option '--help'.\n"},
        ArgumentCase{"help_with_more", {"--helpx"}, {}, 1, "Error: unknown option '--helpx'.\n"},
        ArgumentCase{"help_first", {"--help", "-x"}, {}, 0, HELP},
        ArgumentCase{"version", {"--version"}, {}, 0, BANNER}, ArgumentCase{"question_mark", {"-?"}, {}, 0, HELP},
        ArgumentCase{"question_mark_anywhere", {"a", "-c?", "-x"}, {}, 0, HELP},
        ArgumentCase{"error_before_question_mark", {"-x?"}, {}, 1, "Error: unknown option 'x' in '-x?'.\n"}),
    case_name<ArgumentCase>);

struct DecimalCase {
  const char* text;
  int value;
};

class DecimalTest : public testing::TestWithParam<DecimalCase> {};
// GoogleTest finds this overload by argument-dependent lookup. Without it a case would be printed
// as raw bytes, including those of the text pointer.
[[maybe_unused]] void PrintTo(const DecimalCase& c, std::ostream* os) { *os << "reads as " << c.value; }

TEST_P(DecimalTest, ReadsAndClamps) { EXPECT_EQ(read_decimal(GetParam().text), GetParam().value); }

// The limits are tested in pairs: 2147483647 fits an int exactly, while 2147483648 is clamped to
// the same result, and likewise at INT_MIN. The long rows of nines exceed even 64 bits, and the
// row of zeros shows that the value decides, not the number of digits. In "- 5" the space after
// the sign ends the number before any digit, hence 0.
INSTANTIATE_TEST_SUITE_P(Numbers, DecimalTest,
                         testing::Values(DecimalCase{"", 0}, DecimalCase{"abc", 0}, DecimalCase{"-", 0},
                                         DecimalCase{"  42", 42}, DecimalCase{"\t\n-12x", -12}, DecimalCase{"+7", 7},
                                         DecimalCase{"- 5", 0}, DecimalCase{"2147483647", INT_MAX},
                                         DecimalCase{"2147483648", INT_MAX}, DecimalCase{"-2147483648", INT_MIN},
                                         DecimalCase{"-2147483649", INT_MIN},
                                         DecimalCase{"000000000000000000000012", 12},
                                         DecimalCase{"99999999999999999999999999", INT_MAX},
                                         DecimalCase{"-99999999999999999999999999", INT_MIN}));

}  // namespace
