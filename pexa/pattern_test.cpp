#include "pattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "capture.h"
#include "char_tables.h"
#include "results.h"
#include "search.h"
#include "temp_dir.h"

namespace {

// A pattern compiled with the settings a command line would give.
struct Compiled {
  PexaSettings settings;
  Pattern pat;
  CharTables tables = initial_tables(Digits::not_letters);  // as the pattern left them
  std::unique_ptr<std::string> text;                        // the pattern's storage, which must not move
  Captured run;                                             // how compiling ended (status -1: it returned)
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
  c.run =
      capture_run([&](wordgames::Writer& out) { c.pat = compile_pattern(c.text->data(), c.settings, c.tables, out); });
  return c;
}

// The members below 256, as characters.
std::string members(const CodeSet& set) {
  std::string s;
  for (int ch = 0; ch < 256; ++ch)
    if (set.has(static_cast<Code>(ch))) s += static_cast<char>(ch);
  return s;
}

// Letters with a count, each as often as it is offered ('?' for blanks).
std::string offered(const Pattern& p) {
  std::string s;
  for (int ch = 0; ch < 256; ++ch)
    if (ch != '*')
      for (int i = 0; i < (ch == '?' ? p.blanks : p.letter_counts[ch]); ++i) s += static_cast<char>(ch);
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

struct Expect {
  const char* pattern;
  int lo, hi, diff;  // command-line range (lo < 0: none) and -N
  int min_len, max_len;
  int need;
  const char* offered;  // letters with counts, '?' for blanks
  bool containing, exact;
  const char* must_not;
};

class CompiledRecord : public ::testing::TestWithParam<Expect> {};

TEST_P(CompiledRecord, MatchesTheHandDerivedValues) {
  const Expect& e = GetParam();
  Compiled c = compile(e.pattern, e.lo, e.hi, e.diff);
  ASSERT_EQ(c.run.status, -1) << c.run.err;
  EXPECT_EQ(c.settings.min_len, e.min_len);
  EXPECT_EQ(c.settings.max_len, e.max_len);
  EXPECT_EQ(c.pat.need, e.need);
  EXPECT_EQ(offered(c.pat), e.offered);
  EXPECT_EQ(c.pat.containing, e.containing);
  EXPECT_EQ(c.pat.exact, e.exact);
  EXPECT_EQ(members(c.pat.must_not), e.must_not);
}

void PrintTo(const Expect& e, std::ostream* os) { *os << '"' << e.pattern << '"'; }

INSTANTIATE_TEST_SUITE_P(WorkedExamples, CompiledRecord,
                         ::testing::Values(
                             //     pattern            lo  hi diff  min  max need offered    cont   exact  must_not
                             Expect{"w..d..s", -1, -1, 0, 7, 7, 0, "", false, false, ""},
                             Expect{"pre*in*end", -1, -1, 0, 8, 100, 0, "", false, false, ""},
                             Expect{"*112233*", -1, -1, 0, 6, 100, 0, "", false, false, ""},
                             Expect{"*[st]", 5, 7, 0, 5, 7, 0, "", false, false, ""},
                             Expect{"..;abcd", -1, -1, 0, 2, 2, 1, "abcd", false, false, ""},
                             Expect{";abcd", 2, 2, 0, 2, 2, 2, "abcd", false, false, ""},
                             Expect{";ab/cd", -1, -1, 0, 2, 4, 2, "abcd", false, false, ""},
                             Expect{";abcd..", -1, -1, 0, 6, 6, 6, "?\?abcd", false, false, ""},
                             Expect{";abcd", 6, 6, 0, 6, 6, 4, "abcd", true, false, ""},
                             Expect{";abc/d", 6, 6, 0, 6, 6, 3, "abcd", true, false, ""},
                             Expect{";2=abcd", 6, 6, 0, 6, 6, 2, "abcd", true, true, "abcd"},
                             Expect{";abcd=", 6, 6, 0, 6, 6, 4, "abcd", true, true, "abcd"},
                             Expect{";4*aeiou", -1, -1, 0, 4, 100, 4, "aaaaeeeeiiiioooouuuu", true, true, "aeiou"},
                             Expect{"......r;owkni.", -1, -1, 0, 7, 7, 1, "?iknow", false, false, ""},
                             Expect{"*r;owkni", 7, 7, 0, 7, 7, 1, "?iknow", false, false, ""},
                             Expect{"*band*;adeinos", -1, -1, 0, 4, 100, 1, "adeinos", false, false, ""},
                             Expect{"*a*e*i*o*u*;[!aeiou]", -1, -1, 0, 5, 100, -1, "", true, false, "aeiou"},
                             Expect{"bear;yt", -1, -1, 1, 4, 4, 2, "ty", false, false, ""},
                             // The constructs of the usage text.
                             Expect{";abcd*", -1, -1, 0, 4, 100, 4, "abcd", true, false, ""},
                             Expect{";qt*[!er]", -1, -1, 0, 2, 100, 2, "qt", true, false, "er"},
                             Expect{";[!xyz]", -1, -1, 0, 0, 100, -1, "", true, false, "xyz"},
                             Expect{";/abcd", -1, -1, 0, 1, 4, 1, "abcd", false, false, ""},
                             Expect{";/abcd*", -1, -1, 0, 1, 100, 1, "abcd", true, false, ""},
                             Expect{";2/abcd", -1, -1, 0, 2, 4, 2, "abcd", false, false, ""},
                             Expect{";2=abcd", -1, -1, 0, 2, 4, 2, "abcd", false, true, "abcd"},
                             Expect{";aqt=z*[!er]", -1, -1, 0, 3, 100, 3, "aqtz", true, true, "aeqrtz"},
                             // Counts read and dropped.
                             Expect{";5/abc", -1, -1, 0, 3, 3, 3, "abc", false, false, ""},
                             Expect{";0/abc", -1, -1, 0, 1, 3, 1, "abc", false, false, ""},
                             Expect{";12ab", -1, -1, 0, 4, 4, 4, "12ab", false, false, ""},
                             Expect{";3/", -1, -1, 0, 0, 0, 0, "", false, false, ""},
                             Expect{";2/ab?", -1, -1, 0, 2, 3, 2, "?ab", false, false, ""},
                             Expect{"b*;ae=i*", -1, -1, 0, 1, 100, 2, "aei", true, true, "aei"},
                             Expect{"pre*", 2, 2, 0, 3, 3, 0, "", false, false, ""},
                             Expect{"pre*", 0, 5, 0, 3, 5, 0, "", false, false, ""},
                             Expect{"word", 2, 9, 0, 4, 4, 0, "", false, false, ""},
                             // Difference mode.
                             Expect{"bear", -1, -1, 5, 4, 4, 0, "????", false, false, ""},
                             Expect{"bear;y", -1, -1, 2, 4, 4, 1, "?y", false, false, ""},
                             Expect{"bear;?", -1, -1, 1, 4, 4, 0, "?", false, false, ""}));

TEST(CompiledRecord, ComponentsOfTheWorkedExamples) {
  Compiled c = compile("pre*in*end");
  EXPECT_EQ(c.pat.star_count, 2);
  EXPECT_EQ(items(c.pat, 0), "pre");
  EXPECT_EQ(items(c.pat, 1), "in");
  EXPECT_EQ(items(c.pat, 2), "end");
  EXPECT_EQ(c.pat.positional_len, 8);
  EXPECT_EQ(c.pat.middle_len, 2);
  EXPECT_EQ(c.pat.suffix_len, 3);

  c = compile("*112233*");
  EXPECT_EQ(items(c.pat, 1), "112233");
  EXPECT_TRUE(c.pat.comp_has_digit[1]);
  EXPECT_FALSE(c.pat.comp_has_digit[0]);
  EXPECT_TRUE(c.pat.any_digit);

  c = compile("W..D..S");
  EXPECT_EQ(items(c.pat, 0), "w??d??s");

  c = compile("!w..d");
  EXPECT_TRUE(c.settings.invert);
  EXPECT_EQ(items(c.pat, 0), "w??d");

  c = compile("!;abcd");
  EXPECT_TRUE(c.settings.invert);
  EXPECT_EQ(c.settings.min_len, 4);
  EXPECT_EQ(c.settings.max_len, 4);

  c = compile("-1", -1, -1, 5);  // difference mode: the hyphen is a position
  EXPECT_EQ(c.settings.diff_count, 2);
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
  EXPECT_TRUE(c.tables.char_class[static_cast<unsigned char>(']')] & CLS_LETTER);
  EXPECT_TRUE(c.tables.char_class[static_cast<unsigned char>('-')] & CLS_LETTER);
  EXPECT_FALSE(c.tables.char_class[static_cast<unsigned char>('#')] & CLS_LETTER);
}

TEST(CompiledRecord, PunctuationInThePositionalPartBecomesALetter) {
  Compiled c = compile("don't;'");
  EXPECT_TRUE(c.tables.char_class[static_cast<unsigned char>('\'')] & CLS_LETTER);
  EXPECT_EQ(items(c.pat, 0), "don't");
  c = compile(";a-b");  // the anagram part makes nothing a letter
  EXPECT_FALSE(c.tables.char_class[static_cast<unsigned char>('-')] & CLS_LETTER);
}

TEST(CompiledRecord, CountsStopAt255) {
  Compiled c = compile(";" + std::string(300, 'a') + std::string(256, '?'), 5, 5);
  EXPECT_EQ(c.pat.letter_counts['a'], 255);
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
    CharTables tables = initial_tables(Digits::not_letters);
    Pattern pat = compile_pattern(pattern, settings, tables, out);
    WordReader reader(fileno(file), tables, hints ? pat.reader_hints(settings) : WordHints{}, out);
    Results results(settings, env, out);
    Search search{settings, pat, reader, results, out, {}, {}};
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
    "mess\nstress\nlass\n";

TEST(ReaderHints, TheSameWordsWithAndWithout) {
  struct Case {
    const char* pattern;
    int first, last;  // the hints the pattern gives
  } cases[] = {
      {"pre*", 'p', 0},       {"*ing", 0, 'g'},          {"w...ds", 'w', 's'}, {"a", 'a', 'a'},
      {"B*e", 'b', 'e'},      {"[ab]*s", 0, 's'},        {"1*1", 0, 0},        {"?*x", 0, 'x'},
      {"*s*s", 0, 's'},       {"'*", '\'', 0},           {"*'*l", 0, 'l'},     {"ab*;ab", 'a', 0},
      {"*;abs", 0, 0},        {"b*s", 'b', 's'},         {"m*s*s", 'm', 's'},  {"*x*", 0, 0},
      {"\xc3\xa9*", 0, 0},                                // é, a letter whose code does not fit a byte
      {"*\xc3\xa9", 0, 0},    {"\xe9t\xe9", 0xe9, 0xe9},  // a Latin-1 byte, a letter of its own
      {"caf\xe9", 'c', 0xe9},
  };
  for (const Case& c : cases) {
    PexaSettings settings;
    CharTables tables = initial_tables(Digits::not_letters);
    Captured run = capture_run([&](wordgames::Writer& out) {
      WordHints hints = compile_pattern(c.pattern, settings, tables, out).reader_hints(settings);
      EXPECT_EQ(hints.first_letter, static_cast<unsigned char>(c.first)) << c.pattern;
      EXPECT_EQ(hints.last_letter, static_cast<unsigned char>(c.last)) << c.pattern;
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
    CharTables tables = initial_tables(Digits::not_letters);
    capture_run([&](wordgames::Writer& out) {
      WordHints hints = compile_pattern("bear", settings, tables, out).reader_hints(settings);
      EXPECT_EQ(hints.first_letter, 0) << mode;
      EXPECT_EQ(hints.last_letter, 0) << mode;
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
