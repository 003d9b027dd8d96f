#include "pattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "capture.h"
#include "char_tables.h"
#include "results.h"
#include "search.h"
#include "temp_dir.h"

using namespace wordgames::pexa;
using namespace wordgames::wordlist;

namespace {

// A pattern compiled with the settings a command line would give; its
// tables are those the pattern leaves.
struct Compiled {
  PexaSettings settings;
  Pattern pat;
  std::unique_ptr<std::string> text;  // the pattern's storage, which must not move
  Captured run;                       // how compiling ended (status -1: it returned)
};

// Compiles `pattern` after a range (lo..hi, or none when lo < 0) and -N.
Compiled compile(const std::string& pattern, int lo = -1, int hi = -1, int diff = 0) {
  Compiled c;
  c.text = std::make_unique<std::string>(pattern);
  if (lo >= 0) {
    c.settings.min_len = lo;
    c.settings.max_len = hi;
    c.settings.range_given = true;
  }
  c.settings.diff_count = diff;
  c.run = capture_run([&](wordgames::Writer& out) {
    c.pat = compile_pattern(c.text->data(), c.settings, initial_tables(Digits::not_letters), out);
  });
  return c;
}

// The members below 256, as characters.
std::string members(const CodeSet& set) {
  std::string s;
  for (int ch = 0; ch < 256; ++ch)
    if (set.has(static_cast<Code>(ch))) s += static_cast<char>(ch);
  return s;
}

// The items of component k, each as a character: a literal as its letter,
// a blank as '?', a set as its number, a digit as itself.
std::string items(const Pattern& p, int k) {
  std::string s;
  for (int i = 0; i < p.comp_len[k]; ++i) {
    Item item = p.component(k)[i];
    switch (item.kind) {
      case ItemKind::literal:
      case ItemKind::set: s += static_cast<char>(item.code); break;
      case ItemKind::blank: s += '?'; break;
      case ItemKind::digit: s += static_cast<char>('0' + item.code); break;
    }
  }
  return s;
}

TEST(CompiledRecord, SetsAndTheirMembers) {
  Compiled c = compile("[]][a-][z-a][A-C][!a]");
  ASSERT_EQ(c.pat.set_count, 5);
  EXPECT_EQ(members(c.pat.set_maps[1]), "]");
  EXPECT_EQ(members(c.pat.set_maps[2]), "-a");
  EXPECT_EQ(members(c.pat.set_maps[3]), "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(members(c.pat.set_maps[4]), "abc");
  EXPECT_EQ(members(c.pat.set_maps[5]).size(), 255u);
  EXPECT_FALSE(c.pat.set_maps[5].has('a'));
  // The set's text is replaced by its number: five items.
  EXPECT_EQ(items(c.pat, 0), "\x01\x02\x03\x04\x05");
  // Members become letters for the run; the complement of [!a] does not.
  EXPECT_TRUE(c.pat.tables.char_class[static_cast<unsigned char>(']')] & CLS_LETTER);
  EXPECT_TRUE(c.pat.tables.char_class[static_cast<unsigned char>('-')] & CLS_LETTER);
  EXPECT_FALSE(c.pat.tables.char_class[static_cast<unsigned char>('#')] & CLS_LETTER);
}

TEST(CompiledRecord, PunctuationInThePositionalPartBecomesALetter) {
  Compiled c = compile("don't;'");
  EXPECT_TRUE(c.pat.tables.char_class[static_cast<unsigned char>('\'')] & CLS_LETTER);
  EXPECT_EQ(items(c.pat, 0), "don't");
  c = compile(";a-b");  // the anagram part makes nothing a letter
  EXPECT_FALSE(c.pat.tables.char_class[static_cast<unsigned char>('-')] & CLS_LETTER);
}

TEST(CompiledRecord, CountsStopAt255) {
  Compiled c = compile(";" + std::string(300, 'a') + std::string(256, '?'), 5, 5);
  EXPECT_EQ(c.pat.letter_counts[static_cast<unsigned char>('a')], 255);
  EXPECT_EQ(c.pat.blanks, 255);
  c = compile(std::string(300, 'b'), -1, -1, 300);
  EXPECT_EQ(c.pat.blanks, 255);
}

TEST(CompiledRecord, FifteenStarsAndThirtyOneSetsFit) {
  EXPECT_EQ(compile(std::string(15, '*')).run.status, -1);
  std::string sets;
  for (int i = 0; i < 31; ++i) sets += "[ab]";
  Compiled c = compile(sets);
  EXPECT_EQ(c.run.status, -1);
  EXPECT_EQ(c.pat.set_count, 31);
}

// What a normal search with the pattern prints from `list`, read with the
// pattern's reader hints or with none.
std::string search_output(const char* pattern, const std::string& list, bool hints) {
  std::FILE* file = stream_with(list);
  Captured run = capture_run([&](wordgames::Writer& out, const wordgames::Env& env) {
    PexaSettings settings;
    Pattern pat = compile_pattern(pattern, settings, initial_tables(Digits::not_letters), out);
    WordRequest request = pat.reading();
    if (!hints) request.hints = WordHints{};
    WordReader reader(fileno(file), request);
    Results results(settings, pat.read_window, env, out);
    Search search{settings, pat, reader, results, {}, {}};
    search_words(search);
    results.flush_sorted();
  });
  std::fclose(file);
  EXPECT_EQ(run.status, -1) << pattern << ": " << run.out;
  return run.out;
}

// Lines that begin and end with the hinted letters and with others, in
// either case, with CR LF and LF ends, beyond ASCII and with marks.
const std::string hinted_list =
    "prefix\nPrelude\r\nPRESS\nsprat\nsing\nSinging\r\nsignal\nwinds\nWields\nwelds\r\nA\na\nab\n"
    "Bee\nbee\nbees\nabba\nmom\nbases\nx\naxx\nbox\n\xc3\xa9"
    "clair\n\xc3\xa9t\xc3\xa9\nfianc\xc3\xa9\n'tis\n"
    "o'er\nrock'n'roll\ncaf\xe9\n\xe9t\xe9\n"
    "mess\nstress\nlass\n"
    "\xd1\x81\xd1\x82\xd0\xb5\n\xd1\x81\xd0\xa2\xd0\x95\n\xd1\x81\xd1\x82\xd0\xbe\n\xd1\x82\xd0\xb5\n\xd0\xb5\n"
    "\xd1\x81\xd0\xb0\xd0\xb5\n";  // сте, сТЕ, сто, те, е, сае

TEST(ReaderHints, TheSameWordsWithAndWithout) {
  struct Case {
    const char* pattern;
    Code first, last;  // the hints the pattern gives
    Code before = 0;   // and the letter before the last
  } cases[] = {
      {"pre*", 'p', 0},
      {"*ing", 0, 'g', 'n'},
      {"w...ds", 'w', 's', 'd'},
      {"a", 'a', 'a'},
      {"B*e", 'b', 'e'},
      {"[ab]*s", 0, 's'},
      {"1*1", 0, 0},
      {"?*x", 0, 'x'},
      {"*s*s", 0, 's'},
      {"'*", '\'', 0},
      {"*'*l", 0, 'l'},
      {"ab*;ab", 'a', 0},
      {"*;abs", 0, 0},
      {"b*s", 'b', 's'},
      {"m*s*s", 'm', 's'},
      {"*x*", 0, 0},
      {"\xc3\xa9*", code_of_char(0xE9), 0},  // é, a letter whose code does not fit a byte
      {"*\xc3\xa9", 0, code_of_char(0xE9)},
      {"\xe9t\xe9", 0xe9, 0xe9, 't'},  // a Latin-1 byte, a letter of its own
      {"caf\xe9", 'c', 0xe9, 'f'},
      {"*\xd1\x82\xd0\xb5", 0, code_of_char(0x435), code_of_char(0x442)},  // *те, two letters beyond ASCII
  };
  for (const Case& c : cases) {
    PexaSettings settings;
    Captured run = capture_run([&](wordgames::Writer& out) {
      WordHints hints = compile_pattern(c.pattern, settings, initial_tables(Digits::not_letters), out).reading().hints;
      EXPECT_EQ(hints.first_letter, c.first) << c.pattern;
      EXPECT_EQ(hints.last_letter, c.last) << c.pattern;
      EXPECT_EQ(hints.before_last, c.before) << c.pattern;
    });
    EXPECT_EQ(run.status, -1) << c.pattern;
    std::string with = search_output(c.pattern, hinted_list, true);
    EXPECT_NE(with, "") << c.pattern;
    EXPECT_EQ(with, search_output(c.pattern, hinted_list, false)) << c.pattern;
  }
}

// No hints where a printed word need not match the positional part: an
// inverted search, and the words that differ from another.
TEST(ReaderHints, NoneForInvertedOrDifferenceSearches) {
  for (int mode = 0; mode < 2; ++mode) {
    PexaSettings settings;
    if (mode == 0) settings.invert = true;
    if (mode == 1) settings.diff_count = 1;
    capture_run([&](wordgames::Writer& out) {
      WordHints hints = compile_pattern("bear", settings, initial_tables(Digits::not_letters), out).reading().hints;
      EXPECT_EQ(hints.first_letter, 0u) << mode;
      EXPECT_EQ(hints.last_letter, 0u) << mode;
    });
  }
}

struct Failure {
  const char* pattern;
  int diff;
  const char* message;
};

class CompileFailure : public ::testing::TestWithParam<Failure> {};

void PrintTo(const Failure& f, std::ostream* os) { *os << '"' << f.pattern << '"'; }

TEST_P(CompileFailure, EndsWithItsMessage) {
  const Failure& f = GetParam();
  Compiled c = compile(f.pattern, -1, -1, f.diff);
  EXPECT_EQ(c.run.status, 1);
  EXPECT_EQ(c.run.out, "");
  EXPECT_EQ(c.run.err, f.message);
}

std::string many_sets() {
  std::string s;
  for (int i = 0; i < 32; ++i) s += "[a]";
  return s;
}

const std::string sixteen_stars = "a" + std::string(16, '*') + "[b";
const std::string thirty_two_sets = many_sets();

INSTANTIATE_TEST_SUITE_P(
    Messages, CompileFailure,
    ::testing::Values(Failure{sixteen_stars.c_str(), 0, "Error: pattern contains too many components.\n"},
                      Failure{thirty_two_sets.c_str(), 0, "Error: too many sets.\n"},
                      Failure{"[!]", 0, "Error: set missing ']'.\n"}, Failure{"ab[", 0, "Error: set missing ']'.\n"},
                      Failure{"[!", 0, "Error: set missing ']'.\n"}, Failure{"[a-", 0, "Error: set missing ']'.\n"},
                      Failure{";ab[!cd", 0, "Error: set missing ']'.\n"},
                      Failure{";a/b/c", 0, "Error: only one '=' or '/' allowed in an anagram.\n"},
                      Failure{";2/a=b", 0, "Error: only one '=' or '/' allowed in an anagram.\n"},
                      Failure{";3*ab/", 0, "Error: only one '=' or '/' allowed in an anagram.\n"},
                      Failure{";ab[cd]", 0, "Error: set is not supported in anagrams.\n"},
                      Failure{";2*ab?", 0, "Error: blanks not allowed with count.\n"},
                      Failure{";", 0, "Error: empty or useless anagram pattern.\n"},
                      Failure{";*", 0, "Error: empty or useless anagram pattern.\n"},
                      Failure{";/", 0, "Error: empty or useless anagram pattern.\n"},
                      Failure{"abc:", 0, "Error: empty or useless anagram pattern.\n"},
                      Failure{";abc", 1, "Error: pattern required in order to find difference.\n"},
                      Failure{"be*r", 1, "Error: only '.' or '?' allowed when finding differences.\n"},
                      Failure{"be[a]r", 1, "Error: only '.' or '?' allowed when finding differences.\n"},
                      Failure{"bear;y*", 1, "Error: only '.' or '?' allowed in difference anagrams.\n"},
                      Failure{"bear;y=", 1, "Error: only '.' or '?' allowed in difference anagrams.\n"},
                      Failure{"a\tb", 0, "Error: control characters are not allowed in a pattern.\n"},
                      Failure{"\x01", 0, "Error: control characters are not allowed in a pattern.\n"}));

}  // namespace
