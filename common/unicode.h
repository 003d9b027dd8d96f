// Properties of Unicode code points: letters and marks, simple case
// folding, base letters and display widths. The tables come from the
// Unicode Character Database through tools/unicode_tables.py, which names
// the version in the file it writes, common/unicode_tables.cpp.
//
// Every function takes any code point 0..0x10FFFF; one that is unassigned
// (general category Cn, noncharacters among them) is not a letter, folds to
// itself, has itself as base letter and takes one column, two in the
// ranges wide by default (see display_width). Values above 0x10FFFF are
// answered as unassigned ones. Surrogates (Cs) and private use characters
// (Co) are assigned but not letters; they fold to themselves and take one
// column.
//
// These answer for code points only. A raw byte of decode_utf8 (utf8.h) is
// not the code point of the same number: the callers decide for it (a
// letter that folds to itself and takes one column).
#pragma once
#include <cstdint>

namespace wordgames::unicode {

namespace detail {

// A three-level lookup: top[code >> 8] picks a block of 16 leaves,
// blocks[block * 16 + (code >> 4 & 15)] a leaf of 16 code points, and
// leaves[leaf * 16 + (code & 15)] the code point's record. Identical blocks
// and leaves are stored once.
inline constexpr int kBlockShift = 8;
inline constexpr int kLeafShift = 4;

// word: bit 0 letter (L*), bit 1 mark (M*), bits 2-3 display width, the
// bits above (arithmetic shift) the fold target minus the code point.
// base: the base letter minus the code point; folded_base: the folded
// base letter minus the code point.
struct Record {
  std::int32_t word;
  std::int32_t base;
  std::int32_t folded_base;
};

extern const std::uint8_t top[];
extern const std::uint16_t blocks[];
extern const std::uint16_t leaves[];
extern const Record records[];

// The entry of a code point (at most 0x10FFFF) in a three-level lookup.
inline std::uint16_t leaf_entry(const std::uint8_t* top_of, const std::uint16_t* blocks_of,
                                const std::uint16_t* leaves_of, std::uint32_t code) {
  constexpr std::uint32_t leaf_mask = (1u << kLeafShift) - 1;
  constexpr std::uint32_t block_mask = (1u << (kBlockShift - kLeafShift)) - 1;
  const std::uint32_t block = top_of[code >> kBlockShift];
  const std::uint32_t leaf = blocks_of[block << (kBlockShift - kLeafShift) | (code >> kLeafShift & block_mask)];
  return leaves_of[leaf << kLeafShift | (code & leaf_mask)];
}

inline const Record& record(std::uint32_t code) {
  if (code > 0x10FFFF) code = 0x10FFFF;  // unassigned: the answers of any unassigned code point
  return records[leaf_entry(top, blocks, leaves, code)];
}

inline std::uint32_t add(std::uint32_t code, std::int32_t delta) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(code) + delta);
}

}  // namespace detail

// A letter of a word: general category L* (Lu Ll Lt Lm Lo) or M* (Mn Mc
// Me), so that a combining mark belongs to the word it is in. In ASCII
// just A-Z and a-z. Everything else (digits, punctuation, symbols,
// spaces such as U+00A0, controls) is not.
inline bool is_letter(std::uint32_t code) { return (detail::record(code).word & 3) != 0; }

// A mark: general category Mn, Mc or Me (nonspacing, spacing and
// enclosing). Every mark is also a letter.
inline bool is_mark(std::uint32_t code) { return (detail::record(code).word & 2) != 0; }

// Simple case folding: the CaseFolding.txt mapping of status C or S, else
// the code point itself. One code point always gives one: U+00DF (sharp s)
// stays itself, U+1E9E (capital sharp s) gives U+00DF, U+0130 (I with dot,
// status T and F only) stays itself, final sigma gives sigma. A-Z give a-z
// and no other ASCII character changes. Folding twice changes nothing.
inline std::uint32_t fold(std::uint32_t code) { return detail::add(code, detail::record(code).word >> 4); }

// The letter under the marks: for a letter (L*) with a canonical
// decomposition (UnicodeData.txt's field without a <tag>, applied fully),
// the one letter left when its marks (M*) are dropped, else the letter
// itself: é and è give e, U+01FB (a with ring and acute) gives a, U+212B
// (angstrom sign) gives A. Letters without a canonical decomposition (ß æ
// ø ł, ligatures such as U+FB01 with a compatibility one only) and those
// that decompose to more than one letter (Hangul syllables) stay
// themselves, as do marks and non-letters. Case is kept, and a folded
// letter's base letter need not be folded: U+0130 (I with dot above) folds
// to itself and has I as its base letter. Taking it twice changes nothing.
inline std::uint32_t base_letter(std::uint32_t code) { return detail::add(code, detail::record(code).base); }

// The base letter of the folded letter, itself folded: letters compared
// with case folded and accents ignored. The same as the folded base letter
// of the letter as it stands (the generator checks it for every letter):
// É and é give e, U+0130 gives i.
inline std::uint32_t folded_base_letter(std::uint32_t code) {
  return detail::add(code, detail::record(code).folded_base);
}

// Columns taken on a terminal, as the C library's wcwidth() counts them in
// a UTF-8 locale wherever it calls the code point printable:
// - 0 for a mark of category Mn or Me (also where East Asian Width calls it
//   wide); a format character (Cf: the joiners U+200C and U+200D, U+2060,
//   U+FEFF, the tags U+E0001-E007F, direction marks), but for the soft
//   hyphen and the signs written before digits (Prepended_Concatenation_Mark);
//   and the Hangul vowel and final jamo (U+1160-11FF, U+D7B0-D7FB), which
//   join the leading consonant into one syllable of two columns;
// - 2 for East Asian Width W or F, an ambiguous character among wide ones
//   (U+3248-324F), the Yijing hexagrams (U+4DC0-4DFF), and the unassigned
//   code points of the ranges that EastAsianWidth.txt gives W by default
//   (U+3400-4DBF, U+4E00-9FFF, U+F900-FAFF, U+20000-2FFFD, U+30000-3FFFD);
// - 1 for everything else: Mc marks, ambiguous (A), neutral and narrow
//   characters, controls (NUL and tab among them), line and paragraph
//   separators, surrogates, private use and other unassigned code points.
// A joined sequence counts as the sum of its code points: a family of
// three emoji and two zero width joiners takes 6 columns.
inline int display_width(std::uint32_t code) { return detail::record(code).word >> 2 & 3; }

}  // namespace wordgames::unicode
