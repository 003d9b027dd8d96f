#include "item_chunks.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// The first block of a chunk starts right after its header.
static_assert(sizeof(ItemChunk) % alignof(Item) == 0);

void* take_item_block(Settings& s, std::size_t length) {
  const std::size_t size = item_block_size(length);
  if (static_cast<std::size_t>(s.chunk_end - s.chunk_room) < size) {
    const std::size_t chunk_size = std::max(s.chunk_size, sizeof(ItemChunk) + size);
    void* block = s.allocate(chunk_size);
    if (block == nullptr) {
      return nullptr;
    }
    ItemChunk* chunk = new (block) ItemChunk{s.chunks};
    s.chunks = chunk;
    s.chunk_room = static_cast<char*>(block) + sizeof(ItemChunk);
    s.chunk_end = static_cast<char*>(block) + chunk_size;
  }
  void* room = s.chunk_room;
  s.chunk_room += size;
  return room;
}

void release_items(Settings& s) {
  ItemChunk* chunk = s.chunks;
  while (chunk != nullptr) {
    ItemChunk* next = chunk->next;
    std::free(chunk);
    chunk = next;
  }
  s.chunks = nullptr;
  s.chunk_room = nullptr;
  s.chunk_end = nullptr;
  s.item_list = nullptr;
  s.last_item = nullptr;
}
