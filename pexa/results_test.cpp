// Length ordering, balances, the out-of-memory path and output that fails
// while held lines are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "capture.h"
#include "fake_allocator.h"
#include "fake_output.h"
#include "helpers.h"
#include "pexa_main.h"
#include "results.h"

using namespace wordgames::pexa;

namespace {

Captured run_pexa(const std::vector<std::string>& args, const std::string& list, wordgames::Env env = {}) {
  return run_entry_on_list(pexa_main, "pexa", list, args, env);
}

using L = std::vector<std::string>;

const char* lengths_list = "ccc\na\nbb\ndddd\nc2c\nb2\neeeee\naa\n";

TEST(LengthOrder, ShortestAndLongestFirst) {
  Captured run = run_pexa({"-s", "2-4"}, lengths_list);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(lines_of(run.out), (L{"bb", "c2c", "aa", "ccc", "dddd"}));  // digits are no letters
  run = run_pexa({"-s", "3-5"}, "ccc\nbbbb\neeeee\nddd\naaaa\n");
  EXPECT_EQ(lines_of(run.out), (L{"ccc", "ddd", "bbbb", "aaaa", "eeeee"}));
  run = run_pexa({"-S", "3-5"}, "ccc\nbbbb\neeeee\nddd\naaaa\n");
  EXPECT_EQ(lines_of(run.out), (L{"eeeee", "bbbb", "aaaa", "ccc", "ddd"}));
  run = run_pexa({"-s", "-S", "*"}, "ab\nabc\na\n");
  EXPECT_EQ(lines_of(run.out), (L{"abc", "ab", "a"}));
  run = run_pexa({"-s", "7-5"}, "abcdef\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

// Enough lines of each length to fill many blocks: every length's lines
// still come out in list order, and nothing is lost or repeated.
TEST(LengthOrder, ManyLinesOfEachLength) {
  std::string list;
  L by_length[5];
  for (int i = 0; i < 30000; ++i) {
    int n = 2 + i % 3;
    std::string word;
    for (int k = 0, v = i; k < n; ++k, v /= 26) word += static_cast<char>('a' + v % 26);
    list += word + "\n";
    by_length[n].push_back(word);
  }
  L shortest_first, longest_first;
  for (int n = 2; n <= 4; ++n) shortest_first.insert(shortest_first.end(), by_length[n].begin(), by_length[n].end());
  for (int n = 4; n >= 2; --n) longest_first.insert(longest_first.end(), by_length[n].begin(), by_length[n].end());
  EXPECT_EQ(lines_of(run_pexa({"-s", "2-4"}, list).out), shortest_first);
  EXPECT_EQ(lines_of(run_pexa({"-S", "2-4"}, list).out), longest_first);
}

TEST(Balances, WhatTheTestsLeft) {
  EXPECT_EQ(run_pexa({"-b", ";abc*"}, "cabin\n").out, "cabin\t\t+in\n");
  EXPECT_EQ(run_pexa({"-b", ";/retin??"}, "tire\n").out, "tire\t\t-??n\n");
  EXPECT_EQ(run_pexa({"-b", ";ab?*"}, "abx\n").out, "abx\t\t+x\n");
  // All the letters used and no blank left: nothing appended.
  EXPECT_EQ(run_pexa({"-b", ";tea"}, "eat\n").out, "eat\n");
  // Seven characters take two tabs, eight one; the apostrophe counts.
  EXPECT_EQ(run_pexa({"-b", ";/abcdefg*"}, "abcdefg\nabcdefgh\n").out, "abcdefg\nabcdefgh\t+h\n");
  EXPECT_EQ(run_pexa({"-b", "*;x*"}, "x'yyyyy\nx'yyyyyy\n").out, "x'yyyyy\t\t+yyyyy\nx'yyyyyy\t+yyyyyy\n");
  // Under -c the extra letters are as the list has them.
  EXPECT_EQ(run_pexa({"-b", "-c", ";a*"}, "aBC\n").out, "aBC\t\t+BC\n");
  EXPECT_EQ(run_pexa({"-b", ";a*"}, "aBC\n").out, "aBC\t\t+bc\n");
  // Unused blanks show as '?' where that code sorts among the letters.
  EXPECT_EQ(run_pexa({"-b", ";/'ab??"}, "a\n").out, "a\t\t-'??b\n");
  // A word's own '?' uses up a blank as an offered letter would, so no +?
  // shows for it.
  EXPECT_EQ(run_pexa({"-b", "a[!?]*;?"}, "ax?\nabc\n").out, "ax?\nabc\t\t+c\n");
  EXPECT_EQ(run_pexa({"-b", ";/a?"}, "a\nax?\n").out, "a\t\t-?\nax?\t\t+x\n");
  // In the form N* each letter is offered N times: what the word left of
  // that is the missing part.
  EXPECT_EQ(run_pexa({"-b", ";5*ab"}, "abacab\n").out, "abacab\t\t-aabbb+c\n");
  EXPECT_EQ(run_pexa({"-b", ";3*e"}, "eerie\n").out, "eerie\t\t+ir\n");
  // Without a letter set there is nothing to balance.
  EXPECT_EQ(run_pexa({"-b", "abc"}, "abc\n").out, "abc\n");
}

// Balances of UTF-8 words: the letters as UTF-8, the tabs by characters.
TEST(Balances, DecodedLettersAndTheirCharacters) {
  EXPECT_EQ(run_pexa({"-b", ";/fête*"}, "fêté\n").out, "fêté\t\t-e+é\n");
  EXPECT_EQ(run_pexa({"-b", ";/étéa"}, "été\n").out, "été\t\t-a\n");
  // Under -a a letter is its base letter folded: İ is i, unless -c.
  EXPECT_EQ(run_pexa({"-a", "-b", ";/x?"}, "İ\n").out, "İ\t\t-x+i\n");
  EXPECT_EQ(run_pexa({"-a", "-c", "-b", ";/x?"}, "İ\n").out, "İ\t\t-x+I\n");
  // Seven characters (eleven bytes) still take two tabs, eight one.
  EXPECT_EQ(run_pexa({"-b", ";é*"}, "ééééééé\néééééééé\n").out, "ééééééé\t\t+éééééé\néééééééé\t+ééééééé\n");
  // The line's limit counts characters: 99 of them fit.
  std::string word = "é" + std::string(48, 'b');
  EXPECT_EQ(run_pexa({"-b", ";é*"}, word + "\n").out, word + "\t+" + std::string(48, 'b') + "\n");
  Captured run = run_pexa({"-b", ";é*"}, word + "b\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Error: buffer overflow.\n");
}

TEST(LengthOrder, ByCharactersNotBytes) {
  EXPECT_EQ(lines_of(run_pexa({"-s", "2-4"}, "ééé\nab\nabcd\néé\n").out), (L{"ab", "éé", "ééé", "abcd"}));
}

TEST(Balances, ContainingMarkStaysOutOfTheMissingPart) {
  // The span reaches below the asterisk; its mark of 255 is no count.
  EXPECT_EQ(run_pexa({"-b", ";'a*"}, "a'b\n").out, "");
  EXPECT_EQ(run_pexa({"-b", "'*;'a*"}, "'ab\n").out, "'ab\t\t-'+b\n");
}

TEST(Balances, NinetyNineCharactersFitOneMoreIsAnOverflow) {
  std::string word = "a" + std::string(48, 'b');  // 49 + tab + plus + 48 = 99
  Captured run = run_pexa({"-b", ";a*"}, word + "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, word + "\t+" + std::string(48, 'b') + "\n");
  run = run_pexa({"-b", ";a*"}, "ok\n" + word + "'\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Error: buffer overflow.\n");
}

const std::string SPLIT_WARNING = "Warning: memory ran out; the words are sorted by length in parts.\n";

TEST(OutOfMemory, HeldLinesAreFlushedAndHoldingStartsAfresh) {
  Captured run = run_pexa({"-s", "1-3"}, "ccc\nbb\na\nbbb\ncc\nzz\nzzz\n", failing_memory(4, 1));
  EXPECT_EQ(run.status, 0);
  // ccc, bb and bbb are held; cc finds no memory, so they are printed in
  // order, and the later words follow in a second ordered run, which a
  // warning tells once.
  EXPECT_EQ(lines_of(run.out), (L{"a", "bb", "ccc", "bbb", "cc", "zz", "zzz"}));
  EXPECT_EQ(run.err, SPLIT_WARNING);
}

// Memory that runs out while nothing is held splits nothing: no warning.
TEST(OutOfMemory, NothingHeldNoParts) {
  run_pexa({"-s", "1-2"}, "a\nbb\n", failing_memory(FakeAllocator::ALWAYS));
  const int before_held = fake_allocator.given() - 1;  // the last block is bb's, the first held
  Captured run = run_pexa({"-s", "1-2"}, "a\nbb\n", failing_memory(before_held, 1));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "a\nbb\n");
  EXPECT_EQ(run.err, "");
}

TEST(OutOfMemory, ASecondFailureEndsTheRun) {
  Captured run = run_pexa({"-S", "1-3"}, "a\nbb\nzzz\nb\nc\nd\n", failing_memory(3, 2));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(lines_of(run.out), (L{"zzz", "bb", "a"}));
  EXPECT_EQ(run.err, SPLIT_WARNING + "Error: out of memory.\n");
}

// The reader's memory comes from the run's allocator too: its block, the
// first the run asks for, and the fold table it makes at the first letter
// of three bytes it reads. Either failing ends the run with the message,
// and every block given is given back.
TEST(OutOfMemory, TheReadersMemoryEndsTheRunWithTheMessage) {
  const std::string list = "ab\n\xe0\xa4\x95\xe0\xa4\xb0\n";  // ab, and ka ra in Devanagari
  const std::string pattern = "*\xe0\xa4\xb0";                // words ending with ra: read and folded
  Captured whole = run_pexa({pattern}, list, failing_memory(FakeAllocator::ALWAYS));
  ASSERT_EQ(whole.out, "\xe0\xa4\x95\xe0\xa4\xb0\n");
  const std::vector<std::size_t> sizes = fake_allocator.sizes;
  ASSERT_FALSE(sizes.empty());
  EXPECT_GE(sizes[0], std::size_t{128} << 10);  // the block
  const auto table = std::find(sizes.begin(), sizes.end(), std::size_t{0x10000} * sizeof(wordgames::wordlist::Code));
  ASSERT_NE(table, sizes.end());
  for (int allowed : {0, static_cast<int>(table - sizes.begin())}) {
    Captured run = run_pexa({pattern}, list, failing_memory(allowed, 1));
    EXPECT_EQ(run.status, 1) << allowed;
    EXPECT_EQ(run.err, "Error: out of memory.\n") << allowed;
    EXPECT_EQ(run.out, "") << allowed;
    EXPECT_EQ(fake_allocator.returned(), fake_allocator.given()) << allowed;
  }
}

// Output that fails while held lines are printed, from more than the
// writer's buffer holds, ends the run as any failed write does (a message
// and status 1, or quietly when the reader went away), also when memory ran
// out first; every block held is given back exactly once.
TEST(OutputFails, HeldBlocksAreGivenBackOnce) {
  std::string list;
  for (int i = 0; i < 40000; ++i) list += i % 7 == 0 ? "abc\n" : "ab\n";
  const int LAST_FAILS = -1;  // every allocation is given memory but the run's last
  struct Case {
    std::vector<std::string> args;
    int allowed_blocks;  // then one allocation fails
    size_t allowed_bytes;
    int error;
    const char* message;
  } cases[] = {
      {{"-s", "1-2"},
       FakeAllocator::ALWAYS,
       0,
       ENOSPC,
       "Error: unable to write the output: No space left on device.\n"},
      {{"-s", "1-2"},
       FakeAllocator::ALWAYS,
       40000,
       ENOSPC,
       "Error: unable to write the output: No space left on device.\n"},
      {{"-S", "*"}, FakeAllocator::ALWAYS, 70000, EBADF, "Error: unable to write the output: Bad file descriptor.\n"},
      {{"-s", "1-3"}, FakeAllocator::ALWAYS, 100, EPIPE, ""},
      {{"-s", "1-3"}, LAST_FAILS, 1000, ENOSPC, "Error: unable to write the output: No space left on device.\n"},
  };
  for (const Case& c : cases) {
    std::string shown = c.args[0] + " " + c.args[1] + " after " + std::to_string(c.allowed_bytes);
    int allowed = c.allowed_blocks;
    if (allowed == LAST_FAILS) {
      run_pexa(c.args, list, failing_memory(FakeAllocator::ALWAYS));
      allowed = fake_allocator.given() - 1;
    }
    Captured run = run_pexa(c.args, list, failing_output(c.allowed_bytes, c.error, failing_memory(allowed, 1)));
    EXPECT_EQ(run.status, 1) << shown;
    EXPECT_EQ(run.err, c.message) << shown;
    EXPECT_EQ(run.out.size(), c.allowed_bytes) << shown;
    EXPECT_GT(fake_output.failed, 0) << shown;
    std::vector<void*> given = fake_allocator.blocks, released = fake_allocator.released;
    given.erase(std::remove(given.begin(), given.end(), nullptr), given.end());
    std::sort(given.begin(), given.end());
    std::sort(released.begin(), released.end());
    EXPECT_GT(given.size(), 5u) << shown;
    EXPECT_EQ(released, given) << shown;
  }
}
}  // namespace
