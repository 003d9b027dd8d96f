// In-process runs of zubo's units for the tests: the output streams are
// temporary files, the console is a stand-in, and ending the run comes back
// to the test as a status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "settings.h"

// What the stand-in console answers.
struct FakeConsole {
  ScreenSize screen = {80, 25};
  bool terminal = true;
  std::vector<int> keys;  // given at the pauses in turn; then KEY_NONE
  int keys_asked = 0;
  int screen_asked = 0;
};
extern FakeConsole fake_console;

// A stand-in for s.allocate: it fails at the calls listed (counted from 1)
// and keeps the size asked at each call and the block it gave (null for a
// failed call).
struct FakeAllocator {
  std::vector<int> failing;
  std::vector<std::size_t> sizes;
  std::vector<void*> blocks;
};
extern FakeAllocator fake_allocator;
void* fake_allocate(std::size_t size);

// A stream holding these bytes, to read from (closed by the caller).
std::FILE* stream_with(const std::string& bytes);

// The result of a run. status is -1 when the code returned without ending
// the run.
struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
  int items_held = 0;  // items still in s.item_list when the run ended
};

// Runs body with s writing to temporary files and the stand-in console;
// releases the items left held when the run ended early, and closes the
// input file the run opened.
Outcome run_in_process(Settings& s, const std::function<void()>& body);

// Reads `input` into items and lays the batch out, as a run does.
Outcome lay_out_text(Settings& s, const std::string& input);

// Settings for a layout: width, height, pausing, blank lines.
Settings layout_settings(int width, int height, bool pause, bool blank);
