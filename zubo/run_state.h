// What a run of zubo works with between its settings and its end: the
// input it reads, the items it holds, the output it writes and the console
// it pauses at.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "item_chunks.h"
#include "run.h"
#include "writer.h"

namespace wordgames::zubo {

// Where the items come from, and what reading keeps from line to line.
struct Reader {
  int fd;  // the input: standard input or the named file
  bool truncation_warned = false;
};

struct RunState {
  RunState(int input, const wordgames::Env& env, wordgames::Writer& output, const console::Console& services,
           std::size_t chunk_size = ITEM_CHUNK_SIZE)
      : reader{input}, items(env, chunk_size), out(output), console(services) {}

  Reader reader;
  Items items;
  wordgames::Writer& out;  // standard output
  const console::Console& console;
};

}  // namespace wordgames::zubo
