#include "options.h"

#include <cstring>

#include "platform/platform.h"
#include "utf8.h"
#include "writer.h"

namespace wordgames {

FirstArgument first_argument(int argc, char** argv) {
  if (argc < 2) return FirstArgument::none;
  if (std::strcmp(argv[1], "--help") == 0) return FirstArgument::help;
  if (std::strcmp(argv[1], "--version") == 0) return FirstArgument::version;
  return FirstArgument::none;
}

bool ArgScanner::next() {
  // Further letters of the group being read, '/' passed over.
  if (letter_ != nullptr) {
    // Steps over the letter's whole UTF-8 sequence, so that its later bytes are not taken for
    // letters.
    for (letter_ += letter_text().size(); *letter_ == '/'; ++letter_) {
    }
    if (*letter_ != 0) return true;
    letter_ = nullptr;
  }
  // index_ starts at 0, so the first step already passes the program's name.
  while (++index_ < argc_) {
    char* arg = argv_[index_];
    if (options_ended_ || !begins_option_group(arg)) return true;
    if (std::strcmp(arg, "--") == 0) {
      options_ended_ = true;  // every argument after it is a plain one
      continue;
    }
    for (letter_ = arg + 1; *letter_ == '/'; ++letter_) {
    }
    if (*letter_ != 0) return true;
    letter_ = nullptr;  // a lone "-", or one with slashes only
  }
  return false;
}

char* ArgScanner::take_value() {
  char* value = letter_ + 1;
  letter_ = nullptr;
  if (*value != 0) return value;
  if (index_ + 1 >= argc_) return nullptr;
  // Moving index_ here keeps next() from yielding the value again.
  return argv_[++index_];
}

std::string_view ArgScanner::letter_text() const {
  const auto* p = reinterpret_cast<const unsigned char*>(letter_);
  return {letter_, static_cast<std::size_t>(decode_utf8(p, p + std::strlen(letter_)).length)};
}

void fail_unknown_option(const ArgScanner& args, Writer& out) {
  const std::string_view group = args.group();
  const std::string_view letter = args.letter_text();
  // The group's letters, after its "-" (or "/") and without the slashes
  // passed over among them.
  std::size_t letters = 0;
  for (char c : group.substr(1)) letters += c != '/';
  if (group.starts_with("--") || letters == letter.size()) fail(out, {"Error: unknown option '", group, "'.\n"});
  fail(out, {"Error: unknown option '", letter, "' in '", group, "'.\n"});
}

}  // namespace wordgames
