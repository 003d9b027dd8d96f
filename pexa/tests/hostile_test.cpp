// Patterns far longer than a command line of this system can carry, run in
// the test's own process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pexa_runner.h"

namespace {

// Two words have five letters, and bear and beat differ in one letter, so length ranges and the -1
// search have something to find.
const char* list = "a\nab\naaaaa\nbaaaa\nbear\nbeat\nzzzz\n";

// `before`, then n times c, then `after`.
std::string run_of(const char* before, size_t n, char c, const char* after = "") {
  std::string s(before);
  s.append(n, c);
  s.append(after);
  return s;
}

TEST(HostileInProcess, HugePatterns) {
  // 1 << 20 makes 1,048,576 letters, far longer than any word in the list. The same length in
  // stars or opening brackets must end in an error with status 1, while question marks just match
  // nothing.
  const std::string mb(1 << 20, 'a');
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{mb}, 0, ""},
      {{"-1", mb}, 0, ""},
      {{run_of("*", 1 << 20, 'a', "*")}, 0, ""},
      {{std::string(1 << 20, '*')}, 1, "Error: pattern contains too many components.\n"},
      {{std::string(1 << 20, '?')}, 0, ""},
      {{std::string(1 << 20, '[')}, 1, "Error: set missing ']'.\n"},
      {{run_of(";", 300 << 10, 'a')}, 0, ""},
      {{"5", run_of(";", 300 << 10, 'a')}, 0, "aaaaa\n"},
      {{"5", run_of(";", 300 << 10, 'a', "*")}, 0, "aaaaa\n"},
      {{"5", run_of(";", 300 << 10, 'a', "b*")}, 0, "aaaaa\nbaaaa\n"},
      {{"-1", run_of("bear;", 300 << 10, 't')}, 0, "beat\n"},
      {{"99999999999"}, 0, ""},
      {{"5-99999999999"}, 0, ""},
  };
  for (const Case& c : cases) {
    Captured r = run_pexa(c.args, list);
    // Names the case by the first 20 characters of its last argument and its full size, which
    // keeps a failure message from carrying a megabyte of pattern.
    std::string what = c.args.back().substr(0, 20);
    what += "... (" + std::to_string(c.args.back().size()) + ")";
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.out, c.out) << what;
  }
}

}  // namespace
