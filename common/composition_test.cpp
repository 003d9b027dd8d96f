#include "composition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace unicode = wordgames::unicode;
using Codes = std::vector<std::uint32_t>;

Codes composed(const Codes& codes) {
  std::vector<unicode::TracedChar> in, out(codes.size() * unicode::MAX_DECOMPOSITION + 1);
  for (std::size_t i = 0; i < codes.size(); ++i) in.push_back({codes[i], static_cast<int>(i), static_cast<int>(i)});
  out.resize(static_cast<std::size_t>(unicode::compose(in.data(), static_cast<int>(in.size()), out.data())));
  Codes result;
  for (const auto& c : out) result.push_back(c.code);
  return result;
}

std::string hex(const Codes& codes) {
  std::ostringstream s;
  for (std::uint32_t c : codes) s << std::hex << std::uppercase << c << ' ';
  return s.str();
}

TEST(Composition, ComposesCanonically) {
  struct Case {
    Codes in, out;
  };
  const Case cases[] = {
      {{'e', 0x301, 'c'}, {0xE9, 'c'}},                    // a base letter and an accent
      {{0xE9}, {0xE9}},                                    // precomposed stays
      {{'q', 0x301}, {'q', 0x301}},                        // nothing to compose to
      {{0x301, 'e'}, {0x301, 'e'}},                        // a mark before any letter stays
      {{'a', 0x323, 0x302}, {0x1EAD}},                     // two marks, in order
      {{'a', 0x302, 0x323}, {0x1EAD}},                     // and in the other order
      {{'e', 0x301, 0x301}, {0xE9, 0x301}},                // a second acute is blocked by the first
      {{'a', 0x30A, 0x301}, {0x1FB}},                      // ring, then acute over it
      {{0x212B}, {0xC5}},                                  // a singleton: the angstrom sign
      {{0x958}, {0x915, 0x93C}},                           // an exclusion stays decomposed
      {{0x344}, {0x308, 0x301}},                           // a decomposition that begins with a mark
      {{0x1100, 0x1161}, {0xAC00}},                        // Hangul: L V
      {{0x1100, 0x1161, 0x11A8}, {0xAC01}},                // L V T
      {{0xAC00, 0x11A8}, {0xAC01}},                        // LV T
      {{0x1100, 0x301, 0x1161}, {0x1100, 0x301, 0x1161}},  // a mark between blocks
      {{'=', 0x338}, {0x2260}},                            // punctuation composes too
      {{unicode::FIRST_NON_CHARACTER + 0xE9, 0x301}, {unicode::FIRST_NON_CHARACTER + 0xE9, 0x301}},  // a raw byte
  };
  for (const Case& c : cases) EXPECT_EQ(hex(composed(c.in)), hex(c.out)) << hex(c.in);
  EXPECT_EQ(unicode::compose(nullptr, 0, nullptr), 0);  // an empty argument's buffers
}

// A composed character covers the places of what it was made of.
TEST(Composition, TracesThePlacesOfEachCharacter) {
  const unicode::TracedChar in[] = {{'x', 0, 0}, {'a', 1, 1}, {0x302, 2, 3}, {0x323, 4, 5}, {'y', 6, 6}};
  unicode::TracedChar out[5 * unicode::MAX_DECOMPOSITION];
  ASSERT_EQ(unicode::compose(in, 5, out), 3);
  EXPECT_EQ(out[1].code, 0x1EADu);
  EXPECT_EQ(out[1].first, 1);
  EXPECT_EQ(out[1].last, 5);
  EXPECT_EQ(out[2].first, 6);
}

// What a text composing to begin with a letter may begin with.
TEST(Composition, BeginningsOfALetter) {
  struct Case {
    std::uint32_t composed;
    Codes beginnings;
  };
  const Case cases[] = {
      {0xE9, {'e', 0xE9}},                    // é
      {0x1EAD, {'a', 0xE2, 0x1EA1, 0x1EAD}},  // a, â, ạ, ậ
      {0xAC01, {0x1100, 0xAC00, 0xAC01}},     // ᄀ, 가, 각
      {0x212B, {'A', 0xC5}},                  // the angstrom sign, Å by composition
      {0x43F, {0x43F}},                       // п decomposes to nothing
  };
  for (const Case& c : cases) {
    std::uint32_t out[unicode::MAX_BEGINNINGS];
    Codes got(out, out + unicode::beginnings_of(c.composed, out));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(hex(got), hex(c.beginnings)) << std::hex << c.composed;
  }
}

// The data files are Debian's unicode-data; the tests are compressed.
std::unique_ptr<FILE, int (*)(FILE*)> open_normalization_test() {
  const char* const commands[] = {
      "bzip2 -dc /usr/share/unicode/NormalizationTest.txt.bz2 2>/dev/null",
      "gzip -dc /usr/share/unicode/NormalizationTest.txt.gz 2>/dev/null",
      "xz -dc /usr/share/unicode/NormalizationTest.txt.xz 2>/dev/null",
      "cat /usr/share/unicode/NormalizationTest.txt 2>/dev/null",
  };
  const char* const files[] = {"NormalizationTest.txt.bz2", "NormalizationTest.txt.gz", "NormalizationTest.txt.xz",
                               "NormalizationTest.txt"};
  for (int i = 0; i < 4; ++i)
    if (std::ifstream("/usr/share/unicode/" + std::string(files[i]))) return {popen(commands[i], "r"), pclose};
  return {nullptr, pclose};
}

Codes codes_of(const std::string& field) {
  Codes codes;
  std::istringstream in(field);
  std::string code;
  while (in >> code) codes.push_back(static_cast<std::uint32_t>(std::stoul(code, nullptr, 16)));
  return codes;
}

// Every line of the Unicode data's own tests: c2 = NFC(c1) = NFC(c2) =
// NFC(c3), c4 = NFC(c4) = NFC(c5), and a column that passes the quick check
// is its own composition; and every other code point is its own
// composition.
TEST(Composition, PassesTheNormalizationTests) {
  auto in = open_normalization_test();
  if (in == nullptr) GTEST_SKIP() << "no NormalizationTest.txt in /usr/share/unicode";
  std::vector<bool> listed(0x110000);
  int lines = 0;
  bool part1 = false;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, in.get()) != nullptr) {
    std::string line = buffer;
    if (line.starts_with("@Part")) part1 = line.starts_with("@Part1");
    line = line.substr(0, line.find('#'));
    if (line.find(';') == std::string::npos) continue;
    std::vector<Codes> c;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ';') && c.size() < 5) c.push_back(codes_of(field));
    ASSERT_EQ(c.size(), 5u) << line;
    ++lines;
    if (part1) listed[c[0][0]] = true;
    const std::string nfc = hex(c[1]), nfkc = hex(c[3]);
    for (const Codes& text : c) {
      unicode::QuickCheck check;
      bool passes = true;
      for (std::uint32_t code : text) passes = passes && check.passes(code);
      if (passes) {
        ASSERT_EQ(hex(composed(text)), hex(text)) << line;  // a text that passes is composed already
      }
    }
    ASSERT_EQ(hex(composed(c[0])), nfc) << line;
    ASSERT_EQ(hex(composed(c[1])), nfc) << line;
    ASSERT_EQ(hex(composed(c[2])), nfc) << line;
    ASSERT_EQ(hex(composed(c[3])), nfkc) << line;
    ASSERT_EQ(hex(composed(c[4])), nfkc) << line;
  }
  EXPECT_GT(lines, 15000);
  for (std::uint32_t c = 0; c < 0x110000; ++c) {
    if (listed[c]) continue;
    ASSERT_EQ(hex(composed({c})), hex({c}));
  }
}

// The code points that need composition, against the data's own quick
// check (NFC_QC of No or Maybe), and the combining classes, read here
// independently of the generator.
TEST(Composition, QuickCheckAndClassesAgreeWithTheData) {
  std::ifstream props("/usr/share/unicode/DerivedNormalizationProps.txt");
  std::ifstream data("/usr/share/unicode/UnicodeData.txt");
  if (!props || !data) GTEST_SKIP() << "no Unicode data files in /usr/share/unicode";
  std::vector<bool> needs(0x110000);
  std::vector<int> classes(0x110000);
  std::string line;
  while (std::getline(props, line)) {
    if (line.starts_with('#') || line.find("; NFC_QC;") == std::string::npos) continue;
    const auto dots = line.find("..");
    const std::uint32_t first = static_cast<std::uint32_t>(std::stoul(line, nullptr, 16));
    const std::uint32_t last =
        dots < line.find(';') ? static_cast<std::uint32_t>(std::stoul(line.substr(dots + 2), nullptr, 16)) : first;
    for (std::uint32_t c = first; c <= last; ++c) needs[c] = true;
  }
  while (std::getline(data, line)) {
    const auto at = line.find(';');
    const auto cls = line.find(';', line.find(';', at + 1) + 1);
    classes[std::stoul(line, nullptr, 16)] = std::stoi(line.substr(cls + 1));
  }
  for (std::uint32_t c = 0; c < 0x110000; ++c) {
    ASSERT_EQ(unicode::needs_composition(c), needs[c]) << std::hex << c;
    ASSERT_EQ(unicode::combining_class(c), classes[c]) << std::hex << c;
    if (c < unicode::FIRST_CHANGING) {
      ASSERT_FALSE(needs[c] || classes[c] != 0) << std::hex << c;
    }
  }
}

}  // namespace
