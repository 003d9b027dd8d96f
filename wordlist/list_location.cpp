#include "list_location.h"

#include <sys/stat.h>

#include "fail.h"
#include "output.h"
#include "platform/platform.h"

size_t program_dir(std::string& list_path, const std::string& own_path) {
  list_path = own_path;
  size_t cut = list_path.find_last_of("/\\:");
  return cut == std::string::npos ? 0 : cut + 1;
}

void set_list_name(std::string& list_path, const char* name, const char* argv0) {
  if (name[0] == '=') {
    size_t dir = program_dir(list_path, own_program_path(argv0));
    list_path.replace(dir, std::string::npos, name + 1);
  } else {
    list_path = name;
  }
}

[[noreturn]] static void cannot_open(const std::string& name) {
  out_str("Error: unable to open \"");
  out_bytes(name.data(), name.size());
  out_str("\".\n");
  end_run(1);
}

void open_word_list(WordList& list, std::string& list_path, const char* argv0) {
  if ((list_path.empty() && stdin_is_list()) || list_path == "-") {
    attach_word_list(list, stdin);
    return;
  }
  if (list_path.empty()) {
    size_t dir = program_dir(list_path, own_program_path(argv0));
    list_path.replace(dir, std::string::npos, "word.lst");
  }
  FILE* stream = std::fopen(list_path.c_str(), "r");
  if (stream == nullptr) cannot_open(list_path);
  // A directory opens, but cannot be read as a list.
  struct stat info;
  if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    cannot_open(list_path);
  }
  attach_word_list(list, stream);
}

void close_word_list(WordList& list) {
  if (list.stream != nullptr) std::fclose(list.stream);
  list.stream = nullptr;
}
