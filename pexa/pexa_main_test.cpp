// Runs of pexa in the test's own process: patterns far longer than a command
// line of this system can carry, every byte in a pattern, early ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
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

// The words of `list` above that pass the test, each on its line.
std::string words_where(const std::function<bool(const std::string&)>& pass) {
  std::string out;
  for (const char* w : {"a", "ab", "aaaaa", "baaaa", "bear", "beat", "zzzz"})
    if (pass(w)) out += std::string(w) + "\n";
  return out;
}

int count_of(const std::string& word, char c) { return static_cast<int>(std::count(word.begin(), word.end(), c)); }

// What a run prints: the words, or a message that ends it with status 1.
struct Outcome {
  std::string words;
  const char* message = nullptr;
};

Outcome error(const char* message) { return Outcome{"", message}; }
const char* const control_message = "Error: control characters are not allowed in a pattern.\n";
const char* const set_message = "Error: set missing ']'.\n";
const char* const useless_message = "Error: empty or useless anagram pattern.\n";

// A byte of a pattern by what the pattern rules make of it: a control
// character (1-31), a letter (A-Z folding to a-z), a wildcard ('?' and '.'
// for one letter, '*' for any run, a digit for a repeated letter, whose
// first use binds any letter), one of the marks that shape a pattern, or
// else a character that stands for itself, which no word of the list holds
// (bytes from 128 on too).
struct Byte {
  explicit Byte(int b)
      : c(static_cast<char>(b)),
        control(b < 32),
        letter(b < 128 && std::isalpha(b)),
        l(letter ? static_cast<char>(std::tolower(b)) : 0),
        one(c == '?' || c == '.'),
        digit(c >= '0' && c <= '9') {}
  char c;
  bool control, letter;
  char l;  // the letter, folded
  bool one, digit;
};

bool all(const std::string&) { return true; }
bool none(const std::string&) { return false; }

// "b", the byte, "*".
Outcome after_b(const Byte& x) {
  if (x.control) return error(control_message);
  if (x.c == '[') return error(set_message);
  if (x.c == ';' || x.c == ':') return error(useless_message);  // "b" and an anagram part of only '*'
  if (x.letter) return {words_where([&](const std::string& w) { return w.rfind(std::string("b") + x.l, 0) == 0; })};
  if (x.one || x.digit || x.c == '*') return {words_where([](const std::string& w) { return w[0] == 'b'; })};
  return {words_where(none)};
}

// The byte alone: a digit is a length, and '!' or '-' leaves no pattern.
Outcome alone(const Byte& x) {
  if (x.control) return error(control_message);
  if (x.c == '[') return error(set_message);
  if (x.c == ';' || x.c == ':') return error(useless_message);
  if (x.c == '!' || x.c == '-') return error("Error: missing pattern.\n");
  if (x.c == '*') return {words_where(all)};
  if (x.one) return {words_where([](const std::string& w) { return w.size() == 1; })};
  if (x.digit) return {words_where([&](const std::string& w) { return w.size() == static_cast<size_t>(x.c - '0'); })};
  if (x.letter) return {words_where([&](const std::string& w) { return w == std::string(1, x.l); })};
  return {words_where(none)};
}

// "[", the byte, "]*": "[!]" and "[^]" are sets left open.
Outcome set_first(const Byte& x) {
  if (x.c == '!' || x.c == '^') return error(set_message);
  if (x.letter) return {words_where([&](const std::string& w) { return w[0] == x.l; })};
  return {words_where(none)};
}

// ";", the byte, "a*": at least the byte and an a.
Outcome containing(const Byte& x) {
  if (x.c == '[') return error("Error: set is not supported in anagrams.\n");
  // '*' and '/' add no letter, and a count of 0 is none.
  if (x.c == '*' || x.c == '/' || x.c == '0')
    return {words_where([](const std::string& w) { return count_of(w, 'a') >= 1; })};
  if (x.c == '=')
    return {words_where([](const std::string& w) { return count_of(w, 'a') == 1; })};  // then a at most once
  if (x.one) return {words_where([](const std::string& w) { return count_of(w, 'a') >= 1 && w.size() >= 2; })};
  if (x.letter)
    return {words_where([&](const std::string& w) {
      return x.l == 'a' ? count_of(w, 'a') >= 2 : count_of(w, 'a') >= 1 && count_of(w, x.l) >= 1;
    })};
  return {words_where(none)};  // a digit, mark or control character is a letter no word holds
}

// "*", the byte, "*;[!", the byte, "]": somewhere, and not once more.
Outcome once(const Byte& x) {
  if (x.control) return error(control_message);
  if (x.c == '!' || x.c == '^') return error(set_message);  // "[!!]" and "[!^]" negate twice and stay open
  if (x.one || x.digit || x.c == '*') return {words_where(all)};
  if (x.letter) return {words_where([&](const std::string& w) { return count_of(w, x.l) == 1; })};
  return {words_where(none)};
}

// Every byte but NUL, which no argument can hold, in five places of a
// pattern, against what the rules above make of it.
TEST(HostileInProcess, EveryByteInAPattern) {
  for (int b = 1; b < 256; ++b) {
    const Byte x(b);
    const std::string ch(1, x.c);
    const struct {
      std::string pattern;
      Outcome expect;
    } runs[] = {{"b" + ch + "*", after_b(x)},
                {ch, alone(x)},
                {"[" + ch + "]*", set_first(x)},
                {";" + ch + "a*", containing(x)},
                {"*" + ch + "*;[!" + ch + "]", once(x)}};
    for (const auto& r : runs) {
      Captured run = run_pexa({r.pattern}, list);
      std::string what = "byte " + std::to_string(b) + " in " + ::testing::PrintToString(r.pattern);
      EXPECT_EQ(run.out, r.expect.words) << what;
      EXPECT_EQ(run.err, r.expect.message ? r.expect.message : "") << what;
      EXPECT_EQ(run.status, r.expect.message ? 1 : 0) << what;
    }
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
