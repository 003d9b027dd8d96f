#include "pattern.h"

#include <climits>

using wordgames::fail;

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

// What the anagram part has read so far, besides the pattern's fields.
struct AnagramState {
  int written = 0;            // letters and blanks written
  bool separator = false;     // a '/', '=' or count has been read
  int per_letter = 0;         // the count of the form N*, 0 when not in force
  bool must_not_set = false;  // a must-not set was given
  CharMap written_letters{};  // the letters written so far, folded; blanks are none
  Span span;
};

// One compilation: the pattern being filled, the settings it narrows, the
// tables it changes, and where its errors go.
struct Compiler {
  PexaSettings& settings;
  CharTables& tables;
  Pattern& pat;
  wordgames::Writer& out;

  bool has(char c, unsigned char flag) const { return tables.has(byte(c), flag); }
  unsigned char fold(char c) const { return tables.fold_map[byte(c)]; }

  char* parse_set(char* open, unsigned char* map);
  void difference(char* text);
  bool positional(char* r, char*& anagram_part, int& positional_blanks);
  void narrow_range_to_positional();
  char* anagram_count(char* p, AnagramState& a);
  void anagram_letter(char c, AnagramState& a);
  void anagram(char* part, bool alone, int positional_blanks);
  void finish_need(AnagramState& a);
  void narrow_range_to_anagram(const AnagramState& a);
  void blanks_for_free_letters(AnagramState& a, int positional_blanks);
  void note_item_kinds();
};

// Reads the decimal number at p, moving p past its digits; a number too
// large for an int is taken as the largest int.
int read_count(const CharTables& tables, char*& p) {
  long long n = 0;
  while (tables.has(byte(*p), CLS_DIGIT)) {
    n = n * 10 + (*p - '0');
    if (n > INT_MAX) n = INT_MAX;
    ++p;
  }
  return static_cast<int>(n);
}

// Reads the set whose '[' stands at `open` into `map`, giving its members
// CLS_LETTER; returns the position of its ']'.
char* Compiler::parse_set(char* open, unsigned char* map) {
  CharMap members{};
  char* p = open + 1;
  bool negated = *p == '!' || *p == '^';
  if (negated) ++p;
  for (;;) {
    if (*p == 0) fail(out, "Error: set missing ']'.\n");
    int lo = fold(*p);
    int hi = lo;
    if (p[1] == '-' && p[2] != 0 && p[2] != ']') {
      hi = fold(p[2]);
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
      tables.char_class[c] |= CLS_LETTER;
    }
    if (*p == ']') break;
    if (*p == 0) fail(out, "Error: set missing ']'.\n");
  }
  for (int i = 0; i < 32; ++i) {
    map[i] = static_cast<unsigned char>(map[i] | members[i]);
    if (negated) map[i] = static_cast<unsigned char>(~map[i]);
  }
  return p;
}

void Compiler::difference(char* text) {
  if (*text == ';' || *text == ':') fail(out, "Error: pattern required in order to find difference.\n");
  pat.text = text;
  char* p = text;
  for (; *p != 0 && *p != ';' && *p != ':'; ++p) {
    if (*p == '*' || *p == '[') fail(out, "Error: only '.' or '?' allowed when finding differences.\n");
    if (*p == '.' && !settings.dot_digit_letters)
      *p = '?';
    else
      *p = static_cast<char>(fold(*p));
  }
  int length = static_cast<int>(p - text);
  settings.min_len = settings.max_len = length;
  if (settings.diff_count > length) settings.diff_count = length;

  Span span;
  if (*p != 0) {
    for (++p; *p != 0; ++p) {
      char c = *p;
      if (c == '*' || c == '[' || c == '=' || c == '/')
        fail(out, "Error: only '.' or '?' allowed in difference anagrams.\n");
      unsigned char code = c == '.' ? byte('?') : fold(c);
      add_count(pat.letter_counts[code], 1);
      ++pat.need;
      span.take(code);
    }
  }
  if (pat.need < settings.diff_count) {
    add_count(pat.letter_counts[byte('?')], settings.diff_count - pat.need);
    span.take('?');
  }
  if (pat.letter_counts[byte('?')] >= settings.diff_count) pat.need = NO_LETTER_SET;
  span.store(pat);
}

// The positional part, from r up to the NUL or the first ';' or ':'. True
// when an anagram part follows; it begins at `anagram_part`.
bool Compiler::positional(char* r, char*& anagram_part, int& positional_blanks) {
  char* w = r;  // where the next item goes; sets make the text shorter
  int k = 0;    // current component
  pat.comp_start[0] = reinterpret_cast<unsigned char*>(w);
  for (; *r != 0 && *r != ';' && *r != ':'; ++r) {
    unsigned char c = byte(*r);
    unsigned char item;
    if (c == '*') {
      if (pat.star_count == MAX_COMPONENTS - 1) fail(out, "Error: pattern contains too many components.\n");
      *w++ = 0;
      k = ++pat.star_count;
      pat.comp_start[k] = reinterpret_cast<unsigned char*>(w);
      continue;
    }
    // Item bytes 1 to 31 are set numbers; a control character cannot stand
    // for itself among them.
    if (c < 32) fail(out, "Error: control characters are not allowed in a pattern.\n");
    if (tables.has(c, CLS_LETTER)) {
      item = tables.fold_map[c];
    } else if (c == '.' || c == '?') {
      item = '?';
      ++positional_blanks;
    } else if (tables.has(c, CLS_DIGIT)) {
      item = c;
    } else if (c == '[') {
      if (pat.set_count == MAX_SETS) fail(out, "Error: too many sets.\n");
      item = static_cast<unsigned char>(++pat.set_count);
      r = parse_set(r, pat.set_maps[item]);
    } else {
      tables.char_class[c] |= CLS_LETTER;  // punctuation in a pattern must match in the word
      item = c;
    }
    *w++ = static_cast<char>(item);
    ++pat.comp_len[k];
    ++pat.positional_len;
  }
  bool anagram = *r != 0;
  anagram_part = r + 1;
  *w = 0;  // ends the last component; it may stand where the ';' stood
  return anagram;
}

void Compiler::narrow_range_to_positional() {
  pat.suffix_len = pat.star_count > 0 ? pat.comp_len[pat.star_count] : 0;
  pat.middle_len = pat.positional_len - pat.comp_len[0] - pat.suffix_len;
  if (pat.star_count > 0) {
    if (settings.min_len < pat.positional_len) settings.min_len = pat.positional_len;
    if (settings.max_len < pat.positional_len) settings.max_len = pat.positional_len;
  } else if (pat.positional_len > 0) {
    settings.min_len = settings.max_len = pat.positional_len;
  }
}

// A count at the start of the anagram part: N/, N= or N*. Returns where the
// letters begin: after the count, or at the start again when the count
// stands for nothing (then its digits are letters).
char* Compiler::anagram_count(char* p, AnagramState& a) {
  if (!tables.has(byte(*p), CLS_DIGIT)) return p;
  char* after = p;
  int n = read_count(tables, after);
  if (n == 0) return after;
  if (*after != '/' && *after != '=' && *after != '*') return p;
  pat.need = n;
  a.separator = true;
  if (*after != '/') pat.exact = true;
  if (*after == '*') {
    pat.containing = true;
    a.per_letter = n > 255 ? 255 : n;  // no word has that many of a letter
  }
  return after + 1;
}

// A letter (or blank) of the anagram part.
void Compiler::anagram_letter(char c, AnagramState& a) {
  if (!a.separator || pat.need == 0) ++pat.need;
  if (c == '.' || c == '?') {
    if (a.per_letter != 0) fail(out, "Error: blanks not allowed with count.\n");
    add_count(pat.letter_counts[byte('?')], 1);
    a.span.take('?');
  } else {
    unsigned char f = fold(c);
    add_count(pat.letter_counts[f], 1);
    map_add(a.written_letters, f);
    a.span.take(f);
    if (pat.exact) {
      if (a.per_letter != 0) pat.letter_counts[f] = static_cast<unsigned char>(a.per_letter);
      map_add(pat.must_not, f);
    }
  }
  ++a.written;
}

// The count the test must reach, once the whole part is read.
void Compiler::finish_need(AnagramState& a) {
  if (pat.need == 0) {
    if (!a.must_not_set) fail(out, "Error: empty or useless anagram pattern.\n");
    pat.need = MUST_NOT_ONLY;
    pat.containing = true;
  } else if (pat.need > a.written) {
    pat.need = a.written;
  }
}

// The range of an anagram part that stands alone.
void Compiler::narrow_range_to_anagram(const AnagramState& a) {
  if (!settings.range_given) {
    settings.min_len = a.separator ? pat.need : a.written;
    if (!pat.containing) settings.max_len = a.written;
    return;
  }
  if (pat.need > settings.min_len) {
    if (a.separator) {
      settings.min_len = pat.need;
      if (settings.max_len < pat.need) settings.max_len = pat.need;
    } else {
      pat.need = settings.min_len;
    }
  }
  if (pat.need < settings.min_len || pat.need < settings.max_len) pat.containing = true;
}

// After a positional part: the letters the shortest word leaves over
// beyond those offered become blanks.
void Compiler::blanks_for_free_letters(AnagramState& a, int positional_blanks) {
  if (pat.need < 2) return;
  if (!a.separator) pat.need = 1;
  int free_letters = settings.min_len - (pat.positional_len - positional_blanks);
  if (free_letters > a.written) {
    add_count(pat.letter_counts[byte('?')], free_letters - a.written);
    a.span.take('?');
  }
}

// The anagram part, from the character after the ';' or ':'.
void Compiler::anagram(char* part, bool alone, int positional_blanks) {
  AnagramState a;
  for (char* p = anagram_count(part, a); *p != 0; ++p) {
    char c = *p;
    if (c == '*') {
      pat.containing = true;
    } else if (c == '=' || c == '/') {
      if (a.separator) fail(out, "Error: only one '=' or '/' allowed in an anagram.\n");
      a.separator = true;
      if (c == '=') {
        // Only the letters before it: a must-not set's brackets and its '!'
        // are none (its members are in must_not already).
        for (int i = 0; i < 32; ++i)
          pat.must_not[i] = static_cast<unsigned char>(pat.must_not[i] | a.written_letters[i]);
        pat.exact = true;
      }
    } else if (c == '[') {
      if (p[1] != '!' && p[1] != '^') fail(out, "Error: set is not supported in anagrams.\n");
      p = parse_set(p + 1, pat.must_not);
      a.must_not_set = true;
    } else {
      anagram_letter(c, a);
    }
  }
  finish_need(a);
  if (alone)
    narrow_range_to_anagram(a);
  else
    blanks_for_free_letters(a, positional_blanks);
  if (pat.need != MUST_NOT_ONLY) a.span.store(pat);  // with a must-not set alone the span stays empty
}

// What each item byte stands for, by the tables as the whole pattern left
// them. A digit that a set made a letter before it was written compiled as
// a literal, but still matches as a back-reference, so its component counts
// as holding a digit and the bindings are reset before each word.
void Compiler::note_item_kinds() {
  for (int c = 0; c < 256; ++c) {
    ItemKind kind = ItemKind::literal;
    if (c == '?')
      kind = ItemKind::blank;
    else if (c >= 1 && c <= MAX_SETS)
      kind = ItemKind::set;
    else if (tables.has(static_cast<unsigned char>(c), CLS_DIGIT))
      kind = ItemKind::digit;
    pat.item_kind[c] = kind;
  }
  for (int k = 0; k <= pat.star_count; ++k)
    for (int i = 0; i < pat.comp_len[k]; ++i)
      if (pat.kind(pat.comp_start[k][i]) == ItemKind::digit) pat.comp_has_digit[k] = pat.any_digit = true;
}

}  // namespace

Pattern compile_pattern(char* text, PexaSettings& settings, CharTables& tables, wordgames::Writer& out) {
  Pattern pat;
  Compiler compiler{settings, tables, pat, out};
  if (settings.diff_count > 0) {
    compiler.difference(text);
    return pat;
  }
  char* r = text;  // next character to read
  if (*r == '!') {
    settings.invert = true;
    ++r;
  }
  pat.text = r;
  bool alone = *r == ';' || *r == ':';
  int positional_blanks = 0;
  char* anagram_part = nullptr;
  bool anagram = compiler.positional(r, anagram_part, positional_blanks);
  compiler.narrow_range_to_positional();
  if (anagram) compiler.anagram(anagram_part, alone, positional_blanks);
  compiler.note_item_kinds();
  return pat;
}
