#include "line_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "char_tables.h"
#include "composition.h"
#include "every_scan.h"
#include "unicode.h"
#include "utf8.h"

using namespace wordgames::wordlist;

namespace {

// A Line as the tests compare it: offsets in place of pointers.
struct Found {
  std::size_t start, end;
  LineKind kind;
  bool upper;
  int chars;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << '[' << f.start << ", " << f.end << ") kind " << static_cast<int>(f.kind) << " upper " << f.upper
            << " chars " << f.chars;
}

// A block as the reader makes one: whole lines, then zeros for the padding.
struct Block {
  std::vector<unsigned char> bytes;
  explicit Block(const std::string& text) : bytes(text.size() + wordgames::SCAN_PAD, 0) {
    std::memcpy(bytes.data(), text.data(), text.size());
  }
  const unsigned char* begin() const { return bytes.data(); }
  const unsigned char* limit() const { return bytes.data() + bytes.size() - wordgames::SCAN_PAD; }
};

std::vector<Found> scan_with(const ScanImplementation& impl, const ScanSettings& settings, const Block& block) {
  LineScanner scanner(impl);
  scanner.start(settings, block.begin(), block.limit());
  std::vector<Found> found;
  Line line;
  while (scanner.next(line))
    found.push_back({static_cast<std::size_t>(line.start - block.begin()),
                     static_cast<std::size_t>(line_end(line) - block.begin()), line_kind(line),
                     line_kind(line) != LineKind::other && line_upper(line),
                     line_kind(line) != LineKind::other ? line.chars : 0});
  return found;
}

// Whether the form k of `f` stands at the byte `at` of the text.
bool form_at(const WideForms& f, int k, const std::string& text, std::size_t at) {
  if (text.size() - at < f.length[k]) return false;
  std::uint32_t w = 0;
  std::memcpy(&w, text.data() + at, f.length[k]);
  return (w & f.mask[k]) == f.bytes[k];
}

// Whether one of the forms of `f` begins at the byte `at` of the text.
bool form_begins_at(const WideForms& f, const std::string& text, std::size_t at) {
  for (int k = 0; k < f.count; ++k)
    if (form_at(f, k, text, at)) return true;
  return false;
}

// What a scan must give, line by line from its bytes: every line that holds
// anything but plain letters and letters beyond ASCII of the settings' set
// is another line; the other lines, counted by characters, are given when
// their count (a carriage return before the line feed aside) lies in the
// window and their first and last letters may pass, or when they may be
// too long.
// What the characters of [p, e) are, as the reference sees them.
struct LineChars {
  bool other = false, wide = false, upper = false;
  int chars = 0;
};

LineChars chars_of(const ScanSettings& s, const unsigned char* p, const unsigned char* e) {
  LineChars l;
  for (; p < e; ++l.chars) {
    wordgames::Utf8Char c = wordgames::decode_utf8(p, e);
    if (c.raw || (c.code >= 0x80 && c.length == 4)) {
      l.other = true;
    } else if (c.code >= 0x80) {
      l.wide = true;
      bool letter = wordgames::unicode::is_letter(c.code);
      if (s.wide_letters == 1 && wordgames::unicode::is_mark(c.code)) letter = false;
      if (wordgames::unicode::needs_composition(c.code)) letter = false;
      l.other = l.other || !letter;
    } else {
      const auto lowered = static_cast<unsigned char>(*p | (s.letters.upper ? 0x20 : 0));
      l.other = l.other || !(s.letters.lower && lowered >= 'a' && lowered <= 'z');
      l.upper = l.upper || (*p >= 'A' && *p <= 'Z');
    }
    p += c.length;
  }
  return l;
}

std::vector<Found> reference_scan(const ScanSettings& s, const std::string& text) {
  auto plain = [&](unsigned char c) {
    unsigned char lowered = static_cast<unsigned char>(c | (s.letters.upper ? 0x20 : 0));
    return s.letters.lower && lowered >= 'a' && lowered <= 'z';
  };
  auto excluded = [&](const LetterForms& f, unsigned char c) {
    return f.on && plain(c) && c != f.forms[0] && c != f.forms[1];
  };
  auto begins_wide = [&](std::size_t start) {
    return s.first_wide.count == 0 || form_begins_at(s.first_wide, text, start);
  };
  auto ends_wide = [&](std::size_t start, std::size_t end) {
    const WideForms& f = s.last_wide;
    for (int k = 0; k < f.count; ++k)
      if (end - start >= f.length[k] && form_at(f, k, text, end - f.length[k])) return true;
    return f.count == 0;
  };
  std::vector<Found> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    bool cr = end > start && text[end - 1] == '\r';
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data()) + start;
    const LineChars l = chars_of(s, p, p + (end - start) - (cr ? 1 : 0));
    const bool fits = l.chars + (cr ? 1 : 0) <= wordgames::MAX_LINE_CHARS;
    if (l.other || (l.chars > 0 && !fits)) {
      found.push_back({start, end, LineKind::other, false, 0});
    } else if (l.chars > 0 && l.chars >= s.window.min_len && l.chars <= s.window.max_len &&
               !excluded(s.first, static_cast<unsigned char>(text[start])) && begins_wide(start) &&
               !excluded(s.last, static_cast<unsigned char>(text[end - (cr ? 2 : 1)])) &&
               ends_wide(start, end - (cr ? 1 : 0))) {
      found.push_back({start, end, l.wide ? LineKind::letters : LineKind::plain, l.upper, l.chars});
    }
    start = end + 1;
  }
  return found;
}

// The lines less those that begin with a plain letter other than the first
// letter asked for, or end with one other than the last (a carriage return
// before the line feed aside), and are not too long: a scan may give them
// or not (it passes over stretches where no line begins as asked, not
// knowing what the lines begun there hold), and the rules drop them.
// With a first letter beyond ASCII, the same for lines that begin with any
// letter of the set that is none of its forms; with a last letter beyond
// ASCII, for lines that end with one, and, with the letter before it asked
// for too, for lines that end with a form of the last after another letter.
// Whether the byte is a plain letter and no form of the letter asked for.
bool other_plain(const LetterForms& forms, unsigned char c) {
  return forms.on && (c | 0x20) >= 'a' && (c | 0x20) <= 'z' && c != forms.forms[0] && c != forms.forms[1];
}

// A line's characters as the ends of lines are read: its count, and its
// last two characters and where they begin, a carriage return before the
// line feed aside.
struct LineEnd {
  int chars = 0, kept = 0;
  std::size_t last = 0, before = 0, end = 0;
  wordgames::Utf8Char last_char{}, before_char{};
};

LineEnd end_of(const std::string& text, const Found& f) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  LineEnd e;
  e.last = e.before = f.start;
  e.end = f.end > f.start && text[f.end - 1] == '\r' ? f.end - 1 : f.end;
  for (std::size_t i = f.start; i < f.end;) {
    const wordgames::Utf8Char ch = wordgames::decode_utf8(p + i, p + f.end);
    ++e.chars;
    if (i < e.end) {
      e.before = e.last, e.before_char = e.last_char;
      e.last = i, e.last_char = wordgames::decode_utf8(p + i, p + e.end);
      ++e.kept;
    }
    i += static_cast<std::size_t>(ch.length);
  }
  return e;
}

std::vector<Found> without_unwanted(const ScanSettings& s, const std::string& text, std::vector<Found> lines) {
  if (!s.first.on && !s.last.on && s.first_wide.count == 0 && s.last_wide.count == 0) return lines;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  auto letter = [&](const wordgames::Utf8Char& ch, unsigned char byte) {
    if (ch.raw || ch.length == 4) return false;
    if (ch.code < 0x80) return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
    return wordgames::unicode::is_letter(ch.code) && !(s.wide_letters == 1 && wordgames::unicode::is_mark(ch.code)) &&
           !wordgames::unicode::needs_composition(ch.code);
  };
  std::erase_if(lines, [&](const Found& f) {
    const LineEnd e = end_of(text, f);
    if (e.chars > wordgames::MAX_LINE_CHARS) return false;
    const unsigned char c = p[f.start];
    if (other_plain(s.first, c) || (e.end > f.start && other_plain(s.last, p[e.end - 1]))) return true;
    const wordgames::Utf8Char first = wordgames::decode_utf8(p + f.start, p + f.end);
    if (s.first_wide.count != 0 && letter(first, c) && !form_begins_at(s.first_wide, text, f.start)) return true;
    if (s.last_wide.count == 0 || e.end == f.start || !letter(e.last_char, p[e.last])) return false;
    if (!form_begins_at(s.last_wide, text, e.last)) return true;
    // With the letter before the last asked for, a line whose character
    // before its last is another letter.
    return s.before_last.count != 0 && e.kept >= 2 && letter(e.before_char, p[e.before]) &&
           !form_begins_at(s.before_last, text, e.before);
  });
  return lines;
}

// Lines of every kind, in every alphabet, cut anywhere across stretches,
// of the styles given: 0 plain, 1 capitalised, 2 mostly of one alphabet,
// 3 letters of any, 4 anything.
std::string awkward_list(unsigned seed, std::size_t size, std::vector<unsigned> styles = {0, 1, 2, 3, 4}) {
  const std::vector<std::string> pieces = {"a",
                                           "e",
                                           "s",
                                           "W",
                                           "Q",
                                           "\xc3\xa9",
                                           "\xc5\x93",  // Latin
                                           "\xd0\xb1",
                                           "\xd1\x8f",
                                           "\xd2\x91",
                                           "\xce\xb1",
                                           "\xcf\x82",
                                           "\xce\x87",  // Cyrillic, Greek
                                           "\xd7\xa9",
                                           "\xd7\x83",
                                           "\xd8\xb3",  // Hebrew, Arabic
                                           "\xe0\xa4\x95",
                                           "\xe0\xa5\x80",
                                           "\xe0\xa5\xa4",  // Devanagari
                                           "\xe1\x84\x80",
                                           "\xea\xb0\x80",
                                           "\xe4\xb8\x80",
                                           "\xe3\x81\x82",
                                           "\xcc\x81",  // jamo, Hangul, CJK
                                           "\xc3\x97",
                                           "\xe2\x80\x99",
                                           "\xf0\x9f\x98\x80",
                                           "\xe9",
                                           "\xc3",
                                           "\xe0\xa4",
                                           "\x80",  // no letters
                                           "\xe0\x80\x80",
                                           "\xed\xa0\x80",
                                           "\xc0\xaf",
                                           std::string(1, '\0'),
                                           "-",
                                           " ",
                                           "\r",
                                           "9"};
  std::string out;
  unsigned x = seed;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7fff; };
  while (out.size() < size) {
    std::size_t n = next() % 25 == 0 ? 90 + next() % 12 : next() % 13;  // some lines empty
    unsigned style = styles[next() % styles.size()];
    unsigned alphabet = next() % 24;
    for (std::size_t k = 0; k < n; ++k) {
      unsigned r = next();
      if (style == 4)
        out += pieces[r % pieces.size()];
      else if (style == 3)
        out += pieces[r % 24];
      else if (style == 2 && r % 4 != 0)
        out += pieces[alphabet];
      else
        out += static_cast<char>((style == 1 && k == 0 ? 'A' : 'a') + r % 26);
    }
    out += next() % 7 == 0 ? "\r\n" : "\n";
  }
  return out;
}

ScanSettings settings_of(const CharTables& t, char first, char last, int min_len, int max_len, int wide) {
  ScanSettings s;
  s.letters.lower = s.letters.upper = true;
  s.letters.upper_step = static_cast<unsigned char>(t.fold_map[static_cast<unsigned char>('A')] - 'A');
  auto forms = [](char letter) {
    LetterForms f;
    if (letter == 0) return f;
    f.on = true;
    f.forms[0] = static_cast<unsigned char>(letter);
    f.forms[1] = static_cast<unsigned char>(letter - 'a' + 'A');
    return f;
  };
  s.first = forms(first);
  s.last = forms(last);
  s.window = {min_len, max_len};
  s.wide_letters = wide;
  return s;
}

// The forms of a letter beyond ASCII, for '1' to '3': Greek alpha in both
// cases, a Hangul syllable, the Devanagari ka.
WideForms wide_forms_of(char letter) {
  const std::vector<std::string> forms = letter == '1'   ? std::vector<std::string>{"\xce\xb1", "\xce\x91"}
                                         : letter == '2' ? std::vector<std::string>{"\xea\xb0\x80"}
                                                         : std::vector<std::string>{"\xe0\xa4\x95"};
  WideForms f;
  for (const std::string& form : forms) {
    const int k = f.count++;
    std::memcpy(&f.bytes[k], form.data(), form.size());
    f.mask[k] = (std::uint32_t{1} << (8 * form.size())) - 1;
    f.length[k] = static_cast<unsigned char>(form.size());
  }
  return f;
}

// The settings of a first and a last letter (or none): plain ones, or for
// '1' to '3' those of wide_forms_of; and of the letter before the last.
ScanSettings settings_with(const CharTables& t, char first, char last, int min_len, int max_len, int wide,
                           char before = 0) {
  auto is_wide = [](char letter) { return letter >= '1' && letter <= '3'; };
  ScanSettings s = settings_of(t, is_wide(first) ? 0 : first, is_wide(last) ? 0 : last, min_len, max_len, wide);
  if (is_wide(first)) s.first_wide = wide_forms_of(first);
  if (is_wide(last)) s.last_wide = wide_forms_of(last);
  if (is_wide(last) && is_wide(before)) s.before_last = wide_forms_of(before);
  return s;
}

// The scan finds the lines the reference finds in the block of `text`, but
// for the lines ruled out by their first letter.
void expect_lines_of_reference(const ScanImplementation& impl, const ScanSettings& scan, const std::string& text,
                               const Block& block) {
  std::vector<Found> got = without_unwanted(scan, text, scan_with(impl, scan, block));
  std::vector<Found> want = without_unwanted(scan, text, reference_scan(scan, text));
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  const LengthWindow& w = scan.window;
  ASSERT_EQ(got.size(), want.size()) << w.min_len << '-' << w.max_len << " first difference at " << i << ": "
                                     << (i < got.size() ? ::testing::PrintToString(got[i]) : "none") << " for "
                                     << (i < want.size() ? ::testing::PrintToString(want[i]) : "none");
  ASSERT_EQ(i, got.size()) << w.min_len << '-' << w.max_len << ": " << got[i] << " for " << want[i];
}

// A kind of settings for the tables of cases: the first and last letters
// and the window of settings_with, the letter set, and the letter before
// the last.
struct Setting {
  char first, last;
  int min_len, max_len, wide = 0;
  char before = 0;
};

ScanSettings settings_for(const CharTables& t, const Setting& s, bool cr_trimmed) {
  ScanSettings scan = settings_with(t, s.first, s.last, s.min_len, s.max_len, s.wide, s.before);
  scan.cr_trimmed = cr_trimmed;
  return scan;
}

// Every scan finds the lines of the reference, with the same records, for
// every kind of settings, and where a pattern makes the carriage return a
// letter, so that the tables do not trim it as they would else.
TEST_P(EveryScan, FindsTheLinesOfTheReference) {
  const CharTables t = initial_tables(Digits::not_letters);
  const Setting settings[] = {
      {0, 0, 1, 100, 0},        {0, 0, 5, 5, 0},         {0, 0, 4, 4, 1},           {0, 0, 3, 8, 0},
      {'a', 0, 1, 100, 0},      {'s', 'e', 1, 100, 1},   {0, 'e', 2, 100, 0},       {'w', 0, 1, 12, 0},
      {0, 's', 5, 5, 0},        {0, 0, 61, 70, 0},       {0, 0, 98, 98, 0},         {0, 0, 97, 100, 1},
      {0, 0, 1, 62, 0},         {0, 0, 62, 62, 0},       {'q', 'z', 7, 7, 0},       {'1', 0, 1, 100, 0},
      {'1', 's', 4, 4, 1},      {'2', 0, 1, 100, 1},     {'2', 0, 98, 100, 0},      {0, '1', 1, 100, 0},
      {'a', '2', 1, 100, 1},    {0, '3', 3, 3, 0},       {'3', '1', 2, 12, 0},      {0, '2', 97, 100, 0},
      {0, '1', 1, 100, 0, '2'}, {0, '3', 2, 12, 1, '3'}, {'a', '2', 1, 100, 0, '1'}};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const std::string text = awkward_list(seed, 40000);
    const Block block(text);
    for (const Setting& s : settings)
      for (bool cr_trimmed : {true, false}) {
        const ScanSettings scan = settings_for(t, s, cr_trimmed);
        expect_lines_of_reference(*GetParam(), scan, text, block);
        if (HasFatalFailure()) return;
      }
  }
}

// Lists of words, plain (some capitalised) or mostly of one alphabet each,
// some with CR LF, and a few lines that may be too long: long runs of
// stretches of plain letters, and whole stretches with no line that begins
// with the first letter asked for.
TEST_P(EveryScan, FindsTheLinesOfListsOfWords) {
  const CharTables t = initial_tables(Digits::not_letters);
  const Setting settings[] = {{0, 0, 1, 100},    {0, 0, 3, 8},     {0, 's', 2, 100}, {0, 0, 7, 7},
                              {0, 0, 5, 62},     {'w', 0, 1, 100}, {'w', 0, 7, 7},   {'q', 's', 5, 9},
                              {'z', 0, 98, 100}, {'a', 0, 1, 12},  {'1', 0, 1, 100}, {'1', 0, 98, 100},
                              {'2', 0, 1, 100},  {'2', 's', 4, 4}, {'3', '2', 1, 12}};
  for (const std::vector<unsigned>& styles : {std::vector<unsigned>{0, 1}, std::vector<unsigned>{2}})
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " styles from " << styles[0]);
      const std::string text = awkward_list(seed, 40000, styles);
      const Block block(text);
      for (const Setting& s : settings) {
        expect_lines_of_reference(*GetParam(), settings_for(t, s, true), text, block);
        if (HasFatalFailure()) return;
      }
    }
}

// A line that begins a stretch (or any byte of it), of any length up to and
// past the longest, in every alphabet, is found as the reference finds it.
TEST_P(EveryScan, LinesAtEveryPlaceOfAStretch) {
  const CharTables t = initial_tables(Digits::not_letters);
  const std::string letters[] = {"a", "\xc3\xa9", "\xd0\xb6", "\xce\xb1", "\xd7\xa9", "\xe0\xa4\x95", "\xea\xb0\x80"};
  for (const std::string& letter : letters)
    for (std::size_t before = 0; before < 66; before += 5)
      for (int n : {1, 5, 31, 32, 63, 64, 65, 97, 98, 99}) {
        std::string word;
        for (int i = 0; i < n; ++i) word += letter;
        for (const char* end : {"\n", "\r\n"}) {
          std::string text = std::string(before, 'b') + "\n" + word + end + "bb\n";
          for (auto [lo, hi] : {std::pair{1, 100}, std::pair{n, n}, std::pair{n + 1, 100}}) {
            ScanSettings settings = settings_of(t, 0, 0, lo, hi, 0);
            EXPECT_EQ(scan_with(*GetParam(), settings, Block(text)), reference_scan(settings, text))
                << letter << ' ' << before << ' ' << n << ' ' << lo << '-' << hi;
          }
        }
      }
}

// A word that ends with a last letter beyond ASCII asked for, with its line
// feed or the letter's bytes at any place of a stretch, among short lines,
// and with a carriage return before its line feed that the tables trim or
// keep, with the letter before the last asked for too or not; a word with
// a byte of no letter too, which may stand in a stretch passed over for
// the lines that end there.
TEST_P(EveryScan, LastLettersAtEveryPlaceOfAStretch) {
  const CharTables t = initial_tables(Digits::not_letters);
  auto first_form = [](char letter) {
    const WideForms forms = wide_forms_of(letter);
    return std::string(reinterpret_cast<const char*>(&forms.bytes[0]), forms.length[0]);
  };
  for (char last : {'1', '2', '3'}) {
    const std::string letter = first_form(last);
    const char other = last == '1' ? '2' : '1';  // a letter before the last asked for
    const std::string other_letter = first_form(other);
    for (const std::string& word :
         {"ab" + letter, "a-" + std::string(20, 'b') + letter, "a" + other_letter + letter, letter + letter})
      for (std::size_t before = 0; before < 70; ++before)
        for (const char* end : {"\n", "\r\n"})
          for (char before_last : {'\0', other}) {
            SCOPED_TRACE(::testing::Message() << last << ' ' << word.size() << ' ' << before << ' ' << (end[0] == '\r')
                                              << ' ' << before_last);
            std::string text = std::string(before, 'b') + "\n" + word + end + "b" + letter + "\n";
            for (int i = 0; i < 40; ++i) text += "bb\n";  // whole stretches of letters after it
            for (bool cr_trimmed : {true, false}) {
              ScanSettings scan = settings_with(t, 0, last, 1, 100, 0, before_last);
              scan.cr_trimmed = cr_trimmed;
              expect_lines_of_reference(*GetParam(), scan, text, Block(text));
              if (HasFatalFailure()) return;
            }
          }
  }
}

// Bytes at random, drawn more often from what lines are made of: line
// feeds, plain letters, carriage returns, and bytes above 127 that begin,
// continue or break sequences; the last a line feed.
std::string random_block(unsigned seed, std::size_t size) {
  const std::string kinds[] = {"\n\n\n",
                               "abcdefghijklmnopqrstuvwxyz",
                               "AEQWZ",
                               "\r",
                               "\x80\x95\xa4\xb0\xbf",
                               "\xc3\xce\xd0\xd1\xd7",
                               "\xe0\xea\xed",
                               "\xf0\xf8\xff\xc0",
                               "- '9",
                               std::string(1, '\0')};
  const unsigned weights[] = {14, 40, 5, 4, 12, 10, 5, 2, 6, 2};
  std::string out;
  unsigned x = seed;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7fff; };
  while (out.size() < size) {
    unsigned pick = next() % 100, k = 0;
    while (pick >= weights[k]) pick -= weights[k++];
    out += kinds[k][next() % kinds[k].size()];
  }
  return out + "\n";
}

// The lines a kernel marks in a block, with what its masks tell of each.
std::vector<Line> marked_by(const ScanImplementation& impl, const ScanSettings& settings, const Block& block,
                            ScanState& state) {
  start_scan(state, settings, impl.mark, block.begin(), block.limit());
  std::vector<Line> lines;
  while (mark_lines(state)) lines.insert(lines.end(), state.lines, state.lines + state.marked);
  return lines;
}

// Each kernel marks the lines the portable one marks, and tells the same of
// each, but for lines that the decision passes over, which a kernel that
// packs bits by a mask leaves out more often; on lists of words and on
// bytes at random, with every kind of setting.
TEST_P(EveryScan, MarksTheLinesOfThePortableKernel) {
  const CharTables t = initial_tables(Digits::not_letters);
  const ScanImplementation& portable = *find_scan("portable");
  const Setting settings[] = {{0, 0, 1, 100, 0},          {0, 0, 5, 5, 0},     {0, 0, 3, 8, 1},
                              {'a', 's', 1, 100, 0},      {'1', 0, 1, 100, 0}, {0, '3', 2, 12, 0},
                              {'2', '1', 1, 100, 1, '3'}, {0, 0, 62, 99, 0}};
  auto state = std::make_unique<ScanState>(), portable_state = std::make_unique<ScanState>();
  for (unsigned seed = 1; seed <= 4; ++seed)
    for (const std::string& text : {awkward_list(seed, 30000), random_block(seed, 30000)}) {
      const Block block(text);
      for (const Setting& s : settings)
        for (bool cr_trimmed : {true, false}) {
          SCOPED_TRACE(::testing::Message() << "seed " << seed << " window " << s.min_len << '-' << s.max_len
                                            << " first " << s.first << " last " << s.last);
          const ScanSettings scan = settings_for(t, s, cr_trimmed);
          const std::vector<Line> got = marked_by(*GetParam(), scan, block, *state);
          const std::vector<Line> want = marked_by(portable, scan, block, *portable_state);
          std::size_t i = 0, j = 0;
          while (i < got.size() || j < want.size()) {
            const bool mine = j == want.size() || (i < got.size() && got[i].start < want[j].start);
            const bool theirs = i == got.size() || (j < want.size() && want[j].start < got[i].start);
            Line line = mine ? got[i++] : theirs ? want[j++] : got[i];
            const auto at = line.start - block.begin();
            if (mine || theirs) {
              ASSERT_EQ(decide(state->decider, line), Decision::pass)
                  << "line at " << at << " marked by " << (mine ? GetParam()->name : "portable") << " alone";
              continue;
            }
            const Line& other = want[j++];
            ++i;
            ASSERT_EQ(line.length, other.length) << "line at " << at;
            ASSERT_EQ(line.holds, other.holds) << "line at " << at;
            if ((line.holds & (HOLDS_OTHER | HOLDS_LONG)) == 0) {
              ASSERT_EQ(line.chars, other.chars) << "line at " << at;
            }
          }
        }
    }
}

INSTANTIATE_FOR_EVERY_SCAN(EveryScan);

// The scans are chosen once: the best is the first the processor has, and
// each is found by its name.
TEST(ScanChoice, BestIsTheFirstSupportedAndNamesFindEach) {
  const ScanImplementation* first = nullptr;
  for (const ScanImplementation* scan : scan_implementations()) {
    EXPECT_EQ(find_scan(scan->name), scan);
    if (first == nullptr && scan_supported(*scan)) first = scan;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&best_scan(), first);
  EXPECT_EQ(find_scan("none such"), nullptr);
  EXPECT_TRUE(scan_supported(*find_scan("portable")));
}

}  // namespace
