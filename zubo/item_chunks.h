// Room for the items of a batch, taken from chunks and released with them.
#pragma once

#include <cstddef>

#include "settings.h"

// Gives the room for an item of `length` characters (item_block_size bytes,
// aligned for the record): right after the last block of the newest chunk,
// or at the start of a new chunk of s.chunk_size bytes taken from
// s.allocate (larger, when the item would not fit even into that). Null
// when the new chunk cannot be had; the chunks held stay as they were.
void* take_item_block(Settings& s, std::size_t length);

// Releases the batch's chunks, and with them all its items, leaving
// s.item_list empty.
void release_items(Settings& s);
