// One input line held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "text_limits.h"

namespace wordgames::zubo {

// A tab in an item is written as the spaces up to the item's next multiple
// of TAB_STOP columns, counted from the item's first column.
inline constexpr int TAB_STOP = 8;

// An item holds at most MAX_ITEM_CHARS characters. A character is a UTF-8
// sequence of up to four bytes, or a byte of its own where the text is not
// UTF-8, and takes the columns unicode::display_width gives it: two (wide
// and full-width characters), none (combining marks, joiners) or one (all
// others); a tab is held as its spaces, one to TAB_STOP of them.
inline constexpr int MAX_ITEM_BYTES = std::max(MAX_CHAR_BYTES, TAB_STOP) * MAX_ITEM_CHARS;
inline constexpr int MAX_ITEM_WIDTH = std::max(2, TAB_STOP) * MAX_ITEM_CHARS;

// The record's block holds `length` bytes of text and a terminating zero,
// from right after `width` on, where the record's padding would be:
// item_text gives them. The record is never copied, so nothing writes that
// padding. The length is kept so that a NUL byte inside a line is printed
// like any other character. The blocks of a batch lie one after another in
// chunks (item_chunks.h).
struct Item {
  Item* next;            // the item that follows in input order, or null
  std::uint16_t length;  // bytes of text: 0 to MAX_ITEM_BYTES
  std::uint16_t width;   // columns on the screen: 0 to MAX_ITEM_WIDTH
};

static_assert(MAX_ITEM_BYTES <= UINT16_MAX && MAX_ITEM_WIDTH <= UINT16_MAX);

inline constexpr std::size_t ITEM_TEXT_OFFSET = offsetof(Item, width) + sizeof(Item::width);

inline char* item_text(Item* item) { return reinterpret_cast<char*>(item) + ITEM_TEXT_OFFSET; }

// The size of the block for an item of `length` bytes, rounded up so that
// the next block in a chunk starts aligned for a record.
inline std::size_t item_block_size(std::size_t length) {
  const std::size_t used = std::max(sizeof(Item), ITEM_TEXT_OFFSET + length + 1);
  return (used + alignof(Item) - 1) / alignof(Item) * alignof(Item);
}

// A chunk of item blocks: this header, then the blocks one after another.
struct ItemChunk {
  ItemChunk* next;  // the chunk taken before this one, or null
};

// Items are taken from chunks of this many bytes, each chunk one heap block.
// The longest item's block (99 tabs, as spaces) is 808 bytes and one of 99
// ASCII characters 112, so a chunk holds at least 81 items. The chunks all have this size, so
// under a memory limit the room a released batch leaves serves the next
// batch's chunks.
inline constexpr std::size_t ITEM_CHUNK_SIZE = 1 << 16;

}  // namespace wordgames::zubo
