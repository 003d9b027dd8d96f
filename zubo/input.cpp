#include "input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "layout.h"
#include "platform/platform.h"
#include "unicode.h"
#include "utf8.h"

namespace wordgames::zubo {

InputFile::InputFile(const char* path, int standard_input, wordgames::Writer& out)
    : fd_(standard_input), owned_(path != nullptr) {
  if (path == nullptr) {
    return;
  }
  fd_ = wordgames::open_for_reading(path);
  if (fd_ < 0) {
    wordgames::fail(out, {"Unable to open \"", path, "\".\n"});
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
  char piece[MAX_ITEM_BYTES + TAB_STOP];  // with room for a tab's whole stop after the text
  std::size_t length = 0;                 // bytes in piece
  int chars = 0;                          // characters in piece
  int width = 0;                          // columns piece takes
  bool line_open = false;                 // bytes of an unfinished line have been seen
  std::int32_t count = 0;                 // items in the batch held
};

// Writes the message to standard error, on every system, and ends the run
// with status 1.
[[noreturn]] void fail_reading(wordgames::Writer& out, std::string_view message) {
  out.message({message}, wordgames::WindowsStream::error);
  wordgames::end_run(1);
}

void lay_out_held(LineReader& r) {
  lay_out_batch(r.settings, r.run, r.count);
  r.count = 0;
}

void add_item(LineReader& r, const char* text, std::size_t length, int width) {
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
      fail_reading(r.run.out, wordgames::OUT_OF_MEMORY);
    }
  }
  Item* item = new (block) Item{nullptr, static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(width)};
  std::memcpy(item_text(item), text, length);
  item_text(item)[length] = '\0';
  if (items.item_list == nullptr) {
    items.item_list = item;
  } else {
    items.last_item->next = item;
  }
  items.last_item = item;
  ++r.count;
  items.longest_item = std::max(items.longest_item, width);
}

// The first byte above 127 in [p, end), or end.
const char* first_high(const char* p, const char* end) {
  const auto* at =
      wordgames::skip_ascii(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end));
  return p + (at - reinterpret_cast<const unsigned char*>(p));
}

// The first tab in [p, end), or end.
const char* first_tab(const char* p, const char* end) {
  const void* tab = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
  return tab != nullptr ? static_cast<const char*>(tab) : end;
}

// The first characters of a text: their bytes, their count and the
// columns they take.
struct Span {
  std::size_t bytes = 0;
  int chars = 0;
  int width = 0;
};

// Measures at most `most` characters from the start of [text, end), which
// holds no tab. A character is decoded only from the first byte above 127
// on.
Span measure(const char* text, const char* end, int most) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const auto* e = reinterpret_cast<const unsigned char*>(end);
  Span span;
  while (p < e && span.chars < most) {
    const unsigned char* limit = p + std::min<std::ptrdiff_t>(e - p, most - span.chars);
    const unsigned char* high = wordgames::skip_ascii(p, limit);
    const int ascii = static_cast<int>(high - p);
    span.chars += ascii;
    span.width += ascii;
    p = high;
    if (p == limit) {
      break;
    }
    const wordgames::Utf8Char c = wordgames::decode_utf8(p, e);
    p += c.length;
    ++span.chars;
    span.width += c.raw ? 1 : wordgames::unicode::display_width(c.code);
  }
  span.bytes = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(text));
  return span;
}

// Adds whole characters to the line; `bytes` ends where a character ends.
// A tab goes in as the spaces up to the piece's next tab stop, so that the
// piece holds the text as the screen shows it.
void append_to_line(LineReader& r, const char* bytes, std::size_t count) {
  while (count > 0) {
    if (r.chars == MAX_ITEM_CHARS) {
      // More than an item's worth: the line is cut here.
      Reader& reader = r.run.reader;
      if (!reader.truncation_warned) {
        r.run.out.message({"Warning: word truncated.\n"}, wordgames::WindowsStream::error);
        reader.truncation_warned = true;
      }
      add_item(r, r.piece, r.length, r.width);
      r.length = 0;
      r.chars = 0;
      r.width = 0;
    }
    if (*bytes == '\t') {
      const int spaces = TAB_STOP - r.width % TAB_STOP;
      std::memset(r.piece + r.length, ' ', static_cast<std::size_t>(spaces));
      r.length += static_cast<std::size_t>(spaces);
      r.width += spaces;
      ++r.chars;
      ++bytes;
      --count;
      continue;
    }
    // The characters left for the piece lie within `most` bytes, each
    // sequence whole; a tab among them ends what is measured.
    const int left = MAX_ITEM_CHARS - r.chars;
    const std::size_t most = std::min(count, static_cast<std::size_t>(MAX_CHAR_BYTES * left));
    const Span take = measure(bytes, first_tab(bytes, bytes + most), left);
    std::memcpy(r.piece + r.length, bytes, take.bytes);
    r.length += take.bytes;
    r.chars += take.chars;
    r.width += take.width;
    bytes += take.bytes;
    count -= take.bytes;
  }
}

void end_line(LineReader& r) {
  add_item(r, r.piece, r.length, r.width);
  r.length = 0;
  r.chars = 0;
  r.width = 0;
  r.line_open = false;
}

// A tab stop's spaces, written whole and then taken as far as the stop.
constexpr char TAB_SPACES[] = "        ";
static_assert(sizeof TAB_SPACES - 1 == TAB_STOP);

// Writes the ASCII text [p, stop), at most MAX_ITEM_CHARS characters whose
// first tab is at `tab`, to `out` with each tab as the spaces up to the
// next tab stop; gives the bytes written, which are also its columns. `out`
// has room for TAB_STOP bytes beyond the longest item. On a million lines
// like "aardvark\t\t-e+s" a run takes 397 million instructions with this
// path and 652 million with the general one, append_to_line (callgrind).
std::size_t expand_ascii_tabs(char* out, const char* p, const char* stop, const char* tab) {
  std::memcpy(out, p, static_cast<std::size_t>(tab - p));
  char* at = out + (tab - p);
  for (p = tab; p < stop; ++p) {
    if (*p == '\t') {
      std::memcpy(at, TAB_SPACES, TAB_STOP);
      at += TAB_STOP - static_cast<std::size_t>(at - out) % TAB_STOP;
    } else {
      *at++ = *p;
    }
  }
  return static_cast<std::size_t>(at - out);
}

// Takes one block of input. A carriage return right before a line feed is
// dropped.
void take_block(LineReader& r, const char* p, const char* end) {
  // The first byte above 127 and the first tab from p on, or end; the lines
  // before the first of them are ASCII without tabs, each character one
  // byte and one column, and are made items as they stand.
  const char* high = first_high(p, end);
  const char* tab = first_tab(p, end);
  const char* plain_end = std::min(high, tab);
  while (p < end) {
    const char* line_feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* stop = line_feed != nullptr ? line_feed : end;
    if (line_feed != nullptr && stop > p && stop[-1] == '\r') {
      --stop;
    }
    if (line_feed != nullptr && r.length == 0 && stop <= plain_end && stop - p <= MAX_ITEM_CHARS) {
      // A whole ASCII line in the block: the item is made from it directly.
      add_item(r, p, stop - p, static_cast<int>(stop - p));
      r.line_open = false;
      p = line_feed + 1;
      continue;
    }
    if (line_feed != nullptr && r.length == 0 && stop <= high && stop - p <= MAX_ITEM_CHARS) {
      // A whole ASCII line with a tab, at `tab`: its text, the tabs as
      // spaces, one column a byte.
      const std::size_t length = expand_ascii_tabs(r.piece, p, stop, tab);
      add_item(r, r.piece, length, static_cast<int>(length));
      r.line_open = false;
    } else {
      append_to_line(r, p, stop - p);
      if (line_feed == nullptr) {
        r.line_open = true;
        return;
      }
      end_line(r);
    }
    p = line_feed + 1;
    if (plain_end < p) {
      if (high < p) {
        high = first_high(p, end);
      }
      if (tab < p) {
        tab = first_tab(p, end);
      }
      plain_end = std::min(high, tab);
    }
  }
}

// The bytes at the end of a block that may begin a UTF-8 sequence the
// block cuts short: a byte of C0 or above and the continuation bytes after
// it, fewer than its first byte calls for. They are read again at the
// start of the next block, so that a character across two blocks is read
// as it would be in one; bytes that are no sequence are still read one by
// one there.
std::size_t unfinished_sequence(const char* start, const char* end) {
  for (std::ptrdiff_t back = 1; back <= 3 && back <= end - start; ++back) {
    const auto b = static_cast<unsigned char>(end[-back]);
    if (b < 0x80) {
      return 0;
    }
    if (b >= 0xC0) {
      const std::ptrdiff_t needed = wordgames::sequence_length(b);
      return needed > back ? static_cast<std::size_t>(back) : 0;
    }
  }
  return 0;
}

// The block the input is read into, from the run's allocator: on the
// stack it would make the stack grow just when memory may have run out.
struct ReadBlock {
  explicit ReadBlock(const Items& items)
      : bytes(static_cast<char*>(items.allocate(INPUT_BLOCK_SIZE))), release(items.release) {}
  ~ReadBlock() {
    if (bytes != nullptr) {
      release(bytes);
    }
  }
  ReadBlock(const ReadBlock&) = delete;
  ReadBlock& operator=(const ReadBlock&) = delete;

  char* bytes;
  void (*release)(void* block);
};

}  // namespace

std::int32_t read_items(const Settings& s, RunState& run) {
  LineReader reader{s, run, {}};
  const ReadBlock read_block(run.items);
  if (read_block.bytes == nullptr) {
    fail_reading(run.out, wordgames::OUT_OF_MEMORY);
  }
  char* const block = read_block.bytes;
  std::size_t held = 0;  // bytes of a character cut short, or a carriage return, at the start of block
  // The input ends at the first read that gives nothing: a terminal's end
  // of input comes once, and a read that stops short at it ends the input
  // without waiting for another one.
  for (;;) {
    const std::ptrdiff_t got = wordgames::read_some(run.reader.fd, block + held, INPUT_BLOCK_SIZE - held);
    if (got == 0) {
      break;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail_reading(run.out, "Error: cannot read the input.\n");
    }
    const char* end = block + held + got;
    // A carriage return at the end waits, like a character cut short, for
    // the next block to tell whether a line feed follows it.
    held = end[-1] == '\r' ? 1 : unfinished_sequence(block, end);
    take_block(reader, block, end - held);
    std::memmove(block, end - held, held);
  }
  // What is left of a character cut short by the end of the input is read
  // byte by byte; a carriage return left there is a character of the line.
  take_block(reader, block, block + held);
  if (reader.line_open) {
    end_line(reader);
  }
  return reader.count;
}

}  // namespace wordgames::zubo
