// How the end-to-end tests start a built program: natively, or under an
// emulator, as the cross-built Windows programs run through Wine on the
// Linux host. Three variables of the tests' environment choose:
//   WORDGAMES_EMULATOR        the emulator's command (wine); unset or empty:
//                             the programs run natively
//   WORDGAMES_PROGRAM_DIR     the folder of the programs and their word.lst;
//                             unset: the tests' own build folder
//   WORDGAMES_PROGRAM_SUFFIX  the end of the programs' file names (.exe)
// Header only, so that every program's test support can use it.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "utf8.h"

// The emulator's command, or nullptr when the programs run natively.
inline const char* emulator_command() {
  const char* command = std::getenv("WORDGAMES_EMULATOR");
  return command != nullptr && command[0] != '\0' ? command : nullptr;
}

inline bool under_emulator() { return emulator_command() != nullptr; }

// The folder of the programs: WORDGAMES_PROGRAM_DIR, else `own_build`.
inline std::string programs_folder(const std::string& own_build) {
  const char* dir = std::getenv("WORDGAMES_PROGRAM_DIR");
  return dir != nullptr && dir[0] != '\0' ? dir : own_build;
}

// The file name of the program called `name`.
inline std::string program_file(const std::string& name) {
  const char* suffix = std::getenv("WORDGAMES_PROGRAM_SUFFIX");
  return suffix != nullptr ? name + suffix : name;
}

// Whether the file is a Windows executable (it begins with "MZ"), which
// runs under the emulator; other programs (the shell, grep) run natively.
inline bool is_windows_program(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {};
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

// An argument as it must be given to Wine: Wine reads arguments in the
// host's character set (UTF-8 here, see exec_program) and the Windows
// programs take them from the wide command line as UTF-8, so a UTF-8
// argument is given as it is. One that is not UTF-8 cannot reach them as
// its bytes (Wine would pass U+FFFD): each byte beyond ASCII goes as the
// Latin-1 character of its code, which is what the ANSI code page 1252
// reads that byte as for the codes 160 to 255, and the program gets that
// character's UTF-8 form. Codes 128 to 159 differ there.
inline std::string argument_for_emulator(const std::string& argument) {
  const auto* p = reinterpret_cast<const unsigned char*>(argument.data());
  if (wordgames::is_utf8(p, p + argument.size())) return argument;
  std::string latin1;
  for (char c : argument) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      latin1 += c;
    } else {
      latin1 += static_cast<char>(0xC0 | (byte >> 6));
      latin1 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return latin1;
}

// The text that a program wrote, with its line ends as on Linux. The
// Windows programs write their standard streams in text mode, where every
// line feed goes out as CR LF; under the emulator each CR LF is taken back
// to LF before the tests compare. Natively the text is left as it is.
inline std::string as_linux_text(const std::string& text) {
  if (!under_emulator()) return text;
  std::string lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return lf;
}

// A help text as the program writes it: the Windows programs write the
// default list's name in capitals. Natively the text is left as it is.
inline std::string help_seen_from_program(std::string text) {
  if (!under_emulator()) return text;
  for (size_t at; (at = text.find("word.lst in the same")) != std::string::npos;) text.replace(at, 8, "WORD.LST");
  return text;
}

// A host file's name as a program under Wine writes it when it composes
// the name itself (from its own path): Wine's drive Z: is the host's root,
// and the separators are backslashes. Natively the name is left as it is.
inline std::string path_seen_by_program(const std::string& host_path) {
  if (!under_emulator()) return host_path;
  std::string windows = "Z:" + host_path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

// In a child process: becomes `program` with the arguments, under the
// emulator when it is a Windows program; ends with status 127 when it
// cannot be started.
[[noreturn]] inline void exec_program(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  const bool emulated = under_emulator() && is_windows_program(program);
  if (emulated) {
    words.push_back(emulator_command());
    setenv("LC_ALL", "C.UTF-8", 1);  // the character set argument_for_emulator writes
  }
  words.push_back(program);
  for (const std::string& a : arguments) words.push_back(emulated ? argument_for_emulator(a) : a);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (emulated) {
    execvp(argv[0], argv.data());
  } else {
    execv(argv[0], argv.data());
  }
  _exit(127);
}
