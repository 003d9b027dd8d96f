// The characters of an argument as codes.
#pragma once
#include <cstdint>
#include <vector>

#include "composition.h"
#include "letter_code.h"
#include "utf8.h"

namespace wordgames::wordlist {

// The code of a decoded character, or of a byte of no sequence.
inline Code code_of(const wordgames::Utf8Char& c) {
  return c.raw ? code_of_byte(static_cast<unsigned char>(c.code)) : code_of_char(c.code);
}

// What canonical composition reads a code as: a decoded character as its
// code point, a byte of no sequence as a stand-in that composes with
// nothing; and the code of what it writes.
inline std::uint32_t composable(Code code) {
  return code >= 0x80 && code < FIRST_WIDE_CODE ? wordgames::unicode::FIRST_NON_CHARACTER + code : code_point_of(code);
}
inline Code code_of_composed(std::uint32_t composed) {
  return composed >= wordgames::unicode::FIRST_NON_CHARACTER ? code_of_byte(static_cast<unsigned char>(composed))
                                                             : code_of_char(composed);
}

// The codes of the characters of `text` (up to its terminating zero), in
// their canonical composition: a base letter and its combining marks are
// the one letter they compose to.
std::vector<Code> codes_of_text(const char* text);

// Writes the character a code stands for (a byte, or the UTF-8 form of a
// decoded character) at `out`, which has room for four bytes, and returns
// the number of bytes written.
int text_of_code(Code code, char* out);
// The same in a legacy code page (see Env::legacy_bytes): its byte for a
// character that it has; else as above.
int text_of_code(Code code, const std::uint32_t* code_page, char* out);

}  // namespace wordgames::wordlist
