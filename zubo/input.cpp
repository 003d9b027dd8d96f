#include "input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "layout.h"
#include "platform/platform.h"

InputFile::InputFile(const char* path, int standard_input, wordgames::Writer& out)
    : fd_(standard_input), owned_(path != nullptr) {
  if (path == nullptr) {
    return;
  }
  fd_ = wordgames::open_for_reading(path);
  if (fd_ < 0) {
    out.text("Unable to open \"");
    out.text(path);
    wordgames::fail(out, "\".\n");
  }
}

InputFile::~InputFile() {
  if (owned_) {
    wordgames::close_file(fd_);
  }
}

namespace {

// The line being read: the part not yet made an item, at most one item
// long; and the run whose items it makes.
struct LineReader {
  const Settings& settings;
  RunState& run;
  char piece[MAX_ITEM_CHARS];
  std::size_t length = 0;
  bool line_open = false;   // bytes of an unfinished line have been seen
  bool pending_cr = false;  // the last block ended in a carriage return
  std::int32_t count = 0;   // items in the batch held
};

// Writes the message to standard error and ends the run with status 1.
[[noreturn]] void fail_reading(const Reader& reader, std::string_view message) {
  wordgames::write_message(reader.err, message);
  wordgames::end_run(1);
}

void lay_out_held(LineReader& r) {
  lay_out_batch(r.settings, r.run, r.count);
  r.count = 0;
}

void add_item(LineReader& r, const char* text, std::size_t length) {
  if (r.count == INT32_MAX) {
    // The batch count cannot grow further; show this batch and start anew.
    lay_out_held(r);
  }
  Items& items = r.run.items;
  void* block = take_item_block(items, length);
  if (block == nullptr) {
    lay_out_held(r);
    block = take_item_block(items, length);
    if (block == nullptr) {
      fail_reading(r.run.reader, "Error: out of memory.\n");
    }
  }
  Item* item = new (block) Item{nullptr, static_cast<std::uint8_t>(length)};
  std::memcpy(item_text(item), text, length);
  item_text(item)[length] = '\0';
  if (items.item_list == nullptr) {
    items.item_list = item;
  } else {
    items.last_item->next = item;
  }
  items.last_item = item;
  ++r.count;
  items.longest_item = std::max(items.longest_item, static_cast<int>(length));
}

void append_to_line(LineReader& r, const char* bytes, std::size_t count) {
  while (count > 0) {
    if (r.length == MAX_ITEM_CHARS) {
      // More than an item's worth: the line is cut here.
      Reader& reader = r.run.reader;
      if (!reader.truncation_warned) {
        wordgames::write_message(reader.err, "Warning: word truncated.\n");
        reader.truncation_warned = true;
      }
      add_item(r, r.piece, r.length);
      r.length = 0;
    }
    const std::size_t take = std::min(count, MAX_ITEM_CHARS - r.length);
    std::memcpy(r.piece + r.length, bytes, take);
    r.length += take;
    bytes += take;
    count -= take;
  }
}

void end_line(LineReader& r) {
  add_item(r, r.piece, r.length);
  r.length = 0;
  r.line_open = false;
}

// Takes one block of input. A carriage return right before a line feed is
// dropped; one at the end of the block waits for the next block to decide.
void take_block(LineReader& r, const char* p, const char* end) {
  while (p < end) {
    const char* line_feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* stop = line_feed != nullptr ? line_feed : end;
    if (r.pending_cr) {
      r.pending_cr = false;
      if (line_feed != p) {
        append_to_line(r, "\r", 1);
      }
    }
    if (stop > p && stop[-1] == '\r') {
      --stop;
      r.pending_cr = line_feed == nullptr;
    }
    if (line_feed != nullptr && r.length == 0 && stop - p <= MAX_ITEM_CHARS) {
      // A whole line in the block: the item is made from it directly.
      add_item(r, p, stop - p);
      r.line_open = false;
      p = line_feed + 1;
      continue;
    }
    append_to_line(r, p, stop - p);
    if (line_feed == nullptr) {
      r.line_open = true;
      return;
    }
    end_line(r);
    p = line_feed + 1;
  }
}

}  // namespace

std::int32_t read_items(const Settings& s, RunState& run) {
  LineReader reader{s, run, {}};
  char block[INPUT_BLOCK_SIZE];
  // The input ends at the first read that gives nothing: a terminal's end
  // of input comes once, and a read that stops short at it ends the input
  // without waiting for another one.
  for (;;) {
    const std::ptrdiff_t got = wordgames::read_some(run.reader.fd, block, sizeof block);
    if (got == 0) {
      break;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail_reading(run.reader, "Error: cannot read the input.\n");
    }
    take_block(reader, block, block + got);
  }
  if (reader.pending_cr) {
    append_to_line(reader, "\r", 1);
  }
  if (reader.line_open) {
    end_line(reader);
  }
  return reader.count;
}
