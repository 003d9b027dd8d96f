#include "command_line.h"

#include <climits>
#include <cstring>

#include "banner.h"
#include "char_class.h"
#include "fail.h"
#include "list_location.h"
#include "output.h"
#include "platform/platform.h"

namespace {

constexpr int NUMBER_LIMIT = 99;  // the largest N of a number form

const char usage_text[] =
    "\n"
    "Extract words out of a set of letters.\n"
    "\n"
    "trumo [-f list] [-st] [range] letters [words]\n"
    "\n"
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
    "otherwise from WORD.LST in the same directory as the executable.\n"
    "If LIST starts with '=', it will be substituted with the above path.\n";

bool is_digit(char c) { return char_class[static_cast<unsigned char>(c)] & CLS_DIGIT; }

bool is_letter_or_digit(char c) { return char_class[static_cast<unsigned char>(c)] & (CLS_LETTER | CLS_DIGIT); }

// Reads the decimal digits at p, moving p past them; no digits give 0, and a
// number too large for an int gives the largest int.
int read_digits(const char*& p) {
  long long n = 0;
  for (; is_digit(*p); ++p) {
    n = n * 10 + (*p - '0');
    if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1;  // held just past the limit
  }
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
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
void read_word_lengths(int n, const char* p, TrumoSettings& s) {
  int count = 0;
  s.word_lengths[count++] = n;
  while (is_sign(*p)) {
    ++p;
    if (count == MAX_WORD_LENGTHS) fail("Error: too many word lengths (at most 100).\n");
    s.word_lengths[count++] = read_signed(p);
  }
  s.lengths_given = count;
  s.word_count = count;
}

// Applies the argument as a number form: a range, a word count or a list of
// word lengths, depending on whether the letters came before it. False when
// it is none of them, and so the letters.
bool apply_number_form(const char* arg, TrumoSettings& s) {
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
    read_word_lengths(n, p - 1, s);
    return true;
  }
  if (!is_digit(*p)) return false;
  int m = read_digits(p);
  if (m > NUMBER_LIMIT || *p != 0) return false;
  s.min_len = n;
  s.max_len = m;
  return true;
}

// Applies the option group argv[i]; returns the position of the last
// argument it used (the next one when -f takes it).
int apply_options(int argc, char** argv, int i, TrumoSettings& s) {
  for (const char* p = argv[i] + 1; *p != 0; ++p) {
    switch (*p) {
      case 'f': {
        const char* name = p + 1;  // the rest of the group is the name
        if (*name == 0) {
          if (i + 1 >= argc) fail("Error: missing filename.\n");
          name = argv[++i];
        }
        set_list_name(s.list_path, name, argv[0]);
        return i;
      }
      case 's': s.sort_words = true; break;
      case 't': s.separator = '\t'; break;
      case '/': break;
      case '?': show_help(false);
      default: out_printf("Error: unknown option '%c'.\n", *p); end_run(1);
    }
  }
  return i;
}

}  // namespace

void show_help(bool version_only) {
  write_banner("Trumolon");
  if (!version_only) out_str(usage_text);
  end_run(0);
}

int parse_command_line(int argc, char** argv, TrumoSettings& s) {
  if (argc < 2) show_help(false);
  if (std::strcmp(argv[1], "--help") == 0) show_help(false);
  if (std::strcmp(argv[1], "--version") == 0) show_help(true);
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (begins_option_group(arg)) {
      i = apply_options(argc, argv, i, s);
    } else if (!(is_letter_or_digit(arg[0]) && apply_number_form(arg, s))) {
      s.letters_index = i;
    }
  }
  return s.letters_index;
}
