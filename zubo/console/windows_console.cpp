// Console services on Windows: the size of the console's window, the
// console test of standard output, and keys read from the console's own
// input rather than from standard input.
#include <windows.h>
#include <io.h>

#include "console.h"

namespace wordgames::zubo::console {

namespace {

// The handle behind standard output as the run-time library holds it.
HANDLE output_handle() { return reinterpret_cast<HANDLE>(_get_osfhandle(1)); }

// A device of the console that the process is attached to, whatever its
// standard streams are: "CONIN$" for the keyboard, "CONOUT$" for the screen;
// INVALID_HANDLE_VALUE when there is no console.
HANDLE open_console_device(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

// The console's keyboard, opened once.
HANDLE console_input() {
  static HANDLE input = open_console_device("CONIN$");
  return input;
}

bool window_size(HANDLE screen, ScreenSize& size) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) {
    return false;
  }
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns <= 0 || rows <= 0) {
    return false;
  }
  size = {columns, rows};
  return true;
}

// Keys that only change others; the keyboard service reports none of them
// on its own.
bool is_modifier(WORD virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
  }
}

// The code of one key press: its character, or 256 plus its scan code for
// a key without one (arrows, function keys) and for Alt with a key. AltGr
// comes as Alt with Ctrl and gives its character.
int key_code(const KEY_EVENT_RECORD& key) {
  const DWORD state = key.dwControlKeyState;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const unsigned char character = static_cast<unsigned char>(key.uChar.AsciiChar);
  if (character == 0 || (alt && !ctrl)) {
    return KEY_EXTENDED + key.wVirtualScanCode;
  }
  return character;
}

// Presses that one input record stands for beyond the first (a held key
// repeats), still to be given out, and their code.
int repeats_left = 0;
int repeated_key = KEY_NONE;

}  // namespace

ScreenSize get_screen_size() {
  ScreenSize size;
  if (window_size(output_handle(), size)) {
    return size;
  }
  const HANDLE screen = open_console_device("CONOUT$");
  const bool found = window_size(screen, size);
  if (screen != INVALID_HANDLE_VALUE) {
    CloseHandle(screen);
  }
  return found ? size : FALLBACK_SIZE;
}

bool output_is_terminal() {
  // Only the console counts: the null device or a printer port is a
  // character device too, but no one reads the prompts there.
  DWORD mode;
  const HANDLE output = output_handle();
  return output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode) != 0;
}

const Console TERMINAL_CONSOLE = {get_screen_size, output_is_terminal, wait_key, Blanking::behind_spaces};

int wait_key(std::string_view) {
  if (repeats_left > 0) {
    --repeats_left;
    return repeated_key;
  }
  const HANDLE input = console_input();
  if (input == INVALID_HANDLE_VALUE) {
    return KEY_NONE;
  }
  // The console's input records, read one at a time, show nothing on the
  // screen; releases, mouse and window events are passed over.
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputA(input, &record, 1, &got)) {
      return KEY_NONE;
    }
    if (got != 1 || record.EventType != KEY_EVENT) {
      continue;
    }
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (!key.bKeyDown || is_modifier(key.wVirtualKeyCode)) {
      continue;
    }
    repeated_key = key_code(key);
    repeats_left = key.wRepeatCount > 1 ? key.wRepeatCount - 1 : 0;
    return repeated_key;
  }
}

}  // namespace wordgames::zubo::console
