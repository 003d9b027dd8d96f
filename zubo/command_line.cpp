#include "command_line.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "banner_config.h"
#include "fail.h"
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
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  // Gather the magnitude, saturating just beyond the range of an int.
  const long long limit = static_cast<long long>(INT_MAX) + 1;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > limit) {
      value = limit;
    }
  }
  if (negative) {
    value = -value;
  }
  if (value > INT_MAX) {
    return INT_MAX;
  }
  return static_cast<int>(value);  // at least -limit, which is INT_MIN
}

void show_help(Settings& s, bool version_only) {
  put_text(s, BANNER);
  if (!version_only) {
    put_text(s, USAGE);
  }
  finish_output(s);
  end_program(0);
}

namespace {

// Takes the option letters of argv[index]; gives the index of the last
// argument used, which is the next one when a value stands there.
int parse_option_group(Settings& s, int argc, char** argv, int index) {
  for (const char* letter = argv[index] + 1; *letter != '\0'; ++letter) {
    switch (*letter) {
      case 'c': s.pause_pages = false; break;
      case 'f': s.blank_between = false; break;
      case '/': break;
      case '?': show_help(s, false);
      case 'w':
      case 'h': {
        const char* value = letter + 1;
        if (*value == '\0') {
          if (index + 1 >= argc) {
            fail_on_output(s, "Error: missing value.\n");
          }
          value = argv[++index];
        }
        (*letter == 'w' ? s.width : s.height) = read_decimal(value);
        return index;  // the rest of the argument was the value
      }
      default: fail_on_output(s, "Error: unknown option '%c'.\n", *letter);
    }
  }
  return index;
}

}  // namespace

void parse_arguments(Settings& s, int argc, char** argv) {
  if (argc < 2) {
    return;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    show_help(s, false);
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    show_help(s, true);
  }
  for (int index = 1; index < argc; ++index) {
    if (begins_option_group(argv[index])) {
      index = parse_option_group(s, argc, argv, index);
    } else {
      s.input_path = argv[index];  // a later name replaces an earlier one
    }
  }
}
