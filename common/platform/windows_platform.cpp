// The suite's system services on Windows.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform.h"
#include "utf16.h"
#include "utf8.h"
#include "writer.h"

namespace wordgames {

namespace {

// Paths on Windows are at most 32767 characters long; the buffer for the
// program's path never needs to grow past this.
constexpr size_t LONGEST_PATH = 1 << 16;

bool pipe_reader_gone(DWORD error) { return error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED; }

// The UTF-16 form of a UTF-8 text, for the system's wide calls; false when
// the text is not valid UTF-8.
bool wide_of_utf8(const char* text, std::wstring& wide) {
  const int length = static_cast<int>(std::char_traits<char>::length(text));
  wide.clear();
  if (length == 0) return true;
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
  if (units <= 0) return false;
  wide.resize(static_cast<std::size_t>(units));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, wide.data(), units) == units;
}

// The console behind the descriptor; null when it is none (a file, a pipe,
// the null device).
HANDLE console_of(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The bytes at the end of the text that begin a UTF-8 sequence without
// completing it: a write that ended inside a character.
std::size_t unfinished_sequence(const std::string& text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    return byte >= 0xC2 && byte <= 0xF4 && static_cast<std::size_t>(sequence_length(byte)) > back ? back : 0;
  }
  return 0;
}

// Appends the characters of a piece of a line to `wide`, read as a line
// of a list is: as UTF-8 when it is UTF-8 throughout, else in the ANSI
// code page.
void append_wide(const char* piece, std::size_t length, std::wstring& wide) {
  if (length == 0) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(piece);
  const UINT page = is_utf8(bytes, bytes + length) ? CP_UTF8 : CP_ACP;
  const int count = static_cast<int>(length);
  const int units = MultiByteToWideChar(page, 0, piece, count, nullptr, 0);
  if (units <= 0) return;
  const std::size_t at = wide.size();
  wide.resize(at + static_cast<std::size_t>(units));
  MultiByteToWideChar(page, 0, piece, count, wide.data() + at, units);
}

// What the last write to the console through standard output or error
// left of a character it ended inside, for the next write to complete.
struct HeldBytes {
  char bytes[3];
  std::size_t count = 0;
};
HeldBytes held_bytes[3];

bool write_wide(HANDLE console, const std::wstring& wide) {
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t chunk = std::min<std::size_t>(wide.size() - at, 1 << 13);
    if (chunk < wide.size() - at && wide[at + chunk - 1] >= 0xD800 && wide[at + chunk - 1] <= 0xDBFF) --chunk;
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(chunk), &written, nullptr) || written == 0)
      return false;
    at += written;
  }
  return true;
}

// Writes to the console the characters that the bytes stand for, by its
// wide call: the console shows them whatever its code page, and a file or
// a pipe still gets the bytes themselves. Each line is read as a list's
// line is, and its line feed goes out as CR LF, as the text mode writes it.
std::ptrdiff_t write_console(HANDLE console, int fd, const void* data, std::size_t length) {
  HeldBytes* held = fd >= 0 && fd < 3 ? &held_bytes[fd] : nullptr;
  std::string text;
  if (held != nullptr) text.assign(held->bytes, held->count);
  text.append(static_cast<const char*>(data), length);
  if (held != nullptr) {
    held->count = unfinished_sequence(text);
    text.copy(held->bytes, held->count, text.size() - held->count);
    text.resize(text.size() - held->count);
  }
  std::wstring wide;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t feed = text.find('\n', start);
    append_wide(text.data() + start, (feed == std::string::npos ? text.size() : feed) - start, wide);
    if (feed == std::string::npos) break;
    wide += L"\r\n";
    start = feed + 1;
  }
  if (!write_wide(console, wide)) {
    errno = EIO;
    return -1;
  }
  return static_cast<std::ptrdiff_t>(length);
}

// Writes out, at the end of the program, the bytes of a character that its
// output ended inside: they show in the ANSI code page.
struct ShowHeldBytes {
  ~ShowHeldBytes() {
    for (int fd = 1; fd < 3; ++fd) {
      HeldBytes& held = held_bytes[fd];
      const HANDLE console = held.count > 0 ? console_of(fd) : nullptr;
      if (console == nullptr) continue;
      std::wstring wide;
      append_wide(held.bytes, held.count, wide);
      write_wide(console, wide);
    }
  }
} show_held_bytes;

}  // namespace

int run_with_utf8_arguments(int argc, wchar_t** argv, int (*run)(int argc, char** argv)) {
  std::vector<std::string> texts;
  const std::string message = utf8_arguments(argc, argv, texts);
  if (!message.empty()) {
    write_message(1, message);  // among the results, as every message on Windows
    return 1;
  }
  std::vector<char*> args;
  for (std::string& text : texts) args.push_back(text.data());
  args.push_back(nullptr);
  return run(argc, args.data());
}

bool holds_list(int fd) {
  // Any character device counts as a terminal: the console, and also the
  // null device or a serial port, from which the default list is then read.
  HANDLE input = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return !(input != INVALID_HANDLE_VALUE && GetFileType(input) == FILE_TYPE_CHAR);
}

const std::uint32_t* legacy_code_page() {
  // Asked of the system once: each byte alone, as the ANSI code page reads it.
  static const struct CodePage {
    bool single_byte = false;
    std::uint32_t points[128] = {};
  } ansi = [] {
    CodePage page;
    CPINFO info;
    page.single_byte = GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char c = static_cast<char>(byte);
      wchar_t wide[2];
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, wide, 2) == 1 &&
          (wide[0] < 0xD800 || wide[0] > 0xDFFF))
        page.points[byte - 0x80] = wide[0];
    }
    return page;
  }();
  return ansi.single_byte ? ansi.points : nullptr;
}

std::string own_program_path(const char* argv0) {
  // The system names the executable file of the running process, in
  // UTF-16, which is held in UTF-8 as the arguments are. A name that fills
  // the buffer may have been cut short: ask again with more room.
  std::wstring wide(512, L'\0');
  while (wide.size() <= LONGEST_PATH) {
    DWORD n = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
    if (n == 0) break;
    if (n < wide.size()) {
      std::string path;
      std::size_t lone;
      if (!append_utf8(wide.data(), n, path, lone)) break;  // a name no UTF-8 can hold
      return path;
    }
    wide.resize(wide.size() * 2);
  }
  return argv0 != nullptr ? argv0 : "";
}

int open_for_reading(const char* path) {
  // Names are UTF-8, as the arguments are, and open by the wide call; a
  // name that is not UTF-8 is taken in the ANSI code page. Text mode: CR LF
  // reads as a line feed, and Ctrl+Z ends the input.
  std::wstring wide;
  int fd = wide_of_utf8(path, wide) ? _wopen(wide.c_str(), _O_RDONLY | _O_TEXT) : _open(path, _O_RDONLY | _O_TEXT);
  if (fd < 0) return -1;
  struct _stat64 info;
  if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFDIR) != 0) {
    _close(fd);
    return -1;
  }
  return fd;
}

void close_file(int fd) { _close(fd); }

std::ptrdiff_t read_some(int fd, void* data, std::size_t length) {
  unsigned int count = length < INT_MAX ? static_cast<unsigned int>(length) : INT_MAX;
  return _read(fd, data, count);
}

std::ptrdiff_t write_some(int fd, const void* data, std::size_t length) {
  if (const HANDLE console = console_of(fd)) return write_console(console, fd, data, length);
  // The run-time library's write takes an unsigned int count; a longer
  // block goes out in more than one call.
  unsigned int count = length < INT_MAX ? static_cast<unsigned int>(length) : INT_MAX;
  int n = _write(fd, data, count);
  // A write to a pipe whose reader has gone fails with ERROR_NO_DATA (Wine:
  // ERROR_PIPE_NOT_CONNECTED), which the run-time library reports as
  // EINVAL; it is told as POSIX's EPIPE.
  if (n < 0 && errno == EINVAL && pipe_reader_gone(GetLastError())) errno = EPIPE;
  return n;
}

bool reader_went_away(int error) { return error == EPIPE; }

bool is_terminal(int fd) { return console_of(fd) != nullptr; }

namespace {

// What the handler wipes, set before it is installed. The system runs the
// handler on a thread of its own; the process ends when it returns FALSE.
volatile HANDLE wipe_handle = INVALID_HANDLE_VALUE;
volatile LONG wipe_columns = 0;
bool handler_installed = false;

BOOL WINAPI wipe_and_end(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  static const char spaces[] = "                                                                ";
  LONG columns = wipe_columns;
  DWORD written;
  if (columns > 0) {
    WriteFile(wipe_handle, "\r", 1, &written, nullptr);
    for (; columns > 0; columns -= static_cast<LONG>(sizeof spaces - 1)) {
      DWORD n = columns < static_cast<LONG>(sizeof spaces - 1) ? static_cast<DWORD>(columns) : sizeof spaces - 1;
      WriteFile(wipe_handle, spaces, n, &written, nullptr);
    }
    WriteFile(wipe_handle, "\r", 1, &written, nullptr);
  }
  return FALSE;  // on to the system's own handling, which ends the program
}

}  // namespace

void wipe_line_on_interrupt(int fd, int columns) {
  if (columns > 0) wipe_handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  wipe_columns = columns > 0 ? columns : 0;
  if (columns > 0 && !handler_installed) handler_installed = SetConsoleCtrlHandler(wipe_and_end, TRUE) != 0;
  if (columns <= 0 && handler_installed) handler_installed = SetConsoleCtrlHandler(wipe_and_end, FALSE) == 0;
}

}  // namespace wordgames
