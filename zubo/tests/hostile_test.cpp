// The built zubo against input no one types by hand: a line of ten
// megabytes, a million empty lines, every byte, widths and heights beyond
// an int, a memory limit in the middle of a long line, and output that
// cannot be written.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "helpers.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

std::string zubo_path() { return program_path("zubo"); }

ProgramResult zubo(std::vector<std::string> arguments, const std::string& input) {
  return run_program(zubo_path(), ProgramRun{std::move(arguments), input});
}

const char WARNING[] = "Warning: word truncated.\n";

// A line of `pieces` items of 99 characters each, the first seven of each
// its number, so that the pieces can be told apart.
std::string numbered_line(int pieces) {
  std::string line;
  line.reserve(static_cast<std::size_t>(pieces) * 99 + 1);
  char number[8];
  for (int n = 0; n < pieces; ++n) {
    std::snprintf(number, sizeof number, "%07d", n);
    line += number;
    line += std::string(92, '.');
  }
  return line + "\n";
}

// Cut into items of 99 characters, one to a line in a single column.
TEST(Hostile, ALineOfTenMegabytes) {
  const int pieces = 101011;  // a little over ten million bytes
  const std::string line = numbered_line(pieces);
  const ProgramResult r = zubo({"-c", "-w", "100", "-h", "0"}, line);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, WARNING);
  EXPECT_TRUE(r.out.empty() || r.out.back() == '\n') << "the output ends without a line feed";
  const std::vector<std::string> shown = lines_of(r.out);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(pieces));
  for (int n = 0; n < pieces; ++n) {
    ASSERT_EQ(shown[n], line.substr(static_cast<std::size_t>(n) * 99, 99)) << "item " << n;
  }
}

// Empty items take their places: 27 columns of nothing and the gaps
// between them fit in 80 characters (26 gaps of 3, 78 in all).
TEST(Hostile, AMillionEmptyLines) {
  const ProgramResult r = zubo({"-w", "80", "-h", "0"}, std::string(1000000, '\n'));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // 1000000 = 27 * 37037 + 1: the first column has one line more.
  std::string expected;
  for (int row = 0; row < 37037; ++row) {
    expected += std::string(78, ' ') + "\n";
  }
  expected += "   \n";
  EXPECT_TRUE(r.out == expected) << "the output has " << r.out.size() << " bytes, not " << expected.size();
}

// Every byte but the line feed in one line of 255: items of 99, 99 and 57
// characters, printed as they came, NUL and carriage return included.
TEST(Hostile, EveryByte) {
  std::string line;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n') {
      line += static_cast<char>(b);
    }
  }
  const ProgramResult r = zubo({"-c", "-w", "100", "-h", "0"}, line + "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, WARNING);
  EXPECT_EQ(r.out,
            line.substr(0, 99) + "\n" + line.substr(99, 99) + "\n" + line.substr(198) + std::string(42, ' ') + "\n");
}

// Values too large for an int are the largest or smallest int, never cut
// to their low 32 bits: 4294967300 would be a width of 4 and 4294967298 a
// height of 2.
TEST(Hostile, WidthsAndHeightsBeyondAnInt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const std::string big = "99999999999999999999";
  const Case cases[] = {
      {{"-w", big}, "a   b   c   \n"},
      {{"-w4294967300"}, "a   b   c   \n"},
      {{"-w", "-" + big}, "a\nb\nc\n"},  // narrower than any item: one a line
      {{"-w-4294967300"}, "a\nb\nc\n"},
      {{"-w4", "-h", big}, "a\nb\nc\n"},
      {{"-w4", "-h4294967298"}, "a\nb\nc\n"},
      {{"-w4", "-h2"}, "a\nb\n\nc   \n"},  // the last page has room for more columns
      {{"-w4", "-h", "-" + big}, "a\nb\nc\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = zubo(c.arguments, "a\nb\nc\n");
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.arguments);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(c.arguments);
  }
}

// Memory runs out while a long line is being cut: the batch is laid out
// and released, and the cutting goes on where it was. In two columns each
// batch shows as a page whose right column follows on from its left; the
// pages follow one another, every piece once and in order.
TEST(Hostile, MemoryRunsOutInTheMiddleOfALongLine) {
  if (built_with_address_sanitizer()) {
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
  }
  if (under_emulator()) {
    GTEST_SKIP() << "a limit on the emulator's process does not stand for the program's heap";
  }
  const int pieces = 101011;  // some 11 MB of items, more than the limit leaves
  const std::string line = numbered_line(pieces);
  // From a file: the program writes before it has read all its input.
  ProgramRun run{{"-c", "-w", "250", "-h", "0"}};
  TempDir dir;
  run.stdin_path = dir.file("line.txt", line);
  run.address_space_limit = 12L << 20;
  const ProgramResult r = run_program(zubo_path(), run);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, WARNING);
  EXPECT_TRUE(r.out.empty() || r.out.back() == '\n') << "the output ends without a line feed";

  // Each line: a piece, and after three spaces the piece of the right
  // column, if the page has one there; a row with none ends with the gap.
  struct Row {
    int left;
    int right;  // -1: none
  };
  std::vector<Row> rows;
  for (const std::string& shown : lines_of(r.out)) {
    const std::string left = shown.substr(0, 99);
    const int n = std::stoi(left.substr(0, 7));
    ASSERT_EQ(left, line.substr(static_cast<std::size_t>(n) * 99, 99));
    Row row{n, -1};
    if (shown.size() > 99) {
      ASSERT_EQ(shown.substr(99, 3), "   ");  // a row that ends early ends with it
    }
    if (shown.size() > 102) {
      const std::string right = shown.substr(102, 99);
      row.right = std::stoi(right.substr(0, 7));
      ASSERT_EQ(right, line.substr(static_cast<std::size_t>(row.right) * 99, 99));
    }
    rows.push_back(row);
  }
  // Walk the pages: a page's left column counts up from where the last
  // page ended, its right column from where its left column ends.
  int next = 0;
  int pages = 0;
  std::size_t at = 0;
  while (at < rows.size()) {
    ++pages;
    const int first = rows[at].left;
    ASSERT_EQ(first, next) << "page " << pages;
    std::size_t end = at;
    while (end < rows.size() && rows[end].left == first + static_cast<int>(end - at)) {
      ++end;
    }
    const int height = static_cast<int>(end - at);
    next = first + height;
    for (std::size_t k = at; k < end && rows[k].right != -1; ++k) {
      ASSERT_EQ(rows[k].right, next) << "page " << pages;
      ++next;
    }
    at = end;
  }
  EXPECT_EQ(next, pieces);
  EXPECT_GT(pages, 1) << "the memory limit did not bite";
}

// Output to a full device or to a closed standard output: a message on
// standard error and status 1, whatever was to be written.
TEST(Hostile, OutputThatCannotBeWritten) {
  const std::vector<std::vector<std::string>> runs = {
      {"-w", "20"}, {"--help"}, {"-x"}, {"-w"}, {"zubo_there_is_no_such_file"}};
  for (const std::vector<std::string>& arguments : runs) {
    const std::string shown = testing::PrintToString(arguments);
    ProgramRun full{arguments, "a\nb\n"};
    full.stdout_path = "/dev/full";
    ProgramResult r = run_program(zubo_path(), full);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.err, "zubo: write error: No space left on device\n") << shown;

    std::string command = "printf 'a\\nb\\n' | " + shell_command(zubo_path());
    for (const std::string& a : arguments) {
      command += " '" + a + "'";
    }
    r = run_program("/bin/sh", ProgramRun{{"-c", command + " >&-"}});
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.err, "zubo: write error: Bad file descriptor\n") << shown;
  }
}

}  // namespace
