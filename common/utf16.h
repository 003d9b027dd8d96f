// The UTF-16 text of the Windows system's calls (its command line, its file
// names) as the UTF-8 that the programs hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "utf8.h"

namespace wordgames {

// Appends the UTF-8 form of `length` code units of UTF-16 text to `out`: a
// surrogate pair is one character beyond U+FFFF. A surrogate without its
// partner stands for no character; the conversion stops there and gives
// false, with the surrogate's position in `lone`. `Unit` is the system's
// code unit (wchar_t on Windows, char16_t in tests).
template <class Unit>
bool append_utf8(const Unit* text, std::size_t length, std::string& out, std::size_t& lone) {
  for (std::size_t i = 0; i < length; ++i) {
    std::uint32_t code = static_cast<std::uint16_t>(text[i]);
    if (code >= 0xD800 && code <= 0xDFFF) {
      const std::uint32_t low = i + 1 < length ? static_cast<std::uint16_t>(text[i + 1]) : 0;
      if (code >= 0xDC00 || low < 0xDC00 || low > 0xDFFF) {
        lone = i;
        return false;
      }
      code = 0x10000 + ((code - 0xD800) << 10 | (low - 0xDC00));
      ++i;
    }
    unsigned char bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(encode_utf8(code, bytes)));
  }
  return true;
}

// The program's arguments, each a text of UTF-16 code units ended by a
// zero, as UTF-8 in `out`. Empty when all of them convert; else the
// message that ends the run, naming the first argument that holds a lone
// surrogate.
template <class Unit>
std::string utf8_arguments(int argc, const Unit* const* argv, std::vector<std::string>& out) {
  out.assign(static_cast<std::size_t>(argc), std::string());
  for (int i = 0; i < argc; ++i) {
    std::size_t length = 0;
    while (argv[i][length] != 0) ++length;
    std::size_t lone = 0;
    if (!append_utf8(argv[i], length, out[static_cast<std::size_t>(i)], lone)) {
      static const char hex[] = "0123456789ABCDEF";
      const unsigned unit = static_cast<std::uint16_t>(argv[i][lone]);
      std::string code = "U+";
      for (int shift = 12; shift >= 0; shift -= 4) code += hex[unit >> shift & 15];
      return "Error: argument " + std::to_string(i) + " holds a lone surrogate (" + code + ").\n";
    }
  }
  return {};
}

}  // namespace wordgames
