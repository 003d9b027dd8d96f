/*
 * Turns a list name into an open descriptor: set_list_name expands a leading '=' beforehand, since
 * open_word_list does not, and the ListFile returned closes only a descriptor opened here, never
 * standard input.
 */
#include "list_location.h"

#include "platform/platform.h"

namespace wordgames::wordlist {

size_t program_dir(std::string& list_path, const std::string& own_path) {
  list_path = own_path;
  size_t cut = list_path.find_last_of("/\\:");
  // For "/opt/wg/find" the last slash is at 7, so 8 is returned, and replacing from there keeps
  // "/opt/wg/".
  return cut == std::string::npos ? 0 : cut + 1;
}

void set_list_name(std::string& list_path, const char* name, const char* argv0) {
  if (name[0] == '=') {
    size_t dir = program_dir(list_path, wordgames::own_program_path(argv0));
    list_path.replace(dir, std::string::npos, name + 1);
  } else {
    list_path = name;
  }
}

ListFile::~ListFile() {
  // A moved-from ListFile has owned_ false, so the descriptor is closed once.
  if (owned_) wordgames::close_file(fd_);
}

ListFile open_word_list(const std::string& list_name, const char* argv0, const wordgames::Env& env) {
  std::string list_path = list_name;
  if ((list_path.empty() && wordgames::holds_list(env.in)) || list_path == "-") return ListFile(env.in, false);
  if (list_path.empty()) {
    size_t dir = program_dir(list_path, wordgames::own_program_path(argv0));
    list_path.replace(dir, std::string::npos, "word.lst");
  }
  int fd = wordgames::open_for_reading(list_path.c_str());
  if (fd < 0) wordgames::fail({"Error: unable to open \"", list_path, "\".\n"});
  return ListFile(fd, true);
}

}  // namespace wordgames::wordlist
