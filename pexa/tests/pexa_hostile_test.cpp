// pexa against input no one types by hand: the longest argument, invalid
// UTF-8 (every byte in a pattern is tried in process, in pexa_main_test.cpp,
// and a memory limit below what the held words need in pexa_slow_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

std::string pexa_path() { return program_path("pexa"); }

ProgramResult pexa_on(const std::string& list, std::vector<std::string> args) {
  return run_on_list(pexa_path(), list, std::move(args));
}

// Either the proper result or one "Error: " line on standard error, status 1.
void expect_result_or_message(const ProgramResult& r, const std::string& what) {
  if (r.status == 0) return;
  EXPECT_EQ(r.status, 1) << what;
  EXPECT_EQ(r.out, "") << what;
  EXPECT_EQ(r.err.rfind("Error: ", 0), 0u) << what << ": " << r.err.substr(0, 200);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what;
}

const char* list = "a\nab\naaaaa\nbaaaa\nbear\nbeat\nzzzz\n";

TEST(Hostile, LongestArgumentTheSystemPasses) {
  // Linux passes no single argument longer than 128 KiB; larger patterns
  // are tried in the test's own process.
  ProgramResult r = pexa_on(list, {"5", ";" + std::string(120 << 10, 'a')});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "aaaaa\n");
}

// Invalid UTF-8 in the list and the pattern is read a byte a character:
// every such byte is a letter of its own. Each case: the lines, a pattern,
// what is printed.
TEST(Hostile, InvalidUtf8IsReadByteByByte) {
  struct Case {
    std::string list;
    std::string pattern;
    std::string out;
  } cases[] = {
      {"\x80\x80\nab\n", "2", "\x80\x80\nab\n"},                   // lone continuation bytes
      {"\xc0\xaf\n\xc3\xa9\n", "2", "\xc0\xaf\n"},                 // overlong; é is one letter
      {"\xed\xa0\x80\n", "3", "\xed\xa0\x80\n"},                   // a surrogate's three bytes
      {"\xf4\x90\x80\x80\n", "4", "\xf4\x90\x80\x80\n"},           // beyond U+10FFFF
      {"a\xc3\nb\xe2\x82\n", "2", "a\xc3\n"},                      // cut short at the line end
      {"ok\nab\xf0\x9f\x98", "5", "ab\xf0\x9f\x98\n"},             // cut short by the end of input
      {"caf\xc3\xa9\ncaf\xe9\n", "caf\xe9", "caf\xe9\n"},          // a Latin-1 pattern finds Latin-1
      {"caf\xc3\xa9\ncaf\xe9\n", "caf\xc3\xa9", "caf\xc3\xa9\n"},  // a UTF-8 pattern finds UTF-8
      {"\xc3\xa9t\xc3\xa9\n", "[\xc3-\xc3]*", ""},                 // a set of one raw byte is no é
      {"x\xc3\xa9\n", "?[\xa9]", ""},
  };
  for (const Case& c : cases) {
    ProgramResult r = pexa_on(c.list, {c.pattern});
    EXPECT_EQ(r.status, 0) << c.pattern;
    EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.pattern);
  }
  // Every truncated and invalid form in a pattern's every part.
  for (const char* bad : {"\x80", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xc0\xaf", "\xed\xa0\x80", "\xff"}) {
    std::string b = bad;
    for (const std::string& pattern :
         {b, "*" + b, "[" + b + "-z]", ";" + b + "a*", "*;[!" + b + "]", std::string("-1")}) {
      std::vector<std::string> args = {pattern};
      if (pattern == "-1") args = {"-1", "be" + b + "r"};
      ProgramResult r = pexa_on(list + std::string("\xc3\n\x80x\n"), args);
      expect_result_or_message(r, ::testing::PrintToString(args));
    }
  }
}

}  // namespace
