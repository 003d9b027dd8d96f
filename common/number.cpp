/*
 * Reads digits into a magnitude that stops growing at a limit, which clamped() then narrows to
 * int.
 */
#include "number.h"

#include <climits>

namespace wordgames {

int Number::clamped() const {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

Number read_number(const char* text, Sign sign) {
  Number n;
  n.end = text;
  const char* p = text;
  bool negative = false;
  if (sign == Sign::allowed && (*p == '-' || *p == '+')) negative = *p++ == '-';
  // One past INT_MAX, so that -2147483648 is still exact once negated.
  constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    // Capping in each round keeps the next multiplication by ten inside long long, however many
    // digits follow.
    if (magnitude > limit) magnitude = limit;
    n.has_digits = true;
  }
  if (!n.has_digits) return n;
  n.end = p;
  n.value = negative ? -magnitude : magnitude;
  return n;
}

}  // namespace wordgames
