#include "word_reader.h"

#include "char_class.h"
#include "fail.h"

void attach_word_list(WordList& list, FILE* stream) {
  list.stream = stream;
  list.pos = list.end = list.block;
  list.at_end = false;
  // The list is read a block at a time into our own buffer; the stream's
  // buffer would only copy the bytes once more.
  std::setvbuf(stream, nullptr, _IONBF, 0);
}

// Reads the next block; false at the end of the input or on a read error,
// which counts as the end.
static bool refill(WordList& list) {
  if (list.at_end) return false;
  size_t n = std::fread(list.block, 1, READ_BLOCK, list.stream);
  if (n == 0) {
    list.at_end = true;
    return false;
  }
  list.pos = list.block;
  list.end = list.block + n;
  return true;
}

int read_word(WordList& list, int min_len, int max_len, char* text, char* letters) {
  for (;;) {
    // Pass over skipped characters: blanks, punctuation and line feeds.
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
    for (;;) {
      const unsigned char* p = list.pos;
      const unsigned char* end = list.end;
      while (p < end && *p != '\n') {
        if (stored == MAX_LINE_CHARS) fail("Error: word too long (buffer overflow).\n");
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
      if (!refill(list)) break;
    }

    // Trim; the first kept character has CLS_SKIP clear, so it stays.
    while (char_class[static_cast<unsigned char>(text[stored - 1])] & CLS_TRIM) {
      --stored;
      count -= char_class[static_cast<unsigned char>(text[stored])] & CLS_LETTER;
    }
    if (count == 0 || count < min_len || count > max_len) continue;
    text[stored] = 0;
    letters[count] = 0;
    return count;
  }
}
