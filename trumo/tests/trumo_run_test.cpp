// Whole trumo runs in the test's own process, where the memory for the
// candidates can be made to run out; and the taking of letters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "capture.h"
#include "char_class.h"
#include "letters.h"
#include "run.h"
#include "run_program.h"

namespace {

// Hands out blocks until `allowed` is used up, then fails; frees every block
// it gave once the run is over, since a run never frees its candidates.
struct CountedMemory {
  static inline int allowed;
  static inline std::vector<void*> given;

  static void* alloc(size_t size) {
    if (allowed == 0) return nullptr;
    --allowed;
    void* block = std::malloc(size);
    given.push_back(block);
    return block;
  }

  explicit CountedMemory(int blocks) {
    allowed = blocks;
    given.clear();
    candidate_alloc = alloc;
  }
  ~CountedMemory() {
    candidate_alloc = std::malloc;
    for (void* block : given) std::free(block);
    given.clear();
  }
};

Captured run_trumo(const std::string& letters, const std::string& list) {
  std::string path = write_temp_file("list.lst", list);
  std::string words[] = {"trumo", "-f", path, letters};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
  return capture_run([&] { trumo_main(4, argv); });
}

// Three candidates (en, list, silt; the other words do not fit), then the
// search's lists: four blocks in all.
const std::string list = "en\nlist\nxyz\nsilt\n";

TEST(OutOfMemory, EveryBlockThatFailsEndsTheRunBeforeAnySet) {
  for (int blocks = 0; blocks < 4; ++blocks) {
    CountedMemory memory(blocks);
    Captured run = run_trumo("listen", list);
    EXPECT_EQ(run.out, "Error: out of memory.\n") << blocks;
    EXPECT_EQ(run.status, 1) << blocks;
    EXPECT_EQ(CountedMemory::given.size(), static_cast<size_t>(blocks));
  }
}

TEST(OutOfMemory, EnoughBlocksForTheCandidatesAndTheLists) {
  CountedMemory memory(4);
  Captured run = run_trumo("listen", list);
  EXPECT_EQ(run.out, "en list\nen silt\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(CountedMemory::given.size(), 4u);
}

struct Letters {
  TrumoSettings settings;
  LetterSet set;
  explicit Letters(const char* letters) {
    init_char_tables(ClassTable::trumo);
    settings.word_count = 1;
    prepare_letters(letters, settings, set);
  }
  int free(char c) const { return set.inventory[static_cast<unsigned char>(c)]; }
};

// A free letter is taken before a wild one, so that the wild letters left
// are as many as can be.
TEST(TakeLetters, FreeLettersBeforeWildOnes) {
  Letters l("ta?");
  ASSERT_TRUE(take_letters(l.set, "at"));
  EXPECT_EQ(l.free('t'), 0);
  EXPECT_EQ(l.free('a'), 0);
  EXPECT_EQ(l.free('?'), 1);
  ASSERT_TRUE(take_letters(l.set, "t"));  // the wild letter stands for a second t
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
  ASSERT_TRUE(take_letters(l.set, "e"));
  EXPECT_FALSE(take_letters(l.set, "sssse"));
  EXPECT_EQ(l.set.used_count, 1);
  EXPECT_EQ(l.free('s'), 2);
  EXPECT_EQ(l.free('?'), 1);
  EXPECT_EQ(l.free('e'), 0);
  EXPECT_TRUE(take_letters(l.set, "sss"));
  EXPECT_EQ(l.free('?'), 0);
}

}  // namespace
