// Reading the input lines into items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "settings.h"

// The input is read in blocks of this many bytes.
inline constexpr std::size_t INPUT_BLOCK_SIZE = 1 << 16;

// Reads the whole stream into s.item_list, one item per line (a line longer
// than MAX_ITEM_CHARS becomes several items) and gives the number of items
// of the batch still held at the end. When memory runs out, the items held
// are laid out and released and the allocation is tried once more.
std::int32_t read_items(Settings& s, std::FILE* in);
