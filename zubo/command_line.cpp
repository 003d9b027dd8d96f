#include "command_line.h"

#include <cstdio>

#include "banner_config.h"
#include "fail.h"
#include "number.h"
#include "options.h"
#include "output.h"

namespace {

const char BANNER[] = "Zubolon " BANNER_CREDIT
                      "\n"
                      "Version 1.00, " BANNER_DATE "\n" BANNER_HOME "\n";

const char USAGE[] =
    "\n"
    "Format a list into a set of columns.\n"
    "\n"
    "zubo [-cf] [-w WIDTH] [-h HEIGHT] [file]\n"
    "\n"
    "-c        continuous display - don't pause at end of page\n"
    "-f        flow - don't add a blank line between pages\n"
    "-w        use WIDTH characters across\n"
    "-h        use HEIGHT lines for each column\n"
    "file      the file to format (default is standard input)\n"
    "\n"
    "The default width and height is the screen width and height;\n"
    "use -h0 (or -h1) for a single page.\n";

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int read_decimal(const char* text) {
  while (is_space(*text)) {
    ++text;
  }
  return wordgames::read_number(text, wordgames::Sign::allowed).clamped();
}

void show_help(Settings& s, bool version_only) {
  put_text(s, BANNER);
  if (!version_only) {
    put_text(s, USAGE);
  }
  finish_output(s);
  end_program(0);
}

void parse_arguments(Settings& s, int argc, char** argv) {
  switch (wordgames::first_argument(argc, argv)) {
    case wordgames::FirstArgument::help: show_help(s, false);
    case wordgames::FirstArgument::version: show_help(s, true);
    case wordgames::FirstArgument::none: break;
  }
  wordgames::ArgScanner args(argc, argv);
  while (args.next()) {
    if (!args.is_option()) {
      s.input_path = args.argument();  // a later name replaces an earlier one
      continue;
    }
    const char letter = args.letter();
    switch (letter) {
      case 'c': s.pause_pages = false; break;
      case 'f': s.blank_between = false; break;
      case '?': show_help(s, false);
      case 'w':
      case 'h': {
        // The rest of the argument, or else the next one, is the value.
        const char* value = args.take_value();
        if (value == nullptr) {
          fail_on_output(s, "Error: missing value.\n");
        }
        (letter == 'w' ? s.width : s.height) = read_decimal(value);
        break;
      }
      default: fail_on_output(s, "Error: unknown option '%c'.\n", letter);
    }
  }
}
