// What the suite's programs ask of the system they run on, one unit per
// system: posix_platform.cpp and windows_platform.cpp. zubo's terminal
// services are its own, in zubo/console/.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace wordgames {

// The program's entry, WORDGAMES_MAIN(run): main(), which hands `run` (a
// function of the argument count and texts that gives the exit status) its
// arguments; on Windows wmain(), which takes them from the wide command
// line and hands them on as UTF-8, so that no character is replaced by the
// code page's. An argument that is not valid UTF-16 (a lone surrogate)
// ends the program with a message, before `run`.
#ifdef _WIN32
int run_with_utf8_arguments(int argc, wchar_t** argv, int (*run)(int argc, char** argv));
#define WORDGAMES_MAIN(run) \
  int wmain(int argc, wchar_t** argv) { return wordgames::run_with_utf8_arguments(argc, argv, run); }
#else
#define WORDGAMES_MAIN(run) \
  int main(int argc, char** argv) { return run(argc, argv); }
#endif

// Whether the descriptor (standard input) holds a list redirected to the
// program: on POSIX systems a regular file, a pipe or a socket; a terminal,
// the null device or any other device, and a descriptor that is closed or
// cannot be examined, do not (cron jobs, scripts, editors' filters and
// nohup then get the default list). On Windows anything but a character
// device.
bool holds_list(int fd);

// The full path of the running program, links resolved where the system can
// tell; argument 0 when it cannot.
std::string own_program_path(const char* argv0);

// Opens the file for reading (as text on Windows); -1 when it cannot be
// opened, or is a folder.
int open_for_reading(const char* path);
void close_file(int fd);

// Read and write as the system's calls do: the number of bytes moved, 0 at
// the end of the input, or -1 with errno set. Files and pipes get the bytes
// as they are; on Windows the console gets the characters they stand for,
// a line read as a list's line is (UTF-8, or the legacy code page for one
// that is not UTF-8), whatever the console's own code page.
std::ptrdiff_t read_some(int fd, void* data, std::size_t length);
std::ptrdiff_t write_some(int fd, const void* data, std::size_t length);

// Whether a write that failed with this errno value went to a pipe whose
// reader has gone (program | head -1).
bool reader_went_away(int error);

// How the system reads text that is not UTF-8: the code points of the
// bytes 0x80 to 0xFF in its code page of one byte a character, 0 for a
// byte it has no character for. On Windows that is the ANSI code page
// (Windows-1252 on a Western system), in which lists saved by older
// programs are written. Null where there is none: on POSIX systems, where
// such a byte is a character of its own, and on Windows when the ANSI code
// page takes more than a byte for a character.
const std::uint32_t* legacy_code_page();

// Whether the descriptor is a terminal (on Windows, the console).
bool is_terminal(int fd);

// From now on, until it is called again with 0 columns, an interrupt of
// the program (Ctrl+C at a terminal) first wipes a line of that many
// columns on the descriptor (a carriage return, spaces, a carriage return)
// and then ends the program as the interrupt would have.
void wipe_line_on_interrupt(int fd, int columns);

// Whether the argument begins an option group: "-" everywhere, and "/" too
// on Windows. On other systems "/" begins every absolute path, so such an
// argument is an ordinary one (a pattern, letters or a file).
inline bool begins_option_group(const char* arg) {
#ifdef _WIN32
  return arg[0] == '-' || arg[0] == '/';
#else
  return arg[0] == '-';
#endif
}

// The default word list's name as the usage texts write it: the file's own
// name, and on Windows, where a name is found in any case, in capitals.
#ifdef _WIN32
#define LIST_NAME_IN_HELP "WORD.LST"
#else
#define LIST_NAME_IN_HELP "word.lst"
#endif

// Whether a message that ends a run goes to standard output among the
// results, as the Windows build keeps it; elsewhere messages go to standard
// error, apart from the results, so that a pipeline or a command
// substitution takes no message for a result.
inline constexpr bool MESSAGES_AMONG_RESULTS =
#ifdef _WIN32
    true;
#else
    false;
#endif

}  // namespace wordgames
