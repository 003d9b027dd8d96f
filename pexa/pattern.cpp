#include "pattern.h"

#include <climits>

#include "char_class.h"
#include "fail.h"
#include "matcher.h"

namespace {

inline unsigned char byte(char c) { return static_cast<unsigned char>(c); }

// The lowest and highest code the anagram part gives a count.
struct Span {
  int lo = 256;
  int hi = -1;
  void take(int c) {
    if (c < lo) lo = c;
    if (c > hi) hi = c;
  }
  void store(Pattern& pat) const {
    if (hi < lo) return;
    pat.span_lo = static_cast<unsigned char>(lo);
    pat.span_len = hi - lo + 1;
  }
};

// Counts stop at 255 rather than wrap: no word has that many letters, so a
// count of 255 offers as much as any larger one.
void add_count(unsigned char& count, int more) {
  int sum = count + more;
  count = static_cast<unsigned char>(sum > 255 ? 255 : sum);
}

// Reads the decimal number at *p, moving p past its digits; a number too
// large for an int is taken as the largest int.
int read_count(char*& p) {
  long long n = 0;
  while (char_class[byte(*p)] & CLS_DIGIT) {
    n = n * 10 + (*p - '0');
    if (n > INT_MAX) n = INT_MAX;
    ++p;
  }
  return static_cast<int>(n);
}

void compile_difference(char* text, PexaSettings& settings, Pattern& pat) {
  if (*text == ';' || *text == ':') fail("Error: pattern required in order to find difference.\n");
  pat.text = text;
  char* p = text;
  for (; *p != 0 && *p != ';' && *p != ':'; ++p) {
    if (*p == '*' || *p == '[') fail("Error: only '.' or '?' allowed when finding differences.\n");
    if (*p == '.' && !settings.dot_digit_letters)
      *p = '?';
    else
      *p = static_cast<char>(fold_map[byte(*p)]);
  }
  int length = static_cast<int>(p - text);
  settings.min_len = settings.max_len = length;
  if (settings.diff_count > length) settings.diff_count = length;

  Span span;
  if (*p != 0) {
    for (++p; *p != 0; ++p) {
      char c = *p;
      if (c == '*' || c == '[' || c == '=' || c == '/')
        fail("Error: only '.' or '?' allowed in difference anagrams.\n");
      unsigned char code = c == '.' ? byte('?') : fold_map[byte(c)];
      add_count(pat.letter_counts[code], 1);
      ++pat.need;
      span.take(code);
    }
  }
  if (pat.need < settings.diff_count) {
    add_count(pat.letter_counts[byte('?')], settings.diff_count - pat.need);
    span.take('?');
  }
  if (pat.letter_counts[byte('?')] >= settings.diff_count) pat.need = 0;
  span.store(pat);
}

// The anagram part, from the character after the ';' or ':'.
void compile_anagram(char* part, bool alone, int positional_blanks, PexaSettings& settings, Pattern& pat) {
  int written = 0;         // letters and blanks written
  bool separator = false;  // a '/', '=' or count has been read
  int per_letter = 0;      // the count of the form N*, 0 when not in force
  bool must_not_set = false;
  CharMap written_letters{};  // the letters written so far, folded; blanks are none
  Span span;
  unsigned char& containing = pat.letter_counts[byte('*')];

  char* p = part;
  if (char_class[byte(*p)] & CLS_DIGIT) {
    char* after = p;
    int n = read_count(after);
    if (n == 0) {
      p = after;
    } else if (*after == '/' || *after == '=' || *after == '*') {
      pat.need = n;
      separator = true;
      if (*after != '/') pat.exact = true;
      if (*after == '*') {
        containing = 255;
        per_letter = n > 255 ? 255 : n;  // no word has that many of a letter
      }
      p = after + 1;
    }
  }

  for (; *p != 0; ++p) {
    char c = *p;
    if (c == '*') {
      containing = 255;
    } else if (c == '=' || c == '/') {
      if (separator) fail("Error: only one '=' or '/' allowed in an anagram.\n");
      separator = true;
      if (c == '=') {
        // Only the letters before it: a must-not set's brackets and its '!'
        // are none (its members are in must_not already).
        for (int i = 0; i < 32; ++i) pat.must_not[i] = static_cast<unsigned char>(pat.must_not[i] | written_letters[i]);
        pat.exact = true;
      }
    } else if (c == '[') {
      if (p[1] != '!' && p[1] != '^') fail("Error: set is not supported in anagrams.\n");
      p = parse_set(p + 1, pat.must_not);
      must_not_set = true;
    } else {
      if (!separator || pat.need == 0) ++pat.need;
      if (c == '.' || c == '?') {
        if (per_letter != 0) fail("Error: blanks not allowed with count.\n");
        add_count(pat.letter_counts[byte('?')], 1);
        span.take('?');
      } else {
        unsigned char f = fold_map[byte(c)];
        add_count(pat.letter_counts[f], 1);
        map_add(written_letters, f);
        span.take(f);
        if (pat.exact) {
          if (per_letter != 0) pat.letter_counts[f] = static_cast<unsigned char>(per_letter);
          map_add(pat.must_not, f);
        }
      }
      ++written;
    }
  }

  bool must_not_only = pat.need == 0;
  if (must_not_only) {
    if (!must_not_set) fail("Error: empty or useless anagram pattern.\n");
    pat.need = -1;
    containing = 255;
  } else if (pat.need > written) {
    pat.need = written;
  }

  if (alone) {
    if (!settings.range_given) {
      settings.min_len = separator ? pat.need : written;
      if (containing == 0) settings.max_len = written;
    } else {
      if (pat.need > settings.min_len) {
        if (separator) {
          settings.min_len = pat.need;
          if (settings.max_len < pat.need) settings.max_len = pat.need;
        } else {
          pat.need = settings.min_len;
        }
      }
      if (pat.need < settings.min_len || pat.need < settings.max_len) containing = 255;
    }
  } else if (pat.need >= 2) {
    if (!separator) pat.need = 1;
    // Letters the shortest word leaves over beyond those offered become blanks.
    int free_letters = settings.min_len - (pat.positional_len - positional_blanks);
    if (free_letters > written) {
      add_count(pat.letter_counts[byte('?')], free_letters - written);
      span.take('?');
    }
  }
  if (!must_not_only) span.store(pat);  // with a must-not set alone the span stays empty
}

// Marks the components that hold an item the matcher takes for a digit: a
// digit that a set made a letter before it was written compiles as a
// literal, but still matches as a back-reference, so its bindings must be
// reset before each word like those of any digit.
void note_digit_items(Pattern& pat) {
  for (int k = 0; k <= pat.star_count; ++k)
    for (int i = 0; i < pat.comp_len[k]; ++i)
      if (is_digit_item(pat.comp_start[k][i])) pat.comp_has_digit[k] = pat.any_digit = true;
}

}  // namespace

char* parse_set(char* open, unsigned char* map) {
  CharMap members{};
  char* p = open + 1;
  bool negated = *p == '!' || *p == '^';
  if (negated) ++p;
  for (;;) {
    if (*p == 0) fail("Error: set missing ']'.\n");
    int lo = fold_map[byte(*p)];
    int hi = lo;
    if (p[1] == '-' && p[2] != 0 && p[2] != ']') {
      hi = fold_map[byte(p[2])];
      if (hi < lo) {
        int t = lo;
        lo = hi;
        hi = t;
      }
      p += 3;
    } else {
      p += 1;
    }
    for (int c = lo; c <= hi; ++c) {
      map_add(members, static_cast<unsigned char>(c));
      char_class[c] |= CLS_LETTER;
    }
    if (*p == ']') break;
    if (*p == 0) fail("Error: set missing ']'.\n");
  }
  for (int i = 0; i < 32; ++i) {
    map[i] = static_cast<unsigned char>(map[i] | members[i]);
    if (negated) map[i] = static_cast<unsigned char>(~map[i]);
  }
  return p;
}

void compile_pattern(char* text, PexaSettings& settings, Pattern& pat) {
  if (settings.diff_count > 0) {
    compile_difference(text, settings, pat);
    return;
  }

  char* r = text;  // next character to read
  if (*r == '!') {
    settings.invert = true;
    ++r;
  }
  pat.text = r;
  bool alone = *r == ';' || *r == ':';
  char* w = r;  // where the next item goes; sets make the text shorter
  int k = 0;    // current component
  int positional_blanks = 0;
  pat.comp_start[0] = reinterpret_cast<unsigned char*>(w);
  for (; *r != 0 && *r != ';' && *r != ':'; ++r) {
    unsigned char c = byte(*r);
    unsigned char item;
    if (c == '*') {
      if (pat.star_count == MAX_COMPONENTS - 1) fail("Error: pattern contains too many components.\n");
      *w++ = 0;
      k = ++pat.star_count;
      pat.comp_start[k] = reinterpret_cast<unsigned char*>(w);
      continue;
    }
    // Item bytes 1 to 31 are set numbers; a control character cannot stand
    // for itself among them.
    if (c < 32) fail("Error: control characters are not allowed in a pattern.\n");
    if (char_class[c] & CLS_LETTER) {
      item = fold_map[c];
    } else if (c == '.' || c == '?') {
      item = '?';
      ++positional_blanks;
    } else if (char_class[c] & CLS_DIGIT) {
      item = c;
      pat.comp_has_digit[k] = true;
      pat.any_digit = true;
    } else if (c == '[') {
      if (pat.set_count == MAX_SETS) fail("Error: too many sets.\n");
      item = static_cast<unsigned char>(++pat.set_count);
      r = parse_set(r, pat.set_maps[item]);
    } else {
      char_class[c] |= CLS_LETTER;  // punctuation in a pattern must match in the word
      item = c;
    }
    *w++ = static_cast<char>(item);
    ++pat.comp_len[k];
    ++pat.positional_len;
  }
  bool anagram = *r != 0;
  *w = 0;

  pat.suffix_len = pat.star_count > 0 ? pat.comp_len[pat.star_count] : 0;
  pat.middle_len = pat.positional_len - pat.comp_len[0] - pat.suffix_len;
  if (pat.star_count > 0) {
    if (settings.min_len < pat.positional_len) settings.min_len = pat.positional_len;
    if (settings.max_len < pat.positional_len) settings.max_len = pat.positional_len;
  } else if (pat.positional_len > 0) {
    settings.min_len = settings.max_len = pat.positional_len;
  }

  if (anagram) compile_anagram(r + 1, alone, positional_blanks, settings, pat);
  note_digit_items(pat);
}
