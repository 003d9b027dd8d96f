// Reading the input lines into items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run_state.h"
#include "settings.h"
#include "writer.h"

namespace wordgames::zubo {

// The input is read in blocks of this many bytes.
inline constexpr std::size_t INPUT_BLOCK_SIZE = 1 << 16;

// The descriptor a run reads: the named file, opened here and closed when
// the record goes; without a name, standard input, which stays open. A file
// that cannot be opened, or is a folder, ends the run with "Unable to open"
// (see wordgames::fail).
class InputFile {
 public:
  InputFile(const char* path, int standard_input, wordgames::Writer& out);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

// Reads the whole input into run.items, one item per line (a line longer
// than MAX_ITEM_CHARS becomes several items) and gives the number of items
// of the batch still held at the end. When memory runs out, the items held
// are laid out and released and the allocation is tried once more.
std::int32_t read_items(const Settings& s, RunState& run);

}  // namespace wordgames::zubo
