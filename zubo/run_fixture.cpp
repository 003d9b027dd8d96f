/*
 * Lets a test run code that would normally end the process. run_in_process points the end_run hook
 * at throw_end, catches the RunEnded it throws and turns it into a status, then gathers both
 * streams and the held items into an Outcome. fake_console and fake_allocator are shared globals
 * that nothing here resets, so counts carry over from one run to the next.
 */
#include "run_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "fail.h"
#include "input.h"
#include "item_chunks.h"
#include "layout.h"
#include "temp_dir.h"

FakeConsole fake_console;
FakeAllocator fake_allocator;

namespace {

struct RunEnded {
  int status;
};

[[noreturn]] void throw_end(int status) { throw RunEnded{status}; }

ScreenSize fake_screen_size() {
  ++fake_console.screen_asked;
  return fake_console.screen;
}

bool fake_is_terminal() { return fake_console.terminal; }

bool fake_flush() { return true; }

int fake_wait_key() {
  // keys_asked also counts the asks past the end of the list: with two keys, the third ask returns
  // KEY_NONE and leaves the count at 3.
  const std::size_t index = fake_console.keys_asked++;
  return index < fake_console.keys.size() ? fake_console.keys[index] : KEY_NONE;
}

std::string contents(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, stream)) > 0) {
    text.append(block, got);
  }
  std::fclose(stream);
  return text;
}

}  // namespace

void* fake_allocate(std::size_t size) {
  fake_allocator.sizes.push_back(size);
  // The size is stored first, so calls count from 1: failing = {2} makes the second call return
  // null.
  const int call = static_cast<int>(fake_allocator.sizes.size());
  void* block = nullptr;
  if (std::find(fake_allocator.failing.begin(), fake_allocator.failing.end(), call) == fake_allocator.failing.end()) {
    block = std::malloc(size);
  }
  // Failed calls are stored too, which keeps blocks and sizes matched index by index.
  fake_allocator.blocks.push_back(block);
  return block;
}

std::FILE* stream_with(const std::string& bytes) {
  std::FILE* stream = temp_stream();
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  return stream;
}

Outcome run_in_process(Settings& s, const std::function<void()>& body) {
  s.out = temp_stream();
  s.err = temp_stream();
  s.console = {fake_screen_size, fake_is_terminal, fake_flush, fake_wait_key};
  Outcome outcome;
  end_run = throw_end;
  try {
    body();
  } catch (const RunEnded& ended) {
    outcome.status = ended.status;
  }
  end_run = std::exit;
  // The items are counted before release_items gives them up, so the test can see what the run
  // left behind.
  for (Item* item = s.item_list; item != nullptr; item = item->next) {
    ++outcome.items_held;
  }
  release_items(s);
  // Standard input belongs to the whole test process and stays open for later tests.
  if (s.input != nullptr && s.input != stdin) {
    std::fclose(s.input);
  }
  s.input = nullptr;
  outcome.out = contents(s.out);
  outcome.err = contents(s.err);
  return outcome;
}

Outcome lay_out_text(Settings& s, const std::string& input) {
  std::FILE* in = stream_with(input);
  Outcome outcome = run_in_process(s, [&] { lay_out_batch(s, read_items(s, in)); });
  std::fclose(in);
  return outcome;
}

Settings layout_settings(int width, int height, bool pause, bool blank) {
  Settings s;
  s.width = width;
  s.height = height;
  s.pause_pages = pause;
  s.blank_between = blank;
  return s;
}
