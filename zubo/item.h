// One input line held in memory.
#pragma once

#include <cstdint>

// An item holds at most this many characters.
inline constexpr int MAX_ITEM_CHARS = 99;

// The record is followed in the same heap block by `length` characters and a
// terminating zero; item_text gives them. The length is kept so that a NUL
// byte inside a line is printed like any other character.
struct Item {
    Item* next;           // the item that follows in input order, or null
    std::uint8_t length;  // 0 to MAX_ITEM_CHARS
};

inline char* item_text(Item* item)
{
    return reinterpret_cast<char*>(item + 1);
}
