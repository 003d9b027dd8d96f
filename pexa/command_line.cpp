/*
 * Turns the argument vector into a PexaSettings and prints the help texts. parse_command_line
 * hands the walk over the arguments to walk_arguments and supplies callbacks: option letters go
 * one at a time to apply_option, and other arguments are tried as "!", then as a length range, and
 * are otherwise taken as the pattern. The results gather in the one settings object, so the order
 * of arguments matters where two of them write the same field. Help requests and errors end the
 * run from inside the walk and don't come back to the caller.
 */
#include "command_line.h"

#include <climits>

#include "banner.h"
#include "list_location.h"
#include "number.h"
#include "options.h"
#include "platform/platform.h"

namespace wordgames::pexa {

using wordgames::ArgScanner;
using wordgames::Sign;
using wordgames::Writer;

namespace {

// Exclusive, so 99 is the largest length a range can name. A longer run of digits such as 1231234
// falls through to being a pattern of digit wildcards.
constexpr int RANGE_LIMIT = 100;

// LIST_NAME_IN_HELP is joined to its neighbours at compile time and so has to be a string literal.
const char usage_text[] =
    "\n"
    "Search a word list for words matching a pattern.\n"
    "\n"
    "pexa [-?[x|w]] [-abcdpsS] [-f list] [-N] [range] [!] [pattern]\n"
    "\n"
    "-?        this help\n"
    "-?x       example patterns\n"
    "-?w       equivalents to LEXTO\n"
    "-a        ignore accents\n"
    "-b        show anagram balances\n"
    "-c        match case\n"
    "-d        allow digits to be duplicated\n"
    "-f list   use LIST for the word list (\"-\" for standard input)\n"
    "-p        treat dot and digits as letters, not wildcards\n"
    "-s        sort by length, shortest first\n"
    "-S        sort by length, longest first\n"
    "-N        find words different by N letters\n"
    "range     the minimum and maximum word lengths to consider:\n"
    "  N-      N or fewer letters\n"
    "  N       exactly N letters\n"
    "  N+      N or more letters\n"
    "  N-M     between N and M letters, inclusive\n"
    "!         find words which do NOT match the pattern\n"
    "pattern   the pattern to match, which may contain:\n"
    "  *             match any number of letters\n"
    "  ?             match a single letter\n"
    "  N             a digit 0-9 matches the same letter it first matched\n"
    "  [SET]         match a single letter from SET\n"
    "  [!SET]        match a single letter NOT from SET\n"
    "  ;SET          words CONSISTING of ALL the letters from SET (may include '?')\n"
    "  ;SET*         words CONTAINING ALL the letters from SET\n"
    "  ;SET*[!NOT]   as above, but exclude words with letters from NOT\n"
    "  ;[!SET]       words not containing the letters from SET\n"
    "  ;/SET         words CONSISTING of ANY letters from SET\n"
    "  ;/SET*        words CONTAINING ANY letters from SET\n"
    "  ;SE/T         words consisting of AT LEAST TWO of the letters from SET; or\n"
    "                words consisting of ALL or ALL BUT ONE of the letters from SET\n"
    "  ;N/SET        words consisting of AT LEAST N letters from SET;\n"
    "  ;SE=T*        words containing ONLY TWO of the letters from SET; or\n"
    "                words containing ALL BUT ONE of the letters from SET\n"
    "  ;N=SET        words CONSISTING of EXACTLY N letters from SET\n"
    "  ;N=SET*       words CONTAINING EXACTLY N letters from SET\n"
    "  ;N*SET        words CONTAINING EXACTLY N letters from SET (with duplicates)\n"
    "  PAT;SET       words matching PAT and CONTAINING ANY from SET\n"
    "\n"
    "Notes: the range will be adjusted to fit the pattern;\n"
    "       '.' is an alternative to '?';\n"
    "       '^' is an alternative to '!';\n"
    "       ':' is an alternative to ';';\n"
    "       punctuation is usually ignored, but if it is in the pattern\n"
    "        it must match in the word.\n"
    "The default word list is taken from standard input if it is redirected,\n"
    "otherwise from " LIST_NAME_IN_HELP
    " in the same directory as the executable.\n"
    "If LIST starts with '=', it will be substituted with the above path.\n";

// Many of these patterns, and of the PEXA column in the table below, are also cases in
// matcher_test.cpp; a change in what a pattern selects has to be carried to both places.
const char examples_text[] =
    "word         is \"word\" in the list?\n"
    "w..d..s      seven-letter words starting with \"w\", having \"d\" in the middle\n"
    "               and ending with \"s\"\n"
    "pre*in*end   words starting with \"pre\", containing \"in\" and ending with \"end\"\n"
    "*112233*     words containing three consecutive (and different) doubles\n"
    "5            all the five-letter words\n"
    "5+           all the five-, six-, seven-, ... letter words\n"
    "5-           all the one- to five-letter words\n"
    "5-7 *[st]    all the five- to seven-letter words that end with \"s\" or \"t\"\n"
    ";abcd*       all the words that contain the letters \"abcd\"\n"
    ";/abcd*      all the words that contain at least one from \"abcd\"\n"
    "..;abcd      all the two-letter words that can be made out of \"abcd\"\n"
    "2 ;abcd      as above\n"
    ";ab/cd       all the two- to four-letter words that can be made out of \"abcd\"\n"
    ";abcd..      all the six-letter words that contain the letters \"abcd\"\n"
    "6 ;abcd      as above\n"
    "6 ;abc/d     all the six-letter words that contain three or four from \"abcd\"\n"
    "6 ;2/abcd    all the six-letter words that contain at least two from \"abcd\"\n"
    "6 ;/abcd     all the six-letter words that contain at least one from \"abcd\"\n"
    "6 ;abcd=     all the six-letter words that contain exactly one each of \"abcd\"\n"
    "6 ;2=abcd    all the six-letter words that contain exactly two from \"abcd\"\n"
    "-1 bear;yt   words different to \"bear\" by one letter, which is \"y\" or \"t\"\n"
    "*a*e*i*o*u*;[!aeiou]   words that have the vowels exactly in order\n";

// Tabs bring the right column to position 24 with stops of eight: a left side of up to 15
// characters takes two tabs, one of 16 to 23 takes one.
const char equivalents_text[] =
    "LEXTO\t\t\tPEXA\n"
    "-----\t\t\t----\n"
    "search  XXXX FILENAME\tpexa -f FILENAME XXXX\n"
    "prefix  super\t\tpexa super*\n"
    "suffix  ing\t\tpexa *ing\n"
    "inset   work\t\tpexa *work*\n"
    "pattern 1231234\t\tpexa 1231234\n"
    "xfind   w?ee?\t\tpexa w?ee?\n"
    "xfind   ???????\t\tpexa 7\n"
    "anagram retin??\t\tpexa ;/retin??\n"
    "bingo   abcde??\t\tpexa ;abcde??\n"
    "hookto  band adeinos\tpexa *band*;adeinos\n"
    "unscr   owkni?7r\tpexa ......r;owkni.\n"
    "\t\t\tpexa 7 *r;owkni\n"
    "ofset   abcd 3\t\tpexa ;abc/d*\n"
    "\t\t\tpexa ;3/abcd*\n"
    "xtract  qt~er\t\tpexa ;qt*[!er]\n"
    "select  aqtz~er 3\tpexa ;aqt=z*[!er]\n"
    "vowels  4\t\tpexa ;4*aeiou\n"
    "1dif    bear\t\tpexa -1 bear\n"
    "1dif    bear 2\t\tpexa -2 bear\n";

// A digit as the command line knows it, whatever -p makes of digits later.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the decimal number at p into n, moving p past its digits; false
// when it is RANGE_LIMIT or more.
bool read_bound(const char*& p, int& n) {
  // p and n are both changed even when the bound is refused, so a caller that gets false has to
  // drop them.
  wordgames::Number number = wordgames::read_number(p, Sign::none);
  p = number.end;
  n = number.clamped();
  return number.value < RANGE_LIMIT;
}

// Applies a range argument (N, N+, N-, N+M, N-M); false when the argument
// is no range.
bool apply_range(const char* arg, PexaSettings& s) {
  // Works on a copy of the pointer and on local bounds, so an argument refused halfway, such as
  // "5-x", leaves the settings untouched and can still be used whole as a pattern.
  const char* p = arg;
  int n;
  if (!read_bound(p, n)) return false;
  // Starting from the bounds already held lets one-sided ranges combine: "3+" followed by "5-"
  // gives 3 to 5.
  int lo = s.min_len, hi = s.max_len;
  if (*p == 0) {
    lo = hi = n;
  } else if (*p == '+' || *p == '-') {
    char sign = *p++;
    if (*p == 0) {
      (sign == '+' ? lo : hi) = n;
    } else {
      int m;
      // A digit must follow the sign directly, the second bound has the same limit, and nothing
      // may come after it. "5-7" gives 5 and 7, while "5-100" and "5-7x" are refused.
      if (!is_digit(*p) || !read_bound(p, m) || *p != 0) return false;
      lo = n;
      hi = m;
    }
  } else {
    return false;
  }
  s.min_len = lo;
  s.max_len = hi;
  // Set even when the range repeats the bounds already held, so a typed range can be told from
  // none.
  s.range_given = true;
  return true;
}

// Adds a digit of an option group to the count of -N; ten digits and more
// hold it at the largest int.
void add_diff_digit(PexaSettings& s, char digit) {
  // The digits arrive one by one: for -12 the count goes from 0 to 1, then 1 * 10 + 2 = 12. The
  // sum is formed in long long because ten times a count near INT_MAX would overflow an int.
  // Nothing resets the count between groups, so -1 -2 also makes 12.
  long long count = static_cast<long long>(s.diff_count) * 10 + (digit - '0');
  s.diff_count = count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

// One option letter of a group.
void apply_option(ArgScanner& args, char** argv, PexaSettings& s, Writer& out) {
  char c = args.letter();
  // Digits are taken before the switch because they build up a number rather than set a flag.
  if (is_digit(c)) {
    add_diff_digit(s, c);
    return;
  }
  switch (c) {
    // Needs no break: show_help is [[noreturn]]. The character after the '?' selects the text, so
    // -?x shows the examples.
    case '?': show_help(help_text_for(*args.rest()), out);
    case 'b': s.show_balances = true; break;
    case 'c': s.fold_case = false; break;
    // By default different digits must stand for different letters: 1*2 finds abcd but not abca,
    // and with -d it finds both.
    case 'd': s.distinct_digits = false; break;
    case 'p': s.dot_digit_letters = true; break;
    case 'a': s.ignore_accents = true; break;
    // Shares its field with -S, so the later of the two wins.
    case 's': s.sort_mode = SortMode::shortest_first; break;
    case 'S': s.sort_mode = SortMode::longest_first; break;
    case 'f': {
      const char* name = args.take_value();  // the rest of the group is the name
      // Has to come before set_list_name, which would otherwise be handed a null name.
      if (name == nullptr) wordgames::fail(out, "Error: missing filename.\n");
      wordlist::set_list_name(s.list_path, name, argv[0]);
      break;
    }
    default: wordgames::fail_unknown_option(args, out);
  }
}

}  // namespace

// An unknown selector is no error; like a plain -?, it gives the usage.
HelpText help_text_for(char selector) {
  switch (selector) {
    case 'x': return HelpText::examples;
    case 'w': return HelpText::equivalents;
    case 'v': return HelpText::banner;
    default: return HelpText::usage;
  }
}

void show_help(HelpText text, Writer& out) {
  switch (text) {
    case HelpText::examples: out.text(examples_text); break;
    case HelpText::equivalents: out.text(equivalents_text); break;
    case HelpText::banner: wordgames::write_banner(out, "Pexalon"); break;
    case HelpText::usage:
      // Only the usage is preceded by the banner; the examples and equivalents are printed bare.
      wordgames::write_banner(out, "Pexalon");
      out.text(usage_text);
      break;
  }
  // Keeps the [[noreturn]] promise for every text, on which the '?' case of apply_option relies.
  wordgames::end_run(0);
}

void parse_command_line(int argc, char** argv, PexaSettings& s, Writer& out) {
  wordgames::walk_arguments(
      argc, argv, wordgames::NoArguments::show_help,
      [&](bool version_only) { show_help(version_only ? HelpText::banner : HelpText::usage, out); },
      [&](ArgScanner& args) { apply_option(args, argv, s, out); },
      [&](const char* arg, int place) {
        // Only a lone "!" inverts here; "!pre*" is kept whole as the pattern. An argument that
        // starts with a digit but is no range, such as "1*1" or "1a", also becomes the pattern.
        // Its place in argv is stored, not its text, and a later pattern replaces an earlier one.
        if (arg[0] == '!' && arg[1] == 0)
          s.invert = true;
        else if (!(is_digit(arg[0]) && apply_range(arg, s)))
          s.pattern_arg = place;
      });
}

}  // namespace wordgames::pexa
