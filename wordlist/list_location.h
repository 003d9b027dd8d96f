// Where the word list is found, and its opening.
#pragma once
#include <string>

#include "run.h"

namespace wordgames::wordlist {

// Puts the program's own path into list_path and returns the position just
// after its last slash, backslash or colon (0 when it has none).
size_t program_dir(std::string& list_path, const std::string& own_path);

// Stores the name given with -f: a leading '=' stands for the program's
// directory; any other name is taken as it is.
void set_list_name(std::string& list_path, const char* name, const char* argv0);

// The open list of a run: standard input, or a file the run opened and
// closes when it ends.
class ListFile {
 public:
  ListFile(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ListFile(ListFile&& other) noexcept : fd_(other.fd_), owned_(other.owned_) { other.owned_ = false; }
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;
  ~ListFile();
  int fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

// Opens the list that list_name names: standard input when it is empty and
// standard input holds a list (a file, a pipe or a socket), or when it is
// "-"; word.lst beside the program when it is empty otherwise. A list that
// cannot be opened ends the run with its message.
ListFile open_word_list(const std::string& list_name, const char* argv0, const wordgames::Env& env);

}  // namespace wordgames::wordlist
