// One input line held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// An item holds at most this many characters.
inline constexpr int MAX_ITEM_CHARS = 99;

// The record's heap block holds `length` characters and a terminating zero
// right after `length`, where the record's padding would be: item_text
// gives them. The record is never copied, so nothing writes that padding.
// The length is kept so that a NUL byte inside a line is printed like any
// other character.
struct Item {
    Item* next;           // the item that follows in input order, or null
    std::uint8_t length;  // 0 to MAX_ITEM_CHARS
};

inline constexpr std::size_t ITEM_TEXT_OFFSET = offsetof(Item, length) + 1;

inline char* item_text(Item* item)
{
    return reinterpret_cast<char*>(item) + ITEM_TEXT_OFFSET;
}

// The size of the heap block for an item of `length` characters.
inline std::size_t item_block_size(std::size_t length)
{
    return std::max(sizeof(Item), ITEM_TEXT_OFFSET + length + 1);
}
