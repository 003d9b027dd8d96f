#include "pattern.h"

#include <algorithm>
#include <climits>

#include "text_codes.h"

namespace wordgames::pexa {

using wordgames::fail;

namespace {

// The lowest and highest code below 256 the anagram part gives a count.
struct Span {
  int lo = 256;
  int hi = -1;
  void take(wordlist::Code c) {
    if (c >= wordlist::FIRST_WIDE_CODE) return;
    int code = static_cast<int>(c);
    if (code < lo) lo = code;
    if (code > hi) hi = code;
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
  int written = 0;                    // letters and blanks written
  bool separator = false;             // a '/', '=' or count has been read
  int per_letter = 0;                 // the count of the form N*, 0 when not in force
  bool must_not_set = false;          // a must-not set was given
  wordlist::CodeSet written_letters;  // the letters written so far, folded; blanks are none
  Span span;
};

// One compilation: the settings of the command line, the pattern being
// filled, with the length range it narrows and the tables it changes, and
// where its errors go. The pattern's characters are
// read as codes, ended by a 0.
struct Compiler {
  const PexaSettings& settings;
  Pattern& pat;
  wordlist::CharTables& tables;  // the pattern's
  wordgames::Writer& out;

  bool has(wordlist::Code c, unsigned char flag) const { return tables.has(c, flag); }
  wordlist::Code fold(wordlist::Code c) const { return tables.fold(c); }
  unsigned char& count_of(wordlist::Code c);

  const wordlist::Code* parse_set(const wordlist::Code* open, wordlist::CodeSet& set);
  void make_letters(const wordlist::CodeSet& members);
  void difference(const wordlist::Code* text);
  bool positional(const wordlist::Code* r, const wordlist::Code*& anagram_part, int& positional_blanks);
  void narrow_range_to_positional();
  const wordlist::Code* anagram_count(const wordlist::Code* p, AnagramState& a);
  void anagram_letter(wordlist::Code c, AnagramState& a);
  void anagram(const wordlist::Code* part, bool alone, int positional_blanks);
  void finish_need(AnagramState& a);
  void narrow_range_to_anagram(const AnagramState& a);
  void blanks_for_free_letters(AnagramState& a, int positional_blanks);
  Item letter_item(wordlist::Code folded) const;
};

// The count the anagram part offers of a letter, made when it has none yet.
unsigned char& Compiler::count_of(wordlist::Code c) {
  if (c < wordlist::FIRST_WIDE_CODE) return pat.letter_counts[c];
  auto at = std::lower_bound(pat.wide_codes.begin(), pat.wide_codes.end(), c);
  auto i = at - pat.wide_codes.begin();
  if (at == pat.wide_codes.end() || *at != c) {
    pat.wide_codes.insert(at, c);
    pat.wide_counts.insert(pat.wide_counts.begin() + i, 0);
  }
  return pat.wide_counts[static_cast<size_t>(i)];
}

// The item of a letter of the positional part or of the word in difference
// mode. A '?' stays a blank even where a set made it a letter (so "[?]?"
// asks for a '?' and then any letter), but it does not count among the
// positional blanks.
Item Compiler::letter_item(wordlist::Code folded) const {
  return folded == BLANK ? Item{} : Item{ItemKind::literal, folded};
}

// Reads the decimal number at p, moving p past its digits; a number too
// large for an int is taken as the largest int.
int read_count(const wordlist::CharTables& tables, const wordlist::Code*& p) {
  long long n = 0;
  while (tables.has(*p, wordlist::CLS_DIGIT)) {
    n = n * 10 + static_cast<long long>(*p - '0');
    if (n > INT_MAX) n = INT_MAX;
    ++p;
  }
  return static_cast<int>(n);
}

// The members of a range from a to b (folded codes, either order): the
// codes between them; between two characters (no single bytes) the
// characters between their code points, which leaves the single bytes out.
void add_range(wordlist::CodeSet& set, wordlist::Code a, wordlist::Code b) {
  wordlist::Code lo = std::min(a, b), hi = std::max(a, b);
  bool single_byte = (lo >= 0x80 && lo < wordlist::FIRST_WIDE_CODE) || (hi >= 0x80 && hi < wordlist::FIRST_WIDE_CODE);
  if (single_byte || hi < 0x80 || lo >= wordlist::FIRST_WIDE_CODE) {
    set.add(lo, hi);
    return;
  }
  set.add(lo, 0x7F);
  set.add(wordlist::code_of_char(0x80), hi);
}

void Compiler::make_letters(const wordlist::CodeSet& members) {
  for (int c = 0; c < 256; ++c)
    if (wordlist::map_has(members.narrow, static_cast<unsigned char>(c))) tables.char_class[c] |= wordlist::CLS_LETTER;
  for (const wordlist::CodeRange& r : members.wide) tables.made_letters.add(r.lo, r.hi);
}

// Reads the set whose '[' stands at `open` into `set`, giving its members
// CLS_LETTER; returns the position of its ']'.
const wordlist::Code* Compiler::parse_set(const wordlist::Code* open, wordlist::CodeSet& set) {
  wordlist::CodeSet members;
  const wordlist::Code* p = open + 1;
  bool negated = *p == '!' || *p == '^';
  if (negated) ++p;
  for (;;) {
    if (*p == 0) fail(out, "Error: set missing ']'.\n");
    if (p[1] == '-' && p[2] != 0 && p[2] != ']') {
      add_range(members, fold(p[0]), fold(p[2]));
      p += 3;
    } else {
      members.add(fold(*p));
      p += 1;
    }
    if (*p == ']') break;
    if (*p == 0) fail(out, "Error: set missing ']'.\n");
  }
  make_letters(members);
  set.add(members);
  if (negated) set.complement();
  return p;
}

void Compiler::difference(const wordlist::Code* text) {
  if (*text == ';' || *text == ':') fail(out, "Error: pattern required in order to find difference.\n");
  const wordlist::Code* p = text;
  for (; *p != 0 && *p != ';' && *p != ':'; ++p) {
    if (*p == '*' || *p == '[') fail(out, "Error: only '.' or '?' allowed when finding differences.\n");
    pat.items.push_back(*p == '.' && !settings.dot_digit_letters ? Item{} : letter_item(fold(*p)));
  }
  int length = static_cast<int>(p - text);
  pat.window.min_len = pat.window.max_len = length;
  if (pat.diff_count > length) pat.diff_count = length;

  Span span;
  if (*p != 0) {
    for (++p; *p != 0; ++p) {
      wordlist::Code c = *p;
      if (c == '*' || c == '[' || c == '=' || c == '/')
        fail(out, "Error: only '.' or '?' allowed in difference anagrams.\n");
      wordlist::Code code = c == '.' ? BLANK : fold(c);
      if (code == BLANK) {
        add_count(pat.blanks, 1);
      } else {
        add_count(count_of(code), 1);
        span.take(code);
      }
      ++pat.need;
    }
  }
  if (pat.need < pat.diff_count) add_count(pat.blanks, pat.diff_count - pat.need);
  if (pat.blanks >= pat.diff_count) pat.need = NO_LETTER_SET;
  span.store(pat);
}

// The positional part, from r up to the end or the first ';' or ':'. True
// when an anagram part follows; it begins at `anagram_part`.
bool Compiler::positional(const wordlist::Code* r, const wordlist::Code*& anagram_part, int& positional_blanks) {
  int k = 0;  // current component
  pat.comp_start[0] = 0;
  for (; *r != 0 && *r != ';' && *r != ':'; ++r) {
    wordlist::Code c = *r;
    Item item;
    if (c == '*') {
      if (pat.star_count == MAX_COMPONENTS - 1) fail(out, "Error: pattern contains too many components.\n");
      k = ++pat.star_count;
      pat.comp_start[k] = static_cast<int>(pat.items.size());
      continue;
    }
    if (c < 32) fail(out, "Error: control characters are not allowed in a pattern.\n");
    if (has(c, wordlist::CLS_DIGIT)) {
      // A back-reference, even where a set made the digit a letter: only
      // -p makes digits letters that stand for themselves.
      item = Item{ItemKind::digit, c - '0'};
      pat.comp_has_digit[k] = pat.any_digit = true;
    } else if (has(c, wordlist::CLS_LETTER)) {
      item = letter_item(fold(c));
    } else if (c == '.' || c == '?') {
      item = Item{};
      ++positional_blanks;
    } else if (c == '[') {
      if (pat.set_count == MAX_SETS) fail(out, "Error: too many sets.\n");
      item = Item{ItemKind::set, static_cast<wordlist::Code>(++pat.set_count)};
      r = parse_set(r, pat.set_maps[item.code]);
    } else {
      wordlist::CodeSet self;  // punctuation in a pattern must match in the word
      self.add(c);
      make_letters(self);
      item = Item{ItemKind::literal, c};
    }
    pat.items.push_back(item);
    ++pat.comp_len[k];
    ++pat.positional_len;
  }
  anagram_part = r + 1;
  return *r != 0;
}

void Compiler::narrow_range_to_positional() {
  pat.suffix_len = pat.star_count > 0 ? pat.comp_len[pat.star_count] : 0;
  pat.middle_len = pat.positional_len - pat.comp_len[0] - pat.suffix_len;
  if (pat.star_count > 0) {
    if (pat.window.min_len < pat.positional_len) pat.window.min_len = pat.positional_len;
    if (pat.window.max_len < pat.positional_len) pat.window.max_len = pat.positional_len;
  } else if (pat.positional_len > 0) {
    pat.window.min_len = pat.window.max_len = pat.positional_len;
  }
}

// A count at the start of the anagram part: N/, N= or N*. Returns where the
// letters begin: after the count, or at the start again when the count
// stands for nothing (then its digits are letters).
const wordlist::Code* Compiler::anagram_count(const wordlist::Code* p, AnagramState& a) {
  if (!has(*p, wordlist::CLS_DIGIT)) return p;
  const wordlist::Code* after = p;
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
void Compiler::anagram_letter(wordlist::Code c, AnagramState& a) {
  if (!a.separator || pat.need == 0) ++pat.need;
  if (c == '.' || c == '?') {
    if (a.per_letter != 0) fail(out, "Error: blanks not allowed with count.\n");
    add_count(pat.blanks, 1);
  } else {
    wordlist::Code f = fold(c);
    unsigned char& count = count_of(f);
    add_count(count, 1);
    a.written_letters.add(f);
    a.span.take(f);
    if (pat.exact) {
      if (a.per_letter != 0) count = static_cast<unsigned char>(a.per_letter);
      pat.must_not.add(f);
    }
  }
  ++a.written;
}

// The count the test must reach, once the whole part is read. It is cut to
// the letters offered: the letters written, or in the form N* each of them
// N times, which never falls below N, so there the count stands as typed
// (';3*e' asks for three e's, and ';3*' with nothing offered finds none).
void Compiler::finish_need(AnagramState& a) {
  if (pat.need == 0) {
    if (!a.must_not_set) fail(out, "Error: empty or useless anagram pattern.\n");
    pat.need = MUST_NOT_ONLY;
    pat.containing = true;
  } else if (a.per_letter == 0 && pat.need > a.written) {
    pat.need = a.written;
  }
}

// The range of an anagram part that stands alone.
void Compiler::narrow_range_to_anagram(const AnagramState& a) {
  if (!settings.range_given) {
    pat.window.min_len = a.separator ? pat.need : a.written;
    if (!pat.containing) pat.window.max_len = a.written;
    return;
  }
  if (pat.need > pat.window.min_len) {
    if (a.separator) {
      pat.window.min_len = pat.need;
      if (pat.window.max_len < pat.need) pat.window.max_len = pat.need;
    } else {
      pat.need = pat.window.min_len;
    }
  }
  if (pat.need < pat.window.min_len || pat.need < pat.window.max_len) pat.containing = true;
}

// After a positional part: the letters the shortest word leaves over
// beyond those offered become blanks.
void Compiler::blanks_for_free_letters(AnagramState& a, int positional_blanks) {
  if (pat.need < 2) return;
  if (!a.separator) pat.need = 1;
  int free_letters = pat.window.min_len - (pat.positional_len - positional_blanks);
  if (free_letters > a.written) {
    add_count(pat.blanks, free_letters - a.written);
  }
}

// The anagram part, from the character after the ';' or ':'.
void Compiler::anagram(const wordlist::Code* part, bool alone, int positional_blanks) {
  AnagramState a;
  for (const wordlist::Code* p = anagram_count(part, a); *p != 0; ++p) {
    wordlist::Code c = *p;
    if (c == '*') {
      pat.containing = true;
    } else if (c == '=' || c == '/') {
      if (a.separator) fail(out, "Error: only one '=' or '/' allowed in an anagram.\n");
      a.separator = true;
      if (c == '=') {
        // Only the letters before it: a must-not set's brackets and its '!'
        // are none (its members are in must_not already).
        pat.must_not.add(a.written_letters);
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

// Compiles the pattern's text into `pat`.
void compile_text(const char* text, const PexaSettings& settings, Pattern& pat, wordgames::Writer& out) {
  std::vector<wordlist::Code> chars = wordlist::codes_of_text(text);
  // With accents ignored a combining mark that composition left on its
  // own is no letter, in the pattern as in the words: it is read as if it
  // were not written.
  if (pat.tables.base_letters)
    std::erase_if(chars, [](wordlist::Code c) {
      return wordlist::is_decoded(c) && wordgames::unicode::is_mark(wordlist::code_point_of(c));
    });
  chars.push_back(0);
  Compiler compiler{settings, pat, pat.tables, out};
  if (pat.diff_count > 0) {
    compiler.difference(chars.data());
    return;
  }
  const wordlist::Code* r = chars.data();  // next character to read
  if (*r == '!') {
    pat.invert = true;
    ++r;
  }
  bool alone = *r == ';' || *r == ':';
  int positional_blanks = 0;
  const wordlist::Code* anagram_part = nullptr;
  bool anagram = compiler.positional(r, anagram_part, positional_blanks);
  compiler.narrow_range_to_positional();
  if (anagram) compiler.anagram(anagram_part, alone, positional_blanks);
}

}  // namespace

int Pattern::wide_index(wordlist::Code c) const {
  auto at = std::lower_bound(wide_codes.begin(), wide_codes.end(), c);
  return at != wide_codes.end() && *at == c ? static_cast<int>(at - wide_codes.begin()) : -1;
}

wordlist::WordRequest Pattern::reading() const {
  wordlist::WordHints hints;
  if (!invert && diff_count == 0) {
    if (comp_len[0] > 0) hints.first_letter = component(0)[0].literal();
    int last = star_count;  // without a star the prefix is the whole word
    if (comp_len[last] > 0) hints.last_letter = component(last)[comp_len[last] - 1].literal();
    if (comp_len[last] > 1 && hints.last_letter != 0) hints.before_last = component(last)[comp_len[last] - 2].literal();
  }
  return {tables, read_window, hints};
}

Pattern compile_pattern(const char* text, const PexaSettings& settings, const wordlist::CharTables& tables,
                        wordgames::Writer& out) {
  Pattern pat;
  pat.tables = tables;
  pat.window = wordlist::LengthWindow{settings.min_len, settings.max_len};
  pat.invert = settings.invert;
  pat.diff_count = settings.diff_count;
  if (text != nullptr) compile_text(text, settings, pat, out);
  // Inverted, the words too short to match are printed untested, when a
  // star lets the pattern's shortest length be raised above the range.
  pat.read_window = pat.window;
  if (pat.invert && pat.diff_count == 0 && !settings.range_given && pat.star_count > 0) pat.read_window.min_len = 1;
  return pat;
}

}  // namespace wordgames::pexa
