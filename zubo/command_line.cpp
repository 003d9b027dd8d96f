/*
 * Turns zubo's arguments into Settings, or ends the run with the help, the version or an error
 * message. parse_arguments starts from the default settings and lets walk_arguments call back for
 * help requests, option letters and file names. take_option changes one setting per letter,
 * getting numbers through read_decimal.
 */
#include "command_line.h"

#include "banner.h"
#include "number.h"
#include "options.h"

namespace wordgames::zubo {

namespace {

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
    "The default width is the screen width, and the default height the screen\n"
    "height less one, for the prompt (the whole height with -f);\n"
    "use -h0 (or -h1) for a single page.\n";

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int read_decimal(const char* text) {
  while (is_space(*text)) {
    ++text;
  }
  return wordgames::read_number(text, wordgames::Sign::allowed).clamped();
}

void show_help(wordgames::Writer& out, HelpText text) {
  wordgames::write_banner(out, "Zubolon");
  if (text == HelpText::usage) {
    out.text(USAGE);
  }
  wordgames::end_run(0);
}

namespace {

// Takes the option letter the scanner has reached, with its value.
void take_option(wordgames::ArgScanner& args, Settings& s, wordgames::Writer& out) {
  // Kept in a variable because the letter is needed again after the value has been taken, to
  // choose between width and height.
  const char letter = args.letter();
  switch (letter) {
    case 'c': s.pause_pages = false; break;
    case 'f': s.blank_between = false; break;
    // Needs no break: show_help never returns, so control can't run on into the width and height
    // case.
    case '?': show_help(out, HelpText::usage);
    case 'w':
    case 'h': {
      // The rest of the argument, or else the next one, is the value.
      const char* value = args.take_value();
      if (value == nullptr) {
        // This has to end the run, since read_decimal would otherwise dereference the null value.
        wordgames::fail(out, "Error: missing value.\n");
      }
      (letter == 'w' ? s.width : s.height) = read_decimal(value);
      break;
    }
    default: wordgames::fail_unknown_option(args, out);
  }
}

}  // namespace

Settings parse_arguments(int argc, char** argv, wordgames::Writer& out) {
  // The defaults stand for every option that isn't given; width and height are then -1, so "-w -1"
  // gives the same settings as no -w.
  Settings s;
  wordgames::walk_arguments(
      argc, argv, wordgames::NoArguments::nothing,
      [&](bool version_only) { show_help(out, version_only ? HelpText::version : HelpText::usage); },
      [&](wordgames::ArgScanner& args) { take_option(args, s, out); },
      [&](char* arg, int) { s.input_path = arg; });  // a later name replaces an earlier one
  return s;
}

}  // namespace wordgames::zubo
