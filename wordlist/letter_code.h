// The codes the programs compare characters by. A character read from a
// list or an argument is either a byte that is no part of a well-formed
// UTF-8 sequence, or a character that such a sequence encodes; both get a
// code, in one space:
//   0x00-0x7F    ASCII, as itself
//   0x80-0xFF    a byte that is no part of a well-formed sequence, as itself
//   0x180-...    a decoded character U+0080 and above, its code point + 0x100
// So lists and patterns of ASCII and single bytes have the codes they had
// as bytes, and any code below 0x100 fits a byte.
#pragma once
#include <cstdint>

namespace wordgames::wordlist {

using Code = std::uint32_t;

constexpr Code FIRST_WIDE_CODE = 0x100;  // codes from here on do not fit a byte
constexpr Code WIDE_OFFSET = 0x100;      // added to a decoded code point above ASCII
constexpr Code LAST_CODE = 0x10FFFF + WIDE_OFFSET;

// The code of a decoded character.
constexpr Code code_of_char(std::uint32_t code_point) {
  return code_point < 0x80 ? code_point : code_point + WIDE_OFFSET;
}

// The code of a byte that is no part of a well-formed sequence (or of an
// ASCII character).
constexpr Code code_of_byte(unsigned char byte) { return byte; }

// Whether the code stands for a decoded character above ASCII (else it is
// ASCII or a single byte), and that character's code point.
constexpr bool is_decoded(Code code) { return code >= 0x180; }
constexpr std::uint32_t code_point_of(Code code) { return code < 0x80 ? code : code - WIDE_OFFSET; }

}  // namespace wordgames::wordlist
