/*
 * Converts text to codes and codes back to bytes. Text is decoded a character at a time, composed
 * as a whole, and only then mapped to its final codes, so there may be fewer codes than characters
 * read.
 */
#include "text_codes.h"

#include <cstring>

#include "utf8.h"

namespace wordgames::wordlist {

std::vector<Code> codes_of_text(const char* text) {
  std::vector<wordgames::unicode::TracedChar> read;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + std::strlen(text);
  while (p < end) {
    wordgames::Utf8Char c = wordgames::decode_utf8(p, end);
    const int at = static_cast<int>(read.size());
    read.push_back({composable(code_of(c)), at, at});
    p += c.length;
  }
  // Sized for the largest result, then cut to the number of characters compose returns.
  std::vector<wordgames::unicode::TracedChar> composed(read.size() * wordgames::unicode::MAX_DECOMPOSITION);
  composed.resize(static_cast<std::size_t>(
      wordgames::unicode::compose(read.data(), static_cast<int>(read.size()), composed.data())));
  std::vector<Code> codes;
  for (const auto& c : composed) codes.push_back(code_of_composed(c.code));
  return codes;
}

int text_of_code(Code code, char* out) {
  if (!is_decoded(code)) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  return wordgames::encode_utf8(code_point_of(code), reinterpret_cast<unsigned char*>(out));
}

int text_of_code(Code code, const std::uint32_t* code_page, char* out) {
  if (code_page != nullptr && is_decoded(code)) {
    // Entry i belongs to byte 0x80 + i, so a match at 5 writes 0x85. The first match wins; without
    // one the character goes out as UTF-8.
    for (int i = 0; i < 128; ++i) {
      if (code_page[i] == code_point_of(code)) {
        out[0] = static_cast<char>(0x80 + i);
        return 1;
      }
    }
  }
  return text_of_code(code, out);
}

}  // namespace wordgames::wordlist
