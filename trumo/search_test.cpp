// The sets the search finds and the order it prints them in, for what the
// search decides itself: the last word of a set found by its letters, wild
// letters that stand for letters beyond the set's count or outside it, free
// letters that only the last word can give, sets whose counts take more
// than one 64-bit word, and the order of words with equal letters under -s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "trumo_main.h"

using namespace wordgames::trumo;

namespace {

struct Case {
  std::vector<std::string> args;
  std::string out;
};

void expect_sets(const std::string& list, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Captured run = run_entry_on_list(trumo_main, "trumo", list, c.args);
    std::string shown = ::testing::PrintToString(c.args).substr(0, 120);
    EXPECT_EQ(run.out, c.out) << shown;
    EXPECT_EQ(run.status, 0) << shown;
  }
}

// A word listed twice is two candidates; a set may take either for its last
// word, but never one that stands before the word chosen before it.
TEST(Search, TheLastWordIsNeverBeforeTheOneBeforeIt) {
  const std::string three = "ab ab\nab ab\nab ab\n";
  expect_sets("ab\nab\n", {{{"abab"}, three}, {{"abab", "2"}, three}, {{"abab", "2-2"}, three}});
  expect_sets("ab\nab\nab\n", {{{"abab", "2"}, three + three}});
  expect_sets("ab\nAB\n", {{{"abab"}, "ab ab\nab AB\nAB AB\n"}});
}

// Two wild letters with a, t: a wild letter stands for a second t, for a
// letter the set does not hold (x), or for one another word took; ttt
// takes the free t and both wild letters.
TEST(Search, WildLettersBeyondTheCountAndOutsideTheSet) {
  expect_sets("a\nt\nat\ntt\nttt\nx\nax\n",
              {
                  {{"at??"},
                   "a a a t\na a t t\na a t x\na a at\na a tt\na t t t\na t t x\na t x x\na t at\na t tt\n"
                   "a t ax\na x at\na x tt\na ttt\nt t at\nt t ax\nt x at\nt x ax\nx x at\nat at\nat tt\n"
                   "at ax\ntt ax\n"},
                  {{"at??", "2"}, "a ttt\nat at\nat tt\nat ax\ntt ax\n"},
                  {{"at??", "3-1"}, "ttt a\n"},
                  // Sorted by letters, then put into the order of the lengths.
                  {{"-s", "at??", "1-1-2"},
                   "a a at\na a tt\na t at\na t tt\na t ax\na x at\na x tt\nt t at\n"
                   "t t ax\nt x at\nt x ax\nx x at\n"},
              });
  // Once tt has taken both t, a second tt wants both wild letters of a set
  // that has one, and leaves none for at.
  expect_sets("tt\na\nat\nt\n", {{{"tta?"}, "a a t t\na a tt\na t t t\na t tt\na t at\nt t at\ntt at\nat at\n"}});
  expect_sets("tt\nat\n", {{{"ttaa??", "3"}, "tt at at\nat at at\n"}});
  // After a, the last word has b and one letter more: bx takes the wild
  // letter for its x, ab and ba for a second a; they come in list order.
  expect_sets("a\nab\nbx\nba\nb\n", {{{"ab?", "2"}, "a ab\na bx\na ba\nb ab\nb ba\n"}});
}

// z is only in the last words, cz and bcz, which no shorter word can stand
// in for; bcz has all the letters that a leaves.
TEST(Search, AFreeLetterThatOnlyTheLastWordHas) {
  expect_sets("a\nb\ncz\nbcz\n", {
                                     {{"abcz"}, "a b cz\na bcz\n"},
                                     {{"ab?z"}, "a b cz\na bcz\n"},
                                     {{"abcz", "3"}, "a b cz\n"},
                                     {{"abcz", "3-1"}, "bcz a\n"},
                                     {{"abc"}, ""},
                                 });
  expect_sets("a\nb\nbcz\n", {{{"abcz"}, "a bcz\n"}});
  expect_sets("a\nb\nbcdefz\n", {{{"abcdefz"}, "a bcdefz\n"}, {{"abcdefz", "2"}, "a bcdefz\n"}});
}

// `n` distinct letters: a to z, 0 to 9, then codes from 128 on.
std::string distinct_letters(size_t n) {
  std::string s;
  for (char c = 'a'; c <= 'z'; ++c) s += c;
  for (char c = '0'; c <= '9'; ++c) s += c;
  for (int c = 128; s.size() < n; ++c) s += static_cast<char>(c);
  return s.substr(0, n);
}

std::string joined(const std::vector<std::string>& words, size_t from) {
  std::string line;
  for (size_t i = from; i < words.size(); ++i) line += (line.empty() ? "" : " ") + words[i];
  return line;
}

// Sets of 70 and 100 distinct letters, whose counts take three and four
// 64-bit words: words of ten letters that split them, the first of them
// also in two halves, and a word of two halves of others that cannot end
// any set.
TEST(Search, LettersBeyondOneWordOfCounts) {
  for (size_t n : {70, 100}) {
    std::string letters = distinct_letters(n);
    std::vector<std::string> words;
    for (size_t i = 0; i < n; i += 10) words.push_back(letters.substr(i, 10));
    std::string halves = letters.substr(0, 5) + " " + letters.substr(5, 5);
    std::string list;
    for (const std::string& w : words) list += w + "\n";
    list += letters.substr(30, 5) + letters.substr(40, 5) + "\n" + letters.substr(0, 5) + "\n" + letters.substr(5, 5) +
            "\n";
    std::string with_halves = halves + " " + joined(words, 1) + "\n";
    std::string whole = joined(words, 0) + "\n";
    std::string one_wild = letters.substr(0, n - 1) + "?";
    expect_sets(list, {
                          {{letters}, with_halves + whole},
                          {{letters, std::to_string(words.size())}, whole},
                          {{letters, std::to_string(words.size() + 1)}, with_halves},
                          {{one_wild}, with_halves + whole},
                      });
  }
}

// Seventy of one letter and thirty others: one field of eight bits among
// thirty of two, more than one 64-bit word.
TEST(Search, AWideFieldBesideNarrowOnes) {
  std::string others = distinct_letters(66).substr(36);
  std::string a35(35, 'a');
  std::string list = a35 + "\n" + others.substr(0, 10) + "\n" + others.substr(10, 10) + "\n" + others.substr(20) + "\n";
  std::string set =
      others.substr(0, 10) + " " + others.substr(10, 10) + " " + others.substr(20) + " " + a35 + " " + a35 + "\n";
  expect_sets(list, {
                        {{std::string(70, 'a') + others}, set},
                        {{std::string(69, 'a') + "?" + others}, set},
                        {{std::string(69, 'a') + others}, ""},
                    });
}

// Under -s a set's words are ordered by exchanging each later word with
// every greater one before it, and words with equal letters keep the place
// that leaves them: z, Ab, ab becomes ab Ab z.
TEST(Search, EqualLettersUnderSorting) {
  expect_sets("z\nAb\nab\n", {
                                 {{"zabab"}, "z Ab Ab\nz Ab ab\nz ab ab\n"},
                                 {{"-s", "zabab"}, "Ab Ab z\nab Ab z\nab ab z\n"},
                                 {{"-s", "zabab", "2-1-2"}, "Ab z Ab\nab z Ab\nab z ab\n"},
                             });
}

}  // namespace
