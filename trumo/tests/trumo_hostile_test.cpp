// The built trumo against input no one types by hand: the longest letters
// argument the system passes, lists of a million lines, every byte in the
// list and in the letters, numbers beyond an int, a memory limit below what
// the candidates need, and output that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

namespace {

std::string trumo_path() { return program_path("trumo"); }

ProgramResult trumo_on(const std::string& list, std::vector<std::string> args) {
  return run_on_list(trumo_path(), list, std::move(args));
}

const std::string example_list = "listen\nen\nis\nit\nlit\nsit\nlist\nsilt\ntin\nlie\nnest\nlens\ni\n";
const std::string listen_sets = "en list\nen silt\nit lens\n";

// A letter to trumo: the ASCII letters and digits, and every code above 127.
bool is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 128;
}

// Linux passes no single argument of more than 128 KiB; the test in the
// program's own process takes one of a megabyte.
TEST(Hostile, LongestLettersArgumentTheSystemPasses) {
  const size_t longest = (128 << 10) - 1;
  ProgramResult r = trumo_on(example_list, {std::string(longest, 'a')});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error: too many letters (at most 100).\n");
  EXPECT_EQ(r.status, 1);
  // Commas are no letters: what is left is listen.
  std::string commas(longest, ',');
  commas.replace(1000, 3, "lis").replace(100000, 3, "ten");
  r = trumo_on(example_list, {commas, "2"});
  EXPECT_EQ(r.out, listen_sets);
  EXPECT_EQ(r.status, 0);
}

TEST(Hostile, AMillionEmptyLines) {
  std::string empty(1000000, '\n');
  ProgramResult r = trumo_on(empty, {"listen"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  // The words after them are all read.
  r = trumo_on(empty + "en\n" + empty + "list\n", {"listen"});
  EXPECT_EQ(r.out, "en list\n");
  EXPECT_EQ(r.status, 0);
  // Standard input as the list.
  ProgramRun from_input{{"listen"}, empty + example_list};
  r = run_program(trumo_path(), from_input);
  EXPECT_EQ(r.out, listen_sets);
  EXPECT_EQ(r.status, 0);
}

// Every byte between an a and a b: the lines whose middle byte is no letter
// are two-letter words, printed whole, NUL and carriage return included.
TEST(Hostile, EveryByteInTheList) {
  std::string list;
  std::string expected;
  for (int b = 0; b < 256; ++b) {
    std::string word = "a";
    word += static_cast<char>(b);
    word += 'b';
    list += word + "\n";
    if (b != '\n' && !is_letter(static_cast<unsigned char>(b))) expected += word + "\n";
  }
  ProgramResult r = trumo_on(list, {"ab", "1"});
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.status, 0);
}

// Every byte but NUL, which no argument can hold, inside the letters:
// no letter leaves listen as it is, a letter outside listen lets no set
// use all letters, a letter of listen counts as its lower case, and '.' and
// '?' are wild.
TEST(Hostile, EveryByteInTheLetters) {
  TempDir dir;
  std::string list = dir.file("list.lst", example_list);
  auto run = [&](const std::string& letters) {
    return run_program(trumo_path(), ProgramRun{{"-f", list, letters, "2"}});
  };
  const std::string with_wild = run("lis?ten").out;
  ASSERT_NE(with_wild, listen_sets);
  for (int b = 1; b < 256; ++b) {
    unsigned char c = static_cast<unsigned char>(b);
    std::string letters = "lis" + std::string(1, static_cast<char>(c)) + "ten";
    std::string expected;
    if (c == '.' || c == '?') {
      expected = with_wild;
    } else if (!is_letter(c)) {
      expected = listen_sets;
    } else {
      unsigned char lower = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
      if (std::string("listen").find(static_cast<char>(lower)) != std::string::npos)
        expected = run("listen" + std::string(1, static_cast<char>(lower))).out;
    }
    ProgramResult r = run(letters);
    EXPECT_EQ(r.out, expected) << "byte " << b;
    EXPECT_EQ(r.status, 0) << "byte " << b;
  }
}

// Invalid UTF-8 in the list and in the letters is read a byte a letter:
// lone continuation bytes, an overlong form, a surrogate and sequences cut
// short at a line's end and at the end of the input. Each line's bytes are
// its letters, so the same bytes as letters find it alone, and a valid é
// (two bytes, one letter) finds only the valid word.
TEST(Hostile, InvalidUtf8IsABytePerLetter) {
  const std::vector<std::string> words = {"a\x80\xbf", "\xc0\xaf", "\xed\xa0\x80", "t\xc3", "\xe2\x82", "\xc3\xa9t"};
  std::string list;
  for (const std::string& w : words) list += w + "\n";
  list += "\xf0\x9f";  // cut short at the end of the input, no line feed
  for (const std::string& w : words) {
    ProgramResult r = trumo_on(list, {w, "1"});
    EXPECT_EQ(r.out, w + "\n") << ::testing::PrintToString(w);
    EXPECT_EQ(r.status, 0);
  }
  ProgramResult r = trumo_on(list, {"\xf0\x9f", "1"});
  EXPECT_EQ(r.out, "\xf0\x9f\n");
  // Two letters: a cut-short sequence beside a valid one is not one letter.
  r = trumo_on(list, {"?\xc3", "1"});
  EXPECT_EQ(r.out, "t\xc3\n");
}

// Numbers too large for an int are the largest (or smallest) int, never
// wrapped round; a range or count that nothing fits finds nothing.
TEST(Hostile, NumbersBeyondAnInt) {
  struct Case {
    std::vector<std::string> args;
    std::string text;  // the output, or with status 1 the message on standard error
    int status;
  };
  const std::string big = "99999999999999999999";
  const Case cases[] = {
      {{big, "listen"}, listen_sets, 0},  // the letters, then replaced
      {{big + "-", "listen"}, listen_sets, 0},
      {{"1-" + big, "listen"}, listen_sets, 0},
      {{"listen", big}, "", 0},  // the letters, of digits
      {{"listen", "3-" + big}, "Error: word lengths (2147483650) don't agree with letters (6).\n", 1},
      {{"listen", "3+3+-" + big}, "Error: word lengths (-2147483642) don't agree with letters (6).\n", 1},
      // 4294967298 wrapped to 32 bits would be 2 and make the sum 6.
      {{"listen", "4-4294967298"}, "Error: word lengths (2147483651) don't agree with letters (6).\n", 1},
      // Entries that add up to the letters, but no word has such a length.
      {{"listen", "7+2147483647+-2147483648"}, "", 0},
      {{"listen", "7+" + big + "+-" + big}, "", 0},
  };
  for (const Case& c : cases) {
    ProgramResult r = trumo_on(example_list, c.args);
    std::string shown = testing::PrintToString(c.args);
    const bool message = c.status == 1;
    EXPECT_EQ(r.out, message ? "" : c.text) << shown;
    EXPECT_EQ(r.status, c.status) << shown;
    EXPECT_EQ(r.err, message ? c.text : "") << shown;
  }
}

// A million words of eight letters, each a candidate of a hundred wild
// letters: some 80 MB of candidates under a limit of 32 MB. Without the
// limit the run finds no set of one word and ends with status 0.
TEST(MemoryLimit, CandidatesBeyondTheLimit) {
  std::string words;
  for (int i = 0; i < 1000000; ++i) {
    int v = i;
    for (int k = 0; k < 8; ++k, v /= 26) words += static_cast<char>('a' + v % 26);
    words += '\n';
  }
  TempDir dir;
  ProgramRun run{{"-f", dir.file("million.lst", words), std::string(100, '?'), "1"}};
  run.address_space_limit = 32L << 20;
  ProgramResult r = run_program(trumo_path(), run);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: out of memory.\n");
}

// Output to a full device or to a closed standard output: a message on
// standard error and status 1, whether the output was sets or the help
// text; an error message, on standard error, is written whatever standard
// output is.
TEST(Hostile, OutputThatCannotBeWritten) {
  TempDir dir;
  std::string list = dir.file("list.lst", example_list);
  const struct {
    std::vector<std::string> args;
    std::string full, closed;  // standard error with standard output full, and closed
  } runs[] = {
      {{"-f", list, "listen"},
       "Error: unable to write the output: No space left on device.\n",
       "Error: unable to write the output: Bad file descriptor.\n"},
      {{"--help"},
       "Error: unable to write the output: No space left on device.\n",
       "Error: unable to write the output: Bad file descriptor.\n"},
      {{"-x"}, "Error: unknown option '-x'.\n", "Error: unknown option '-x'.\n"},
      {{"-f", list}, "Error: missing letters.\n", "Error: missing letters.\n"},
  };
  for (const auto& run : runs) {
    std::string shown = testing::PrintToString(run.args);
    ProgramRun full{run.args};
    full.stdout_path = "/dev/full";
    ProgramResult r = run_program(trumo_path(), full);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.err, run.full) << shown;

    std::string command = shell_command(trumo_path());
    for (const std::string& a : run.args) command.append(" ").append(shell_quote(a));
    r = run_program("/bin/sh", ProgramRun{{"-c", command + " >&-"}});
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.err, run.closed) << shown;
  }
}

}  // namespace
