// The characters of an argument as codes.
#pragma once
#include <vector>

#include "letter_code.h"

// The codes of the characters of `text` (up to its terminating zero).
std::vector<Code> codes_of_text(const char* text);

// Writes the character a code stands for (a byte, or the UTF-8 form of a
// decoded character) at `out`, which has room for four bytes, and returns
// the number of bytes written.
int text_of_code(Code code, char* out);
