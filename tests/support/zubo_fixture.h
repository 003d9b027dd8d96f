// In-process runs of zubo and of its units for zubo's unit tests: standard
// output and standard error are temporary files, read back when the run is
// over (see capture.h), the console is a stand-in, and the end of a run
// comes back to the test as its status.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "capture.h"
#include "console/console.h"
#include "item_chunks.h"
#include "run.h"
#include "settings.h"

namespace wordgames::zubo {

// What the stand-in console answers.
struct FakeConsole {
  console::ScreenSize screen = {80, 25};
  bool terminal = true;
  std::vector<int> keys;  // given at the pauses in turn; then console::KEY_NONE
  int keys_asked = 0;
  int screen_asked = 0;
  std::string blanking;  // what the last wait was given to blank the prompt with
};
extern FakeConsole fake_console;

// The console services answered from fake_console: a POSIX terminal's
// blanking, or the Windows console's.
extern const console::Console FAKE_CONSOLE;
extern const console::Console FAKE_WINDOWS_CONSOLE;

// The number of items held.
int count_items(const Items& items);

// Runs zubo_main with "zubo" and the arguments, standard input the null
// device, and the stand-in console.
Captured run_main(const std::vector<std::string>& arguments, wordgames::Env env = {},
                  std::size_t chunk_size = ITEM_CHUNK_SIZE);

// Reads `input` into items and lays the batch out at the console, as a run
// does; gives in `items_held` the items still held when it returned.
Captured lay_out_text(const Settings& s, const std::string& input, int& items_held,
                      const console::Console& console = FAKE_CONSOLE);

// Settings for a layout: width, height, pausing, blank lines.
Settings layout_settings(int width, int height, bool pause, bool blank);

// The text `count` times over.
std::string repeated(int count, const std::string& text);

}  // namespace wordgames::zubo
