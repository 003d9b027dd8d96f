// Terminal services of zubo: the screen size, the terminal test and the
// raw key read. This is the only code
// that touches the terminal; posix_console.cpp serves Linux and other POSIX
// systems, windows_console.cpp the Windows console.
#pragma once

#include <string_view>

#include "writer.h"

namespace wordgames::zubo::console {

// The size of the text screen in character columns and lines.
struct ScreenSize {
  int columns;
  int rows;
};

// The size taken when no terminal tells its own.
inline constexpr ScreenSize FALLBACK_SIZE = {80, 25};

// Key codes beyond the single bytes. KEY_NONE: no terminal could be read.
// KEY_RESUMED: no key yet, the program was stopped during the wait and
// goes on (see wait_key).
// KEY_EXTENDED: on a POSIX terminal, a key that sends a multi-byte escape
// sequence (arrows, function keys, Alt combinations); its low eight bits
// are 0, so it never matches Escape or "q". On the Windows console a key
// without a character, or Alt with a key, gives KEY_EXTENDED plus the key's
// scan code, so the keys whose scan code is 27 or 113 (Alt+]) end the
// output as Escape and "q" do.
inline constexpr int KEY_NONE = -1;
inline constexpr int KEY_RESUMED = -2;
inline constexpr int KEY_ESCAPE = 27;
inline constexpr int KEY_EXTENDED = 256;

// The size of the terminal on standard output, else of the controlling
// terminal (on Windows: the console's window), else 80 columns by 25 rows.
ScreenSize get_screen_size();

// Whether standard output is a terminal (on Windows: the console).
bool output_is_terminal();

// Waits for one key on the controlling terminal (never standard input),
// without echo, and gives its code. The terminal's settings are put back as
// they were before it returns, and also when SIGINT, SIGTERM or SIGHUP
// arrive during the wait; then `blanking`, the bytes that take the prompt
// off the screen, are written to standard output, and the program dies of
// that signal as usual. Gives KEY_NONE at once when no terminal can be
// read. On Windows the key comes from the console's input, whatever
// standard input is, and `blanking` is not used: Ctrl+C there ends the
// program as the console does.
//
// On a POSIX terminal, a stop during the wait (Ctrl+Z, or SIGTSTP, SIGTTIN
// or SIGTTOU) puts the terminal's settings back first, then stops the
// program as the signal does by default. Once the program goes on
// (SIGCONT, which also ends a wait stopped by SIGSTOP), the keys typed
// before are discarded and wait_key gives KEY_RESUMED: the caller shows its
// prompt again, since the screen may have been used meanwhile, and waits
// again. A program in the background never touches the terminal's
// settings on a signal: they are the foreground job's. The Windows console
// never gives KEY_RESUMED.
int wait_key(std::string_view blanking);

// How a prompt is taken off the screen once a key has answered it: a
// carriage return and 44 spaces, fewer on a screen not wider than that (a
// line never reaches the screen's last column, so it never wraps). On a
// POSIX terminal the spaces cover a longer prompt too, and a second
// carriage return follows, so the cursor is at the start of an empty line
// whatever comes next, the shell's prompt included; on the Windows console
// the cursor stays behind the spaces.
enum class Blanking { behind_spaces, line_start };

// The console services a run calls; the program passes the terminal's, a
// test or a fuzzer its own.
struct Console {
  ScreenSize (*get_screen_size)();
  bool (*output_is_terminal)();
  int (*wait_key)(std::string_view blanking);
  Blanking blanking;
};

// The services of the terminal the program runs at.
extern const Console TERMINAL_CONSOLE;

}  // namespace wordgames::zubo::console
