// Whole trumo runs in the test's own process, where the memory for the
// candidates can be made to run out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "capture.h"
#include "char_tables.h"
#include "fake_allocator.h"
#include "letters.h"
#include "temp_dir.h"
#include "trumo_main.h"

using namespace wordgames::trumo;

namespace {

// A whole run with these arguments after the program's name.
Captured run_trumo(std::vector<std::string> args, wordgames::Env env = {}) {
  args.insert(args.begin(), "trumo");
  return run_entry(trumo_main, args, env);
}

Captured run_trumo(const std::string& letters, const std::string& list, wordgames::Env env = {}) {
  TempDir dir;
  return run_trumo({"-f", dir.file("list.lst", list), letters}, env);
}

// The lowest file descriptor not in use.
int lowest_free_fd() {
  int fd = open("/dev/null", O_RDONLY);
  close(fd);
  return fd;
}

// The reader's block, three candidates (en, list, silt; the other words do
// not fit), then the search's lists: five blocks in all.
const std::string list = "en\nlist\nxyz\nsilt\n";

TEST(OutOfMemory, EveryBlockThatFailsEndsTheRunBeforeAnySet) {
  for (int blocks = 0; blocks < 5; ++blocks) {
    Captured run = run_trumo("listen", list, failing_memory(blocks));
    EXPECT_EQ(run.out, "") << blocks;
    EXPECT_EQ(run.err, "Error: out of memory.\n") << blocks;
    EXPECT_EQ(run.status, 1) << blocks;
    EXPECT_EQ(fake_allocator.given(), blocks);
  }
}

TEST(OutOfMemory, EnoughBlocksForTheCandidatesAndTheLists) {
  Captured run = run_trumo("listen", list, failing_memory(5));
  EXPECT_EQ(run.out, "en list\nen silt\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(fake_allocator.given(), 5);
}

// A letters argument of a megabyte, longer than Linux lets one argument of
// a started program be.
TEST(InProcess, AMegabyteOfLetters) {
  Captured run = run_trumo(std::string(1 << 20, 'a'), list);
  EXPECT_EQ(run.err, "Error: too many letters (at most 100).\n");
  EXPECT_EQ(run.status, 1);
  std::string commas(1 << 20, ',');
  commas.replace(1000, 3, "lis").replace(900000, 3, "ten");
  run = run_trumo(commas, list);
  EXPECT_EQ(run.out, "en list\nen silt\n");
  EXPECT_EQ(run.status, 0);
}

// Every run releases the reader's block, its candidates and the search's
// block by its end, whichever way it ended.
TEST(InProcess, EveryRunReleasesWhatItTook) {
  struct Ending {
    const char* name;
    int blocks;  // what the memory allows
    std::string letters;
    int kept;  // the blocks the run holds at its end
  };
  const Ending endings[] = {
      {"normal end", 5, "listen", 5},
      {"no memory for the lists", 4, "listen", 4},
      {"no memory for the second candidate", 2, "listen", 2},
      {"no memory for the reader", 0, "listen", 0},
      {"no candidate", 5, "xyz", 1},
  };
  for (const Ending& e : endings) {
    run_trumo(e.letters, list, failing_memory(e.blocks));
    EXPECT_EQ(fake_allocator.given(), e.kept) << e.name;
    EXPECT_EQ(fake_allocator.returned(), e.kept) << e.name;
  }
}

// A run that finds no candidate, or that ends on an error after the list
// was opened, closes its list.
TEST(InProcess, ARunThatEndsEarlyClosesItsList) {
  TempDir dir;
  std::string path = dir.file("list.lst", list);
  int before = lowest_free_fd();
  for (int i = 0; i < 3; ++i) {
    Captured run = run_trumo("xyz", list);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    run = run_trumo({"-f", path, "listen", "2-3"});
    EXPECT_EQ(run.err, "Error: word lengths (5) don't agree with letters (6).\n");
  }
  EXPECT_EQ(lowest_free_fd(), before);
}

}  // namespace
