// The command-line grammar the suite's programs share: option letters
// grouped behind "-" (and "/" on Windows), a "/" inside a group passed over,
// a lone "-" ignored; a letter with a value takes the rest of its argument,
// or else the next argument; "--" ends the options, so that every argument
// after it is a plain one, "-" or "/" before it or not; "--help" and
// "--version" count only as the whole first argument.
#pragma once
#include <string_view>

#include "writer.h"

namespace wordgames {

// What the first argument alone asks for.
enum class FirstArgument { none, help, version };
FirstArgument first_argument(int argc, char** argv);

// Walks the arguments after argument 0, yielding each option letter of each
// group and each argument that is no option group, in order.
class ArgScanner {
 public:
  ArgScanner(int argc, char** argv) : argc_(argc), argv_(argv) {}

  // Moves to the next option letter or plain argument; false at the end.
  bool next();
  // An option letter (else a plain argument) was reached.
  bool is_option() const { return letter_ != nullptr; }
  char letter() const { return *letter_; }
  // The option letter as it is written: one character, the bytes of its
  // UTF-8 sequence (a byte of its own where there is none).
  std::string_view letter_text() const;
  // The option group the letter is in, whole, as it was typed.
  std::string_view group() const { return argv_[index_]; }
  // The plain argument reached, and its place among the arguments.
  char* argument() const { return argv_[index_]; }
  int index() const { return index_; }
  // The rest of the group after the option letter, not taken.
  const char* rest() const { return letter_ + 1; }
  // The value of the option letter: the rest of its argument when anything
  // follows the letter, else the next argument, which is used up; null when
  // there is none. The rest of the group is not read as options.
  char* take_value();

 private:
  int argc_;
  char** argv_;
  int index_ = 0;
  char* letter_ = nullptr;      // the option letter reached, inside argv_[index_]
  bool options_ended_ = false;  // "--" was passed
};

// Ends the run with the message of an unknown option, which names the
// argument as it was typed: "--verbose" or "-x" alone, and in a group of
// more letters the letter the scanner has reached as well ('x' in '-sx').
[[noreturn]] void fail_unknown_option(const ArgScanner& args, Writer& out);

// What a command line without arguments asks for.
enum class NoArguments { show_help, nothing };

// Walks a whole command line: no arguments (when that shows the help), or
// a "--help" or "--version" first argument, go to on_help(version_only),
// which ends the run; then each option letter goes to on_option(scanner) and
// each plain argument to on_argument(text, place).
template <class Help, class Option, class Argument>
void walk_arguments(int argc, char** argv, NoArguments none, Help on_help, Option on_option, Argument on_argument) {
  if (argc < 2 && none == NoArguments::show_help) on_help(false);
  FirstArgument first = first_argument(argc, argv);
  if (first != FirstArgument::none) on_help(first == FirstArgument::version);
  ArgScanner args(argc, argv);
  while (args.next()) {
    if (args.is_option())
      on_option(args);
    else
      on_argument(args.argument(), args.index());
  }
}

}  // namespace wordgames
