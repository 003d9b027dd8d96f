// One input line held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// An item holds at most this many characters.
inline constexpr int MAX_ITEM_CHARS = 99;

// The record's block holds `length` characters and a terminating zero right
// after `length`, where the record's padding would be: item_text gives them.
// The record is never copied, so nothing writes that padding. The length is
// kept so that a NUL byte inside a line is printed like any other character.
// The blocks of a batch lie one after another in chunks (item_chunks.h).
struct Item {
  Item* next;           // the item that follows in input order, or null
  std::uint8_t length;  // 0 to MAX_ITEM_CHARS
};

inline constexpr std::size_t ITEM_TEXT_OFFSET = offsetof(Item, length) + 1;

inline char* item_text(Item* item) { return reinterpret_cast<char*>(item) + ITEM_TEXT_OFFSET; }

// The size of the block for an item of `length` characters, rounded up so
// that the next block in a chunk starts aligned for a record.
inline std::size_t item_block_size(std::size_t length) {
  const std::size_t used = std::max(sizeof(Item), ITEM_TEXT_OFFSET + length + 1);
  return (used + alignof(Item) - 1) / alignof(Item) * alignof(Item);
}

// A chunk of item blocks: this header, then the blocks one after another.
struct ItemChunk {
  ItemChunk* next;  // the chunk taken before this one, or null
};

// Items are taken from chunks of this many bytes, each chunk one heap block.
// The longest item's block is 112 bytes, so a chunk holds hundreds of them.
// The chunks all have this size, so under a memory limit the room a released
// batch leaves serves the next batch's chunks.
inline constexpr std::size_t ITEM_CHUNK_SIZE = 1 << 16;
