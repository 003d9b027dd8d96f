#include "line_scan.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "processor.h"
#include "utf8_letters.h"
#include "scan_list.h"  // made by the build: the scans it compiles, the best first

namespace wordgames::wordlist {

std::span<const ScanImplementation* const> scan_implementations() { return SCAN_LIST; }

bool scan_supported(const ScanImplementation& scan) {
  std::string_view features = scan.features;
  while (!features.empty()) {
    std::size_t space = features.find(' ');
    std::string_view feature = features.substr(0, space);
    if (!feature.empty() && !processor_has(feature)) return false;
    if (space == std::string_view::npos) break;
    features.remove_prefix(space + 1);
  }
  return true;
}

const ScanImplementation& best_scan() {
  static const ScanImplementation& best = []() -> const ScanImplementation& {
    for (const ScanImplementation* scan : SCAN_LIST)
      if (scan_supported(*scan)) return *scan;
    return *SCAN_LIST[std::size(SCAN_LIST) - 1];  // the portable scan needs no feature
  }();
  return best;
}

const ScanImplementation* find_scan(std::string_view name) {
  for (const ScanImplementation* scan : SCAN_LIST)
    if (name == scan->name) return scan;
  return nullptr;
}

namespace {

const ScanImplementation* picked_scan = nullptr;

}  // namespace

const ScanImplementation& default_scan() { return picked_scan != nullptr ? *picked_scan : best_scan(); }

void pick_default_scan(const ScanImplementation* scan) { picked_scan = scan; }

namespace {

// Up to how many characters lines are let through by the masks of their
// lengths: the decision rules them out by their counts for less than the
// mask costs (instructions a byte with 0, 4, 8: English *ing 4.08, 3.64,
// 3.64; pre*in*end 1.15, 1.15, 1.10; *112233* 29.61, 29.61, 29.25).
constexpr int FEW_SHORT = 8;

FormBytes form_bytes(const WideForms& forms) {
  FormBytes bytes;
  for (int k = 0; k < forms.count; ++k) {
    const int length = forms.length[k];
    const auto last = static_cast<unsigned char>(forms.bytes[k] >> (8 * (length - 1)));
    bool seen = false;
    for (int j = 0; j < bytes.count; ++j) seen = seen || (bytes.last[j] == last && bytes.length[j] == length);
    if (seen) continue;
    bytes.last[bytes.count] = last;
    bytes.length[bytes.count++] = static_cast<unsigned char>(length);
    bytes.lengths |= 1u << length;
  }
  return bytes;
}

}  // namespace

void start_scan(ScanState& state, const ScanSettings& scan, MarkKernel kernel, const unsigned char* begin,
                const unsigned char* limit) {
  // Every stretch is read whole, and the byte after it too: the lines end
  // at `limit`, the padding after it.
  assert(begin == limit || (begin < limit && limit[-1] == '\n'));
  state.scan = &scan;
  state.kernel = kernel;
  MarkRequest& q = state.request;
  q.lower = scan.letters.lower;
  q.capitals = scan.letters.upper && state.copy_to == nullptr;  // copied words need none told
  q.fold = static_cast<unsigned char>(scan.letters.upper ? 0x20 : 0);
  q.first_form = static_cast<unsigned char>(scan.first.on ? scan.first.forms[0] | 0x20 : 0);
  q.last_form = static_cast<unsigned char>(scan.last.on ? scan.last.forms[0] | 0x20 : 0);
  q.first_wide = form_bytes(scan.first_wide);
  for (auto& keys : {q.first_keys, q.last_keys}) std::fill(keys, keys + 4, 0);
  for (int k = 0; k < scan.first_wide.count; ++k) {
    const auto key = static_cast<unsigned char>(scan.first_wide.bytes[k] >> (scan.first_wide.length[k] > 1 ? 8 : 0));
    q.first_keys[key >> 6] |= std::uint64_t{1} << (key & 63);
  }
  for (int k = 0; k < scan.last_wide.count; ++k) {
    const auto key = static_cast<unsigned char>(scan.last_wide.bytes[k] >> (8 * (scan.last_wide.length[k] - 1)));
    q.last_keys[key >> 6] |= std::uint64_t{1} << (key & 63);
  }
  q.first_forms = &scan.first_wide;
  q.last_forms = &scan.last_wide;
  q.before_forms = &scan.before_last;
  q.last_wide = form_bytes(scan.last_wide);
  q.before_last = form_bytes(scan.before_last);
  q.window = scan.window;
  const LengthWindow& w = scan.window;
  q.one_length = w.min_len == w.max_len && w.min_len > 0 && w.min_len <= 61 ? w.min_len : 0;
  q.shortest = q.one_length == 0 && w.min_len > FEW_SHORT ? (w.min_len < SCAN_STRETCH ? w.min_len : SCAN_STRETCH) : 0;
  q.longest = q.one_length == 0 && w.max_len < SCAN_STRETCH - 1 ? (w.max_len + 1 > 1 ? w.max_len + 1 : 1) : 0;
  q.cr_trimmed = scan.cr_trimmed;
  q.wide_letters = scan.wide_letters;
  state.base = begin;
  state.limit = limit;
  state.carry = Carry{begin};
  state.marked = state.decided = 0;
  // An empty window: a least count no line has.
  const int least = w.min_len > 1 ? w.min_len : 1;
  const bool empty = w.max_len < least;
  state.decider.fewest = empty ? std::ptrdiff_t{1} << 20 : least;
  state.decider.range = static_cast<std::size_t>(empty ? 0 : w.max_len - least);
  const bool letters = scan.first.on || scan.last.on || scan.first_wide.count != 0 || scan.last_wide.count != 0;
  state.decider.letters = letters ? &state : nullptr;
}

void LineScanner::start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit) {
  start_scan(state_, scan, mark_, begin, limit);
}

namespace {

#include "scan/bits.h"

// Whether the byte is a plain letter that cannot begin or end a wanted word.
bool excluded(const LetterForms& forms, const PlainLetters& letters, unsigned char c) {
  if (!forms.on) return false;
  const auto lowered = static_cast<unsigned char>(c | (letters.upper ? 0x20 : 0));
  const bool plain = letters.lower && lowered >= 'a' && lowered <= 'z';
  return plain && c != forms.forms[0] && c != forms.forms[1];
}

// Copy mode: writes the `length` bytes at `from` and a line feed at `out`,
// 32 bytes at a time (a block has them readable, with its padding), and
// returns the end of what it wrote.
unsigned char* copy_line(unsigned char* out, const unsigned char* from, std::ptrdiff_t length) {
  std::memcpy(out, from, 32);
  for (std::ptrdiff_t i = 32; i < length; i += 32) std::memcpy(out + i, from + i, 32);
  out[length] = '\n';
  return out + length + 1;
}

}  // namespace

bool mark_lines(ScanState& st) {
  if (st.base >= st.limit) return false;
  st.decided = 0;
  st.base = st.kernel(st.request, st.base, st.limit, st.carry, st.lines, ScanState::LINES_ROOM, st.marked);
  return true;
}

bool count_long_line(Line& line) {
  const bool cr = (line.holds & HOLDS_CR) != 0;
  std::ptrdiff_t chars = -(cr ? 1 : 0);
  for (const unsigned char* p = line.start; p < line_end(line); ++p) chars += (*p & 0xC0) != 0x80;
  // A carriage return that ends the list counts: the rules decide a line
  // it may make too long.
  if (chars + (cr ? 1 : 0) > MAX_LINE_CHARS) {
    line.holds |= HOLDS_OTHER;
    return false;
  }
  line.chars = static_cast<std::int16_t>(chars);
  return true;
}

// A line of letters begins and ends with a whole letter: one that is no
// form of a letter asked for rules it out, and so does a letter before the
// last that is no form of the one asked for. A carriage return before the
// line feed is aside.
bool ruled_out(const ScanState& st, const Line& line) {
  const ScanSettings& s = *st.scan;
  const unsigned char* start = line.start;
  const unsigned char* end = line_end(line) - ((line.holds & HOLDS_CR) != 0 ? 1 : 0);
  if (excluded(s.first, s.letters, start[0]) || excluded(s.last, s.letters, end[-1])) return true;
  if (s.first_wide.count != 0 && !begins_with(s.first_wide, start)) return true;
  return s.last_wide.count != 0 && end_ruled_out(st.request, start, end);
}

bool LineScanner::batch(Batch& batch) {
  ScanState& st = state_;
  const bool cr_trimmed = st.scan->cr_trimmed;
  unsigned char* out = st.copy_to;
  const unsigned char* const out_stop = st.copy_to + (st.copy_room - ScanState::COPY_ROOM);
  // The lines found go back to the front of `lines`, those not decided yet
  // stay where they are.
  const ScanState::Decider decider = st.decider;  // in locals: copies may write anywhere, for all the compiler knows
  int found = 0;
  while (found == 0 && out == st.copy_to) {
    if (st.decided == st.marked && !mark_lines(st)) break;
    int decided = st.decided;
    const int marked = st.marked;
    for (; decided < marked && out <= out_stop; ++decided) {
      Line line = st.lines[decided];
      const Decision decision = decide(decider, line);
      if (decision == Decision::pass) continue;
      // A word to copy, unless the tables keep its carriage return.
      if (decision == Decision::word && ((line.holds & HOLDS_CR) == 0 || cr_trimmed)) {
        out = copy_line(out, line.start, line.length - ((line.holds & HOLDS_CR) != 0 ? 1 : 0));
        continue;
      }
      st.copied_before[found] = static_cast<std::uint32_t>(out - st.copy_to);
      st.lines[found++] = line;
    }
    st.decided = decided;
  }
  batch.lines = {st.lines, static_cast<std::size_t>(found)};
  batch.copied_before = {st.copied_before, static_cast<std::size_t>(found)};
  batch.copied = static_cast<std::size_t>(out - st.copy_to);
  return found != 0 || batch.copied != 0;
}

}  // namespace wordgames::wordlist
