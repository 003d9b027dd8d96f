/*
 * Checks the conversion of UTF-16 to UTF-8 on char16_t text, first string by string, then on whole
 * argument lists. A table of cases drives append_utf8, comparing the bytes it appended or, where
 * it stops, the index of the surrogate. The second test hands arrays of zero-ended strings to
 * utf8_arguments and compares the message it returns, which is empty on success.
 */
#include "utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wordgames::append_utf8;
using wordgames::utf8_arguments;

struct Case {
  const char* name;
  std::u16string text;
  bool converts;
  std::string utf8;  // when it converts
  std::size_t lone;  // else where its lone surrogate stands
};

TEST(Utf16, ToUtf8) {
  const Case cases[] = {
      {"empty", u"", true, "", 0},
      {"ascii", u"-f a*b?", true, "-f a*b?", 0},
      {"latin_and_cyrillic", u"f\u00eate \u043a\u043e\u0442", true, "f\xc3\xaate \xd0\xba\xd0\xbe\xd1\x82", 0},
      {"three_bytes", u"\u4e2d\uffff", true, "\xe4\xb8\xad\xef\xbf\xbf", 0},
      {"first_beyond_bmp", u"\U00010000", true, "\xf0\x90\x80\x80", 0},
      {"pair_among_text", u"a\U0001F600b", true,
       "a\xf0\x9f\x98\x80"
       "b",
       0},
      {"last_code_point", u"\U0010FFFF", true, "\xf4\x8f\xbf\xbf", 0},
      {"high_at_end", {u'a', char16_t(0xD83D)}, false, "", 1},
      {"high_then_letter", {char16_t(0xD83D), u'a'}, false, "", 0},
      {"low_alone", {u'a', u'b', char16_t(0xDE00), u'c'}, false, "", 2},
      {"pair_reversed", {char16_t(0xDE00), char16_t(0xD83D)}, false, "", 0},
      {"high_then_pair", {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, false, "", 0},
      {"pair_then_low", {char16_t(0xD83D), char16_t(0xDE00), char16_t(0xDE00)}, false, "", 2},
  };
  for (const Case& c : cases) {
    std::string out;
    // 99 lies past the end of every text here, so a failing call that left lone unset could not
    // match by chance.
    std::size_t lone = 99;
    EXPECT_EQ(append_utf8(c.text.data(), c.text.size(), out, lone), c.converts) << c.name;
    // On failure out is not compared: it may already hold what came before the surrogate, as the
    // "a" of high_at_end.
    if (c.converts) {
      EXPECT_EQ(out, c.utf8) << c.name;
    } else {
      EXPECT_EQ(lone, c.lone) << c.name;
    }
  }
}

TEST(Utf16, ArgumentsAsUtf8OrTheMessage) {
  const std::u16string program = u"pexa.exe", pattern = u"\u0436*", beyond = u"\U0001F600";
  const char16_t* fine[] = {program.c_str(), pattern.c_str(), beyond.c_str()};
  std::vector<std::string> args;
  EXPECT_EQ(utf8_arguments(3, fine, args), "");
  EXPECT_EQ(args, (std::vector<std::string>{"pexa.exe", "\xd0\xb6*", "\xf0\x9f\x98\x80"}));

  const std::u16string lone = {u'x', char16_t(0xDC01)};
  // The program's name counts as argument 0, so the bad string is argument 2.
  const char16_t* bad[] = {program.c_str(), pattern.c_str(), lone.c_str(), beyond.c_str()};
  EXPECT_EQ(utf8_arguments(4, bad, args), "Error: argument 2 holds a lone surrogate (U+DC01).\n");
}

}  // namespace
