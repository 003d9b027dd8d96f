// The sets the search finds and the order it prints them in, for what the
// search decides itself: the last word of a set found by its letters, wild
// letters that stand for letters beyond the set's count or outside it, free
// letters that only the last word can give, sets whose counts take more
// than one 64-bit word, the order of words with equal letters under -s,
// and the same sets whatever memory is left for what it remembers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture.h"
#include "fake_allocator.h"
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

// Words of two to four of the letters a to f, the same each time: many
// states that different first words lead to.
std::string small_alphabet_list() {
  std::string list;
  unsigned seed = 7;
  for (int i = 0; i < 120; ++i) {
    seed = seed * 1103515245u + 12345u;
    int n = 2 + static_cast<int>((seed >> 16) % 3);
    for (int j = 0; j < n; ++j) {
      seed = seed * 1103515245u + 12345u;
      list += static_cast<char>('a' + (seed >> 16) % 6);
    }
    list += '\n';
  }
  return list;
}

// What the search remembers takes blocks of its own, after the search's
// room. Wherever memory runs out, once or for good, a run ends with the
// same sets as with memory enough, or, when it runs out before the search,
// with the message alone; and some runs must have searched with less
// remembered than they asked for.
TEST(Search, RememberingLessFindsTheSameSets) {
  const std::string list = small_alphabet_list();
  const std::vector<std::vector<std::string>> cases = {
      {"aabbccddeeff"}, {"aabbcd??ef"}, {"aabbccddeeff", "3"}, {"-s", "aabbcc?d", "2-3-3"}, {"aabbccddeefz"},
  };
  for (const auto& args : cases) {
    std::string shown = ::testing::PrintToString(args);
    Captured whole = run_entry_on_list(trumo_main, "trumo", list, args, failing_memory(FakeAllocator::ALWAYS));
    int blocks = fake_allocator.given();
    ASSERT_EQ(whole.status, 0) << shown;
    int searched_short = 0;
    for (int allowed = 0; allowed < blocks; ++allowed) {
      for (int failures : {1, FakeAllocator::ALWAYS}) {
        Captured run = run_entry_on_list(trumo_main, "trumo", list, args, failing_memory(allowed, failures));
        if (run.status == 0) {
          EXPECT_EQ(run.out, whole.out) << shown << " " << allowed;
          ++searched_short;
        } else {
          EXPECT_EQ(run.out, "") << shown << " " << allowed;
          EXPECT_EQ(run.err, "Error: out of memory.\n") << shown << " " << allowed;
        }
        EXPECT_EQ(fake_allocator.held(), 0u) << shown << " " << allowed;
      }
    }
    EXPECT_GT(searched_short, 0) << shown;
  }
}

// The sets by the plainest search there is: every sequence of candidates
// in chain order (by length, then list order) that takes the letters,
// free ones before wild ones, and uses them all; with `count` words, or
// with the ascending `lengths`, or else two words or more.
struct PlainSearch {
  std::vector<std::string> chain;
  int letters[26] = {};
  int wild = 0;
  int total = 0;
  size_t count = 0;
  std::vector<int> lengths;
  std::vector<size_t> chosen;
  std::string out;

  bool take(const std::string& word, int* free, int& wilds) const {
    for (char c : word) {
      if (free[c - 'a'] > 0)
        --free[c - 'a'];
      else if (wilds-- <= 0)
        return false;
    }
    return true;
  }

  void search(size_t from, int* free, int wilds, int rest) {
    if (rest == 0) {
      if ((count != 0 && chosen.size() != count) || (!lengths.empty() && chosen.size() != lengths.size())) return;
      for (size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0) out += ' ';
        out += chain[chosen[i]];
      }
      out += '\n';
      return;
    }
    if ((count != 0 && chosen.size() == count) || (!lengths.empty() && chosen.size() == lengths.size())) return;
    for (size_t q = from; q < chain.size(); ++q) {
      if (!lengths.empty() && static_cast<int>(chain[q].size()) != lengths[chosen.size()]) continue;
      int left[26];
      std::copy(free, free + 26, left);
      int left_wild = wilds;
      if (!take(chain[q], left, left_wild)) continue;
      chosen.push_back(q);
      search(q, left, left_wild, rest - static_cast<int>(chain[q].size()));
      chosen.pop_back();
    }
  }

  std::string sets(const std::string& list, const std::string& set) {
    for (char c : set) {
      ++total;
      if (c == '?')
        ++wild;
      else
        ++letters[c - 'a'];
    }
    size_t longest = lengths.empty() ? static_cast<size_t>(total) - (count == 1 ? 0 : 1) : 100;
    std::vector<std::string> words;
    for (size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
      std::string w = list.substr(at, end - at);
      int free[26];
      std::copy(letters, letters + 26, free);
      int wilds = wild;
      if (w.size() <= longest && take(w, free, wilds)) words.push_back(w);
    }
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    chain = words;
    int free[26];
    std::copy(letters, letters + 26, free);
    search(0, free, wild, total);
    return out;
  }
};

// Random letters sets of a to f, some with wild letters, with and without
// a word count or word lengths, against the plainest search: whatever the
// search rules out, no set of those it prints is missed nor added.
TEST(Search, TheSameSetsAsThePlainestSearch) {
  const std::string list = small_alphabet_list() + "a\nb\nabcdef\nffeedd\n";
  unsigned seed = 11;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int with_sets = 0;
  for (int run = 0; run < 60; ++run) {
    std::string set;
    size_t size = 5 + next(5);
    for (size_t i = 0; i < size; ++i) set += next(8) == 0 ? '?' : static_cast<char>('a' + next(6));
    PlainSearch plain;
    std::vector<std::string> args = {set};
    switch (next(3)) {
      case 1:
        plain.count = 1 + next(4);
        args.push_back(std::to_string(plain.count));
        break;
      case 2: {
        for (size_t left = size; left > 0;) {
          int n = static_cast<int>(std::min<size_t>(left, 2 + next(3)));
          plain.lengths.push_back(n);
          left -= static_cast<size_t>(n);
        }
        std::sort(plain.lengths.begin(), plain.lengths.end());
        std::string lengths;
        for (int n : plain.lengths) {
          if (!lengths.empty()) lengths += '-';
          lengths += std::to_string(n);
        }
        args.push_back(lengths);
        break;
      }
      default: break;
    }
    Captured found = run_entry_on_list(trumo_main, "trumo", list, args);
    std::string expected = plain.sets(list, set);
    EXPECT_EQ(found.out, expected) << ::testing::PrintToString(args);
    with_sets += !expected.empty();
  }
  EXPECT_GT(with_sets, 30);
}

}  // namespace
