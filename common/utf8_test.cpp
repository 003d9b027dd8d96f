/*
 * Tests the UTF-8 decoder, the encoder and the two scans built for whole texts. The decoder is
 * held against a table of hand-written cases and against reference_decode, a slower decoder
 * written another way, over every short sequence and a large sample of four-byte ones. The encoder
 * is then checked by decoding what it wrote, so that test leans on the decoder being right. The
 * scans are tried on texts whose first non-ASCII or raw byte stands at different places.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using wordgames::decode_utf8;
using wordgames::encode_utf8;
using wordgames::is_utf8;
using wordgames::skip_ascii;
using wordgames::Utf8Char;

// Every byte leaves a space after its two digits, the last one too, so a message can go straight
// on after the dump.
std::string hex(const unsigned char* p, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += "0123456789ABCDEF"[p[i] >> 4];
    s += "0123456789ABCDEF"[p[i] & 15];
    s += ' ';
  }
  return s;
}

// UTF-8 decoded the long way, by its rules as written: the lead byte's
// high bits tell the length, the continuation bytes carry six bits each,
// and the result must be the shortest form, not a surrogate, at most
// U+10FFFF.
Utf8Char reference_decode(const unsigned char* p, int available) {
  // Whichever rule is broken, the answer is the same: the first byte alone, with length 1, however
  // many bytes its lead called for.
  const Utf8Char raw{p[0], 1, true};
  int length;
  std::uint32_t code;
  if (p[0] < 0x80) return {p[0], 1, false};
  if ((p[0] & 0xE0) == 0xC0) {
    length = 2;
    code = p[0] & 0x1Fu;
  } else if ((p[0] & 0xF0) == 0xE0) {
    length = 3;
    code = p[0] & 0x0Fu;
  } else if ((p[0] & 0xF8) == 0xF0) {
    length = 4;
    code = p[0] & 0x07u;
  } else {
    return raw;
  }
  // Must come before the loop, which reads up to p[length - 1].
  if (available < length) return raw;
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return raw;
    // Multiplying by 64 makes room for the next six bits: E2 82 AC starts at 2, becomes 2 * 64 + 2
    // = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    code = code * 64 + (p[i] & 0x3Fu);
  }
  // Indexed by length, which is 2 to 4 here, so the first two entries only fill places. C1 BF
  // gives 1 * 64 + 63 = 0x7F, below 0x80, and is raw as overlong.
  const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return raw;
  return {code, length, false};
}

::testing::AssertionResult same_as_reference(const unsigned char* p, int n) {
  const Utf8Char want = reference_decode(p, n);
  const Utf8Char got = decode_utf8(p, p + n);
  if (got.code == want.code && got.length == want.length && got.raw == want.raw) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << hex(p, n) << "gave " << got.code << "/" << got.length << "/" << got.raw
                                       << ", the rules say " << want.code << "/" << want.length << "/" << want.raw;
}

// The expected values describe only the first character; bytes may go on after it, as in E9 74 E9,
// where just the first E9 is judged.
struct Case {
  std::vector<unsigned char> bytes;
  std::uint32_t code;
  int length;
  bool raw;
};

TEST(Utf8Decode, ValidSequencesAndEachKindOfInvalidOne) {
  const Case cases[] = {
      {{0x41}, 0x41, 1, false},
      {{0x00}, 0x00, 1, false},
      {{0x7F}, 0x7F, 1, false},
      {{0xC2, 0x80}, 0x80, 2, false},
      {{0xC3, 0xA9}, 0xE9, 2, false},  // é
      {{0xDF, 0xBF}, 0x7FF, 2, false},
      {{0xE0, 0xA0, 0x80}, 0x800, 3, false},
      {{0xE2, 0x82, 0xAC}, 0x20AC, 3, false},  // €
      {{0xED, 0x9F, 0xBF}, 0xD7FF, 3, false},
      {{0xEE, 0x80, 0x80}, 0xE000, 3, false},
      {{0xEF, 0xBF, 0xBF}, 0xFFFF, 3, false},
      {{0xF0, 0x90, 0x80, 0x80}, 0x10000, 4, false},
      {{0xF0, 0x9F, 0x98, 0x80}, 0x1F600, 4, false},
      {{0xF4, 0x8F, 0xBF, 0xBF}, 0x10FFFF, 4, false},
      // lone continuation bytes
      {{0x80}, 0x80, 1, true},
      {{0xBF, 0x80}, 0xBF, 1, true},
      // overlong forms, C0 and C1 leads among them
      {{0xC0, 0x80}, 0xC0, 1, true},
      {{0xC1, 0xBF}, 0xC1, 1, true},
      {{0xE0, 0x9F, 0xBF}, 0xE0, 1, true},
      {{0xF0, 0x8F, 0xBF, 0xBF}, 0xF0, 1, true},
      // surrogates
      {{0xED, 0xA0, 0x80}, 0xED, 1, true},
      {{0xED, 0xBF, 0xBF}, 0xED, 1, true},
      // beyond U+10FFFF
      {{0xF4, 0x90, 0x80, 0x80}, 0xF4, 1, true},
      {{0xF5, 0x80, 0x80, 0x80}, 0xF5, 1, true},
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, 0xF8, 1, true},
      {{0xFF}, 0xFF, 1, true},
      // a byte that does not continue the sequence
      {{0xC3, 0x41}, 0xC3, 1, true},
      {{0xE2, 0x82, 0x41}, 0xE2, 1, true},
      {{0xE2, 0xC3, 0xA9}, 0xE2, 1, true},
      {{0xF0, 0x9F, 0x98, 0xC0}, 0xF0, 1, true},
      // Latin-1 text
      {{0xE9, 0x74, 0xE9}, 0xE9, 1, true},
  };
  for (const Case& c : cases) {
    const Utf8Char got = decode_utf8(c.bytes.data(), c.bytes.data() + c.bytes.size());
    const std::string text = hex(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(got.code, c.code) << text;
    EXPECT_EQ(got.length, c.length) << text;
    EXPECT_EQ(got.raw, c.raw) << text;
  }
}

// A sequence cut short by end is raw, though the bytes past end would
// complete it: nothing at or past end is read.
TEST(Utf8Decode, EndCutsEverySequenceShort) {
  const std::vector<unsigned char> sequences[] = {
      {0xC3, 0xA9}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}, {0xF4, 0x8F, 0xBF, 0xBF}};
  for (const auto& s : sequences) {
    // Starts at 1 because decode_utf8 needs p < end: it reads the first byte without a check.
    for (std::size_t cut = 1; cut < s.size(); ++cut) {
      const Utf8Char got = decode_utf8(s.data(), s.data() + cut);
      EXPECT_TRUE(got.raw && got.length == 1 && got.code == s[0]) << hex(s.data(), static_cast<int>(cut));
    }
    EXPECT_FALSE(decode_utf8(s.data(), s.data() + s.size()).raw);
  }
}

TEST(Utf8Decode, AgreesWithTheRulesOnEveryTwoAndThreeByteSequence) {
  unsigned char b[3];
  for (int i = 0; i < 0x100; ++i) {
    for (int j = 0; j < 0x100; ++j) {
      b[0] = static_cast<unsigned char>(i);
      b[1] = static_cast<unsigned char>(j);
      ASSERT_TRUE(same_as_reference(b, 2));
      if (i < 0x80) continue;  // an ASCII lead reads one byte whatever follows
      for (int k = 0; k < 0x100; ++k) {
        b[2] = static_cast<unsigned char>(k);
        // Also shows that a complete two-byte sequence ignores the byte after it, and that leads
        // of four bytes are raw when only three bytes are there.
        ASSERT_TRUE(same_as_reference(b, 3));
      }
    }
  }
}

TEST(Utf8Decode, AgreesWithTheRulesOnFourByteSequences) {
  // Every lead from 0xE0 up with every second byte and interesting values
  // around the continuation range for the other two, then random ones.
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xF4, 0xFF};
  unsigned char b[4];
  for (int i = 0xE0; i < 0x100; ++i) {
    for (int j = 0; j < 0x100; ++j) {
      for (unsigned char k : edges) {
        for (unsigned char l : edges) {
          b[0] = static_cast<unsigned char>(i);
          b[1] = static_cast<unsigned char>(j);
          b[2] = k;
          b[3] = l;
          ASSERT_TRUE(same_as_reference(b, 4));
        }
      }
    }
  }
  // The fixed seed makes a failing sequence come up again on the next run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> lead(0xF0, 0xFF), any(0, 0xFF), continuation(0x80, 0xBF);
  for (int n = 0; n < 2'000'000; ++n) {
    b[0] = static_cast<unsigned char>(lead(random));
    // Three rounds in four draw continuation bytes only. Three free bytes would all be
    // continuation bytes just once in 64 tries, so few sequences would reach the checks on the
    // code point's range.
    for (int i = 1; i < 4; ++i) b[i] = static_cast<unsigned char>(n % 4 == 0 ? any(random) : continuation(random));
    ASSERT_TRUE(same_as_reference(b, 4));
  }
}

TEST(Utf8Encode, EveryCodePointRoundTrips) {
  unsigned char out[4];
  for (std::uint32_t code = 0; code <= 0x10FFFF; ++code) {
    // encode_utf8 does not take surrogates, and decode_utf8 would call their three bytes raw.
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const int n = encode_utf8(code, out);
    const Utf8Char back = decode_utf8(out, out + n);
    // Since the decoder refuses overlong forms, a match also proves that the encoder chose the
    // shortest one.
    ASSERT_TRUE(!back.raw && back.code == code && back.length == n) << code;
  }
  // Known bytes catch a mistake that encoder and decoder might share, which a round trip would
  // hide.
  const unsigned char euro[] = {0xE2, 0x82, 0xAC};
  ASSERT_EQ(encode_utf8(0x20AC, out), 3);
  EXPECT_EQ(std::memcmp(out, euro, 3), 0);
}

TEST(SkipAscii, StopsAtTheFirstNonAsciiByteWherever) {
  // Sizes around the eight-byte step of skip_ascii: 7 uses the byte loop alone, 8 is one full
  // word, 9 leaves one byte over and 40 is five words.
  const std::size_t sizes[] = {0, 1, 7, 8, 9, 40};
  for (std::size_t size : sizes) {
    // When at equals size no byte is changed, so the text is all ASCII and the result must be its
    // end.
    for (std::size_t at = 0; at <= size; ++at) {
      std::vector<unsigned char> text(size, 'a');
      // 0x80 is the smallest byte that is not ASCII, with only the high bit set that the word test
      // looks for.
      if (at < size) text[at] = 0x80;
      const unsigned char* begin = text.data();
      EXPECT_EQ(skip_ascii(begin, begin + size) - begin, static_cast<std::ptrdiff_t>(at)) << size << " " << at;
    }
  }
}

TEST(IsUtf8, NoRawByteAnywhere) {
  const struct {
    std::string text;
    bool utf8;
  } cases[] = {
      {"", true},
      {"plain ascii, longer than a word", true},
      {"f\xc3\xaate \xd0\xba\xd0\xbe\xd1\x82 \xe4\xb8\xad \xf0\x9f\x98\x80", true},
      {"f\xeate", false},  // a byte of a single-byte code page
      {"stra\xdf"
       "e",
       false},
      {"ascii for eight bytes, then \xc3", false},  // a sequence cut short at the end
      {"\xed\xa0\x80", false},                      // a surrogate
      {"\xc3\xa9t\xe9", false},                     // valid, then not
  };
  for (const auto& c : cases) {
    const auto* p = reinterpret_cast<const unsigned char*>(c.text.data());
    EXPECT_EQ(is_utf8(p, p + c.text.size()), c.utf8) << c.text;
  }
}

}  // namespace
