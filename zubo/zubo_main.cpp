#include "zubo_main.h"

#include <cstdlib>

#include "command_line.h"
#include "input.h"
#include "layout.h"
#include "number.h"
#include "run_state.h"

namespace wordgames::zubo {

namespace {

// The number in the environment variable when it holds a positive decimal
// number and nothing else; else `otherwise`.
int positive_from_environment(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr) {
    return otherwise;
  }
  const wordgames::Number number = wordgames::read_number(text, wordgames::Sign::none);
  return number.has_digits && *number.end == '\0' && number.value > 0 ? number.clamped() : otherwise;
}

}  // namespace

Settings settings_for_run(int argc, char** argv, wordgames::Writer& out, const console::Console& console) {
  Settings s = parse_arguments(argc, argv, out);
  s.width_from_screen = s.width == -1;
  s.height_from_screen = s.height == -1;
  const bool terminal = console.output_is_terminal();
  if (s.width_from_screen || s.height_from_screen) {
    console::ScreenSize screen = console.get_screen_size();
    if (!terminal) {
      // Output that goes elsewhere may be sized for a screen of COLUMNS by
      // LINES.
      screen = {positive_from_environment("COLUMNS", screen.columns), positive_from_environment("LINES", screen.rows)};
    }
    take_screen_size(s, screen);
  }
  if (!terminal) {
    // Redirected output neither pauses nor follows a terminal.
    s.pause_pages = false;
    s.width_from_screen = false;
    s.height_from_screen = false;
  }
  return s;
}

int zubo_main(int argc, char** argv, wordgames::Env& env, const console::Console& console, std::size_t chunk_size) {
  wordgames::Writer out(env.out, env.err, env.write);
  return wordgames::run_to_end(out, [&] {
    const Settings s = settings_for_run(argc, argv, out, console);
    const InputFile input(s.input_path, env.in, out);
    RunState run(input.fd(), env, out, console, chunk_size);
    lay_out_batch(s, run, read_items(s, run));
    return 0;
  });
}

}  // namespace wordgames::zubo
