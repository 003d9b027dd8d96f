// Whole trumo runs in the test's own process, where the memory for the
// candidates can be made to run out; and the taking of letters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "capture.h"
#include "char_class.h"
#include "letters.h"
#include "run.h"
#include "temp_dir.h"

namespace {

// Hands out blocks until `allowed` is used up, then fails; counts the blocks
// it gave and the blocks released. A run keeps its blocks to its end; the
// next run in the process releases them.
struct CountedMemory {
  static inline int allowed;
  static inline int given;
  static inline int released;

  static void* alloc(size_t size) {
    if (allowed == 0) return nullptr;
    --allowed;
    ++given;
    return std::malloc(size);
  }
  static void release(void* block) {
    ++released;
    std::free(block);
  }

  explicit CountedMemory(int blocks) {
    allowed = blocks;
    given = released = 0;
    candidate_alloc = alloc;
    candidate_free = release;
  }
  ~CountedMemory() {
    candidate_alloc = std::malloc;
    candidate_free = std::free;
  }
};

// A whole run with these arguments after the program's name.
Captured run_trumo(std::vector<std::string> args) {
  args.insert(args.begin(), "trumo");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return capture_run([&] { trumo_main(static_cast<int>(args.size()), argv.data()); });
}

Captured run_trumo(const std::string& letters, const std::string& list) {
  TempDir dir;
  return run_trumo({"-f", dir.file("list.lst", list), letters});
}

// The lowest file descriptor not in use.
int lowest_free_fd() {
  int fd = open("/dev/null", O_RDONLY);
  close(fd);
  return fd;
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
    EXPECT_EQ(CountedMemory::given, blocks);
  }
}

TEST(OutOfMemory, EnoughBlocksForTheCandidatesAndTheLists) {
  CountedMemory memory(4);
  Captured run = run_trumo("listen", list);
  EXPECT_EQ(run.out, "en list\nen silt\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(CountedMemory::given, 4);
}

// A letters argument of a megabyte, longer than Linux lets one argument of
// a started program be.
TEST(InProcess, AMegabyteOfLetters) {
  Captured run = run_trumo(std::string(1 << 20, 'a'), list);
  EXPECT_EQ(run.out, "Error: too many letters (at most 100).\n");
  EXPECT_EQ(run.status, 1);
  std::string commas(1 << 20, ',');
  commas.replace(1000, 3, "lis").replace(900000, 3, "ten");
  run = run_trumo(commas, list);
  EXPECT_EQ(run.out, "en list\nen silt\n");
  EXPECT_EQ(run.status, 0);
}

// Every run keeps its candidates and the search's block to its end; the
// next run in the process releases them first, whichever way the earlier
// one ended.
TEST(InProcess, ARunFirstReleasesWhatTheRunBeforeLeft) {
  struct Ending {
    const char* name;
    int blocks;  // what the memory allows
    std::string letters;
    int kept;  // the blocks the run holds at its end
  };
  const Ending endings[] = {
      {"normal end", 4, "listen", 4},
      {"no memory for the lists", 3, "listen", 3},
      {"no memory for the second candidate", 1, "listen", 1},
      {"no candidate", 4, "xyz", 0},
  };
  for (const Ending& e : endings) {
    {
      CountedMemory memory(e.blocks);
      run_trumo(e.letters, list);
      EXPECT_EQ(CountedMemory::given, e.kept) << e.name;
    }
    CountedMemory memory(0);
    EXPECT_EQ(run_trumo({"-s"}).out, "Error: missing letters.\n");
    EXPECT_EQ(CountedMemory::released, e.kept) << e.name;
    EXPECT_EQ(run_trumo({"-s"}).status, 1);
    EXPECT_EQ(CountedMemory::released, e.kept) << e.name << ": released twice";
  }
}

// A run that finds no candidate ends with its list open; the next run
// closes it.
TEST(InProcess, AListLeftOpenIsClosedByTheNextRun) {
  int before = lowest_free_fd();
  for (int i = 0; i < 3; ++i) {
    Captured run = run_trumo("xyz", list);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_LE(lowest_free_fd(), before + 1) << "at most the last run's list is open";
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
