#include "command_line.h"

#include <climits>

#include "banner.h"
#include "char_tables.h"
#include "list_location.h"
#include "number.h"
#include "options.h"
#include "platform/platform.h"

namespace wordgames::trumo {

using wordgames::ArgScanner;
using wordgames::fail;
using wordgames::Sign;
using wordgames::Writer;

namespace {

constexpr int NUMBER_LIMIT = 99;  // the largest N of a number form

const char usage_text[] =
    "\n"
    "Extract words out of a set of letters.\n"
    "\n"
    "trumo [-f list] [-ast] [range] letters [words]\n"
    "\n"
    "-a        ignore accents\n"
    "-f list   use LIST for the word list (\"-\" for standard input)\n"
    "-s        sort the words alphabetically\n"
    "-t        use a tab to separate the words\n"
    "range     the minimum and maximum word lengths to consider:\n"
    "  N-      N or fewer letters\n"
    "  N=      exactly N letters\n"
    "  N[+]    N or more letters\n"
    "  N-M     between N and M letters, inclusive\n"
    "letters   the set of letters to search ('.' or '?' are wild)\n"
    "words     the number of words in the set (which can be 1), or\n"
    "  1-2-... the length of each word in the set\n"
    "\n"
    "The default word list is taken from standard input if it is redirected,\n"
    "otherwise from " LIST_NAME_IN_HELP
    " in the same directory as the executable.\n"
    "If LIST starts with '=', it will be substituted with the above path.\n";

// Digits and letters as the command line knows them, by the start-up tables.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_letter_or_digit(char c) {
  static const wordlist::CharTables start_up =
      wordlist::initial_tables(wordlist::Digits::letters);  // digits are letters too
  return start_up.is_letter(static_cast<unsigned char>(c));
}

// Reads the decimal digits at p, moving p past them; no digits give 0, and a
// number too large for an int gives the largest int.
int read_digits(const char*& p) {
  wordgames::Number n = wordgames::read_number(p, Sign::none);
  p = n.end;
  return n.clamped();
}

// Reads an optional sign and decimal digits at p. Without digits the answer
// is 0 and p stays where it was, sign included. A number beyond the range of
// an int gives the largest or the smallest int.
int read_signed(const char*& p) {
  const char* q = p;
  bool negative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  if (!is_digit(*q)) return 0;
  int n = read_digits(q);
  p = q;
  if (!negative) return n;
  return n == INT_MAX ? INT_MIN : -n;
}

bool is_sign(char c) { return c == '-' || c == '+' || c == '='; }

// A list of word lengths after the letters: n, then one entry behind each
// '-', '+' or '=' that follows a number. It replaces any earlier list or
// word count.
void read_word_lengths(int n, const char* p, TrumoSettings& s, Writer& out) {
  int count = 0;
  s.word_lengths[count++] = n;
  while (is_sign(*p)) {
    ++p;
    if (count == MAX_WORD_LENGTHS) fail(out, "Error: too many word lengths (at most 100).\n");
    s.word_lengths[count++] = read_signed(p);
  }
  s.lengths_given = count;
  s.word_count = count;
}

// Applies the argument as a number form: a range, a word count or a list of
// word lengths, depending on whether the letters came before it. False when
// it is none of them, and so the letters.
bool apply_number_form(const char* arg, TrumoSettings& s, Writer& out) {
  bool after_letters = s.letters_index != 0;
  const char* p = arg;
  int n = read_digits(p);
  if (n > NUMBER_LIMIT) return false;
  if (*p == 0) {
    if (after_letters) {
      s.word_count = n;
      s.lengths_given = 0;  // the later argument wins over a list of lengths
    } else {
      s.min_len = n;
    }
    return true;
  }
  if (!is_sign(*p)) return false;
  char sign = *p++;
  if (*p == 0) {
    if (sign != '-') s.min_len = n;
    if (sign != '+') s.max_len = n;
    return true;
  }
  if (!is_letter_or_digit(*p)) return false;
  if (after_letters) {
    read_word_lengths(n, p - 1, s, out);
    return true;
  }
  if (!is_digit(*p)) return false;
  int m = read_digits(p);
  if (m > NUMBER_LIMIT || *p != 0) return false;
  s.min_len = n;
  s.max_len = m;
  return true;
}

// One option letter of a group.
void apply_option(ArgScanner& args, char** argv, TrumoSettings& s, Writer& out) {
  switch (args.letter()) {
    case 'f': {
      const char* name = args.take_value();  // the rest of the group is the name
      if (name == nullptr) fail(out, "Error: missing filename.\n");
      wordlist::set_list_name(s.list_path, name, argv[0]);
      break;
    }
    case 'a': s.ignore_accents = true; break;
    case 's': s.sort_words = true; break;
    case 't': s.separator = '\t'; break;
    case '?': show_help(HelpText::usage, out);
    default: wordgames::fail_unknown_option(args, out);
  }
}

}  // namespace

void show_help(HelpText text, Writer& out) {
  wordgames::write_banner(out, "Trumolon");
  if (text == HelpText::usage) out.text(usage_text);
  wordgames::end_run(0);
}

void parse_command_line(int argc, char** argv, TrumoSettings& s, Writer& out) {
  wordgames::walk_arguments(
      argc, argv, wordgames::NoArguments::show_help,
      [&](bool version_only) { show_help(version_only ? HelpText::banner : HelpText::usage, out); },
      [&](ArgScanner& args) { apply_option(args, argv, s, out); },
      [&](const char* arg, int place) {
        if (!(is_letter_or_digit(arg[0]) && apply_number_form(arg, s, out))) s.letters_index = place;
      });
}

}  // namespace wordgames::trumo
