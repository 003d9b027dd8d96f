// Where the word list is found, and its opening.
#pragma once
#include <string>

#include "word_reader.h"

// Puts the program's own path into list_path and returns the position just
// after its last slash, backslash or colon (0 when it has none).
size_t program_dir(std::string& list_path, const std::string& own_path);

// Stores the name given with -f: a leading '=' stands for the program's
// directory; any other name is taken as it is.
void set_list_name(std::string& list_path, const char* name, const char* argv0);

// Opens the list that list_path names: standard input when it is empty and
// standard input holds a redirected list (stdin_is_list), or when it is "-";
// word.lst beside the program when it is empty otherwise. A list that
// cannot be opened or read ends the run with its message.
void open_word_list(WordList& list, std::string& list_path, const char* argv0);

// Closes the list, standard input included.
void close_word_list(WordList& list);
