// The characters of an argument as codes.
#pragma once
#include <vector>

#include "letter_code.h"
#include "utf8.h"

namespace wordgames::wordlist {

// The code of a decoded character, or of a byte of no sequence.
inline Code code_of(const wordgames::Utf8Char& c) {
  return c.raw ? code_of_byte(static_cast<unsigned char>(c.code)) : code_of_char(c.code);
}

// The codes of the characters of `text` (up to its terminating zero).
std::vector<Code> codes_of_text(const char* text);

// Writes the character a code stands for (a byte, or the UTF-8 form of a
// decoded character) at `out`, which has room for four bytes, and returns
// the number of bytes written.
int text_of_code(Code code, char* out);

}  // namespace wordgames::wordlist
