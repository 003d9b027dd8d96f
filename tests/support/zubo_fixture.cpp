/*
 * Runs zubo's entry point, or only its reading and layout, inside the test process against a
 * console answered from one shared object. A test fills fake_console before a run; the console
 * functions read their answers from it and record there what they were asked. Nothing here resets
 * it, so used keys and counts carry over to the next run.
 */
#include "zubo_fixture.h"

#include <cstdio>

#include "helpers.h"
#include "input.h"
#include "layout.h"
#include "run_state.h"
#include "temp_dir.h"
#include "zubo_main.h"

namespace wordgames::zubo {

FakeConsole fake_console;

namespace {

console::ScreenSize fake_screen_size() {
  ++fake_console.screen_asked;
  return fake_console.screen;
}

bool fake_is_terminal() { return fake_console.terminal; }

int fake_wait_key(std::string_view blanking) {
  fake_console.blanking = blanking;
  // The count rises even past the last key: with one key given, the second wait gets index 1,
  // returns KEY_NONE and leaves keys_asked at 2.
  const std::size_t index = fake_console.keys_asked++;
  return index < fake_console.keys.size() ? fake_console.keys[index] : console::KEY_NONE;
}

}  // namespace

const console::Console FAKE_CONSOLE = {fake_screen_size, fake_is_terminal, fake_wait_key,
                                       console::Blanking::line_start};
const console::Console FAKE_WINDOWS_CONSOLE = {fake_screen_size, fake_is_terminal, fake_wait_key,
                                               console::Blanking::behind_spaces};

int count_items(const Items& items) {
  int count = 0;
  for (Item* item = items.item_list; item != nullptr; item = item->next) {
    ++count;
  }
  return count;
}

Captured run_main(const std::vector<std::string>& arguments, wordgames::Env env, std::size_t chunk_size) {
  std::vector<std::string> args = {"zubo"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  // A named object, so that it lasts until run_entry has returned.
  const WithoutEnvironment no_screen_size({"COLUMNS", "LINES"});
  return run_entry([&](int argc, char** argv,
                       wordgames::Env& run_env) { return zubo_main(argc, argv, run_env, FAKE_CONSOLE, chunk_size); },
                   args, env);
}

Captured lay_out_text(const Settings& s, const std::string& input, int& items_held, const console::Console& console) {
  std::FILE* in = stream_with(input);
  items_held = 0;
  Captured outcome = capture_run([&](wordgames::Writer& out, const wordgames::Env& env) {
    RunState run(fileno(in), env, out, console);
    lay_out_batch(s, run, read_items(s, run));
    // Counted inside the lambda, because run is destroyed when it returns; if an exception leaves
    // it earlier, items_held stays 0.
    items_held = count_items(run.items);
  });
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

std::string repeated(int count, const std::string& text) {
  std::string all;
  for (int n = 0; n < count; ++n) {
    all += text;
  }
  return all;
}

}  // namespace wordgames::zubo
