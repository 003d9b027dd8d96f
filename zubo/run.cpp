/*
 * Takes a run through its steps in a fixed order, with Settings carrying each result to the next:
 * arguments first, then screen defaults for what they left open, then input, layout and the final
 * flush.
 */
#include "run.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "command_line.h"
#include "input.h"
#include "layout.h"
#include "output.h"

namespace {

// Opens the named input; a folder counts as a file that cannot be opened.
std::FILE* open_input(Settings& s) {
  std::FILE* in = std::fopen(s.input_path, "r");
  struct stat info;
  // fopen can succeed on a folder when only reading is asked, so the type is checked on the open
  // stream.
  if (in != nullptr && (fstat(fileno(in), &info) != 0 || S_ISDIR(info.st_mode))) {
    std::fclose(in);
    in = nullptr;
  }
  if (in == nullptr) {
    fail_on_output(s, "Unable to open \"%s\".\n", s.input_path);
  }
  return in;
}

}  // namespace

void run_program(Settings& s, int argc, char** argv) {
  parse_arguments(s, argc, argv);
  if (s.width == -1 || s.height == -1) {
    const ScreenSize screen = s.console.get_screen_size();
    if (s.width == -1) {
      s.width = screen.columns;
    }
    if (s.height == -1) {
      // With blank_between one row is kept back: 25 rows give a height of 24, otherwise 25.
      s.height = s.blank_between ? screen.rows - 1 : screen.rows;
    }
  }
  if (!s.console.output_is_terminal()) {
    s.pause_pages = false;
  }
  s.input = s.input_path != nullptr ? open_input(s) : stdin;
  lay_out_batch(s, read_items(s, s.input));
  finish_output(s);
}
