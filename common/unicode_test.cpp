#include "composition.h"
#include "unicode.h"
#include "utf8_letters.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#include <locale.h>
#include <wchar.h>
#endif

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace unicode = wordgames::unicode;

constexpr std::uint32_t kLast = 0x10FFFF;

struct Mapping {
  std::uint32_t from;
  std::uint32_t to;
};

TEST(Unicode, BaseLetterDropsTheMarksOfACanonicalDecomposition) {
  const Mapping cases[] = {
      {0xE9, 'e'},        // é
      {0xE8, 'e'},        // è
      {0xEA, 'e'},        // ê
      {0xEB, 'e'},        // ë
      {0xC5, 'A'},        // Å: case is kept
      {0xC7, 'C'},        // Ç
      {0xE7, 'c'},        // ç
      {0xF1, 'n'},        // ñ
      {0x01FB, 'a'},      // a with ring and acute: two levels
      {0x1EBF, 'e'},      // e with circumflex and acute
      {0x212B, 'A'},      // angstrom sign: U+00C5, then A
      {0x212A, 'K'},      // Kelvin sign: a lone K
      {0x03AC, 0x03B1},   // Greek ά
      {0x0390, 0x03B9},   // Greek ΐ
      {0x0439, 0x0438},   // Cyrillic й
      {0x0451, 0x0435},   // Cyrillic ё
      {0x0929, 0x0928},   // Devanagari nnna: nna and nukta
      {0x0B94, 0x0B92},   // Tamil au: o and a spacing mark (Mc)
      {0xF900, 0x8C48},   // CJK compatibility ideograph
      {0x2F800, 0x4E3D},  // and one beyond U+FFFF
      // no canonical decomposition, or one that leaves no single letter
      {0xDF, 0xDF},      // ß
      {0xE6, 0xE6},      // æ
      {0xF8, 0xF8},      // ø
      {0x0142, 0x0142},  // ł
      {0x1E9E, 0x1E9E},  // ẞ
      {0xFB01, 0xFB01},  // fi ligature: a compatibility decomposition only
      {0xAC00, 0xAC00},  // Hangul syllables
      {0xAC01, 0xAC01},
      {0xD7A3, 0xD7A3},
      {0x0301, 0x0301},  // marks stay marks
      {0x0344, 0x0344},
      {0x037E, 0x037E},  // non-letters stay
      {0x2000, 0x2000},
      {'a', 'a'},
      {'Z', 'Z'},
      {'1', '1'},
  };
  for (const Mapping& c : cases) EXPECT_EQ(unicode::base_letter(c.from), c.to) << std::hex << c.from;
}

TEST(Unicode, FoldIsSimpleCaseFolding) {
  const Mapping cases[] = {
      {'A', 'a'},         {'Z', 'z'},         {'a', 'a'}, {'@', '@'}, {'[', '['}, {0xC4, 0xE4},  // Ä
      {0xE4, 0xE4},                                                                              // ä
      {0x03A3, 0x03C3},                                                                          // Σ
      {0x03C3, 0x03C3},                                                                          // σ
      {0x03C2, 0x03C3},                                                                          // ς
      {0x03A9, 0x03C9},                                                                          // Ω
      {0x2126, 0x03C9},                                                                          // ohm sign
      {0x0130, 0x0130},                        // İ: Turkic and full folding only
      {0x0131, 0x0131},                        // ı
      {0x212A, 'k'},                           // Kelvin sign
      {0x017F, 's'},                           // long s
      {0xB5, 0x03BC},                          // micro sign
      {0x1E9E, 0xDF},                          // ẞ: status S
      {0xDF, 0xDF},                            // ß
      {0x1F88, 0x1F80},                        // status S, not F
      {0x01C5, 0x01C6},                        // title case Dž
      {0x0345, 0x03B9},                        // a mark that folds
      {0x0414, 0x0434},                        // Cyrillic Д
      {0x0401, 0x0451},                        // Cyrillic Ё
      {0xAB70, 0x13A0},                        // Cherokee folds to the capital
      {0x10400, 0x10428},                      // Deseret
      {0x10428, 0x10428}, {0x1E900, 0x1E922},  // Adlam
      {0x4E2D, 0x4E2D},   {0x1F600, 0x1F600},
  };
  for (const Mapping& c : cases) EXPECT_EQ(unicode::fold(c.from), c.to) << std::hex << c.from;
}

// The folded letter's base letter, folded too: the base letter of U+0130
// (I with dot above), which folds to itself, is I, a capital.
TEST(Unicode, FoldedBaseLetterIsFolded) {
  const Mapping cases[] = {
      {0x0130, 'i'},  {'I', 'i'},       {0xC9, 'e'},  {0xE9, 'e'},      {0xC5, 'a'}, {0x212B, 'a'},
      {0x1E9E, 0xDF}, {0x03AA, 0x03B9}, {0xDF, 0xDF}, {0x0301, 0x0301}, {'1', '1'},
  };
  for (const Mapping& c : cases) EXPECT_EQ(unicode::folded_base_letter(c.from), c.to) << std::hex << c.from;
}

struct Kind {
  std::uint32_t code;
  bool letter;
  bool mark;
  int width;
};

TEST(Unicode, LettersMarksAndWidths) {
  const Kind cases[] = {
      {'a', true, false, 1},
      {'Z', true, false, 1},
      {'0', false, false, 1},
      {'\t', false, false, 1},
      {0x00, false, false, 1},
      {0x7F, false, false, 1},
      {0x85, false, false, 1},    // a C1 control
      {0xA0, false, false, 1},    // no-break space
      {0xAB, false, false, 1},    // «
      {0xB7, false, false, 1},    // middle dot
      {0xAA, true, false, 1},     // ª
      {0xE9, true, false, 1},     // é
      {0xDF, true, false, 1},     // ß
      {0x02BC, true, false, 1},   // modifier letter apostrophe
      {0x0660, false, false, 1},  // Arabic-Indic digit zero
      {0x2160, false, false, 1},  // Roman numeral one (Nl)
      {0x0301, true, true, 0},    // combining acute (Mn)
      {0x20DD, true, true, 0},    // enclosing circle (Me)
      {0x0903, true, true, 1},    // Devanagari visarga (Mc)
      {0x3099, true, true, 0},    // Mn of wide East Asian width
      {0x4E2D, true, false, 2},   // 中
      {0x3042, true, false, 2},   // あ
      {0x30A2, true, false, 2},   // ア
      {0xFF71, true, false, 1},   // halfwidth ｱ
      {0xFF21, true, false, 2},   // fullwidth Ａ
      {0x3000, false, false, 2},  // ideographic space
      {0xAC00, true, false, 2},   // the Hangul syllables' range
      {0xD7A3, true, false, 2},
      {0xD7A4, false, false, 1},  // unassigned after the syllables
      {0x1100, true, false, 2},   // a leading consonant jamo (L)
      {0x1160, true, false, 0},   // the vowel filler (V)
      {0x1161, true, false, 0},   // a vowel jamo (V)
      {0x11A8, true, false, 0},   // a final consonant jamo (T)
      {0x11FF, true, false, 0},
      {0xD7B0, true, false, 0},
      {0xD7FB, true, false, 0},
      {0xD7FC, false, false, 1},   // unassigned after them
      {0x200B, false, false, 0},   // zero width space (Cf)
      {0x200C, false, false, 0},   // zero width non-joiner
      {0x200D, false, false, 0},   // zero width joiner
      {0x2060, false, false, 0},   // word joiner
      {0xFEFF, false, false, 0},   // byte order mark
      {0xE0001, false, false, 0},  // language tag
      {0xE007F, false, false, 0},  // cancel tag
      {0x00AD, false, false, 1},   // soft hyphen: shown as a hyphen
      {0x0600, false, false, 1},   // Arabic number sign, written before digits
      {0x3248, false, false, 2},   // ambiguous, amid wide characters
      {0x4DC0, false, false, 2},   // Yijing hexagrams
      {0x4DFF, false, false, 2},
      {0x2028, false, false, 1},   // line separator
      {0xFFFD, false, false, 1},   // replacement character
      {0x1F600, false, false, 2},  // 😀
      {0x10400, true, false, 1},   // Deseret
      {0x20000, true, false, 2},   // a range of UnicodeData.txt, its ends
      {0x2A6DF, true, false, 2},
      {0x0378, false, false, 1},  // unassigned
      // unassigned, in the ranges wide by default, and beyond them
      {0x2A6E0, false, false, 2},
      {0x2FFFD, false, false, 2},
      {0x323B0, false, false, 2},
      {0x3FFFD, false, false, 2},
      {0xFA6E, false, false, 2},
      {0x2FFFE, false, false, 1},
      {0x3FFFE, false, false, 1},
      {0x40000, false, false, 1},
      {0xFFFF, false, false, 1},
      {kLast, false, false, 1},
      {0xD800, false, false, 1},    // surrogate
      {0xE000, false, false, 1},    // private use
      {0x110000, false, false, 1},  // beyond the code space
      {0xFFFFFFFF, false, false, 1},
  };
  for (const Kind& c : cases) {
    EXPECT_EQ(unicode::is_letter(c.code), c.letter) << std::hex << c.code;
    EXPECT_EQ(unicode::is_mark(c.code), c.mark) << std::hex << c.code;
    EXPECT_EQ(unicode::display_width(c.code), c.width) << std::hex << c.code;
  }
  EXPECT_EQ(unicode::fold(0xFFFFFFFF), 0xFFFFFFFF);
  EXPECT_EQ(unicode::base_letter(0x110000), 0x110000u);
}

TEST(Unicode, AsciiFollowsTheAsciiRules) {
  for (std::uint32_t c = 0; c < 0x80; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    EXPECT_EQ(unicode::is_letter(c), upper || (c >= 'a' && c <= 'z')) << c;
    EXPECT_FALSE(unicode::is_mark(c)) << c;
    EXPECT_EQ(unicode::fold(c), upper ? c + 32 : c) << c;
    EXPECT_EQ(unicode::base_letter(c), c) << c;
    EXPECT_EQ(unicode::display_width(c), 1) << c;
  }
}

// What callers may rely on, checked on every code point.
TEST(Unicode, PropertiesHoldForEveryCodePoint) {
  for (std::uint32_t c = 0; c <= kLast; ++c) {
    const std::uint32_t f = unicode::fold(c), b = unicode::base_letter(c);
    ASSERT_LE(f, kLast) << c;
    ASSERT_LE(b, kLast) << c;
    ASSERT_EQ(unicode::fold(f), f) << c;
    ASSERT_EQ(unicode::base_letter(b), b) << c;
    ASSERT_EQ(unicode::is_letter(b), unicode::is_letter(c)) << c;
    ASSERT_EQ(unicode::fold(unicode::base_letter(f)), unicode::fold(b)) << c;  // fold and base in either order
    ASSERT_EQ(unicode::folded_base_letter(c), unicode::fold(b)) << c;
    ASSERT_TRUE(!unicode::is_mark(c) || unicode::is_letter(c)) << c;
    ASSERT_LE(unicode::display_width(c), 2) << c;
  }
}

// The tables against the data files they were made from, read here
// independently of the generator: categories, simple folding, wide
// characters.
std::vector<std::vector<std::string>> read_fields(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    if (line.find(';') == std::string::npos) continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string field;
    while (std::getline(parts, field, ';')) {
      const auto first = field.find_first_not_of(' '), last = field.find_last_not_of(' ');
      fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    lines.push_back(fields);
  }
  return lines;
}

std::uint32_t hex_code(const std::string& s) { return static_cast<std::uint32_t>(std::stoul(s, nullptr, 16)); }

// What the data files say of every code point: its category, its simple
// folding, whether East Asian Width calls it wide or full-width. Empty when
// the files are missing.
struct DataFiles {
  std::vector<std::string> category;
  std::vector<std::uint32_t> folded;
  std::vector<bool> wide;
};

const DataFiles& data_files() {
  static const DataFiles files = [] {
    DataFiles d;
    const std::string dir = "/usr/share/unicode/";
    if (!std::ifstream(dir + "UnicodeData.txt") || !std::ifstream(dir + "CaseFolding.txt") ||
        !std::ifstream(dir + "EastAsianWidth.txt"))
      return d;
    d.category.assign(kLast + 1, "Cn");
    std::uint32_t range_start = 0;
    for (const auto& f : read_fields(dir + "UnicodeData.txt")) {
      const std::uint32_t code = hex_code(f[0]);
      if (f[1].ends_with(", First>")) range_start = code;
      for (std::uint32_t c = f[1].ends_with(", Last>") ? range_start : code; c <= code; ++c) d.category[c] = f[2];
    }
    d.folded.resize(kLast + 1);
    for (std::uint32_t c = 0; c <= kLast; ++c) d.folded[c] = c;
    for (const auto& f : read_fields(dir + "CaseFolding.txt"))
      if (f[1] == "C" || f[1] == "S") d.folded[hex_code(f[0])] = hex_code(f[2]);
    d.wide.resize(kLast + 1);
    for (const auto& f : read_fields(dir + "EastAsianWidth.txt")) {
      const auto dots = f[0].find("..");
      const std::uint32_t first = hex_code(f[0].substr(0, dots));
      const std::uint32_t last = dots == std::string::npos ? first : hex_code(f[0].substr(dots + 2));
      for (std::uint32_t c = first; c <= last; ++c) d.wide[c] = f[1] == "W" || f[1] == "F";
    }
    return d;
  }();
  return files;
}

TEST(Unicode, TablesAgreeWithTheDataFiles) {
  const DataFiles& d = data_files();
  if (d.category.empty()) GTEST_SKIP() << "no Unicode data files in /usr/share/unicode";
  for (std::uint32_t c = 0; c <= kLast; ++c) {
    const std::string& cat = d.category[c];
    ASSERT_EQ(unicode::is_letter(c), cat[0] == 'L' || cat[0] == 'M') << std::hex << c << " " << cat;
    ASSERT_EQ(unicode::is_mark(c), cat[0] == 'M') << std::hex << c << " " << cat;
    ASSERT_EQ(unicode::fold(c), d.folded[c]) << std::hex << c;
  }
}

#if defined(__GLIBC__)
// Widths against the C library's wcwidth() in the C.UTF-8 locale of glibc
// 2.36, the C library of Debian 12, whose tables are of Unicode 14.0.
//
// For every code point it calls printable, the width is what it gives, but
// for the differences listed here. For those it calls unprintable
// (wcwidth() gives -1): unassigned code points take 2 columns in the
// ranges EastAsianWidth.txt's header gives W by default and 1 elsewhere;
// controls, surrogates and the line and paragraph separators 1; and the
// characters Unicode 15.0 added, which glibc 2.36 does not know yet, what
// the rule gives any other character: 0 for marks (Mn, Me) and format
// characters (Cf), 2 for wide and full-width ones, else 1.
struct AllowedDifference {
  std::uint32_t code;
  int width;
  const char* why;
};

const AllowedDifference ALLOWED_DIFFERENCES[] = {
    {0x0000, 1,
     "the null character: wcwidth() gives it 0 by the rule POSIX makes for it, though iswprint() calls it "
     "unprintable; it counts one column, as the other controls do"},
};

struct DefaultWide {
  std::uint32_t first;
  std::uint32_t last;
};

// The ranges whose unassigned code points EastAsianWidth.txt's header gives
// W by default.
const DefaultWide DEFAULT_WIDE[] = {
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

TEST(UnicodeWidth, AgreesWithTheCLibrary) {
  const std::string version = gnu_get_libc_version();
  if (version != "2.36" && !version.starts_with("2.36."))
    GTEST_SKIP() << "the differences listed are those of glibc 2.36, not " << version;
  const DataFiles& d = data_files();
  if (d.category.empty()) GTEST_SKIP() << "no Unicode data files in /usr/share/unicode";
  // The test's thread reads C.UTF-8, whatever locale the caller has.
  struct ThreadLocale {
    locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    locale_t before = locale != locale_t{} ? uselocale(locale) : locale_t{};
    ~ThreadLocale() {
      if (locale != locale_t{}) {
        uselocale(before);
        freelocale(locale);
      }
    }
  } utf8;
  ASSERT_NE(utf8.locale, locale_t{}) << "no C.UTF-8 locale";
  ASSERT_EQ(wcwidth(0x4E2D), 2) << "wcwidth() does not read UTF-8 tables";

  int printable = 0, allowed = 0, unknown_to_glibc = 0;
  for (std::uint32_t c = 0; c <= kLast; ++c) {
    const int ours = unicode::display_width(c);
    const int theirs = wcwidth(static_cast<wchar_t>(c));
    const std::string& cat = d.category[c];
    if (theirs >= 0) {
      ++printable;
      const AllowedDifference* difference = nullptr;
      for (const AllowedDifference& a : ALLOWED_DIFFERENCES)
        if (a.code == c) difference = &a;
      if (difference != nullptr) {
        ++allowed;
        ASSERT_EQ(ours, difference->width) << std::hex << c << ": " << difference->why;
      } else {
        ASSERT_EQ(ours, theirs) << std::hex << c << " " << cat;
      }
    } else if (cat == "Cn") {
      bool wide = false;
      for (const DefaultWide& r : DEFAULT_WIDE) wide = wide || (c >= r.first && c <= r.last);
      ASSERT_EQ(ours, wide ? 2 : 1) << std::hex << c << " unassigned";
    } else if (cat == "Cc" || cat == "Cs" || cat == "Zl" || cat == "Zp") {
      ASSERT_EQ(ours, 1) << std::hex << c << " " << cat;
    } else {
      ++unknown_to_glibc;
      const int rule = cat == "Mn" || cat == "Me" || cat == "Cf" ? 0 : d.wide[c] ? 2 : 1;
      ASSERT_EQ(ours, rule) << std::hex << c << " " << cat << ", new in Unicode 15.0";
    }
  }
  EXPECT_EQ(allowed, static_cast<int>(std::size(ALLOWED_DIFFERENCES)));
  EXPECT_GT(printable, 280000);       // all but the unassigned, surrogates and controls
  EXPECT_LT(unknown_to_glibc, 5000);  // Unicode 15.0's additions, 4,489 of them
}
#endif

// The scan's maps of letters by their UTF-8 bytes agree with the letters
// and marks of the lookup, code point by code point, less those that need
// canonical composition, and the whole leads begin letters only.
TEST(Utf8Letters, MapsAgreeWithTheLettersAndMarks) {
  namespace letters = wordgames::utf8_letters;
  for (int set = 0; set < 2; ++set) {
    auto letter = [set](std::uint32_t c) {
      return unicode::is_letter(c) && (set == 0 || !unicode::is_mark(c)) && !unicode::needs_composition(c);
    };
    for (std::uint32_t c = 0x80; c < 0x800; ++c)
      ASSERT_EQ((letters::two_byte[set][c >> 6] >> (c & 63) & 1) != 0, letter(c)) << set << ' ' << std::hex << c;
    for (std::uint32_t c = 0x800; c < 0x10000; ++c) {
      bool surrogate = c >= 0xD800 && c <= 0xDFFF;
      ASSERT_EQ((letters::three_byte[set][c >> 6] >> (c & 63) & 1) != 0, letter(c) && !surrogate)
          << set << ' ' << std::hex << c;
    }
    for (std::uint32_t c = 0; c < 0x80; ++c) EXPECT_EQ(letters::two_byte[set][c >> 6] >> (c & 63) & 1, 0u) << c;
    for (std::uint32_t c = 0; c < 0x800; ++c) EXPECT_EQ(letters::three_byte[set][c >> 6] >> (c & 63) & 1, 0u) << c;
    int used = 0;
    for (const letters::LeadRange& r : letters::whole_leads[set]) {
      if (r.first == 0xFF) continue;
      ++used;
      EXPECT_LT(r.first, r.last);
      for (int lead = r.first; lead <= r.last; ++lead) {
        ASSERT_TRUE(lead >= 0xC2 && lead <= 0xEF) << lead;
        std::uint32_t from = lead < 0xE0 ? (lead & 0x1Fu) << 6 : (lead & 0x0Fu) << 12;
        std::uint32_t count = lead < 0xE0 ? 64 : 4096;
        for (std::uint32_t c = from; c < from + count; ++c) ASSERT_TRUE(letter(c)) << std::hex << c;
      }
    }
    EXPECT_GE(used, 2) << set;  // Latin extensions and Cyrillic at least
  }
}

// Every sequence of two bytes that is no letter has its second byte in one
// of its lead's exception ranges; the ranges leave out most letters of the
// leads of Latin-1, Greek and Hebrew.
TEST(Utf8Letters, ExceptionRangesHoldEverySequenceThatIsNoLetter) {
  namespace letters = wordgames::utf8_letters;
  for (int set = 0; set < 2; ++set) {
    for (std::uint32_t c = 0; c < 0x800; ++c) {
      bool in_ranges = false;
      for (const letters::LeadRange& r : letters::two_byte_exceptions[set][c >> 6])
        in_ranges = in_ranges || (0x80 + (c & 63) >= r.first && 0x80 + (c & 63) <= r.last);
      bool letter = (letters::two_byte[set][c >> 6] >> (c & 63) & 1) != 0;
      ASSERT_TRUE(letter || in_ranges) << set << ' ' << std::hex << c;
    }
    for (std::uint32_t c : {0xE9u, 0x3B1u, 0x3CEu, 0x5D0u, 0x5EAu})
      for (const letters::LeadRange& r : letters::two_byte_exceptions[set][c >> 6])
        EXPECT_FALSE(0x80 + (c & 63) >= r.first && 0x80 + (c & 63) <= r.last) << set << ' ' << std::hex << c;
  }
}

// The same for sequences of three bytes by their first two: a second byte
// after which some sequence is no letter lies in one of the lead's ranges;
// those of the precomposed Latin letters of Vietnamese lie in none.
TEST(Utf8Letters, ThreeByteExceptionRangesHoldEverySecondByteOfANonLetter) {
  namespace letters = wordgames::utf8_letters;
  for (int set = 0; set < 2; ++set) {
    auto in_ranges = [set](std::uint32_t first_of_64) {
      unsigned second = 0x80 + ((first_of_64 >> 6) & 63);
      bool in = false;
      for (const letters::LeadRange& r : letters::three_byte_exceptions[set][first_of_64 >> 12])
        in = in || (second >= r.first && second <= r.last);
      return in;
    };
    for (std::uint32_t c = 0; c < 0x10000; c += 64) {
      bool whole = letters::three_byte[set][c >> 6] == ~std::uint64_t{0};
      ASSERT_TRUE(whole || in_ranges(c)) << set << ' ' << std::hex << c;
    }
    for (std::uint32_t c : {0x1E00u, 0x1E40u, 0x1E80u, 0x1EC0u})
      EXPECT_FALSE(in_ranges(c)) << set << ' ' << std::hex << c;
  }
}

}  // namespace
