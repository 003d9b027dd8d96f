// In-process runs of zubo and of its units for the tests: standard output
// and standard error are temporary files, read back when the run is over,
// the console is a stand-in, and the end of a run comes back to the test as
// its status.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "item_chunks.h"
#include "run.h"
#include "settings.h"
#include "writer.h"

// What the stand-in console answers.
struct FakeConsole {
  ScreenSize screen = {80, 25};
  bool terminal = true;
  std::vector<int> keys;  // given at the pauses in turn; then KEY_NONE
  int keys_asked = 0;
  int screen_asked = 0;
};
extern FakeConsole fake_console;

// The console services answered from fake_console; the output is flushed
// as for a terminal.
extern const Console FAKE_CONSOLE;

// A stand-in for the run's allocator: it fails at the calls listed (counted
// from 1) and keeps the size asked at each call and the block it gave (null
// for a failed call), and the blocks given back.
struct FakeAllocator {
  std::vector<int> failing;
  std::vector<std::size_t> sizes;
  std::vector<void*> blocks;
  std::vector<void*> released;
  // The blocks given and not given back.
  std::size_t held() const;
};
extern FakeAllocator fake_allocator;
void* fake_allocate(std::size_t size);
void fake_release(void* block);

// An environment whose memory comes from fake_allocator.
wordgames::Env fake_memory();

// A stream holding these bytes, to read from (closed by the caller).
std::FILE* stream_with(const std::string& bytes);

// The number of items held.
int count_items(const Items& items);

// The result of a run. status is -1 when the code returned without ending
// the run.
struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
  int items_held = 0;  // items still held when the code returned
};

// Runs body with env's standard output and standard error on temporary
// files and `out` writing to the first, as a run does; env's memory is the
// one given.
Outcome run_in_process(const std::function<void(wordgames::Writer& out, const wordgames::Env& env)>& body,
                       wordgames::Env env = {});

// Runs zubo_main with "zubo" and the arguments, standard input the null
// device, and the stand-in console.
Outcome run_main(const std::vector<std::string>& arguments, wordgames::Env env = {},
                 std::size_t chunk_size = ITEM_CHUNK_SIZE);

// Reads `input` into items and lays the batch out, as a run does.
Outcome lay_out_text(const Settings& s, const std::string& input);

// Settings for a layout: width, height, pausing, blank lines.
Settings layout_settings(int width, int height, bool pause, bool blank);

// "zubo" and the arguments, as main gets them.
struct CommandLine {
  explicit CommandLine(const std::vector<std::string>& arguments);
  int argc() const { return static_cast<int>(texts.size()); }
  char** argv() { return pointers.data(); }

  std::vector<std::string> texts;
  std::vector<char*> pointers;  // to texts, then null
};
