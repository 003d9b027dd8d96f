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
  while (int n = read_word(list, min_len, max_len, text, letters)) words.push_back({text, letters, n});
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
        Case{"digits_pexa", P, "r2d2\n", {{"r2d2", "rd", 2}}},
        Case{"digits_trumo", T, "r2d2\n", {{"r2d2", "r2d2", 4}}},
        Case{"crlf", P, "one\r\ntwo\r\n", {{"one", "one", 3}, {"two", "two", 3}}},
        Case{"no_final_line_feed", P, "one\ntwo", {{"one", "one", 3}, {"two", "two", 3}}},
        Case{"digit_line_passed_over", P, "1234\nabc\n", {{"abc", "abc", 3}}},
        Case{"high_codes_are_letters_unfolded", P, "\xc9t\xe9\n", {{"\xc9t\xe9", "\xc9t\xe9", 3}}},
        Case{"nul_bytes_are_not_letters", P, std::string("a\0b\n", 4), {{"a", "ab", 2}}}),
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
  EXPECT_EQ(read_all("a\nab\nabc\nabcd\n", 2, 3),
            (std::vector<Word>{{"ab", "ab", 2}, {"abc", "abc", 3}}));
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

TEST(ReadWordLimit, LongLineEndsTheRunEvenOutsideTheRange) {
  init_char_tables(ClassTable::pexa);
  Captured run = read_until_end("ok\n" + std::string(200, 'y'));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Error: word too long (buffer overflow).\n");
}

}  // namespace
