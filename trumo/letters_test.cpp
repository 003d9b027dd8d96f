// The taking and giving back of a word's letters.
#include "letters.h"

#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "char_tables.h"

namespace {

struct Letters {
  TrumoSettings settings;
  LetterSet set;
  explicit Letters(const char* letters) {
    settings.word_count = 1;
    capture_run(
        [&](wordgames::Writer& out) { prepare_letters(letters, initial_tables(Digits::letters), settings, set, out); });
  }
  int free(char c) const { return set.inventory[static_cast<unsigned char>(c)]; }
  bool take(const std::string& word) {
    return take_letters(set, reinterpret_cast<const unsigned char*>(word.data()), static_cast<int>(word.size()));
  }
};

// A free letter is taken before a wild one, so that the wild letters left
// are as many as can be.
TEST(TakeLetters, FreeLettersBeforeWildOnes) {
  Letters l("ta?");
  ASSERT_TRUE(l.take("at"));
  EXPECT_EQ(l.free('t'), 0);
  EXPECT_EQ(l.free('a'), 0);
  EXPECT_EQ(l.free('?'), 1);
  ASSERT_TRUE(l.take("t"));  // the wild letter stands for a second t
  EXPECT_EQ(l.free('?'), 0);
  EXPECT_EQ(l.set.used_count, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.set.used_letters), 3), "at?");
  give_back_letters(l.set, 2);
  EXPECT_EQ(l.free('?'), 1);
  give_back_letters(l.set, 0);
  EXPECT_EQ(l.free('t'), 1);
  EXPECT_EQ(l.free('a'), 1);
  EXPECT_EQ(l.set.used_count, 0);
}

// A word that cannot be taken whole leaves the letters as they were, also
// when part of it was taken before the test failed.
TEST(TakeLetters, AWordThatDoesNotFitTakesNothing) {
  Letters l("sse?");
  ASSERT_TRUE(l.take("e"));
  EXPECT_FALSE(l.take("sssse"));
  EXPECT_EQ(l.set.used_count, 1);
  EXPECT_EQ(l.free('s'), 2);
  EXPECT_EQ(l.free('?'), 1);
  EXPECT_EQ(l.free('e'), 0);
  EXPECT_TRUE(l.take("sss"));
  EXPECT_EQ(l.free('?'), 0);
}

}  // namespace
