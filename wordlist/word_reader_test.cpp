#include "word_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture.h"
#include "char_tables.h"
#include "code_page.h"
#include "every_scan.h"
#include "temp_dir.h"
#include "text_codes.h"

using namespace wordgames::wordlist;

namespace {

// The tables a test reads with.
CharTables tables;

struct Got {
  std::string text;
  std::string letters;
  int count;
  bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Got& w) {
  return os << '{' << w.text << ", " << w.letters << ", " << w.count << '}';
}

// A word's letters as text: codes of a byte as that byte, others in UTF-8.
std::string letters_of(const Word& w) {
  if (w.wide_letters == nullptr)
    return std::string(reinterpret_cast<const char*>(w.letters), static_cast<size_t>(w.count));
  std::string text;
  for (int i = 0; i < w.count; ++i) {
    char bytes[4];
    text.append(bytes, static_cast<size_t>(text_of_code(w.wide_letters[i], bytes)));
  }
  return text;
}

// A temporary file holding the input, read from its start.
std::FILE* stream_of(const std::string& input) {
  std::FILE* f = temp_stream();
  std::fwrite(input.data(), 1, input.size(), f);
  std::fflush(f);
  lseek(fileno(f), 0, SEEK_SET);
  return f;
}

// Reads the whole input with `tables` (and the code page of `env`).
std::vector<Got> read_with(const std::string& input, int min_len = 1, int max_len = 100, WordHints hints = {},
                           const wordgames::Env& env = {}) {
  std::FILE* f = stream_of(input);
  WordReader reader(fileno(f), {tables, {min_len, max_len}, hints}, env);
  std::vector<Got> words;
  Word w;
  try {
    while (reader.next(w)) words.push_back({std::string(w.text, w.text_length), letters_of(w), w.count});
  } catch (...) {
    std::fclose(f);
    throw;
  }
  std::fclose(f);
  return words;
}

// The texts copy_words hands over from the input, into `copied` as they
// come, a line feed after each.
void copy_with(const std::string& input, int min_len, int max_len, WordHints hints, std::string& copied) {
  std::FILE* f = stream_of(input);
  WordReader reader(fileno(f), {tables, {min_len, max_len}, hints});
  WordSink sink{&copied, [](void* to, std::string_view lines) { static_cast<std::string*>(to)->append(lines); },
                [](void* to, std::string_view word) { static_cast<std::string*>(to)->append(word) += '\n'; }};
  try {
    reader.copy_words(sink);
  } catch (...) {
    std::fclose(f);
    throw;
  }
  std::fclose(f);
}

std::vector<Got> read_all(const std::string& input, int min_len = 1, int max_len = 100) {
  std::vector<Got> words;
  Captured run = capture_run([&](wordgames::Writer&) { words = read_with(input, min_len, max_len); });
  EXPECT_EQ(run.status, -1) << run.err;
  return words;
}

Captured read_until_end(const std::string& input);

struct Case {
  const char* name;
  Digits digits;
  std::string input;
  std::vector<Got> expect;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReadWord : public ::testing::TestWithParam<Case> {};

TEST_P(ReadWord, GivesTextLettersAndCount) {
  const Case& c = GetParam();
  tables = initial_tables(c.digits);
  EXPECT_EQ(read_all(c.input), c.expect);
}

const Digits P = Digits::not_letters;
const Digits T = Digits::letters;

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

// UTF-8 where it is valid: a character is one letter; every byte of no
// well-formed sequence is a letter of its own, as it always was.
INSTANTIATE_TEST_SUITE_P(
    Utf8, ReadWord,
    ::testing::Values(
        Case{"two_byte_letters", P, "été\n", {{"été", "été", 3}}},
        Case{"folded_beyond_ascii", P, "ÉTÉ\nStraße\n", {{"ÉTÉ", "été", 3}, {"Straße", "straße", 6}}},
        Case{"three_and_four_bytes", P, "中文\n𝔸b\n", {{"中文", "中文", 2}, {"𝔸b", "𝔸b", 2}}},
        Case{"three_bytes_folded_again", P, "ḀḂḀ\nḁΩ\n", {{"ḀḂḀ", "ḁḃḁ", 3}, {"ḁΩ", "ḁω", 2}}},
        Case{"punctuation_skipped_and_trimmed", P, "\u00a0«mot»\u00a0\n", {{"mot", "mot", 3}}},
        Case{"punctuation_inside_kept_not_counted", P, "l’eau\n", {{"l’eau", "leau", 4}}},
        Case{"lone_continuation_byte",
             P,
             "\x80"
             "abc\n",
             {{"\x80"
               "abc",
               "\x80"
               "abc",
               4}}},
        Case{"overlong_form", P, "\xc0\xafx\n", {{"\xc0\xafx", "\xc0\xafx", 3}}},
        Case{"surrogate", P, "\xed\xa0\x80\n", {{"\xed\xa0\x80", "\xed\xa0\x80", 3}}},
        Case{"beyond_10ffff", P, "\xf4\x90\x80\x80\n", {{"\xf4\x90\x80\x80", "\xf4\x90\x80\x80", 4}}},
        Case{"cut_at_the_line_end", P, "ab\xc3\nc\xe2\x82\n", {{"ab\xc3", "ab\xc3", 3}, {"c\xe2\x82", "c\xe2\x82", 3}}},
        Case{"cut_at_the_end_of_input",
             P,
             "ok\nab\xf0\x9f\x98",
             {{"ok", "ok", 2}, {"ab\xf0\x9f\x98", "ab\xf0\x9f\x98", 5}}},
        Case{"latin1_bytes", P, "caf\xe9\n\xc9t\xe9\n", {{"caf\xe9", "caf\xe9", 4}, {"\xc9t\xe9", "\xc9t\xe9", 3}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A letter and its combining marks, and Hangul jamo, are compared as their
// canonical composition; the text stays as the line has it.
INSTANTIATE_TEST_SUITE_P(
    Composed, ReadWord,
    ::testing::Values(
        Case{"letter_and_mark", P, "e\u0301te\n", {{"e\u0301te", "éte", 3}}},
        Case{"folded_once_composed", P, "E\u0301TE\n", {{"E\u0301TE", "éte", 3}}},
        Case{"marks_in_either_order",
             P,
             "a\u0302\u0323x\na\u0323\u0302x\n",
             {{"a\u0302\u0323x", "\u1eadx", 2}, {"a\u0323\u0302x", "\u1eadx", 2}}},
        Case{"mark_composing_with_nothing_is_a_letter", P, "q\u0301\n", {{"q\u0301", "q\u0301", 2}}},
        Case{"marks_composing_with_nothing_put_in_order",
             P,
             "\u05d0\u05b1\u05b0\n\u05d0\u05b0\u05b1\n",
             {{"\u05d0\u05b1\u05b0", "\u05d0\u05b0\u05b1", 3}, {"\u05d0\u05b0\u05b1", "\u05d0\u05b0\u05b1", 3}}},
        Case{"nukta_composes_after_some_consonants",
             P,
             "\u0928\u093c\u0915\u093c\n",
             {{"\u0928\u093c\u0915\u093c", "\u0929\u0915\u093c", 3}}},
        Case{"virama_kept", P, "\u0915\u094d\u0937\n", {{"\u0915\u094d\u0937", "\u0915\u094d\u0937", 3}}},
        Case{"hangul_jamo",
             P,
             "\u1112\u1161\u11ab\u1100\u116e\u11a8\n",
             {{"\u1112\u1161\u11ab\u1100\u116e\u11a8", "한국", 2}}},
        Case{"singleton", P, "\u212bngstr\u00f6m\n", {{"\u212bngstr\u00f6m", "ångström", 8}}},
        Case{"exclusion_decomposed", P, "\u0958\n", {{"\u0958", "\u0915\u093c", 2}}},
        Case{"skipped_and_trimmed_around",
             P,
             " e\u0301t\u00e9\u0301, \n",
             {{"e\u0301t\u00e9\u0301", "ét\u00e9\u0301", 4}}},
        Case{"punctuation_composed_then_trimmed", P, "ab=\u0338\n", {{"ab", "ab", 2}}},
        Case{"punctuation_composed_then_skipped", P, "=\u0338ab\n", {{"ab", "ab", 2}}},
        Case{"byte_of_no_sequence_composes_with_nothing", P, "\xe9\u0301\n", {{"\xe9\u0301", "\xe9\u0301", 2}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// With accents ignored the composed letter is compared by its base letter;
// a mark left over is no letter.
TEST(ReadWordComposed, AccentsIgnoredAfterComposing) {
  tables = initial_tables(Digits::not_letters);
  tables.base_letters = true;
  EXPECT_EQ(read_all("e\u0301cole\nq\u0301a\n\u1100\u1161\n"),
            (std::vector<Got>{{"e\u0301cole", "ecole", 5}, {"q\u0301a", "qa", 2}, {"\u1100\u1161", "가", 1}}));
}

// The limit counts the line's characters as written, and its characters
// once composed: a letter that composition leaves as three takes three.
TEST(ReadWordLimit, ComposedCharactersCountToo) {
  tables = initial_tables(Digits::not_letters);
  std::string e49, shin32;
  for (int i = 0; i < 49; ++i) e49 += "e\u0301";
  for (int i = 0; i < 32; ++i) shin32 += "\ufb2c";  // shin, dagesh and shin dot in one
  std::string e49_composed;
  for (int i = 0; i < 49; ++i) e49_composed += "é";
  std::string shin32_composed;
  for (int i = 0; i < 32; ++i) shin32_composed += "\u05e9\u05bc\u05c1";
  EXPECT_EQ(read_all(e49 + "\r\n"), (std::vector<Got>{{e49, e49_composed, 49}}));
  EXPECT_EQ(read_all(shin32 + "ab\n"), (std::vector<Got>{{shin32 + "ab", shin32_composed + "ab", 98}}));
  for (const std::string& line : {e49 + "e\n", shin32 + "abc\n"}) {
    Captured run = read_until_end(line);
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
  }
}

// The limit counts characters: 98 of two bytes fit, 99 do not; the carriage
// return of CR LF does not count.
TEST(ReadWordLimit, CharactersNotBytes) {
  tables = initial_tables(Digits::not_letters);
  std::string e98;
  for (int i = 0; i < 98; ++i) e98 += "é";
  EXPECT_EQ(read_all(e98 + "\n"), (std::vector<Got>{{e98, e98, 98}}));
  EXPECT_EQ(read_all(e98 + "\r\n"), (std::vector<Got>{{e98, e98, 98}}));
  Captured run = read_until_end(e98 + "é\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
}

// Where the system has a legacy code page (Windows), a line that is not
// UTF-8 reads in it, every byte a character: its letters are the code
// page's, they fold and are told from punctuation as those characters are,
// and its text stays as the list holds it. A line that is UTF-8 reads as
// UTF-8, also when the code page could read it, and without a code page
// (POSIX) each byte beyond ASCII is a letter of its own.
TEST(ReadWordLegacy, ALineThatIsNotUtf8ReadsInTheCodePage) {
  tables = initial_tables(Digits::not_letters);
  const struct {
    std::string line;
    Got windows, posix;  // the word with Windows-1252 as the code page, and without one
  } cases[] = {
      {"f\xeate", {"f\xeate", "f\xc3\xaate", 4}, {"f\xeate", "f\xeate", 4}},
      {"F\xcaTE", {"F\xcaTE", "f\xc3\xaate", 4}, {"F\xcaTE", "f\xcate", 4}},
      {"Fu\xdf", {"Fu\xdf", "fu\xc3\x9f", 3}, {"Fu\xdf", "fu\xdf", 3}},
      // Its quotation marks are punctuation there, trimmed.
      {"\x93quoted\x94", {"quoted", "quoted", 6}, {"\x93quoted\x94", "\x93quoted\x94", 8}},
      // Not UTF-8 as a whole: there \xc3 is \xc3\x83, and \xa9 no letter.
      {"\xc3\xa9t\xe9", {"\xc3\xa9t\xe9", "\xc3\xa3t\xc3\xa9", 3}, {"\xc3\xa9t\xe9", "\xc3\xa9t\xe9", 3}},
      // A byte the code page has no character for is a letter of its own.
      {"\x81x", {"\x81x", "\x81x", 2}, {"\x81x", "\x81x", 2}},
      // UTF-8, read by the scan and by the rules.
      {"f\xc3\xaate", {"f\xc3\xaate", "f\xc3\xaate", 4}, {"f\xc3\xaate", "f\xc3\xaate", 4}},
      {"l\xe2\x80\x99\xc3\xa9t\xc3\xa9",
       {"l\xe2\x80\x99\xc3\xa9t\xc3\xa9", "l\xc3\xa9t\xc3\xa9", 4},
       {"l\xe2\x80\x99\xc3\xa9t\xc3\xa9", "l\xc3\xa9t\xc3\xa9", 4}},
  };
  std::string list;
  std::vector<Got> windows_words, posix_words;
  for (const auto& c : cases) {
    list += c.line + "\n";
    windows_words.push_back(c.windows);
    posix_words.push_back(c.posix);
  }
  wordgames::Env windows;
  windows.legacy_bytes = windows_1252();
  std::vector<Got> words;
  Captured run = capture_run([&](wordgames::Writer&) { words = read_with(list, 1, 100, {}, windows); });
  EXPECT_EQ(run.status, -1) << run.err;
  EXPECT_EQ(words, windows_words);
  EXPECT_EQ(read_all(list), posix_words);
}

// A character the block's end cuts in two is read whole in the next.
TEST(ReadWordRange, CharactersAcrossBlocks) {
  tables = initial_tables(Digits::not_letters);
  for (size_t shift = 0; shift < 4; ++shift) {
    std::string input;
    std::vector<Got> expect;
    while (input.size() + 3 <= READ_BLOCK - shift - 4) {
      input += "ab\n";
      expect.push_back({"ab", "ab", 2});
    }
    input.resize(READ_BLOCK - shift - 4, '\n');
    input += "x𝔸中é\n";  // 1 + 4 + 3 + 2 bytes: the block ends inside one of them
    expect.push_back({"x𝔸中é", "x𝔸中é", 4});
    EXPECT_EQ(read_all(input), expect) << shift;
  }
}

TEST(ReadWordTables, DotAndDigitsAsLetters) {
  tables = initial_tables(Digits::not_letters);
  tables.char_class[static_cast<unsigned char>('.')] |= CLS_LETTER;
  for (int d = '0'; d <= '9'; ++d) tables.char_class[d] = (tables.char_class[d] | CLS_LETTER) & ~CLS_DIGIT;
  EXPECT_EQ(read_all(".net\na.b.\nr2d2\n"),
            (std::vector<Got>{{"net", "net", 3}, {"a.b.", "a.b.", 4}, {"r2d2", "r2d2", 4}}));
}

TEST(ReadWordTables, PunctuationMadeALetterCountsInsideNotAtTheEnd) {
  tables = initial_tables(Digits::not_letters);
  tables.char_class[static_cast<unsigned char>('-')] |= CLS_LETTER;
  EXPECT_EQ(read_all("ice-cream-\n"), (std::vector<Got>{{"ice-cream", "ice-cream", 9}}));
}

TEST(ReadWordRange, KeepsOnlyCountsInRange) {
  tables = initial_tables(Digits::not_letters);
  EXPECT_EQ(read_all("a\nab\nabc\nabcd\n", 2, 3), (std::vector<Got>{{"ab", "ab", 2}, {"abc", "abc", 3}}));
  EXPECT_TRUE(read_all("a\nab\nabc\n", 3, 2).empty());
  EXPECT_EQ(read_all("123\nab\n", 0, 100), (std::vector<Got>{{"ab", "ab", 2}}));
}

TEST(ReadWordRange, LinesLongerThanABlockAreWholeWords) {
  tables = initial_tables(Digits::not_letters);
  // Lines that straddle block boundaries read like any other.
  std::string input;
  std::vector<Got> expect;
  for (int i = 0; i < 30000; ++i) {
    std::string w(static_cast<size_t>(1 + i % 9), static_cast<char>('a' + i % 26));
    input += "  " + w + "\n";
    expect.push_back({w, w, static_cast<int>(w.size())});
  }
  EXPECT_EQ(read_all(input), expect);
}

// What comes before a line's first kept character does not count towards its
// length, however long it is and wherever the blocks end.
TEST(ReadWordRange, LeadingBlanksOfAnyLengthAcrossBlocks) {
  tables = initial_tables(Digits::not_letters);
  std::string input = "a\n" + std::string(READ_BLOCK + 500, ' ') + "word\n";
  std::vector<Got> expect = {{"a", "a", 1}, {"word", "word", 4}};
  while (input.size() % READ_BLOCK < READ_BLOCK - 45) {  // short lines up to 40 bytes before a block's end
    input += "ab\n";
    expect.push_back({"ab", "ab", 2});
  }
  input.resize(input.size() + (READ_BLOCK - 40 - input.size() % READ_BLOCK), '\n');
  std::string word98(98, 'w');
  input += std::string(60, '-') + word98 + "\nz";  // the block ends among the hyphens
  expect.push_back({word98, word98, 98});
  expect.push_back({"z", "z", 1});
  EXPECT_EQ(read_all(input), expect);
}

// Reads the input expecting the run to end; returns its status and message.
Captured read_until_end(const std::string& input) {
  return capture_run([&](wordgames::Writer&) { read_with(input); });
}

TEST(ReadWordLimit, NinetyEightCharactersFitNinetyNineEndTheRun) {
  tables = initial_tables(Digits::not_letters);
  std::string line98(98, 'x');
  EXPECT_EQ(read_all(line98 + "\n"), (std::vector<Got>{{line98, line98, 98}}));

  Captured run = read_until_end(std::string(90, 'x') + std::string(9, ' ') + "\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
}

// The carriage return of a CR LF line end is no character of the line, also
// when it is the last byte of a block and the line feed the first of the
// next; any other carriage return past 98 characters is one too many.
TEST(ReadWordLimit, CarriageReturnBeforeLineFeedIsNotCounted) {
  tables = initial_tables(Digits::not_letters);
  const std::string line98 = std::string(97, 'x') + "y";
  std::string latin98;  // 98 characters, two bytes each but the last
  for (int i = 0; i < 97; ++i) latin98 += "\xc3\xa9";
  latin98 += "y";
  std::string lead;  // short lines that put the CR at a block's last byte
  while (lead.size() + 3 <= READ_BLOCK - 99) lead += "ab\n";
  lead.resize(READ_BLOCK - 99, '\n');
  struct {
    std::string input;
    int min_len;
    bool fits;
  } cases[] = {
      {line98 + "\r\n", 1, true},       {line98 + "\r\nok\r\n", 1, true},
      {line98 + "\r\n", 99, true},      {lead + line98 + "\r\nok\n", 1, true},
      {line98 + "\r", 1, false},        {line98 + "\r\r\n", 1, false},
      {line98 + "y\r\n", 1, false},     {line98 + "\rz\n", 1, false},
      {lead + line98 + "\r", 1, false}, {latin98 + "\r\n", 1, true},
      {latin98 + "\r", 1, false},       {latin98 + "\r\r\n", 1, false},
  };
  for (const auto& c : cases) {
    Captured run = capture_run([&](wordgames::Writer&) { read_with(c.input, c.min_len); });
    EXPECT_EQ(run.status, c.fits ? -1 : 1) << c.input.size() << " bytes, min_len " << c.min_len;
    EXPECT_EQ(run.err, c.fits ? "" : "Error: word too long (buffer overflow).\n");
  }
  EXPECT_EQ(read_all(line98 + "\r\nok\r\n"), (std::vector<Got>{{line98, line98, 98}, {"ok", "ok", 2}}));
}

TEST(ReadWordLimit, LongLineEndsTheRunEvenOutsideTheRange) {
  tables = initial_tables(Digits::not_letters);
  Captured run = read_until_end("ok\n" + std::string(200, 'y'));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
  // Lines longer than every length asked for are still read far enough.
  for (size_t n : {99, 150, 300}) {
    std::string input = "abc\n" + std::string(n, 'y') + "\nabcd\n";
    run = capture_run([&](wordgames::Writer&) { read_with(input, 3, 5); });
    EXPECT_EQ(run.status, 1) << n;
    EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
  }
}

// A carriage return that ends a list without a line feed is a character of
// its last line: 98 letters and it are too long, whatever lengths and
// letters are asked for and whichever loop scans.
TEST(ReadWordLimit, CarriageReturnThatEndsTheListCountsWhateverIsAsked) {
  tables = initial_tables(Digits::not_letters);
  std::string latin97;
  for (int i = 0; i < 97; ++i) latin97 += "\xc3\xa9";
  std::string capital(98, 'b');
  capital[0] = 'B';
  const std::string lines[] = {std::string(98, 'b'), capital, latin97 + "b"};
  const std::string befores[] = {"", "ab\n", std::string(40, 'a') + "\n"};
  struct Hint {
    char first, last;
    int min_len, max_len;
  } hints[] = {{0, 0, 1, 100}, {0, 0, 98, 98}, {0, 0, 97, 97}, {0, 0, 1, 97}, {'a', 'b', 2, 2}, {'q', 0, 1, 100}};
  for (const ScanImplementation* scan : scans_here())
    for (const std::string& line : lines)
      for (const std::string& before : befores)
        for (const Hint& h : hints) {
          PickedScan picked(scan);
          WordHints word_hints{static_cast<unsigned char>(h.first), static_cast<unsigned char>(h.last)};
          Captured run = capture_run(
              [&](wordgames::Writer&) { read_with(before + line + "\r", h.min_len, h.max_len, word_hints); });
          EXPECT_EQ(run.status, 1) << scan->name << ' ' << line.size() << ' ' << before.size() << ' ' << h.min_len
                                   << '-' << h.max_len;
          EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
        }
}

// A line too long is an error whatever it begins or ends with and wherever
// it falls in the 64-byte stretches: the first and last letters a search
// asks for pass over short lines only.
TEST(ReadWordLimit, LongLineEndsTheRunWhateverItsLetters) {
  tables = initial_tables(Digits::not_letters);
  struct Hint {
    char first, last;
    int min_len, max_len;
  } hints[] = {{'a', 0, 1, 100}, {0, 'g', 1, 100}, {'w', 's', 7, 7}, {0, 0, 4, 4}};
  for (const Hint& h : hints)
    for (size_t before = 0; before < 70; before += 3)
      for (size_t n : {99, 100, 127, 130, 191, 255, 1791}) {
        std::string input = std::string(before, 'b') + "\n" + std::string(n, 'q') + "x\nsing\n";
        WordHints word_hints{static_cast<unsigned char>(h.first), static_cast<unsigned char>(h.last)};
        Captured run = capture_run([&](wordgames::Writer&) { read_with(input, h.min_len, h.max_len, word_hints); });
        EXPECT_EQ(run.status, 1) << h.first << h.last << ' ' << before << ' ' << n;
        EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
      }
}

}  // namespace

namespace {

// The reader's rules, one character at a time, for comparison.
std::vector<Got> reference_read(const std::string& input, int min_len, int max_len) {
  std::vector<Got> words;
  size_t i = 0;
  while (i < input.size()) {
    while (i < input.size() && (tables.char_class[static_cast<unsigned char>(input[i])] & CLS_SKIP)) ++i;
    if (i == input.size()) break;
    std::string text, letters;
    for (; i < input.size() && input[i] != '\n'; ++i) {
      unsigned char c = static_cast<unsigned char>(input[i]);
      text += static_cast<char>(c);
      if (tables.char_class[c] & CLS_LETTER) letters += static_cast<char>(tables.fold_map[c]);
    }
    while (tables.char_class[static_cast<unsigned char>(text.back())] & CLS_TRIM) {
      if (tables.char_class[static_cast<unsigned char>(text.back())] & CLS_LETTER) letters.pop_back();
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
      tables = initial_tables(seed % 2 ? Digits::not_letters : Digits::letters);
      EXPECT_EQ(read_all(input, lo, hi), reference_read(input, lo, hi)) << seed << ' ' << lo << '-' << hi;
    }
  }
}

// A list of lines of every kind the scan tells apart: plain, capitalised,
// CR LF, with two-byte letters, with anything else (other UTF-8, bytes of
// no sequence, punctuation, a lone carriage return, marks), long lines
// across stretches.
std::string mixed_list(unsigned seed, size_t size) {
  const std::vector<std::string> pieces = {"a",    "e",        "s",        "t",        "W",
                                           "Q",    "\xc3\xa9", "\xc3\xa0", "\xc5\x93", "-",
                                           "'",    " ",        "9",        "\r",       "\xe2\x80\x99",
                                           "\xe9", "\xc3",     "\xcc\x81", "\xd6\xb0", "\xd6\xb1"};
  std::string out;
  unsigned x = seed;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7fff; };
  while (out.size() < size) {
    size_t n = next() % 30 == 0 ? 60 + next() % 38 : 1 + next() % 12;
    unsigned style = next() % 4;  // plain, capitalised, two-byte letters, anything
    for (size_t k = 0; k < n; ++k) {
      unsigned r = next();
      if (style == 3)
        out += pieces[r % pieces.size()];
      else if (style == 2 && r % 3 == 0)
        out += pieces[6 + r % 3];
      else
        out += static_cast<char>((style == 1 && k == 0 ? 'A' : 'a') + r % 26);
    }
    out += next() % 7 == 0 ? "\r\n" : "\n";
  }
  return out;
}

// The scans for each kind of processor may pass over different words that
// the letters asked for rule out, but never one they allow: the words that
// begin and end as asked are the same, in the same order.
TEST(ReadWordFastPaths, EveryScanReadsTheSameWords) {
  tables = initial_tables(Digits::not_letters);
  struct Setting {
    char first, last;
    int min_len, max_len;
  } settings[] = {{0, 0, 1, 100},   {0, 0, 5, 5},       {0, 0, 4, 4},     {0, 0, 3, 8},
                  {'a', 0, 1, 100}, {'s', 'e', 1, 100}, {0, 'e', 2, 100}, {'w', 0, 1, 12},
                  {0, 's', 5, 5},   {0, 0, 61, 70},     {0, 0, 70, 100}};
  const std::vector<const ScanImplementation*> scans = scans_here();
  for (unsigned seed = 1; seed <= 3; ++seed) {
    std::string input = mixed_list(seed, READ_BLOCK + 20000);
    for (const Setting& s : settings) {
      std::vector<std::vector<Got>> by_scan;
      for (const ScanImplementation* scan : scans) {
        PickedScan picked(scan);
        WordHints hints{static_cast<unsigned char>(s.first), static_cast<unsigned char>(s.last)};
        std::vector<Got> got;
        Captured run = capture_run([&](wordgames::Writer&) { got = read_with(input, s.min_len, s.max_len, hints); });
        EXPECT_EQ(run.status, -1) << run.err;
        by_scan.emplace_back();
        for (const Got& w : got)
          if ((s.first == 0 || w.letters.front() == s.first) && (s.last == 0 || w.letters.back() == s.last))
            by_scan.back().push_back(w);
      }
      std::string shown = std::to_string(seed) + " " + std::to_string(s.min_len) + "-" + std::to_string(s.max_len);
      EXPECT_GT(by_scan[0].size(), 5u) << shown;
      for (size_t i = 1; i < scans.size(); ++i) EXPECT_EQ(by_scan[i], by_scan[0]) << scans[i]->name << ' ' << shown;
    }
  }
}

// copy_words writes the words next() gives, a line feed after each, with
// every scan: where the scan copies lines of letters out of the block
// itself, and where it finds lines of one length from the line feeds alone.
TEST(ReadWordFastPaths, CopiedWordsAreTheWordsRead) {
  tables = initial_tables(Digits::not_letters);
  // Last lines without a line feed, one of them ending in a carriage return.
  const std::string lists[] = {mixed_list(1, READ_BLOCK + 20000) + "abcde\r", mixed_list(2, 3 * READ_BLOCK) + "abcde",
                               random_list(3, READ_BLOCK + 7000)};
  for (const std::string& input : lists)
    for (std::pair<int, int> window :
         {std::pair{1, 100}, std::pair{5, 5}, std::pair{6, 6}, std::pair{1, 1}, std::pair{61, 61}, std::pair{3, 8}})
      for (const ScanImplementation* scan : scans_here()) {
        const int lo = window.first, hi = window.second;
        PickedScan picked(scan);
        std::string words;
        Captured read = capture_run([&](wordgames::Writer&) {
          for (const Got& w : read_with(input, lo, hi, WordHints{})) words += w.text + '\n';
        });
        std::string copied_words;
        Captured copied = capture_run([&](wordgames::Writer&) { copy_with(input, lo, hi, WordHints{}, copied_words); });
        std::string shown = std::string(scan->name) + " " + std::to_string(lo) + "-" + std::to_string(hi);
        ASSERT_EQ(read.status, -1) << read.err;
        ASSERT_EQ(copied.status, -1) << copied.err;
        EXPECT_GT(words.size(), 20u) << shown;
        EXPECT_EQ(copied_words, words) << shown;
      }
}

// The words before a line too long are handed over before the run ends.
TEST(ReadWordFastPaths, WordsCopiedBeforeALineTooLongAreHandedOver) {
  tables = initial_tables(Digits::not_letters);
  for (const std::string& before : {std::string("ok\nyes\n"), std::string("ok\n\xc3\xa9t\xc3\xa9\n-x,\n")}) {
    std::string copied;
    Captured run = capture_run(
        [&](wordgames::Writer&) { copy_with(before + std::string(120, 'y') + "\nlater\n", 1, 100, {}, copied); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error: word too long (buffer overflow).\n");
    std::string expect;
    for (const Got& word : read_all(before)) expect += word.text + "\n";
    EXPECT_EQ(copied, expect);
  }
}

// A stretch passed over for the first letter may end with a line feed at
// its last byte: the line that begins the next stretch is still read,
// however many stretches it spans.
TEST(ReadWordFastPaths, ALineThatBeginsAStretchAfterOnePassedOver) {
  tables = initial_tables(Digits::not_letters);
  for (size_t n : {10, 64, 70, 98}) {
    // An open line of b's, then a stretch that ends with "Cola" and its line
    // feed at byte 127, then n a's from byte 128 on.
    std::string input = std::string(10, 'b') + "\n" + std::string(73, 'b') + "\n" + std::string(37, 'b') + "\nCola\n" +
                        std::string(n, 'a') + "\n";
    for (int i = 0; i < 20; ++i) input += "bbbbbbbbb\n";
    std::vector<Got> got;
    WordHints hints{'a', 0};
    capture_run([&](wordgames::Writer&) { got = read_with(input, 1, 100, hints); });
    std::vector<Got> words_with_a;
    for (const Got& w : got)
      if (w.letters.front() == 'a') words_with_a.push_back(w);
    std::string a(n, 'a');
    EXPECT_EQ(words_with_a, (std::vector<Got>{{a, a, static_cast<int>(n)}})) << n;
  }
}

TEST(ReadWordFastPaths, FoldingOffAndPunctuationAsLetters) {
  std::string input = random_list(7, READ_BLOCK + 1000);
  tables = initial_tables(Digits::not_letters);
  tables.keep_case();
  EXPECT_EQ(read_all(input), reference_read(input, 1, 100));
  tables = initial_tables(Digits::not_letters);
  tables.char_class[static_cast<unsigned char>('-')] |= CLS_LETTER;
  tables.char_class[static_cast<unsigned char>('\'')] |= CLS_LETTER;
  EXPECT_EQ(read_all(input), reference_read(input, 1, 100));
}

TEST(ReadWordFastPaths, RequiredLettersOnlyPassOverOtherWords) {
  std::string input = random_list(11, 2 * READ_BLOCK);
  tables = initial_tables(Digits::not_letters);
  std::vector<Got> all = reference_read(input, 1, 100);
  struct Required {
    char first, last;
  } cases[] = {{'a', 0}, {'q', 0}, {0, 'e'}, {0, 'z'}, {'s', 'e'}, {'b', 'b'}};
  for (Required c : cases) {
    std::vector<Got> got;
    WordHints hints{static_cast<unsigned char>(c.first), static_cast<unsigned char>(c.last)};
    capture_run([&](wordgames::Writer&) { got = read_with(input, 1, 100, hints); });
    // What comes back is a part of the list, in order, holding every word
    // that begins and ends as asked.
    size_t j = 0, wanted = 0;
    for (const Got& w : all) {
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

// The first and last letters asked for may be beyond ASCII: lines of
// letters that begin or end with another letter are passed over, in either
// case and however many bytes it takes; every word that begins and ends as
// asked still comes back, in order.
TEST(ReadWordFastPaths, RequiredLettersBeyondAsciiPassOverOtherWords) {
  const std::vector<std::string> pieces = {"п", "П", "а", "т", "е", "Е",  "α",  "Α",   "ά", "ε",
                                           "स", "क", "र", "ה", "ו", "ᄀ", "ᅵ", "a",   "E", "\u0301",
                                           "é", "z", "«", "’", "-", "\r", "𝔸",  "\xd0"};
  std::string input;
  unsigned x = 5;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7fff; };
  while (input.size() < 2 * READ_BLOCK) {
    size_t n = 1 + next() % 9;
    bool odd = next() % 5 == 0;  // with anything else than letters
    for (size_t k = 0; k < n; ++k) input += pieces[next() % (odd ? pieces.size() : 21)];
    input += next() % 6 == 0 ? "\r\n" : "\n";
  }
  // The first or last character of the letters, in UTF-8.
  auto first_of = [](const std::string& s) {
    size_t i = 1;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return s.substr(0, i);
  };
  auto last_of = [](const std::string& s) {
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.substr(i);
  };
  // The character before the last.
  auto before_last_of = [&last_of](const std::string& s) {
    const std::string last = last_of(s);
    return last.size() < s.size() ? last_of(s.substr(0, s.size() - last.size())) : std::string();
  };
  tables = initial_tables(Digits::not_letters);
  std::vector<Got> all = read_with(input);
  struct Required {
    const char *first, *last;
    Code first_code, last_code;
    const char* before = nullptr;  // the letter before the last, where one is asked for too
    Code before_code = 0;
  } cases[] = {{"п", nullptr, 0x43F, 0},
               {nullptr, "е", 0, 0x435},
               {"α", "ε", 0x3B1, 0x3B5},
               {"स", "र", 0x938, 0x930},
               {"ᄀ", nullptr, 0x1100, 0},
               {nullptr, "ו", 0, 0x5D5},
               {"п", "a", 0x43F, 'a'},
               {"é", nullptr, 0xE9, 0},
               {nullptr, "é", 0, 0xE9},
               {"기", nullptr, 0xAE30, 0},
               {nullptr, "е", 0, 0x435, "т", 0x442},
               {nullptr, "ו", 0, 0x5D5, "ה", 0x5D4},
               {nullptr, "ε", 0, 0x3B5, "α", 0x3B1},
               {nullptr, "र", 0, 0x930, "क", 0x915}};
  for (const Required& c : cases)
    for (const ScanImplementation* scan : scans_here()) {
      PickedScan picked(scan);
      WordHints hints{c.first_code + (c.first_code > 0x7F ? WIDE_OFFSET : 0),
                      c.last_code + (c.last_code > 0x7F ? WIDE_OFFSET : 0),
                      c.before_code + (c.before_code > 0x7F ? WIDE_OFFSET : 0)};
      std::vector<Got> got = read_with(input, 1, 100, hints);
      size_t j = 0, wanted = 0;
      for (const Got& w : all) {
        bool match = (c.first == nullptr || first_of(w.letters) == c.first) &&
                     (c.last == nullptr || last_of(w.letters) == c.last) &&
                     (c.before == nullptr || before_last_of(w.letters) == c.before);
        wanted += match;
        if (j < got.size() && got[j] == w)
          ++j;
        else
          EXPECT_FALSE(match) << "missed " << w << " with " << scan->name;
      }
      EXPECT_EQ(j, got.size()) << "returned a word not in the list";
      EXPECT_GT(wanted, 20u) << (c.first ? c.first : "") << ' ' << (c.before ? c.before : "") << (c.last ? c.last : "");
      EXPECT_LT(got.size(), all.size() / 2) << scan->name;
    }
}

}  // namespace
