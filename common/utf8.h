// Reading text as UTF-8 where it is valid, byte by byte where it is not.
#pragma once
#include <cstdint>
#include <cstring>

namespace wordgames {

// One character of a text: a code point of a well-formed UTF-8 sequence, or
// a "raw byte" that is not part of one.
struct Utf8Char {
  std::uint32_t code;  // the code point, or the byte itself when raw
  int length;          // bytes taken: 1 to 4; always 1 when raw
  bool raw;
};

// The bytes a sequence that begins with `lead` (C0 or above) calls for,
// by its lead alone: 2 to 4.
inline int sequence_length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

// The character at p, reading no byte at or past end (p < end). A
// well-formed sequence is ASCII, or a lead byte C2-F4 and its continuation
// bytes 80-BF in the shortest form for the code point, not a surrogate
// (U+D800-U+DFFF) and at most U+10FFFF. Anything else makes the byte at p
// a raw character of its own: a lone continuation byte, the leads C0, C1
// and F5-FF, an overlong or surrogate or too large sequence, one cut short
// by end or by a byte that is not a continuation byte. Each byte after a
// raw one is then read afresh.
// Always inlined: left a call, as GCC leaves it at -O2, it costs several
// times what the decoding does.
[[gnu::always_inline]] inline Utf8Char decode_utf8(const unsigned char* p, const unsigned char* end) {
  const std::uint32_t b0 = p[0];
  if (b0 < 0x80) return {b0, 1, false};
  const auto left = end - p;
  const auto continues = [](std::uint32_t b) { return (b & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (left >= 2 && continues(p[1])) return {(b0 & 0x1F) << 6 | (p[1] & 0x3Fu), 2, false};
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left >= 3 && continues(p[1]) && continues(p[2])) {
      const std::uint32_t code = (b0 & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      if (code >= 0x800 && (code < 0xD800 || code > 0xDFFF)) return {code, 3, false};
    }
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left >= 4 && continues(p[1]) && continues(p[2]) && continues(p[3])) {
      const std::uint32_t code = (b0 & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
      if (code >= 0x10000 && code <= 0x10FFFF) return {code, 4, false};
    }
  }
  return {b0, 1, true};
}

// Writes the UTF-8 form of a code point (at most U+10FFFF, not a
// surrogate) to out, 1 to 4 bytes; returns their count. A raw character
// is written back as its byte, not through here: encoding its code would
// turn a Latin-1 byte into a two-byte sequence.
inline int encode_utf8(std::uint32_t code, unsigned char* out) {
  if (code < 0x80) {
    out[0] = static_cast<unsigned char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | code >> 6);
    out[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | code >> 12);
    out[1] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | code >> 18);
  out[1] = static_cast<unsigned char>(0x80 | (code >> 12 & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
  return 4;
}

// The first byte from p on that is not ASCII (0x80 or above), or end.
inline const unsigned char* skip_ascii(const unsigned char* p, const unsigned char* end) {
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (word & 0x8080808080808080u) break;
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

// Whether [p, end) is well-formed UTF-8 throughout: no byte of it is raw.
inline bool is_utf8(const unsigned char* p, const unsigned char* end) {
  while ((p = skip_ascii(p, end)) < end) {
    const Utf8Char c = decode_utf8(p, end);
    if (c.raw) return false;
    p += c.length;
  }
  return true;
}

}  // namespace wordgames
