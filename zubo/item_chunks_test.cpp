#include "item_chunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "fake_allocator.h"
#include "helpers.h"
#include "zubo_fixture.h"

using namespace wordgames::zubo;
using namespace wordgames::zubo::console;

namespace {

// Takes and fills an item of each of the texts in turn, linking them as the
// reader does.
void take_items(Items& items, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    void* block = take_item_block(items, text.size());
    ASSERT_NE(block, nullptr);
    Item* item =
        new (block) Item{nullptr, static_cast<std::uint16_t>(text.size()), static_cast<std::uint8_t>(text.size())};
    std::memcpy(item_text(item), text.data(), text.size());
    item_text(item)[text.size()] = '\0';
    if (items.item_list == nullptr) {
      items.item_list = item;
    } else {
      items.last_item->next = item;
    }
    items.last_item = item;
  }
}

// The index of the allocated block that holds the whole of an item's
// block, or -1.
int chunk_holding(const Item* item) {
  const char* start = reinterpret_cast<const char*>(item);
  const char* end = start + item_block_size(item->length);
  for (std::size_t n = 0; n < fake_allocator.blocks.size(); ++n) {
    const char* chunk = static_cast<const char*>(fake_allocator.blocks[n]);
    if (chunk != nullptr && start >= chunk + sizeof(ItemChunk) && end <= chunk + fake_allocator.sizes[n]) {
      return static_cast<int>(n);
    }
  }
  return -1;
}

struct Placed {
  std::string text;
  int chunk;
};

std::vector<Placed> placed_items(const Items& items) {
  std::vector<Placed> placed;
  for (Item* item = items.item_list; item != nullptr; item = item->next) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(item) % alignof(Item), 0u);
    placed.push_back({std::string(item_text(item), item->length), chunk_holding(item)});
  }
  return placed;
}

struct ChunkCase {
  const char* name;
  std::size_t chunk_size;
  std::vector<std::string> texts;
  std::vector<std::size_t> sizes;  // the sizes asked of the allocator
  std::vector<int> chunks;         // the chunk each item lies in, by allocation
};

class ChunkTest : public testing::TestWithParam<ChunkCase> {};
PRINT_CASE_BY_NAME(ChunkCase)

TEST_P(ChunkTest, PlacesEachItemWholeInAChunk) {
  const ChunkCase& c = GetParam();
  fake_allocator = {};
  Items items(fake_memory(), c.chunk_size);
  take_items(items, c.texts);
  const std::vector<Placed> placed = placed_items(items);
  ASSERT_EQ(placed.size(), c.texts.size());
  for (std::size_t n = 0; n < placed.size(); ++n) {
    EXPECT_EQ(placed[n].text, c.texts[n]) << "item " << n;
    EXPECT_EQ(placed[n].chunk, c.chunks[n]) << "item " << n;
  }
  EXPECT_EQ(fake_allocator.sizes, c.sizes);
  release_items(items);
  EXPECT_EQ(items.chunks, nullptr);
  EXPECT_EQ(items.item_list, nullptr);
  EXPECT_EQ(items.last_item, nullptr);
}

const std::string TEN(10, 't');   // a block of 24 bytes
const std::string LONG(99, 'L');  // a block of 112 bytes
// The bytes of the longest item, 99 tabs of eight spaces: a block of 808
// bytes.
const std::string LONGEST(MAX_ITEM_BYTES, 'W');

INSTANTIATE_TEST_SUITE_P(
    Chunks, ChunkTest,
    testing::Values(
        ChunkCase{"one_chunk_for_short_items",
                  ITEM_CHUNK_SIZE,
                  {"a", TEN, "", LONG, "b"},
                  {ITEM_CHUNK_SIZE},
                  {0, 0, 0, 0, 0}},
        // 8 bytes of header and two blocks of 24 fill 56 bytes of 64: the
        // third item goes into a new chunk.
        ChunkCase{"item_beyond_the_room_left_starts_a_chunk", 64, {TEN, TEN, TEN, "x"}, {64, 64}, {0, 0, 1, 1}},
        ChunkCase{"items_filling_a_chunk_exactly", 8 + 3 * 24, {TEN, TEN, TEN, TEN}, {80, 80}, {0, 0, 0, 1}},
        // A chunk smaller than an item: the item gets a chunk of its size.
        ChunkCase{"item_larger_than_a_chunk", 32, {"a", LONG, "b"}, {32, 8 + 112, 32}, {0, 1, 2}},
        ChunkCase{"longest_item_larger_than_a_chunk", 32, {"a", LONGEST, "b"}, {32, 8 + 808, 32}, {0, 1, 2}},
        ChunkCase{"longest_items_share_a_chunk", 8 + 2 * 808, {LONGEST, LONGEST, LONGEST}, {1624, 1624}, {0, 0, 1}},
        ChunkCase{"no_items_no_chunk", ITEM_CHUNK_SIZE, {}, {}, {}}),
    case_name<ChunkCase>);

// Short lines share the default chunks: as many blocks of 24 bytes in each
// as its room holds.
TEST(ItemChunks, ManyItemsInFewChunks) {
  fake_allocator = {};
  Items items(fake_memory());
  const std::vector<std::string> texts(10000, "abcdefgh");
  take_items(items, texts);
  const std::size_t per_chunk = (ITEM_CHUNK_SIZE - sizeof(ItemChunk)) / item_block_size(8);
  EXPECT_EQ(fake_allocator.sizes.size(), (texts.size() + per_chunk - 1) / per_chunk);
  int count = 0;
  for (const Placed& item : placed_items(items)) {
    EXPECT_EQ(item.chunk, static_cast<int>(count / per_chunk)) << "item " << count;
    ++count;
  }
  EXPECT_EQ(count, 10000);
  release_items(items);
}

// A chunk that cannot be had leaves the chunks held as they were, and the
// next call asks again.
TEST(ItemChunks, FailedChunkChangesNothing) {
  fake_allocator = {};
  fake_allocator.failing = {2};
  Items items(fake_memory(), 8 + 24);
  take_items(items, {TEN});
  ItemChunk* const chunks = items.chunks;
  char* const room = items.chunk_room;
  EXPECT_EQ(take_item_block(items, 1), nullptr);
  EXPECT_EQ(items.chunks, chunks);
  EXPECT_EQ(items.chunk_room, room);
  take_items(items, {"x"});
  EXPECT_EQ(fake_allocator.sizes.size(), 3u);
  EXPECT_EQ(items.chunks->next, chunks);
  release_items(items);
}

// The chunks still held when the record goes are given back with it, each
// once.
TEST(ItemChunks, TheRecordGivesItsChunksBack) {
  fake_allocator = {};
  {
    Items items(fake_memory(), 64);
    take_items(items, {TEN, TEN, TEN, TEN, TEN});
    EXPECT_EQ(fake_allocator.held(), 3u);
  }
  EXPECT_EQ(fake_allocator.held(), 0u);
  EXPECT_EQ(fake_allocator.released.size(), 3u);
}

}  // namespace
