#include "input.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "fail.h"
#include "item_chunks.h"
#include "layout.h"

namespace {

// The line being read: the part not yet made an item, at most one item long.
struct LineReader {
  char piece[MAX_ITEM_CHARS];
  std::size_t length = 0;
  bool line_open = false;   // bytes of an unfinished line have been seen
  bool pending_cr = false;  // the last block ended in a carriage return
  std::int32_t count = 0;   // items in the batch held
};

void add_item(Settings& s, LineReader& r, const char* text, std::size_t length) {
  if (r.count == INT32_MAX) {
    // The batch count cannot grow further; show this batch and start anew.
    lay_out_batch(s, r.count);
    r.count = 0;
  }
  void* block = take_item_block(s, length);
  if (block == nullptr) {
    lay_out_batch(s, r.count);
    r.count = 0;
    block = take_item_block(s, length);
    if (block == nullptr) {
      fail(s.err, "Error: out of memory.\n");
    }
  }
  Item* item = new (block) Item{nullptr, static_cast<std::uint8_t>(length)};
  std::memcpy(item_text(item), text, length);
  item_text(item)[length] = '\0';
  if (s.item_list == nullptr) {
    s.item_list = item;
  } else {
    s.last_item->next = item;
  }
  s.last_item = item;
  ++r.count;
  s.longest_item = std::max(s.longest_item, static_cast<int>(length));
}

void append_to_line(Settings& s, LineReader& r, const char* bytes, std::size_t count) {
  while (count > 0) {
    if (r.length == MAX_ITEM_CHARS) {
      // More than an item's worth: the line is cut here.
      if (!s.truncation_warned) {
        std::fputs("Warning: word truncated.\n", s.err);
        s.truncation_warned = true;
      }
      add_item(s, r, r.piece, r.length);
      r.length = 0;
    }
    const std::size_t take = std::min(count, MAX_ITEM_CHARS - r.length);
    std::memcpy(r.piece + r.length, bytes, take);
    r.length += take;
    bytes += take;
    count -= take;
  }
}

void end_line(Settings& s, LineReader& r) {
  add_item(s, r, r.piece, r.length);
  r.length = 0;
  r.line_open = false;
}

// Takes one block of input. A carriage return right before a line feed is
// dropped; one at the end of the block waits for the next block to decide.
void take_block(Settings& s, LineReader& r, const char* p, const char* end) {
  while (p < end) {
    const char* line_feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* stop = line_feed != nullptr ? line_feed : end;
    if (r.pending_cr) {
      r.pending_cr = false;
      if (line_feed != p) {
        append_to_line(s, r, "\r", 1);
      }
    }
    if (stop > p && stop[-1] == '\r') {
      --stop;
      r.pending_cr = line_feed == nullptr;
    }
    if (line_feed != nullptr && r.length == 0 && stop - p <= MAX_ITEM_CHARS) {
      // A whole line in the block: the item is made from it directly.
      add_item(s, r, p, stop - p);
      r.line_open = false;
      p = line_feed + 1;
      continue;
    }
    append_to_line(s, r, p, stop - p);
    if (line_feed == nullptr) {
      r.line_open = true;
      return;
    }
    end_line(s, r);
    p = line_feed + 1;
  }
}

}  // namespace

std::int32_t read_items(Settings& s, std::FILE* in) {
  s.item_list = nullptr;
  s.last_item = nullptr;
  s.longest_item = 0;
  LineReader reader;
  static char block[INPUT_BLOCK_SIZE];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
    take_block(s, reader, block, block + got);
    // A terminal's end of input comes once: a read that stopped short at
    // it ends the input, without waiting for another one.
    if (std::feof(in)) break;
  }
  if (std::ferror(in)) {
    fail(s.err, "Error: cannot read the input.\n");
  }
  if (reader.pending_cr) {
    append_to_line(s, reader, "\r", 1);
  }
  if (reader.line_open) {
    end_line(s, reader);
  }
  return reader.count;
}
