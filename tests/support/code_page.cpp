/*
 * Sends each conversion through one iconv helper that throws on failure; the table of the upper
 * 128 bytes is built from it on the first call, byte by byte, and then kept.
 */
#include "code_page.h"

#include <iconv.h>

#include <stdexcept>

namespace {

std::string converted(const std::string& text, const char* from, const char* to) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv from ") + from);
  // Enough for both uses: a CP1252 byte becomes one UTF-32 unit of 4 bytes, and UTF-8 text never
  // grows on its way to CP1252.
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* at = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(converter, &in, &in_left, &at, &out_left);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("no " + std::string(to) + " form for: " + text);
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

const std::uint32_t* windows_1252() {
  static const struct Table {
    std::uint32_t points[128] = {};
    Table() {
      for (int byte = 0x80; byte <= 0xFF; ++byte) {
        try {
          const std::string utf32 = converted(std::string(1, static_cast<char>(byte)), "CP1252", "UTF-32LE");
          const auto* u = reinterpret_cast<const unsigned char*>(utf32.data());
          // UTF-32LE has the low byte first: byte 0x80, the euro sign, comes as AC 20 00 00 and
          // gives 0x20AC.
          points[byte - 0x80] = u[0] | u[1] << 8 | u[2] << 16 | static_cast<std::uint32_t>(u[3]) << 24;
        } catch (const std::runtime_error&) {
          // a byte without a character: 0
        }
      }
    }
  } table;
  return table.points;
}

std::string utf8_to_windows_1252(const std::string& utf8) { return converted(utf8, "UTF-8", "CP1252"); }
