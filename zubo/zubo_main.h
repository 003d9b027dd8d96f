// One whole run of zubo, from the command line to the last page.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "item.h"
#include "run.h"
#include "settings.h"
#include "writer.h"

namespace wordgames::zubo {

// The settings of the command line, with the width and the height that it
// does not give taken from the console's screen, and no pauses when the
// output is no terminal; such output takes its width from COLUMNS and its
// screen's rows from LINES where they hold positive numbers. At a terminal
// the size not given follows the terminal's (see lay_out_batch). A message
// or a help text on `out` ends the run.
Settings settings_for_run(int argc, char** argv, wordgames::Writer& out, const console::Console& console);

// Runs zubo: reads the named file or env.in, writes the pages to env.out
// and its messages to env.err (see wordgames::Writer::message), and gives
// the exit status. The items lie in chunks of chunk_size bytes taken from
// env.allocate; the tests and the fuzzer make them small.
int zubo_main(int argc, char** argv, wordgames::Env& env, const console::Console& console,
              std::size_t chunk_size = ITEM_CHUNK_SIZE);

}  // namespace wordgames::zubo
