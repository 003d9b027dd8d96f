// Reading decimal numbers from arguments.
#pragma once

namespace wordgames {

// A decimal number at the start of a text: an optional sign where one is
// allowed, then the digits up to the first other character.
struct Number {
  long long value = 0;        // its magnitude held at INT_MAX + 1 at most
  const char* end = nullptr;  // just after its last digit; the start itself without digits
  bool has_digits = false;
  // The value within the range of an int: the largest or smallest beyond it.
  int clamped() const;
};

enum class Sign { none, allowed };

Number read_number(const char* text, Sign sign);

}  // namespace wordgames
