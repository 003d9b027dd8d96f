#include "set_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"

using namespace wordgames::trumo;

namespace {

// The chain the printer reads: c, ab, bbb at places 0 to 2, as the search
// space holds them (by length), ranked by their letters.
struct Chain {
  std::string texts[3] = {"c", "ab", "bbb"};
  Candidate candidates[3];
  const Candidate* words[3];
  int length[3] = {1, 2, 3};
  int rank[3] = {2, 0, 1};
  std::string arena;  // the texts one after another, and a block to read beyond them
  int text_at[3];
  SearchSpace space{wordgames::Env{}};

  Chain() {
    for (int p = 0; p < 3; ++p) {
      candidates[p] = Candidate{nullptr, length[p], static_cast<int>(texts[p].size()), texts[p].data(), {}};
      words[p] = &candidates[p];
      text_at[p] = static_cast<int>(arena.size());
      arena += texts[p];
    }
    arena.append(SetPrinter::COPY_BLOCK, '\0');
    space.texts = arena.data();
    space.text_at = text_at;
    space.chain_size = 3;
    space.words = words;
    space.length = length;
    space.rank = rank;
  }
};

// A word the search chooses at a depth, or the last word of a set there.
struct Step {
  bool last;
  int depth;
  int place;
};

struct Case {
  const char* name;
  bool sort;
  std::vector<int> lengths;
  std::vector<Step> steps;
  std::string out;
};

constexpr Step choose(int depth, int place) { return {false, depth, place}; }
constexpr Step finish(int depth, int place) { return {true, depth, place}; }

TEST(SetPrinter, PrintsEachSetInItsOrder) {
  const Case cases[] = {
      // The line keeps the words before as long as they stay chosen: each
      // word chosen again replaces the one there and those after it.
      {"chosen_order",
       false,
       {},
       {choose(0, 1), finish(1, 0), finish(1, 2), choose(0, 0), choose(1, 2), finish(2, 1), choose(1, 1), finish(2, 0),
        finish(0, 2), choose(0, 1), finish(1, 1)},
       "ab+c\nab+bbb\nc+bbb+ab\nc+ab+c\nbbb\nab+ab\n"},
      {"sorted_by_letters", true, {}, {choose(0, 0), choose(1, 2), finish(2, 1), finish(1, 1)}, "ab bbb c\nab c\n"},
      {"lengths_in_their_order", false, {3, 1}, {choose(0, 0), finish(1, 2)}, "bbb c\n"},
      {"lengths_with_repeats", false, {2, 1, 2}, {choose(0, 0), choose(1, 1), finish(2, 1)}, "ab c ab\n"},
      {"sorted_then_lengths", true, {1, 3, 2}, {choose(0, 1), choose(1, 2), finish(2, 0)}, "c bbb ab\n"},
  };
  for (const Case& c : cases) {
    Chain chain;
    TrumoSettings settings;
    settings.sort_words = c.sort;
    settings.separator = c.sort || !c.lengths.empty() ? ' ' : '+';
    settings.lengths_given = static_cast<int>(c.lengths.size());
    for (size_t i = 0; i < c.lengths.size(); ++i) settings.word_lengths[i] = c.lengths[i];
    Captured run = capture_run([&](wordgames::Writer& out) {
      SetPrinter printer(settings, chain.space, out);
      for (const Step& s : c.steps) {
        if (s.last)
          printer.finish(s.depth, s.place);
        else
          printer.choose(s.depth, s.place);
      }
    });
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

}  // namespace
