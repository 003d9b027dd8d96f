#include "word_reader.h"

#include <cstring>

#include "char_class.h"
#include "fail.h"

void attach_word_list(WordList& list, FILE* stream) {
  list.stream = stream;
  list.pos = list.end = list.block;
  list.at_end = false;
  list.tables_read = false;
  list.cursor = LineCursor{};
  list.first_letter = list.last_letter = 0;
  std::memset(list.block, 0, SCAN_PAD);
  // The list is read a block at a time into our own buffer; the stream's
  // buffer would only copy the bytes once more.
  std::setvbuf(stream, nullptr, _IONBF, 0);
}

// Reads the next block; false at the end of the input. A list that cannot
// be read to its end ends the run: the words after the failure would be
// lost without a word.
static bool refill(WordList& list) {
  if (list.at_end) return false;
  size_t n = std::fread(list.block, 1, READ_BLOCK, list.stream);
  if (n == 0) {
    if (std::ferror(list.stream)) fail("Error: unable to read the word list.\n");
    list.at_end = true;
    return false;
  }
  // A terminal's end of input comes once: a read that stopped short at it
  // ends the list, without waiting for another one.
  list.at_end = std::feof(list.stream) != 0;
  std::memset(list.block + n, 0, SCAN_PAD);
  list.pos = list.block;
  list.end = list.block + n;
  list.cursor = LineCursor{};
  return true;
}

// Which letters lines may be taken whole as, by the tables as they stand.
static PlainLetters find_plain_letters() {
  PlainLetters plain;
  plain.lower = plain.upper = true;
  for (int c = 'a'; c <= 'z'; ++c)
    if (char_class[c] != CLS_LETTER || fold_map[c] != c) plain.lower = false;
  int step = fold_map[static_cast<unsigned char>('A')] - 'A';
  if (step != 0 && step != 'a' - 'A') plain.upper = false;
  for (int c = 'A'; c <= 'Z'; ++c)
    if (char_class[c] != CLS_LETTER || fold_map[c] != c + step) plain.upper = false;
  plain.upper = plain.upper && plain.lower;
  plain.upper_step = static_cast<unsigned char>(step);
  return plain;
}

// Copies a line of at most MAX_LINE_CHARS bytes into a 100-byte buffer, in
// 16-byte pieces where they fit; the block's padding makes the reads safe.
static inline void copy_line(char* to, const unsigned char* from, size_t n) {
  if (n > 96) {
    std::memcpy(to, from, n);
    return;
  }
  for (size_t i = 0; i < n; i += 16) std::memcpy(to + i, from + i, 16);
}

// The plain bytes that fold to `letter`; none when it is no plain letter.
static LetterForms letter_forms(const PlainLetters& plain, unsigned char letter) {
  LetterForms first;
  if (letter == 0 || !plain.lower) return first;
  int found = 0;
  for (int c = 'A'; c <= 'z' && found < 2; ++c) {
    bool is_plain = (c >= 'a' && c <= 'z') || (plain.upper && c >= 'A' && c <= 'Z');
    if (is_plain && fold_map[c] == letter) first.forms[found++] = static_cast<unsigned char>(c);
  }
  if (found == 0) return first;
  if (found == 1) first.forms[1] = first.forms[0];
  first.on = true;
  return first;
}

// The outcome of looking at a whole line in the block.
enum class Quick { skip, word, general };

// Decides the line [s, s+n) without reading it character by character where
// it can: a line too short for min_len letters, or one made of plain letters
// (a carriage return at its end aside).
static inline Quick quick_line(const PlainLetters& plain_letters, const unsigned char* s, size_t n, bool plain,
                               bool upper, int min_len, int max_len, char* text, char* letters, int& count) {
  // A line has no more letters than characters.
  if (n <= static_cast<size_t>(MAX_LINE_CHARS) && static_cast<long>(n) < min_len) return Quick::skip;
  if (!plain || n > static_cast<size_t>(MAX_LINE_CHARS)) return Quick::general;
  size_t kept = n;
  if (kept > 0 && s[kept - 1] == '\r') {
    if (char_class[static_cast<unsigned char>('\r')] != (CLS_SKIP | CLS_TRIM)) return Quick::general;
    --kept;
  }
  if (kept == 0) return Quick::general;
  count = static_cast<int>(kept);
  if (count < min_len || count > max_len) return Quick::skip;
  copy_line(text, s, kept);
  copy_line(letters, s, kept);
  if (upper && plain_letters.upper_step != 0)
    for (size_t i = 0; i < kept; ++i)
      if (s[i] < 'a') letters[i] = static_cast<char>(s[i] + plain_letters.upper_step);
  text[kept] = 0;
  letters[kept] = 0;
  return Quick::word;
}

// Decides the line [start, nl) through quick_line. On a word, and when the
// line must go to the reader below, list.pos is where reading goes on;
// otherwise start moves to the next line.
static inline Quick take_line(WordList& list, const unsigned char*& start, const unsigned char* nl, bool plain,
                              bool upper, int min_len, int max_len, char* text, char* letters, int& count) {
  Quick q = quick_line(list.scan.letters, start, static_cast<size_t>(nl - start), plain, upper, min_len, max_len, text,
                       letters, count);
  if (q == Quick::general) {
    list.cursor.base = nullptr;  // the reader below moves on by itself
    list.pos = start;
    return q;
  }
  start = nl + 1;
  if (q == Quick::word) {
    list.pos = start;
    list.text_length = count;  // a plain line's text is its letters
  }
  return q;
}

// Bits from the byte at `from` on, of the stretch at `base`.
static inline uint64_t bits_from(const unsigned char* base, const unsigned char* from) {
  if (from <= base) return ~uint64_t{0};
  if (from >= base + 64) return 0;
  return ~uint64_t{0} << (from - base);
}

// scan_block when words must end with a letter: only the lines that end
// with one of its forms, or with anything but a plain letter, are looked at.
static bool scan_by_ends(WordList& list, const unsigned char* start, int min_len, int max_len, char* text,
                         char* letters, int& count) {
  LineCursor& cur = list.cursor;
  for (;;) {
    // `start` begins a line; other and upper cover its bytes in the
    // stretches before the cursor's.
    bool other = false, upper = false;
    while (cur.ends == 0) {
      if (cur.newlines != 0) {
        start = after_last_feed(cur.base, cur.newlines);
        other = upper = false;
      }
      uint64_t part = bits_from(cur.base, start);
      other = other || (cur.other & part) != 0;
      upper = upper || (cur.upper & part) != 0;
      if (cur.base + 64 >= list.end) {
        list.pos = start < list.end ? start : list.end;
        return false;
      }
      load_stretch(cur, list.scan, cur.base + 64, true);
    }
    int i = __builtin_ctzll(cur.ends);
    const unsigned char* nl = cur.base + i;
    if (nl >= list.end) {
      list.pos = start;
      return false;
    }
    uint64_t before = (uint64_t{1} << i) - 1;
    if (uint64_t inside = cur.newlines & before) {
      start = after_last_feed(cur.base, inside);
      other = upper = false;
    }
    uint64_t line = bits_from(cur.base, start) & before;
    bool plain = !other && (cur.other & line) == 0;
    bool has_upper = upper || (cur.upper & line) != 0;
    drop_through(cur, i);
    Quick q = take_line(list, start, nl, plain, has_upper, min_len, max_len, text, letters, count);
    if (q != Quick::skip) return q == Quick::word;
  }
}

// Reads the whole lines of the block that quick_line can decide, from
// list.pos (a line's beginning). True with a word found; false when the rest
// must be read character by character, from list.pos.
static bool scan_block(WordList& list, int min_len, int max_len, char* text, char* letters, int& count) {
  LineCursor& cur = list.cursor;
  const unsigned char* start = list.pos;
  if (start >= list.end) return false;
  if (cur.base == nullptr || start < cur.base || start >= cur.base + 64)
    load_stretch(cur, list.scan, start, false);
  else
    drop_below(cur, start);
  // Few words share a first letter, many a last one: the first, when it
  // is known, passes over more lines.
  // The length window passes over lines too, by the same line feeds.
  bool window = list.scan.window.min_len > 1 || list.scan.window.max_len < 63;
  if ((list.scan.last.on || window) && !list.scan.first.on)
    return scan_by_ends(list, start, min_len, max_len, text, letters, count);
  for (;;) {
    if (list.scan.first.on) {
      // Pass over the lines that begin with another plain letter.
      if (cur.starts == 0) {
        // Skim the stretches after this one for the next wanted line.
        const unsigned char* line_start = start;  // where the last line begun so far begins
        if (cur.newlines != 0) line_start = after_last_feed(cur.base, cur.newlines);
        const unsigned char* base = cur.base;
        bool line_at_base = cur.ends_line;
        uint64_t starts = 0;
        while (starts == 0) {
          base += 64;
          if (base >= list.end) {
            list.pos = line_start < list.end ? line_start : list.end;
            return false;
          }
          uint64_t newlines;
          starts = skim_stretch(list.scan, base, line_at_base, newlines);
          if (newlines != 0) line_start = after_last_feed(base, newlines);
          line_at_base = (newlines >> 63) != 0;
        }
        start = base + __builtin_ctzll(starts);
        if (start >= list.end) {
          list.pos = list.end;
          return false;
        }
        load_stretch(cur, list.scan, start, false);
      }
      start = cur.base + __builtin_ctzll(cur.starts);
      if (start >= list.end) {
        list.pos = list.end;
        return false;
      }
      drop_below(cur, start);
    }

    // The line's end, and what it holds.
    bool other = false;  // a byte that is not a plain letter
    bool upper = false;  // a letter in A to Z
    while (cur.newlines == 0) {
      other = other || cur.other != 0;
      upper = upper || cur.upper != 0;
      if (cur.base + 64 >= list.end) {
        list.pos = start;  // no whole line left in the block
        return false;
      }
      load_stretch(cur, list.scan, cur.base + 64, true);
    }
    int i = __builtin_ctzll(cur.newlines);
    const unsigned char* nl = cur.base + i;
    if (nl >= list.end) {
      list.pos = start;
      return false;
    }
    uint64_t upto = cur.newlines ^ (cur.newlines - 1);  // bits up to the line feed
    bool plain = !other && (cur.other & upto) == 0;
    bool has_upper = upper || (cur.upper & upto) != 0;
    drop_through(cur, i);
    Quick q = take_line(list, start, nl, plain, has_upper, min_len, max_len, text, letters, count);
    if (q != Quick::skip) return q == Quick::word;
  }
}

int read_word(WordList& list, int min_len, int max_len, char* text, char* letters) {
  if (!list.tables_read) {
    list.scan.letters = find_plain_letters();
    list.scan.first = letter_forms(list.scan.letters, list.first_letter);
    list.scan.last = letter_forms(list.scan.letters, list.last_letter);
    list.tables_read = true;
  }
  if (list.scan.window.min_len != min_len || list.scan.window.max_len != max_len) {
    list.scan.window = LengthWindow{min_len, max_len};
    list.cursor.base = nullptr;  // its masks were made for other lengths
  }
  for (;;) {
    // Whole lines in the block first, found through the cursor's masks.
    int found;
    if (scan_block(list, min_len, max_len, text, letters, found)) return found;

    // Any other line, character by character. Pass over skipped
    // characters: blanks, punctuation and line feeds.
    for (;;) {
      const unsigned char* p = list.pos;
      const unsigned char* end = list.end;
      while (p < end && (char_class[*p] & CLS_SKIP)) ++p;
      list.pos = p;
      if (p < end) break;
      if (!refill(list)) return 0;
    }

    // Keep the line up to its line feed or the end of the input.
    int stored = 0;
    int count = 0;
    bool cr_past_limit = false;  // a carriage return after MAX_LINE_CHARS characters, left out
    for (;;) {
      const unsigned char* p = list.pos;
      const unsigned char* end = list.end;
      while (p < end && *p != '\n') {
        if (stored == MAX_LINE_CHARS) {
          // A carriage return right before the line feed is no character
          // of the line: CR LF lists read as those with bare line feeds.
          if (*p == '\r' && !cr_past_limit) {
            cr_past_limit = true;
            ++p;
            continue;
          }
          fail("Error: word too long (buffer overflow).\n");
        }
        unsigned char c = *p++;
        text[stored++] = static_cast<char>(c);
        letters[count] = static_cast<char>(fold_map[c]);
        count += char_class[c] & CLS_LETTER;
      }
      list.pos = p;
      if (p < end) {
        ++list.pos;  // the line feed
        break;
      }
      if (!refill(list)) {
        if (cr_past_limit) fail("Error: word too long (buffer overflow).\n");
        break;
      }
    }

    // Trim; the first kept character has CLS_SKIP clear, so it stays.
    while (char_class[static_cast<unsigned char>(text[stored - 1])] & CLS_TRIM) {
      --stored;
      count -= char_class[static_cast<unsigned char>(text[stored])] & CLS_LETTER;
    }
    if (count == 0 || count < min_len || count > max_len) continue;
    text[stored] = 0;
    letters[count] = 0;
    list.text_length = stored;
    return count;
  }
}
