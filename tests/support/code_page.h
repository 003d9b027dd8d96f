// Windows-1252, the ANSI code page of a Western Windows system, as glibc's
// iconv has it: for the tests that read lists as the Windows programs do.
#pragma once
#include <cstdint>
#include <string>

// The code points of the bytes 0x80 to 0xFF, as legacy_code_page() gives
// them (0 for the five bytes that iconv leaves without a character).
const std::uint32_t* windows_1252();

// The text converted from UTF-8 to Windows-1252. Throws
// std::runtime_error for a character that has no byte there.
std::string utf8_to_windows_1252(const std::string& utf8);
