// Room for the items of a batch, taken from chunks and released with them.
#pragma once

#include <cstddef>

#include "item.h"
#include "run.h"

namespace wordgames::zubo {

// The items of the batch being read, in input order, and the chunks they
// lie in; the chunks come from the run's allocator and go back to it when
// the batch is released, and at the latest with the record.
struct Items {
  explicit Items(const wordgames::Env& env, std::size_t size = ITEM_CHUNK_SIZE)
      : chunk_size(size), allocate(env.allocate), release(env.release) {}
  ~Items();
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;

  Item* item_list = nullptr;  // first item of the batch being read
  Item* last_item = nullptr;  // where the reader appends
  int longest_item = 0;       // widest item of the run so far, in columns

  ItemChunk* chunks = nullptr;  // the newest chunk, or null
  char* chunk_room = nullptr;   // the first unused byte of the newest chunk
  char* chunk_end = nullptr;    // the end of the newest chunk
  std::size_t chunk_size;       // the tests make it small
  void* (*allocate)(std::size_t size);
  void (*release)(void* block);
};

// Gives the room for an item of `length` bytes (item_block_size bytes,
// aligned for the record): right after the last block of the newest chunk,
// or at the start of a new chunk of items.chunk_size bytes (larger, when
// the item would not fit even into that). Null when the new chunk cannot be
// had; the chunks held stay as they were.
void* take_item_block(Items& items, std::size_t length);

// Releases the batch's chunks, and with them all its items, leaving
// items.item_list empty.
void release_items(Items& items);

}  // namespace wordgames::zubo
