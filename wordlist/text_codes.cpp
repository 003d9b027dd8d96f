#include "text_codes.h"

std::vector<Code> codes_of_text(const char* text) {
  std::vector<Code> codes;
  for (const char* p = text; *p != 0; ++p) codes.push_back(code_of_byte(static_cast<unsigned char>(*p)));
  return codes;
}

int text_of_code(Code code, char* out) {
  if (!is_decoded(code)) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  std::uint32_t cp = code_point_of(code);
  auto byte = [](std::uint32_t b) { return static_cast<char>(b); };
  if (cp < 0x800) {
    out[0] = byte(0xC0 | (cp >> 6));
    out[1] = byte(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = byte(0xE0 | (cp >> 12));
    out[1] = byte(0x80 | ((cp >> 6) & 0x3F));
    out[2] = byte(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | (cp >> 18));
  out[1] = byte(0x80 | ((cp >> 12) & 0x3F));
  out[2] = byte(0x80 | ((cp >> 6) & 0x3F));
  out[3] = byte(0x80 | (cp & 0x3F));
  return 4;
}
