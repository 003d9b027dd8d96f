#include "char_tables.h"

namespace wordgames::wordlist {

CharTables initial_tables(Digits digits) {
  CharTables t;
  for (int c = 0; c < 256; ++c) {
    unsigned char cls;
    if (c == '\n' || c == '!' || c == '.' || c == '?')
      cls = CLS_SKIP;
    else if (c == '\'')
      cls = 0;
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80)
      cls = CLS_LETTER;
    else if (c >= '0' && c <= '9')
      cls = digits == Digits::letters ? CLS_LETTER | CLS_DIGIT : CLS_DIGIT;
    else
      cls = CLS_SKIP | CLS_TRIM;  // controls, space and the other punctuation
    t.char_class[c] = cls;
    t.fold_map[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  return t;
}

void CharTables::keep_case() {
  for (int c = 0; c < 256; ++c) fold_map[c] = static_cast<unsigned char>(c);
  fold_case = false;
}

unsigned char CharTables::wide_class(Code c) const {
  // A letter or a mark of Unicode; anything else is punctuation, a letter
  // when the run made it one. When accents are ignored a mark is none: it
  // stays in the text, as an apostrophe does.
  std::uint32_t cp = code_point_of(c);
  if (base_letters && wordgames::unicode::is_mark(cp)) return 0;
  if (wordgames::unicode::is_letter(cp)) return CLS_LETTER;
  if (made_letters.has_wide(c)) return CLS_LETTER | CLS_SKIP | CLS_TRIM;
  return CLS_SKIP | CLS_TRIM;
}

}  // namespace wordgames::wordlist
