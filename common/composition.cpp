#include "composition.h"

#include <algorithm>

namespace wordgames::unicode {

namespace {

// Hangul syllables are made by rule: S = S_BASE + (L * V_COUNT + V) * T_COUNT + T.
constexpr std::uint32_t S_BASE = 0xAC00, L_BASE = 0x1100, V_BASE = 0x1161, T_BASE = 0x11A7;
constexpr std::uint32_t L_COUNT = 19, V_COUNT = 21, T_COUNT = 28, S_COUNT = L_COUNT * V_COUNT * T_COUNT;

int class_of(std::uint32_t record) { return static_cast<int>(record & 0xFF); }
bool composes_after(std::uint32_t record) { return (record & detail::COMPOSES_AFTER) != 0; }
std::uint32_t decomposition_length(std::uint32_t record) { return record >> detail::DECOMPOSITION_SHIFT & 7; }

// Appends the full canonical decomposition of c to out, each code point
// with its record; returns the new end.
TracedChar* decompose(const TracedChar& c, TracedChar* out) {
  if (c.code - S_BASE < S_COUNT) {
    const std::uint32_t s = c.code - S_BASE;
    *out++ = {L_BASE + s / (V_COUNT * T_COUNT), c.first, c.last, 0};
    *out++ = {V_BASE + s % (V_COUNT * T_COUNT) / T_COUNT, c.first, c.last, detail::COMPOSES_AFTER};
    if (s % T_COUNT != 0) *out++ = {T_BASE + s % T_COUNT, c.first, c.last, detail::COMPOSES_AFTER};
    return out;
  }
  const std::uint32_t record = detail::composition_record(c.code);
  const std::uint32_t length = decomposition_length(record);
  if (length == 0) {
    *out++ = {c.code, c.first, c.last, record};
    return out;
  }
  const std::uint32_t* from = detail::decompositions + (record >> detail::DECOMPOSITION_AT_SHIFT);
  for (std::uint32_t i = 0; i < length; ++i) *out++ = {from[i], c.first, c.last, detail::composition_record(from[i])};
  return out;
}

// What the starter and the code point after it compose to; 0 when they
// compose to nothing.
std::uint32_t composite(std::uint32_t starter, std::uint32_t next) {
  if (starter - L_BASE < L_COUNT && next - V_BASE < V_COUNT)
    return S_BASE + ((starter - L_BASE) * V_COUNT + (next - V_BASE)) * T_COUNT;
  if (starter - S_BASE < S_COUNT && (starter - S_BASE) % T_COUNT == 0 && next - T_BASE - 1 < T_COUNT - 1)
    return starter + (next - T_BASE);
  const std::uint64_t key = std::uint64_t{starter} << 21 | next;
  const std::uint64_t* end = detail::composition_pairs + detail::composition_pair_count;
  const std::uint64_t* at = std::lower_bound(detail::composition_pairs, end, key);
  return at != end && *at == key ? detail::compositions[at - detail::composition_pairs] : 0;
}

}  // namespace

bool stays_after(std::uint32_t before, std::uint32_t code) {
  const std::uint32_t record = detail::composition_record(before);
  return class_of(record) == 0 && decomposition_length(record) == 0 && before - S_BASE >= S_COUNT &&
         composite(before, code) == 0;
}

int beginnings_of(std::uint32_t composed, std::uint32_t* out) {
  TracedChar whole[MAX_DECOMPOSITION];
  const int n = static_cast<int>(decompose({composed, 0, 0}, whole) - whole);
  int found = 0;
  // Each choice of the code points after the first, as the bits of `some`.
  for (unsigned some = 0; some < 1u << (n - 1); ++some) {
    TracedChar part[MAX_DECOMPOSITION], made[MAX_DECOMPOSITION * MAX_DECOMPOSITION];
    int m = 0;
    part[m++] = whole[0];
    for (int i = 1; i < n; ++i)
      if (some >> (i - 1) & 1) part[m++] = whole[i];
    if (compose(part, m, made) != 1) continue;
    if (std::find(out, out + found, made[0].code) == out + found) out[found++] = made[0].code;
  }
  return found;
}

int compose(const TracedChar* in, int n, TracedChar* out) {
  if (n == 0) return 0;  // out may be null then
  // Decompose, and order each run of combining marks by class; the sort
  // is stable, so marks of one class keep their order.
  TracedChar* end = out;
  for (int i = 0; i < n; ++i) end = decompose(in[i], end);
  for (TracedChar* p = out + 1; p < end; ++p) {
    const int cc = class_of(p->record);
    if (cc == 0) continue;
    TracedChar moved = *p;
    TracedChar* q = p;
    for (; q > out && class_of(q[-1].record) > cc; --q) *q = q[-1];
    *q = moved;
  }

  // Compose: each code point with the last starter before it, unless a
  // code point between them has class 0 or a class not below its own.
  TracedChar* written = out;
  TracedChar* starter = nullptr;
  int last_class = 0;  // of the last code point written after the starter
  for (TracedChar* p = out; p < end; ++p) {
    const TracedChar c = *p;
    const int cc = class_of(c.record);
    if (starter != nullptr && composes_after(c.record) && (written == starter + 1 || last_class < cc)) {
      const std::uint32_t made = composite(starter->code, c.code);
      if (made != 0) {
        starter->code = made;
        starter->record = detail::composition_record(made);
        starter->first = std::min(starter->first, c.first);
        starter->last = std::max(starter->last, c.last);
        continue;
      }
    }
    if (cc == 0) starter = written;
    last_class = cc;
    *written++ = c;
  }
  return static_cast<int>(written - out);
}

}  // namespace wordgames::unicode
