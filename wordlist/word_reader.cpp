#include "word_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "composition.h"
#include "line_scan.h"
#include "platform/platform.h"
#include "run.h"
#include "text_codes.h"
#include "utf8.h"

namespace wordgames::wordlist {

using wordgames::fail;

namespace {

// Room before the block for the start of a line that the last read cut off:
// its kept characters, a carriage return, and the rest up to a page, so that
// every read lands on a page boundary.
constexpr std::size_t CARRY_ROOM = 4096;
constexpr int CARRIED_LINE = wordgames::MAX_LINE_BYTES;
static_assert(CARRY_ROOM >= static_cast<std::size_t>(CARRIED_LINE),
              "the start of a line cut off fits before the block");
constexpr std::size_t STORAGE = CARRY_ROOM + READ_BLOCK + 1 + SCAN_PAD;  // 1: a last line feed
constexpr std::size_t PAGE = 4096;  // the block begins at a page, after the carry room of one

// Which letters lines may be taken whole as, by the tables.
PlainLetters find_plain_letters(const CharTables& t) {
  PlainLetters plain;
  plain.lower = plain.upper = true;
  for (int c = 'a'; c <= 'z'; ++c)
    if (t.char_class[c] != CLS_LETTER || t.fold_map[c] != c) plain.lower = false;
  int step = t.fold_map[static_cast<unsigned char>('A')] - 'A';
  if (step != 0 && step != 'a' - 'A') plain.upper = false;
  for (int c = 'A'; c <= 'Z'; ++c)
    if (t.char_class[c] != CLS_LETTER || t.fold_map[c] != c + step) plain.upper = false;
  plain.upper = plain.upper && plain.lower;
  plain.upper_step = static_cast<unsigned char>(step);
  return plain;
}

// The plain bytes that fold to `letter`; none when it is no plain letter.
LetterForms letter_forms(const CharTables& t, const PlainLetters& plain, unsigned char letter) {
  LetterForms forms;
  if (letter == 0 || !plain.lower) return forms;
  int found = 0;
  for (int c = 'A'; c <= 'z' && found < 2; ++c) {
    bool is_plain = (c >= 'a' && c <= 'z') || (plain.upper && c >= 'A' && c <= 'Z');
    if (is_plain && t.fold_map[c] == letter) forms.forms[found++] = static_cast<unsigned char>(c);
  }
  if (found == 0) return forms;
  if (found == 1) forms.forms[1] = forms.forms[0];
  forms.on = true;
  return forms;
}

// The UTF-8 forms of every character of one to three bytes that the
// tables make a letter folding to `letter`, a letter beyond ASCII; none
// when there are more than a scan compares with. A line that begins with
// a letter and marks begins with what they compose to, so as a first
// letter the letters that begin its composition are forms too: e, E, é
// and É for é, the jamo ᄀ for 가. (A last letter composition changes is
// no letter of the scan's maps: the line is the rules' to read.)
WideForms wide_forms(const CharTables& t, Code letter, bool first) {
  WideForms forms;
  if (letter < FIRST_WIDE_CODE) return forms;
  // Beyond ASCII a character that folds to another code point is passed
  // over at one look.
  const std::uint32_t target = code_point_of(letter);
  std::uint32_t folding[WideForms::MOST];  // the characters that fold to the letter
  int folds = 0;
  for (std::uint32_t cp = 0; cp < 0x10000; ++cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && t.folded_point(cp) != target)) continue;
    Code code = code_of_char(cp);
    if (t.fold(code) != letter || !t.has(code, CLS_LETTER)) continue;
    if (folds == WideForms::MOST) return WideForms{};
    folding[folds++] = cp;
  }
  // As a first letter, those that begin a composition folding to it too:
  // e and E for é, ᄀ for 가.
  std::uint32_t forms_of[WideForms::MOST];
  int n = 0;
  for (int i = 0; i < folds; ++i) {
    std::uint32_t begins[1 + wordgames::unicode::MAX_BEGINNINGS] = {folding[i]};
    const int b = 1 + (first ? wordgames::unicode::beginnings_of(folding[i], begins + 1) : 0);
    for (int j = 0; j < b; ++j) {
      const std::uint32_t cp = begins[j];
      if (cp >= 0x10000 || std::find(forms_of, forms_of + n, cp) != forms_of + n) continue;
      if (!t.has(code_of_char(cp), CLS_LETTER)) continue;
      if (n == WideForms::MOST) return WideForms{};
      forms_of[n++] = cp;
    }
  }
  for (int i = 0; i < n; ++i) {
    Code code = code_of_char(forms_of[i]);
    char bytes[4] = {};
    int length = text_of_code(code, bytes);
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    const unsigned char mask_bytes[4] = {0xFF, static_cast<unsigned char>(length > 1 ? 0xFF : 0),
                                         static_cast<unsigned char>(length > 2 ? 0xFF : 0), 0};
    std::uint32_t mask;
    std::memcpy(&mask, mask_bytes, 4);
    forms.bytes[forms.count] = value;
    forms.mask[forms.count] = mask;
    forms.length[forms.count] = static_cast<unsigned char>(length);
    ++forms.count;
  }
  return forms;
}

}  // namespace

// Everything a reader holds, in one allocation from the run's allocator.
struct WordReader::State {
  // `storage`: STORAGE + PAGE - 1 bytes for the block, right after the state.
  State(int fd, const WordRequest& request, const Env& env, unsigned char* storage);

  bool refill();
  bool next(Word& word);
  void copy_words(WordSink sink);
  bool take(const Line& line, Word& word);
  bool take_by_rules(const Line& line, Word& word);
  bool take_decoded(const Line& line, Word& word);
  bool take_composed(const Line& line, const unsigned char* before, const unsigned char* p, bool legacy, Word& word);
  void set_letters(Word& word, int count, Code all);
  bool take_letters(const Line& line, Word& word);
  // Whether the line ends in a carriage return that is no character of
  // it: one before a line feed of the list, where the tables trim it.
  bool ends_in_line_end_cr(const Line& line) const {
    return line_end(line)[-1] == '\r' && scan_.cr_trimmed && line_end(line) != unended_;
  }
  Code decoded_at(const unsigned char* p, const unsigned char* e, int& length, bool legacy) const;
  Code char_at(const unsigned char* p, const unsigned char* e, int& length, unsigned char& cls, bool legacy) const;
  Code fold_three_bytes(std::uint32_t code_point);
  Code folded_entry(std::uint32_t code_point) const;

  // The folded codes of the characters of two bytes, U+0080 to U+07FF, by
  // their code points: the letters of most alphabets, looked up at once;
  // above each code (LAST_CODE fits below it), its combining class.
  static constexpr int CLASS_SHIFT = 24;
  static_assert(LAST_CODE >> CLASS_SHIFT == 0, "a code and a combining class fit an entry");
  static constexpr unsigned TWO_BYTE_FIRST = 0x80;
  static constexpr unsigned TWO_BYTE_COUNT = 0x800 - TWO_BYTE_FIRST;

  // Gives a block back to the run's allocator.
  struct Release {
    void (*release)(void* block);
    void operator()(void* block) const { release(block); }
  };

  int fd_;
  const CharTables& tables_;
  const std::uint32_t* legacy_bytes_;  // the Env's: how a line that is not UTF-8 reads
  const LengthWindow window_;
  ScanSettings scan_;
  LineScanner scanner_;
  void* (*allocate_)(std::size_t size);
  unsigned char* block_;                    // where a read puts its bytes; a carried line lies before it
  const unsigned char* limit_;              // just after the last whole line read
  const unsigned char* end_;                // end of the bytes read
  bool at_end_ = false;                     // the input has no more bytes
  const unsigned char* unended_ = nullptr;  // the line feed put after a last line that had none
  unsigned char letters_[LETTERS_ROOM];     // a word's letters where they are not the line's bytes
  Code wide_letters_[WORD_BUFFER];          // a word's letters where some code does not fit a byte
  Code two_byte_fold_[TWO_BYTE_COUNT];
  // The same for the characters of three bytes, by their code points, each
  // folded when first met (0 until then); made at the first of them.
  std::unique_ptr<Code, Release> three_byte_fold_;
  unsigned char copied_[1 << 14];  // words the scan copies out in copy_words
  // A line's characters as composition reads them, with their places in
  // the line: the one passed over before the first kept one and the kept
  // ones; and their composition.
  wordgames::unicode::TracedChar traced_[MAX_LINE_CHARS + 1];
  wordgames::unicode::TracedChar composed_[(MAX_LINE_CHARS + 1) * wordgames::unicode::MAX_DECOMPOSITION];
};

// The code of the character at p (before e) and its length in bytes.
static inline Code code_at(const unsigned char* p, const unsigned char* e, int& length) {
  wordgames::Utf8Char c = wordgames::decode_utf8(p, e);
  length = c.length;
  return code_of(c);
}

// A block of `size` bytes from the run's allocator; none left ends the run.
static void* allocated(void* (*allocate)(std::size_t), std::size_t size) {
  void* block = allocate(size);
  if (block == nullptr) fail("Error: out of memory.\n");
  return block;
}

WordReader::State::State(int fd, const WordRequest& request, const Env& env, unsigned char* storage)
    : fd_(fd),
      tables_(request.tables),
      legacy_bytes_(env.legacy_bytes),
      window_(request.window),
      scanner_(default_scan()),
      allocate_(env.allocate),
      three_byte_fold_(nullptr, Release{env.release}) {
  // Reads go to a page boundary.
  const auto from = reinterpret_cast<std::uintptr_t>(storage);
  block_ = storage + (PAGE - from % PAGE) % PAGE + CARRY_ROOM;
  limit_ = end_ = block_;
  std::memset(block_, 0, 1 + SCAN_PAD);
  const CharTables& tables = request.tables;
  const WordHints& hints = request.hints;
  for (unsigned i = 0; i < TWO_BYTE_COUNT; ++i) two_byte_fold_[i] = folded_entry(TWO_BYTE_FIRST + i);
  scan_.letters = find_plain_letters(tables);
  auto narrow = [](Code letter) { return static_cast<unsigned char>(letter < FIRST_WIDE_CODE ? letter : 0); };
  scan_.first = letter_forms(tables, scan_.letters, narrow(hints.first_letter));
  scan_.last = letter_forms(tables, scan_.letters, narrow(hints.last_letter));
  scan_.first_wide = wide_forms(tables, hints.first_letter, true);
  scan_.last_wide = wide_forms(tables, hints.last_letter, false);
  if (scan_.last_wide.count != 0) scan_.before_last = wide_forms(tables, hints.before_last, false);
  // When accents are ignored a mark is no letter: a line with one is the
  // rules' to read.
  scan_.wide_letters = tables.base_letters ? 1 : 0;
  scan_.cr_trimmed = tables.char_class[static_cast<unsigned char>('\r')] == (CLS_SKIP | CLS_TRIM);
  scan_.window = window_;
  scanner_.start(scan_, block_, block_);
}

WordReader::WordReader(int fd, const WordRequest& request, const Env& env) : state_(nullptr, Destroy{env.release}) {
  // One block holds the state and, after it, the block the list is read
  // into (its carried line, its padding and a page to align it); it is
  // held while the state is made, which may end the run.
  constexpr std::size_t state_room =
      (sizeof(State) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
  std::unique_ptr<void, State::Release> memory(allocated(env.allocate, state_room + STORAGE + PAGE - 1),
                                               State::Release{env.release});
  state_.reset(new (memory.get()) State(fd, request, env, static_cast<unsigned char*>(memory.get()) + state_room));
  memory.release();
}

WordReader::~WordReader() = default;

void WordReader::Destroy::operator()(State* state) const {
  state->~State();
  release(state);
}

bool WordReader::next(Word& word) { return state_->next(word); }

void WordReader::copy_words(WordSink sink) { state_->copy_words(sink); }

// Carries the line a read cut off to the front of the block and reads the
// next block after it. False at the end of the list.
bool WordReader::State::refill() {
  if (at_end_) return false;
  // What comes before the first kept character does not count: a cut-off
  // line keeps at most a line's characters, four bytes each at most, and a
  // carriage return. A character the read cut in two is carried whole.
  const unsigned char* tail = limit_;
  while (tail < end_) {
    int length;
    Code c = code_at(tail, end_, length);
    if (!tables_.has(c, CLS_SKIP)) break;
    tail += length;
  }
  std::size_t carried = static_cast<std::size_t>(end_ - tail);
  if (carried > static_cast<std::size_t>(CARRIED_LINE)) fail("Error: word too long (buffer overflow).\n");
  unsigned char* start = block_ - carried;
  std::memmove(start, tail, carried);

  std::size_t got = 0;
  while (got < READ_BLOCK) {
    std::ptrdiff_t n = wordgames::read_some(fd_, block_ + got, READ_BLOCK - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Error: unable to read the word list.\n");
    }
    // One end of input ends the list, also one typed at a terminal.
    if (n == 0) {
      at_end_ = true;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  unsigned char* end = block_ + got;
  // A last line without a line feed is read like any other; the line feed
  // put after it is no line feed of the list.
  if (at_end_ && end > start && end[-1] != '\n') {
    unended_ = end;
    *end++ = '\n';
  }
  std::memset(end, 0, SCAN_PAD);
  end_ = end;
  const unsigned char* after_last = end;  // just after the block's last line feed
  while (after_last > start && after_last[-1] != '\n') --after_last;
  limit_ = after_last;
  scanner_.start(scan_, start, limit_);
  return limit_ > start || !at_end_;
}

bool WordReader::State::next(Word& word) {
  for (;;) {
    Line line;
    while (scanner_.next(line))
      if (take(line, word)) return true;
    if (!refill()) return false;
  }
}

void WordReader::State::copy_words(WordSink sink) {
  // The scan copies the words that are letters alone; the reader decides
  // the other lines, in their places among them.
  scanner_.copy_to(copied_, sizeof copied_);
  for (;;) {
    LineScanner::Batch batch;
    while (scanner_.batch(batch)) {
      const char* copied = reinterpret_cast<const char*>(copied_);
      std::size_t handed = 0;
      for (std::size_t i = 0; i < batch.lines.size(); ++i) {
        const Line& line = batch.lines[i];
        const std::size_t before = batch.copied_before[i];
        if (before != handed) sink.lines(sink.target, {copied + handed, before - handed});
        handed = before;
        Word word;
        if (take(line, word)) sink.word(sink.target, {word.text, word.text_length});
      }
      if (batch.copied != handed) sink.lines(sink.target, {copied + handed, batch.copied - handed});
    }
    if (!refill()) break;
  }
  scanner_.copy_to(nullptr, 0);
}

// Decides the line without reading it character by character where it can:
// a line too short for min_len letters, or one made of plain letters (a
// carriage return at its end aside).
bool WordReader::State::take(const Line& line, Word& word) {
  if (line_kind(line) == LineKind::other) return take_by_rules(line, word);
  // The scan counted the line's characters and found them in the window;
  // a carriage return at its end is trimmed, as the tables have it.
  const unsigned char* s = line.start;
  if (line_end(line)[-1] == '\r' && !ends_in_line_end_cr(line)) return take_by_rules(line, word);
  if (line_kind(line) == LineKind::letters) return take_letters(line, word);
  std::size_t kept = static_cast<std::size_t>(line.chars);
  word.text = reinterpret_cast<const char*>(s);
  word.text_length = kept;
  word.text_chars = line.chars;
  word.count = line.chars;
  word.letters = s;
  word.wide_letters = nullptr;
  if (line_upper(line) && scan_.letters.upper_step != 0) {
    for (std::size_t i = 0; i < kept; ++i)
      letters_[i] = static_cast<unsigned char>(s[i] < 'a' ? s[i] + scan_.letters.upper_step : s[i]);
    word.letters = letters_;
  }
  return true;
}

// The line by the rules of the tables, a character at a time.
bool WordReader::State::take_by_rules(const Line& line, Word& word) {
  const unsigned char* p = line.start;
  const unsigned char* e = line_end(line);
  if (wordgames::skip_ascii(p, e) != e) return take_decoded(line, word);
  // Pass over what is skipped before the first kept character.
  while (p < e && tables_.has(*p, CLS_SKIP)) ++p;
  if (p == e) return false;
  std::size_t stored = static_cast<std::size_t>(e - p);
  if (stored > static_cast<std::size_t>(MAX_LINE_CHARS)) {
    // A carriage return right before the line feed is no character of the
    // line: CR LF lists read as those with bare line feeds.
    if (stored != static_cast<std::size_t>(MAX_LINE_CHARS) + 1 || e[-1] != '\r' || e == unended_)
      fail("Error: word too long (buffer overflow).\n");
    --e;  // it would be trimmed: it has CLS_TRIM in every table
  }
  int count = 0;
  for (const unsigned char* q = p; q < e; ++q) {
    letters_[count] = tables_.fold_map[*q];
    count += tables_.char_class[*q] & CLS_LETTER;
  }
  // Trim; the first kept character has CLS_SKIP clear, so it stays.
  while (tables_.has(e[-1], CLS_TRIM)) {
    --e;
    count -= tables_.char_class[*e] & CLS_LETTER;
  }
  if (count == 0 || count < window_.min_len || count > window_.max_len) return false;
  word.text = reinterpret_cast<const char*>(p);
  word.text_length = static_cast<std::size_t>(e - p);
  word.text_chars = static_cast<int>(word.text_length);
  word.letters = letters_;
  word.wide_letters = nullptr;
  word.count = count;
  return true;
}

// A line the scan found made of letters, some beyond ASCII, in well-formed
// UTF-8 sequences of one to three bytes, and its count of characters in the
// window (a carriage return at its end aside): read without the rules,
// each letter folded by a table.
[[gnu::noinline]] bool WordReader::State::take_letters(const Line& line, Word& word) {
  const unsigned char* s = line.start;
  const unsigned char* e = line_end(line);
  if (ends_in_line_end_cr(line)) --e;
  int count = 0;
  Code all = 0;  // the codes or'ed: whether one of them is no byte
  for (const unsigned char* p = s; p < e;) {
    const unsigned b = *p;
    Code letter;
    if (b < 0x80) {
      letter = tables_.fold_map[b];
      p += 1;
    } else if (b < 0xE0) {
      letter = two_byte_fold_[((b & 0x1Fu) << 6 | (p[1] & 0x3Fu)) - TWO_BYTE_FIRST];
      p += 2;
    } else {
      const std::uint32_t code_point = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      const Code folded = three_byte_fold_ != nullptr ? three_byte_fold_.get()[code_point] : 0;
      letter = folded != 0 ? folded : fold_three_bytes(code_point);
      p += 3;
    }
    wide_letters_[count++] = letter;
    all |= letter;
  }
  if (all >> CLASS_SHIFT != 0) {
    // Marks of classes above 0 among the letters: composed already when
    // they stand in the order of their classes, else the line is composed.
    int last_class = 0;
    all = 0;
    for (int i = 0; i < count; ++i) {
      const int cc = static_cast<int>(wide_letters_[i] >> CLASS_SHIFT);
      if (cc != 0 && cc < last_class) return take_composed(line, s, s, false, word);
      last_class = cc;
      all |= wide_letters_[i] &= (Code{1} << CLASS_SHIFT) - 1;
    }
  }
  word.text = reinterpret_cast<const char*>(s);
  word.text_length = static_cast<std::size_t>(e - s);
  word.text_chars = count;
  set_letters(word, count, all);
  return true;
}

// Folds a character of three bytes into the table of those met, made at
// the first of them.
[[gnu::noinline]] Code WordReader::State::fold_three_bytes(std::uint32_t code_point) {
  if (three_byte_fold_ == nullptr) {
    three_byte_fold_.reset(static_cast<Code*>(allocated(allocate_, 0x10000 * sizeof(Code))));
    std::memset(three_byte_fold_.get(), 0, 0x10000 * sizeof(Code));
  }
  return three_byte_fold_.get()[code_point] = folded_entry(code_point);
}

// A letter's entry in the tables of folded codes: its folded code, and a
// mark's combining class above it.
Code WordReader::State::folded_entry(std::uint32_t code_point) const {
  return tables_.fold(code_of_char(code_point)) | static_cast<Code>(wordgames::unicode::combining_class(code_point))
                                                      << CLASS_SHIFT;
}

// The code of the character at p (before e), and its length in bytes: in
// a line read in the legacy code page, a byte beyond ASCII is the
// character the code page has for it, if any.
inline Code WordReader::State::decoded_at(const unsigned char* p, const unsigned char* e, int& length,
                                          bool legacy) const {
  if (legacy && *p >= 0x80) {
    const std::uint32_t point = legacy_bytes_[*p - 0x80];
    length = 1;
    return point != 0 ? code_of_char(point) : code_of_byte(*p);
  }
  return code_at(p, e, length);
}

// The same, and its class.
inline Code WordReader::State::char_at(const unsigned char* p, const unsigned char* e, int& length, unsigned char& cls,
                                       bool legacy) const {
  const Code c = decoded_at(p, e, length, legacy);
  cls = tables_.class_of(c);
  return c;
}

// A line that holds bytes above 127, read as UTF-8 where it is valid: the
// same rules, by characters, in one pass. Where the system has a legacy
// code page (Windows), a line that is not UTF-8 is read in it instead,
// every byte a character.
bool WordReader::State::take_decoded(const Line& line, Word& word) {
  const unsigned char* p = line.start;
  const unsigned char* e = line_end(line);
  const bool legacy = legacy_bytes_ != nullptr && !wordgames::is_utf8(p, e);
  int length;
  unsigned char cls;
  // Pass over what is skipped before the first kept character.
  const unsigned char* before = p;  // where the last character passed over begins
  while (p < e) {
    char_at(p, e, length, cls, legacy);
    if ((cls & CLS_SKIP) == 0) break;
    before = p;
    p += length;
  }
  if (p == e) return false;
  // The kept characters, at most MAX_LINE_CHARS of them. What trimming
  // leaves ends after the last character without CLS_TRIM: its end, and
  // the characters and letters up to it.
  const unsigned char* kept_end = p;
  int chars = 0, kept_chars = 0, count = 0, kept_count = 0;
  // The quick check of the composition, from the character passed over
  // before the kept ones: punctuation composes too.
  wordgames::unicode::QuickCheck check(before != p ? composable(decoded_at(before, p, length, legacy))
                                                   : wordgames::unicode::FIRST_NON_CHARACTER);
  for (const unsigned char* q = p; q < e; q += length) {
    Code c = char_at(q, e, length, cls, legacy);
    if (!check.passes(composable(c))) return take_composed(line, before, p, legacy, word);
    if (chars == MAX_LINE_CHARS) {
      // A carriage return right before the line feed is no character of
      // the line; it would be trimmed.
      if (c == '\r' && q + 1 == e && e != unended_) break;
      fail("Error: word too long (buffer overflow).\n");
    }
    ++chars;
    if (cls & CLS_LETTER) wide_letters_[count++] = tables_.fold(c);
    if ((cls & CLS_TRIM) == 0) {
      kept_end = q + length;
      kept_chars = chars;
      kept_count = count;
    }
  }
  // The first kept character has CLS_SKIP clear, so it has CLS_TRIM clear
  // too and stays.
  count = kept_count;
  if (count == 0 || count < window_.min_len || count > window_.max_len) return false;
  word.text = reinterpret_cast<const char*>(p);
  word.text_length = static_cast<std::size_t>(kept_end - p);
  word.text_chars = kept_chars;
  Code all = 0;
  for (int i = 0; i < count; ++i) all |= wide_letters_[i];
  set_letters(word, count, all);
  return true;
}

// A line that may differ from its canonical composition: its characters
// from `p`, the first kept one, composed, then read by the same rules as
// take_decoded's. The character passed over before it (at `before`, or
// none when that is p) is composed with them, in case they compose with
// it, and passed over again when it is still skipped. The text is the
// line's bytes from the first kept character composed to the last one
// that trimming leaves.
bool WordReader::State::take_composed(const Line& line, const unsigned char* before, const unsigned char* p,
                                      bool legacy, Word& word) {
  const unsigned char* s = line.start;
  const unsigned char* e = line_end(line);
  auto place = [s](const unsigned char* at) { return static_cast<int>(at - s); };
  int read = 0;
  int length;
  if (before != p) traced_[read++] = {composable(decoded_at(before, p, length, legacy)), place(before), place(p)};
  int chars = 0;
  for (const unsigned char* q = p; q < e; q += length) {
    Code c = decoded_at(q, e, length, legacy);
    if (chars == MAX_LINE_CHARS) {
      if (c == '\r' && q + 1 == e && e != unended_) break;  // no character of the line
      fail("Error: word too long (buffer overflow).\n");
    }
    ++chars;
    traced_[read++] = {composable(c), place(q), place(q + length)};
  }
  const int made = wordgames::unicode::compose(traced_, read, composed_);

  int k = 0;
  while (k < made && tables_.has(code_of_composed(composed_[k].code), CLS_SKIP)) ++k;
  if (k == made) return false;
  if (made - k > MAX_LINE_CHARS) fail("Error: word too long (buffer overflow).\n");
  // What trimming leaves ends with the last character without CLS_TRIM:
  // its letters, and the bytes of every character up to it.
  int first = composed_[k].first, last = composed_[k].last, kept_first = first, kept_last = last;
  int count = 0, kept_count = 0;
  for (int i = k; i < made; ++i) {
    const Code c = code_of_composed(composed_[i].code);
    const unsigned char cls = tables_.class_of(c);
    first = std::min(first, composed_[i].first);
    last = std::max(last, composed_[i].last);
    if (cls & CLS_LETTER) wide_letters_[count++] = tables_.fold(c);
    if ((cls & CLS_TRIM) == 0) {
      kept_first = first;
      kept_last = last;
      kept_count = count;
    }
  }
  count = kept_count;
  if (count == 0 || count < window_.min_len || count > window_.max_len) return false;
  word.text = reinterpret_cast<const char*>(s + kept_first);
  word.text_length = static_cast<std::size_t>(kept_last - kept_first);
  word.text_chars = 0;
  for (int i = 0; i < read; ++i) word.text_chars += traced_[i].first >= kept_first && traced_[i].last <= kept_last;
  Code all = 0;
  for (int i = 0; i < count; ++i) all |= wide_letters_[i];
  set_letters(word, count, all);
  return true;
}

// Hands the word its count letters from wide_letters_, whose codes or'ed
// are `all`: as bytes when every one of them is a byte (raw bytes, or
// letters folded to ASCII), as codes otherwise.
void WordReader::State::set_letters(Word& word, int count, Code all) {
  word.count = count;
  if (all >= FIRST_WIDE_CODE) {
    word.letters = nullptr;
    word.wide_letters = wide_letters_;
    return;
  }
  for (int i = 0; i < count; ++i) letters_[i] = static_cast<unsigned char>(wide_letters_[i]);
  word.letters = letters_;
  word.wide_letters = nullptr;
}

}  // namespace wordgames::wordlist
