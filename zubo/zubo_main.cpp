#include "zubo_main.h"

#include "command_line.h"
#include "input.h"
#include "layout.h"
#include "run_state.h"

Settings settings_for_run(int argc, char** argv, wordgames::Writer& out, const Console& console) {
  Settings s = parse_arguments(argc, argv, out);
  s.width_from_screen = s.width == -1;
  s.height_from_screen = s.height == -1;
  if (s.width_from_screen || s.height_from_screen) {
    take_screen_size(s, console.get_screen_size());
  }
  if (!console.output_is_terminal()) {
    // Redirected output neither pauses nor follows a terminal.
    s.pause_pages = false;
    s.width_from_screen = false;
    s.height_from_screen = false;
  }
  return s;
}

int zubo_main(int argc, char** argv, wordgames::Env& env, const Console& console, std::size_t chunk_size) {
  wordgames::Writer out(env.out, env.err, "zubo");
  return wordgames::run_to_end(out, [&] {
    const Settings s = settings_for_run(argc, argv, out, console);
    const InputFile input(s.input_path, env.in, out);
    RunState run(input.fd(), env, out, console, chunk_size);
    lay_out_batch(s, run, read_items(s, run));
    return 0;
  });
}
