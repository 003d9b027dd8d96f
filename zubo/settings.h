// The settings and the state of one run of zubo, in one place, so that a
// whole run can be driven in-process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "item.h"

// The console services a run calls; the program uses the terminal's, a test
// its own.
struct Console {
  ScreenSize (*get_screen_size)();
  bool (*output_is_terminal)();
  bool (*flush_output)();  // pushes `out` (standard output) to the screen
  int (*wait_key)();
};

inline constexpr Console TERMINAL_CONSOLE = {get_screen_size, output_is_terminal, flush_output, wait_key};

struct Settings {
  int width = -1;   // -1: not given, taken from the screen
  int height = -1;  // lines per page; 1 or less: a single page
  bool pause_pages = true;
  bool blank_between = true;
  const char* input_path = nullptr;  // null: standard input
  std::FILE* input = nullptr;        // the file being read, or standard input; the end of the
                                     // process closes it, or whoever runs zubo in-process
  bool truncation_warned = false;
  int longest_item = 0;  // longest item of the run so far, in characters

  Item* item_list = nullptr;  // first item of the batch being read
  Item* last_item = nullptr;  // where the reader appends

  // The batch's items lie in chunks taken from `allocate` (item_chunks.h).
  ItemChunk* chunks = nullptr;               // the newest chunk, or null
  char* chunk_room = nullptr;                // the first unused byte of the newest chunk
  char* chunk_end = nullptr;                 // the end of the newest chunk
  std::size_t chunk_size = ITEM_CHUNK_SIZE;  // the tests make it small

  std::FILE* out = stdout;
  std::FILE* err = stderr;
  Console console = TERMINAL_CONSOLE;
  void* (*allocate)(std::size_t) = std::malloc;  // chunks are released with std::free
};
