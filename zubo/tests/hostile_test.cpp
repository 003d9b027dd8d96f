// The built zubo against input no one types by hand: a line of ten
// megabytes, a million empty lines, every byte, a long line of characters
// of several bytes, bytes that are not UTF-8 everywhere, widths and heights
// beyond an int, a memory limit in the middle of a long line, and output
// that cannot be written.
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
// between them fit in 80 characters (26 gaps of 3, 78 in all). A row of
// empty items is an empty line: nothing but padding and gaps would follow
// its line start.
TEST(Hostile, AMillionEmptyLines) {
  const ProgramResult r = zubo({"-w", "80", "-h", "0"}, std::string(1000000, '\n'));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // 1000000 = 27 * 37037 + 1: the first column has one line more.
  const std::string expected(37038, '\n');
  EXPECT_TRUE(r.out == expected) << "the output has " << r.out.size() << " bytes, not " << expected.size();
}

// Every byte but the line feed in one line of 255: items of 99, 99 and 57
// characters, printed as they came, NUL and carriage return included, but
// for the tab (byte 9, after nine characters), written as the seven spaces
// up to the item's column 16.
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
  const std::string first = line.substr(0, 9) + std::string(7, ' ') + line.substr(10, 89);
  EXPECT_EQ(r.out, first + "\n" + line.substr(99, 99) + "\n" + line.substr(198) + "\n");
}

// A line of a million characters of two, three and four bytes, read from a
// file in blocks that cut characters at every place: items of 99 whole
// characters, each "é中𝄞" one, two and one columns.
TEST(Hostile, ALineOfCharactersOfSeveralBytes) {
  const std::string three = "é中𝄞";
  const int pieces = 10101;
  const int tail = 7;  // of three characters, in the last piece
  std::string piece;
  for (int n = 0; n < 33; ++n) {
    piece += three;
  }
  std::string line;
  line.reserve(piece.size() * pieces);
  for (int n = 0; n < pieces - 1; ++n) {
    line += piece;
  }
  const std::string last = piece.substr(0, tail * three.size());
  TempDir dir;
  ProgramRun run{{"-c", "-w", "140", "-h", "0"}};
  run.stdin_path = dir.file("line.txt", line + last + "\n");
  const ProgramResult r = run_program(zubo_path(), run);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, WARNING);
  const std::vector<std::string> shown = lines_of(r.out);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(pieces));
  for (int n = 0; n < pieces - 1; ++n) {
    ASSERT_EQ(shown[n], piece) << "item " << n;
  }
  // The last item of its row: not padded to the column's 132 columns.
  EXPECT_EQ(shown.back(), last);
}

// Bytes that are not UTF-8 in every line: lone continuation bytes, lead
// bytes that never begin a sequence, overlong, surrogate and too large
// sequences, sequences cut short inside the line, at its end and at the end
// of the input. Each byte is a character of one column, so the output is
// that of the same input with "#" for each such byte, the bytes standing
// where the "#" do; one item a line, they come in the order of the input.
// Long lines are cut, and the input is a file of several blocks.
TEST(Hostile, InvalidUtf8Everywhere) {
  const std::vector<std::string> invalid = {
      "\x80",         "\xBF",         "\x80\xBF\x9F",     "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF",
      "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80", "\xFF\xFE", "\xE9t\xE9",    "\xE2\x82",
      "\xF0\x9F\x98", "\xC3"};  // the last three: sequences cut short
  std::string input;
  unsigned seed = 12345;
  const auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int line = 0; line < 6000; ++line) {
    const unsigned length = next(4) == 0 ? 60 + next(200) : next(30);
    for (unsigned n = 0; n < length; ++n) {
      if (next(3) == 0) {
        input += invalid[next(static_cast<unsigned>(invalid.size()))];
      }
      input += static_cast<char>('a' + next(26));  // ends any sequence begun
    }
    if (next(5) == 0) {
      input += invalid[invalid.size() - 1 - next(3)];  // cut short by the end of the line
    }
    input += next(4) == 0 ? "\r\n" : "\n";
  }
  input += "last\xF0\x9F\x98";  // and by the end of the input
  ASSERT_GT(input.size(), 4u * 65536);

  std::string marked = input;
  std::string high;
  for (char& c : marked) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      high += c;
      c = '#';
    }
  }
  TempDir dir;
  const std::string invalid_path = dir.file("invalid.txt", input);
  const std::string marked_path = dir.file("marked.txt", marked);
  for (const char* width : {"1", "80", "300"}) {
    ProgramRun run{{"-c", "-w", width, "-h", "40"}};
    run.stdin_path = invalid_path;
    const ProgramResult r = run_program(zubo_path(), run);
    run.stdin_path = marked_path;
    const ProgramResult expected = run_program(zubo_path(), run);
    ASSERT_EQ(expected.err, WARNING);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, WARNING);
    ASSERT_EQ(r.out.size(), expected.out.size()) << "width " << width;
    std::string shown_high;
    std::size_t misplaced = 0;
    for (std::size_t n = 0; n < r.out.size(); ++n) {
      const bool is_high = static_cast<unsigned char>(r.out[n]) >= 0x80;
      misplaced += is_high ? expected.out[n] != '#' : expected.out[n] != r.out[n];
      if (is_high) {
        shown_high += r.out[n];
      }
    }
    EXPECT_EQ(misplaced, 0u) << "width " << width;
    EXPECT_EQ(shown_high.size(), high.size()) << "width " << width;
    if (std::string(width) == "1") {  // narrower than any item: one item a line
      EXPECT_TRUE(shown_high == high) << "the bytes are not in the order of the input";
    }
  }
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
      {{"-w", big}, "a   b   c\n"},
      {{"-w4294967300"}, "a   b   c\n"},
      {{"-w", "-" + big}, "a\nb\nc\n"},  // narrower than any item: one a line
      {{"-w-4294967300"}, "a\nb\nc\n"},
      {{"-w4", "-h", big}, "a\nb\nc\n"},
      {{"-w4", "-h4294967298"}, "a\nb\nc\n"},
      {{"-w4", "-h2"}, "a\nb\n\nc\n"},  // the last page has room for more columns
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
TEST(MemoryLimit, RunsOutInTheMiddleOfALongLine) {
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
// standard error and status 1, whether the output was pages or the help
// text; an error message, on standard error, is written whatever standard
// output is.
TEST(Hostile, OutputThatCannotBeWritten) {
  const std::string full_device = "Error: unable to write the output: No space left on device.\n";
  const std::string closed = "Error: unable to write the output: Bad file descriptor.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string full, closed;  // standard error with standard output full, and closed
  } runs[] = {
      {{"-w", "20"}, full_device, closed},
      {{"--help"}, full_device, closed},
      {{"-x"}, "Error: unknown option '-x'.\n", "Error: unknown option '-x'.\n"},
      {{"-w"}, "Error: missing value.\n", "Error: missing value.\n"},
      {{"zubo_there_is_no_such_file"},
       "Unable to open \"zubo_there_is_no_such_file\".\n",
       "Unable to open \"zubo_there_is_no_such_file\".\n"},
  };
  for (const auto& run : runs) {
    const std::string shown = testing::PrintToString(run.arguments);
    ProgramRun full{run.arguments, "a\nb\n"};
    full.stdout_path = "/dev/full";
    ProgramResult r = run_program(zubo_path(), full);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.err, run.full) << shown;

    std::string command = "printf 'a\\nb\\n' | " + shell_command(zubo_path());
    for (const std::string& a : run.arguments) {
      command.append(" ").append(shell_quote(a));
    }
    r = run_program("/bin/sh", ProgramRun{{"-c", command + " >&-"}});
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.err, run.closed) << shown;
  }
}

}  // namespace
