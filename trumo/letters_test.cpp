// What a word needs of the letters set: free letters first, wild letters
// for the rest, by characters.
#include "letters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "char_tables.h"
#include "text_codes.h"

using namespace wordgames::trumo;
using namespace wordgames::wordlist;

namespace {

struct Letters {
  TrumoSettings settings;
  LetterSet set;
  explicit Letters(const char* letters) {
    settings.word_count = 1;
    capture_run(
        [&](wordgames::Writer& out) { prepare_letters(letters, initial_tables(Digits::letters), settings, set, out); });
  }
};

struct Need {
  bool fits;
  int beyond;
  bool whole;  // the word's free letters are the set's own counts
};

Need need(const LetterSet& set, const char* word) {
  std::vector<Code> codes = codes_of_text(word);
  CharTables tables = initial_tables(Digits::letters);
  for (Code& c : codes) c = tables.fold(c);
  LetterNeed n{};
  bool fits = need_of(set, codes.data(), static_cast<int>(codes.size()), n);
  bool whole = std::memcmp(&n.counts, &set.full, sizeof n.counts) == 0;
  return {fits, fits ? n.beyond : -1, whole};
}

// A free letter is used before a wild one; a wild letter stands for a
// letter beyond the set's count or for one the set does not hold.
TEST(NeedOf, WildLettersStandForWhatTheFreeOnesLack) {
  Letters l("ta?");
  struct {
    const char* word;
    bool fits;
    int beyond;
    bool whole;
  } cases[] = {
      {"at", true, 0, true}, {"TA", true, 0, true},      {"t", true, 0, false},    {"att", true, 1, true},
      {"x", true, 1, false}, {"attx", false, -1, false}, {"xx", false, -1, false},
  };
  for (const auto& c : cases) {
    Need n = need(l.set, c.word);
    EXPECT_EQ(n.fits, c.fits) << c.word;
    EXPECT_EQ(n.beyond, c.beyond) << c.word;
    if (c.fits) {
      EXPECT_EQ(n.whole, c.whole) << c.word;
    }
  }
}

// Letters beyond a byte have slots like the others, in order of code, and
// fold as the words do: É is é, and e is another letter.
TEST(NeedOf, LettersBeyondAByteHaveSlots) {
  Letters l("ÉtÉ");
  EXPECT_EQ(l.set.total_letters, 3);
  EXPECT_EQ(l.set.slots, 2);
  EXPECT_EQ(slot_of(l.set, code_of_char(0xE9)), 1);
  EXPECT_EQ(slot_of(l.set, code_of_char(0xC9)), -1);
  EXPECT_EQ(slot_of(l.set, Code{'t'}), 0);
  EXPECT_EQ(need(l.set, "été").whole, true);
  EXPECT_EQ(need(l.set, "ÉTÉ").beyond, 0);
  EXPECT_FALSE(need(l.set, "ete").fits);
}

// Wild letters and punctuation: '.' and '?' are wild, a dash or an
// apostrophe is no letter of the set.
TEST(NeedOf, PunctuationIsNoLetterOfTheSet) {
  Letters l("l'é-t.");
  EXPECT_EQ(l.set.total_letters, 4);
  EXPECT_EQ(l.set.wild, 1);
  Need n = need(l.set, "lété");
  EXPECT_TRUE(n.fits);
  EXPECT_EQ(n.beyond, 1);
}

}  // namespace
