// Patterns far longer than a command line of this system can carry, run in
// the test's own process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "helpers.h"
#include "pexa_main.h"

namespace {

Captured run_pexa(const std::vector<std::string>& args, const std::string& list, wordgames::Env env = {}) {
  return run_entry_on_list(pexa_main, "pexa", list, args, env);
}

const char* list = "a\nab\naaaaa\nbaaaa\nbear\nbeat\nzzzz\n";

// `before`, then n times c, then `after`.
std::string run_of(const char* before, size_t n, char c, const char* after = "") {
  std::string s(before);
  s.append(n, c);
  s.append(after);
  return s;
}

TEST(HostileInProcess, HugePatterns) {
  const std::string mb(1 << 20, 'a');
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err{};
  } cases[] = {
      {{mb}, 0, ""},
      {{"-1", mb}, 0, ""},
      {{run_of("*", 1 << 20, 'a', "*")}, 0, ""},
      {{std::string(1 << 20, '*')}, 1, "", "Error: pattern contains too many components.\n"},
      {{std::string(1 << 20, '?')}, 0, ""},
      {{std::string(1 << 20, '[')}, 1, "", "Error: set missing ']'.\n"},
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
    std::string what = c.args.back().substr(0, 20);
    what += "... (" + std::to_string(c.args.back().size()) + ")";
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.out, c.out) << what;
    EXPECT_EQ(r.err, c.err) << what;
  }
}

// Runs that end early, one after another in one process (as under a
// fuzzer), leave no file open and no held lines behind.
TEST(HostileInProcess, EarlyEndsLeaveNothingOpen) {
  long after_one = 0;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(run_pexa({"-s", "1-9", "*;" + std::string(1, static_cast<char>('a' + i % 26)) + "[ab"}, list).status, 1);
    EXPECT_EQ(run_pexa({"-S", "*"}, std::string("ok\nfine\n") + std::string(120, 'x')).status, 1);
    if (i == 0) after_one = open_descriptors();
  }
  EXPECT_EQ(open_descriptors(), after_one);
}

}  // namespace
