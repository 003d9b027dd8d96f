/*
 * Hands out the blocks of a batch from the newest chunk by moving chunk_room forward, and takes a
 * new chunk when the room left is too small. No block is given back alone: release_items, which
 * the destructor also calls, frees them with their chunks.
 */
#include "item_chunks.h"

#include <algorithm>
#include <new>

namespace wordgames::zubo {

// The first block of a chunk starts right after its header.
static_assert(sizeof(ItemChunk) % alignof(Item) == 0);

Items::~Items() { release_items(*this); }

void* take_item_block(Items& items, std::size_t length) {
  const std::size_t size = item_block_size(length);
  if (static_cast<std::size_t>(items.chunk_end - items.chunk_room) < size) {
    const std::size_t chunk_size = std::max(items.chunk_size, sizeof(ItemChunk) + size);
    void* block = items.allocate(chunk_size);
    if (block == nullptr) {
      return nullptr;
    }
    ItemChunk* chunk = new (block) ItemChunk{items.chunks};
    items.chunks = chunk;
    items.chunk_room = static_cast<char*>(block) + sizeof(ItemChunk);
    items.chunk_end = static_cast<char*>(block) + chunk_size;
  }
  void* room = items.chunk_room;
  items.chunk_room += size;
  return room;
}

void release_items(Items& items) {
  ItemChunk* chunk = items.chunks;
  while (chunk != nullptr) {
    // Read first, as the link lies in the chunk that is given back next.
    ItemChunk* next = chunk->next;
    items.release(chunk);
    chunk = next;
  }
  items.chunks = nullptr;
  items.chunk_room = nullptr;
  items.chunk_end = nullptr;
  items.item_list = nullptr;
  items.last_item = nullptr;
}

}  // namespace wordgames::zubo
