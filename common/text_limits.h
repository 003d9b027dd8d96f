// The text limits of the suite, in characters, and the room that buffers
// need for them. Every program takes its limits from here.
#pragma once

#include <cstddef>

namespace wordgames {

// The most bytes one character takes: a UTF-8 sequence of up to four bytes;
// a byte of no sequence is a character of one byte.
inline constexpr int MAX_CHAR_BYTES = 4;

// Characters kept from one line of a word list before trimming; a longer
// line ends the run. The carriage return of a CR LF line end does not count.
inline constexpr int MAX_LINE_CHARS = 98;

// Room for a word's letters, or its codes, and a terminating zero.
inline constexpr int WORD_BUFFER = 100;

// Characters of an output line of pexa with its balances.
inline constexpr int MAX_BALANCED_CHARS = 99;

// Letters and wild letters in a letters set of trumo.
inline constexpr int MAX_LETTERS = 100;

// Characters of an item of zubo; a longer input line becomes several items.
inline constexpr int MAX_ITEM_CHARS = 99;

// The scan reads a block in stretches of this many bytes.
inline constexpr int SCAN_STRETCH = 64;

// Readable bytes a scanned block keeps after its data: the last stretch may
// reach up to a stretch beyond the last line feed, and the scan looks at
// the byte after each stretch.
inline constexpr std::size_t SCAN_PAD = SCAN_STRETCH;

// The bytes of the longest line that is not yet too long: its characters in
// the longest encoding and a carriage return.
inline constexpr int MAX_LINE_BYTES = MAX_CHAR_BYTES * MAX_LINE_CHARS + 1;

static_assert(WORD_BUFFER > MAX_LINE_CHARS, "a word's letters and their zero fit the word buffer");
static_assert(MAX_BALANCED_CHARS > MAX_LINE_CHARS, "every word fits a line with balances");
static_assert(SCAN_PAD >= static_cast<std::size_t>(SCAN_STRETCH), "the byte after a stretch is readable");

}  // namespace wordgames
