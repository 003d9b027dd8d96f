// pexa against input no one types by hand: the longest argument, invalid
// UTF-8 (every byte in a pattern is tried in process, in pexa_main_test.cpp,
// and a memory limit below what the held words need in pexa_slow_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

std::string pexa_path() { return program_path("pexa"); }

ProgramResult pexa_on(const std::string& list, std::vector<std::string> args) {
  return run_on_list(pexa_path(), list, std::move(args));
}

const char* list = "a\nab\naaaaa\nbaaaa\nbear\nbeat\nzzzz\n";

// The words of `list` and two of single bytes of no UTF-8 sequence. Every
// character in them, and in the invalid forms tried below, is one byte.
const std::vector<std::string> words = {"a", "ab", "aaaaa", "baaaa", "bear", "beat", "zzzz", "\xc3", "\x80x"};

// The lines of the words that `keep` takes, in list order.
std::string words_where(const std::function<bool(const std::string&)>& keep) {
  std::string out;
  for (const std::string& w : words)
    if (keep(w)) out += w + "\n";
  return out;
}

std::size_t count_of(const std::string& text, char c) { return std::count(text.begin(), text.end(), c); }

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
  // Every truncated and invalid form in a pattern's every part, against
  // the rules with each of its bytes a letter of its own.
  std::string all_words;
  for (const std::string& w : words) all_words += w + "\n";
  for (const char* bad : {"\x80", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xc0\xaf", "\xed\xa0\x80", "\xff"}) {
    const std::string b = bad;
    const std::string before_range = b.substr(0, b.size() - 1);
    const auto range_end = static_cast<unsigned char>(b.back());
    const unsigned char lo = std::min<unsigned char>(range_end, 'z'), hi = std::max<unsigned char>(range_end, 'z');
    const std::string near = "be" + b + "r";
    const struct {
      std::vector<std::string> args;
      std::function<bool(const std::string&)> keep;
    } runs[] = {
        {{b}, [&](const std::string& w) { return w == b; }},
        {{"*" + b}, [&](const std::string& w) { return w.ends_with(b); }},
        // One letter: a byte before the range, or one between its ends in
        // either order.
        {{"[" + b + "-z]"},
         [&](const std::string& w) {
           const auto c = static_cast<unsigned char>(w[0]);
           return w.size() == 1 && (count_of(before_range, w[0]) > 0 || (c >= lo && c <= hi));
         }},
        // Each of the bytes and an a, at least as often as they are written.
        {{";" + b + "a*"},
         [&](const std::string& w) {
           const std::string wanted = b + "a";
           return std::all_of(wanted.begin(), wanted.end(),
                              [&](char c) { return count_of(w, c) >= count_of(wanted, c); });
         }},
        // None of the bytes.
        {{"*;[!" + b + "]"},
         [&](const std::string& w) {
           return std::none_of(b.begin(), b.end(), [&](char c) { return count_of(w, c) > 0; });
         }},
        // As long as be?r with the bytes in its place, and one letter apart.
        {{"-1", near},
         [&](const std::string& w) {
           if (w.size() != near.size()) return false;
           std::size_t apart = 0;
           for (std::size_t i = 0; i < w.size(); ++i) apart += w[i] != near[i];
           return apart == 1;
         }},
    };
    for (const auto& run : runs) {
      ProgramResult r = pexa_on(all_words, run.args);
      const std::string what = ::testing::PrintToString(run.args);
      EXPECT_EQ(r.out, words_where(run.keep)) << what;
      EXPECT_EQ(r.err, "") << what;
      EXPECT_EQ(r.status, 0) << what;
    }
  }
}

}  // namespace
