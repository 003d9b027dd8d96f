#include "number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using wordgames::Number;
using wordgames::read_number;
using wordgames::Sign;

struct Case {
  const char* text;
  Sign sign;
  bool has_digits;
  int clamped;
  int digits_end;  // where reading stopped
};

TEST(ReadNumber, DigitsSignsAndLimits) {
  const Case cases[] = {
      {"", Sign::none, false, 0, 0},
      {"abc", Sign::allowed, false, 0, 0},
      {"-", Sign::allowed, false, 0, 0},
      {"-x", Sign::allowed, false, 0, 0},  // a sign without digits is not taken
      {"42", Sign::none, true, 42, 2},
      {"-12x", Sign::allowed, true, -12, 3},
      {"-12", Sign::none, false, 0, 0},  // no sign where none is allowed
      {"+7", Sign::allowed, true, 7, 2},
      {"007+", Sign::none, true, 7, 3},
      {"2147483647", Sign::none, true, INT_MAX, 10},
      {"2147483648", Sign::none, true, INT_MAX, 10},
      {"99999999999999999999999", Sign::allowed, true, INT_MAX, 23},
      {"-2147483648", Sign::allowed, true, INT_MIN, 11},
      {"-99999999999999999999999", Sign::allowed, true, INT_MIN, 24},
  };
  for (const Case& c : cases) {
    Number n = read_number(c.text, c.sign);
    EXPECT_EQ(n.has_digits, c.has_digits) << c.text;
    EXPECT_EQ(n.clamped(), c.clamped) << c.text;
    EXPECT_EQ(n.end - c.text, c.digits_end) << c.text;
  }
}

// A magnitude past the largest int is held just beyond it, so callers can
// tell a large number from one that fits.
TEST(ReadNumber, MagnitudeIsHeldJustPastTheLargestInt) {
  EXPECT_EQ(read_number("99999999999", Sign::none).value, static_cast<long long>(INT_MAX) + 1);
  EXPECT_EQ(read_number("99", Sign::none).value, 99);
}

}  // namespace
