#include "word_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "char_class.h"
#include "capture.h"

namespace {

struct Word {
  std::string text;
  std::string letters;
  int count;
  bool operator==(const Word&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Word& w) {
  return os << '{' << w.text << ", " << w.letters << ", " << w.count << '}';
}

WordList list;

std::vector<Word> read_all(const std::string& input, int min_len = 1, int max_len = 100) {
  FILE* f = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  attach_word_list(list, f);
  std::vector<Word> words;
  char text[WORD_BUFFER];
  char letters[WORD_BUFFER];
  while (int n = read_word(list, min_len, max_len, text, letters))
    words.push_back({std::string(text, static_cast<size_t>(list.text_length)), letters, n});
  std::fclose(f);
  return words;
}

struct Case {
  const char* name;
  ClassTable table;
  std::string input;
  std::vector<Word> expect;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReadWord : public ::testing::TestWithParam<Case> {};

TEST_P(ReadWord, GivesTextLettersAndCount) {
  const Case& c = GetParam();
  init_char_tables(c.table);
  EXPECT_EQ(read_all(c.input), c.expect);
}

const ClassTable P = ClassTable::pexa;
const ClassTable T = ClassTable::trumo;

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadWord,
    ::testing::Values(
        Case{"skipped_lines", P, "\n   \n---\n...\nok\n", {{"ok", "ok", 2}}},
        Case{"leading_blanks_and_hyphen", P, "  -well\n", {{"well", "well", 4}}},
        Case{"trailing_comma_trimmed", P, "well,\n", {{"well", "well", 4}}},
        Case{"stop_and_bang_kept", P, "well.\nwell!\n", {{"well.", "well", 4}, {"well!", "well", 4}}},
        Case{"apostrophe_kept", P, "'tis\n", {{"'tis", "tis", 3}}},
        Case{"inner_space", P, "Ice Cream\n", {{"Ice Cream", "icecream", 8}}},
        Case{"tab_definition", P, "word\ta thing\n", {{"word\ta thing", "wordathing", 10}}},
        Case{"digits_pexa", P, "r2d2\n", {{"r2d2", "rd", 2}}}, Case{"digits_trumo", T, "r2d2\n", {{"r2d2", "r2d2", 4}}},
        Case{"crlf", P, "one\r\ntwo\r\n", {{"one", "one", 3}, {"two", "two", 3}}},
        Case{"no_final_line_feed", P, "one\ntwo", {{"one", "one", 3}, {"two", "two", 3}}},
        Case{"digit_line_passed_over", P, "1234\nabc\n", {{"abc", "abc", 3}}},
        Case{"high_codes_are_letters_unfolded", P, "\xc9t\xe9\n", {{"\xc9t\xe9", "\xc9t\xe9", 3}}},
        Case{"nul_bytes_are_kept_but_no_letters", P, std::string("a\0b\n", 4), {{std::string("a\0b", 3), "ab", 2}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ReadWordTables, DotAndDigitsAsLetters) {
  init_char_tables(ClassTable::pexa);
  char_class[static_cast<unsigned char>('.')] |= CLS_LETTER;
  for (int d = '0'; d <= '9'; ++d) char_class[d] = (char_class[d] | CLS_LETTER) & ~CLS_DIGIT;
  EXPECT_EQ(read_all(".net\na.b.\nr2d2\n"),
            (std::vector<Word>{{"net", "net", 3}, {"a.b.", "a.b.", 4}, {"r2d2", "r2d2", 4}}));
}

TEST(ReadWordTables, PunctuationMadeALetterCountsInsideNotAtTheEnd) {
  init_char_tables(ClassTable::pexa);
  char_class[static_cast<unsigned char>('-')] |= CLS_LETTER;
  EXPECT_EQ(read_all("ice-cream-\n"), (std::vector<Word>{{"ice-cream", "ice-cream", 9}}));
}

TEST(ReadWordRange, KeepsOnlyCountsInRange) {
  init_char_tables(ClassTable::pexa);
  EXPECT_EQ(read_all("a\nab\nabc\nabcd\n", 2, 3), (std::vector<Word>{{"ab", "ab", 2}, {"abc", "abc", 3}}));
  EXPECT_TRUE(read_all("a\nab\nabc\n", 3, 2).empty());
  EXPECT_EQ(read_all("123\nab\n", 0, 100), (std::vector<Word>{{"ab", "ab", 2}}));
}

TEST(ReadWordRange, LinesLongerThanABlockAreWholeWords) {
  init_char_tables(ClassTable::pexa);
  // Lines that straddle block boundaries read like any other.
  std::string input;
  std::vector<Word> expect;
  for (int i = 0; i < 30000; ++i) {
    std::string w(static_cast<size_t>(1 + i % 9), static_cast<char>('a' + i % 26));
    input += "  " + w + "\n";
    expect.push_back({w, w, static_cast<int>(w.size())});
  }
  EXPECT_EQ(read_all(input), expect);
}

// Reads the input expecting the run to end; returns its status and output.
Captured read_until_end(const std::string& input) {
  return capture_run([&] { read_all(input); });
}

TEST(ReadWordLimit, NinetyEightCharactersFitNinetyNineEndTheRun) {
  init_char_tables(ClassTable::pexa);
  std::string line98(98, 'x');
  EXPECT_EQ(read_all(line98 + "\n"), (std::vector<Word>{{line98, line98, 98}}));

  Captured run = read_until_end(std::string(90, 'x') + std::string(9, ' ') + "\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Error: word too long (buffer overflow).\n");
}

// The carriage return of a CR LF line end is no character of the line, also
// when it is the last byte of a block and the line feed the first of the
// next; any other carriage return past 98 characters is one too many.
TEST(ReadWordLimit, CarriageReturnBeforeLineFeedIsNotCounted) {
  init_char_tables(ClassTable::pexa);
  const std::string line98 = std::string(97, 'x') + "y";
  std::string lead;  // short lines that put the CR at a block's last byte
  while (lead.size() + 3 <= READ_BLOCK - 99) lead += "ab\n";
  lead.resize(READ_BLOCK - 99, '\n');
  struct {
    std::string input;
    int min_len;
    bool fits;
  } cases[] = {
      {line98 + "\r\n", 1, true},         {line98 + "\r\nok\r\n", 1, true},
      {line98 + "\r\n", 99, true},        {lead + line98 + "\r\nok\n", 1, true},
      {line98 + "\r", 1, false},           {line98 + "\r\r\n", 1, false},
      {line98 + "y\r\n", 1, false},       {line98 + "\rz\n", 1, false},
      {lead + line98 + "\r", 1, false},
  };
  for (const auto& c : cases) {
    Captured run = capture_run([&] { read_all(c.input, c.min_len); });
    EXPECT_EQ(run.status, c.fits ? -1 : 1) << c.input.size() << " bytes, min_len " << c.min_len;
    EXPECT_EQ(run.out, c.fits ? "" : "Error: word too long (buffer overflow).\n");
  }
  EXPECT_EQ(read_all(line98 + "\r\nok\r\n"), (std::vector<Word>{{line98, line98, 98}, {"ok", "ok", 2}}));
}

TEST(ReadWordLimit, LongLineEndsTheRunEvenOutsideTheRange) {
  init_char_tables(ClassTable::pexa);
  Captured run = read_until_end("ok\n" + std::string(200, 'y'));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Error: word too long (buffer overflow).\n");
  // Lines longer than every length asked for are still read far enough.
  for (size_t n : {99, 150, 300}) {
    std::string input = "abc\n" + std::string(n, 'y') + "\nabcd\n";
    run = capture_run([&] { read_all(input, 3, 5); });
    EXPECT_EQ(run.status, 1) << n;
    EXPECT_EQ(run.out, "Error: word too long (buffer overflow).\n");
  }
}

}  // namespace

namespace {

// The reader's rules, one character at a time, for comparison.
std::vector<Word> reference_read(const std::string& input, int min_len, int max_len) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < input.size()) {
    while (i < input.size() && (char_class[static_cast<unsigned char>(input[i])] & CLS_SKIP)) ++i;
    if (i == input.size()) break;
    std::string text, letters;
    for (; i < input.size() && input[i] != '\n'; ++i) {
      unsigned char c = static_cast<unsigned char>(input[i]);
      text += static_cast<char>(c);
      if (char_class[c] & CLS_LETTER) letters += static_cast<char>(fold_map[c]);
    }
    while (char_class[static_cast<unsigned char>(text.back())] & CLS_TRIM) {
      if (char_class[static_cast<unsigned char>(text.back())] & CLS_LETTER) letters.pop_back();
      text.pop_back();
    }
    int n = static_cast<int>(letters.size());
    if (n > 0 && n >= min_len && n <= max_len) words.push_back({text, letters, n});
  }
  return words;
}

// A list of mostly plain words with the odd line of anything else, long
// enough to cross many blocks.
std::string random_list(unsigned seed, size_t size) {
  const std::string odd = "aZ -'.!\r\t,9\xe9#";
  std::string out;
  unsigned x = seed;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7fff; };
  while (out.size() < size) {
    size_t n = next() % 40 == 0 ? next() % 90 : 1 + next() % 14;
    bool plain = next() % 4 != 0;
    for (size_t k = 0; k < n; ++k) {
      unsigned r = next();
      if (plain)
        out += static_cast<char>((r % 7 == 0 ? 'A' : 'a') + r % 26);
      else
        out += odd[r % odd.size()];
    }
    out += next() % 9 == 0 ? "\r\n" : "\n";
  }
  return out;
}

TEST(ReadWordFastPaths, AgreeWithTheRulesCharacterByCharacter) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::string input = random_list(seed, 3 * READ_BLOCK / 2);
    for (auto [lo, hi] : {std::pair{1, 100}, std::pair{5, 5}, std::pair{3, 8}, std::pair{0, 2}}) {
      init_char_tables(seed % 2 ? ClassTable::pexa : ClassTable::trumo);
      EXPECT_EQ(read_all(input, lo, hi), reference_read(input, lo, hi)) << seed << ' ' << lo << '-' << hi;
    }
  }
}

TEST(ReadWordFastPaths, FoldingOffAndPunctuationAsLetters) {
  std::string input = random_list(7, READ_BLOCK + 1000);
  init_char_tables(ClassTable::pexa);
  for (int c = 0; c < 256; ++c) fold_map[c] = static_cast<unsigned char>(c);
  EXPECT_EQ(read_all(input), reference_read(input, 1, 100));
  init_char_tables(ClassTable::pexa);
  char_class[static_cast<unsigned char>('-')] |= CLS_LETTER;
  char_class[static_cast<unsigned char>('\'')] |= CLS_LETTER;
  EXPECT_EQ(read_all(input), reference_read(input, 1, 100));
}

TEST(ReadWordFastPaths, RequiredLettersOnlyPassOverOtherWords) {
  std::string input = random_list(11, 2 * READ_BLOCK);
  init_char_tables(ClassTable::pexa);
  std::vector<Word> all = reference_read(input, 1, 100);
  struct Required {
    char first, last;
  } cases[] = {{'a', 0}, {'q', 0}, {0, 'e'}, {0, 'z'}, {'s', 'e'}, {'b', 'b'}};
  for (Required c : cases) {
    FILE* f = fmemopen(input.data(), input.size(), "r");
    attach_word_list(list, f);
    list.first_letter = static_cast<unsigned char>(c.first);
    list.last_letter = static_cast<unsigned char>(c.last);
    std::vector<Word> got;
    char text[WORD_BUFFER], letters[WORD_BUFFER];
    while (int n = read_word(list, 1, 100, text, letters)) got.push_back({text, letters, n});
    std::fclose(f);
    // What comes back is a part of the list, in order, holding every word
    // that begins and ends as asked.
    size_t j = 0, wanted = 0;
    for (const Word& w : all) {
      bool match = (c.first == 0 || w.letters.front() == c.first) && (c.last == 0 || w.letters.back() == c.last);
      wanted += match;
      if (j < got.size() && got[j] == w)
        ++j;
      else
        EXPECT_FALSE(match) << "missed " << w << " for " << c.first << c.last;
    }
    EXPECT_EQ(j, got.size()) << "returned a word not in the list";
    EXPECT_GT(wanted, 20u);
    EXPECT_LT(got.size(), all.size() / 2);
  }
}

}  // namespace
