// Which UTF-8 sequences of two and three bytes are letters, as bit maps a
// scan of whole blocks tests without decoding. Made from the Unicode data
// by tools/unicode_tables.py with the tables of unicode.h, in
// common/unicode_tables.cpp. Declarations only: the vector scans include
// this header and must take no code from outside their own namespaces.
//
// Each table comes twice: [0] for letters and marks (the letters of a word),
// [1] for letters alone (when accents are ignored, a mark is none).
#pragma once
#include <cstdint>

namespace wordgames::utf8_letters {

// two_byte[set][lead & 0x1F], bit s: the sequence lead, 0x80 + s encodes a
// letter. The leads C0 and C1 (overlong forms) have no letters.
extern const std::uint64_t two_byte[2][32];

// three_byte[set][(lead & 0x0F) << 6 | (second & 0x3F)], bit t: the
// sequence lead, second, 0x80 + t encodes a letter. Overlong forms (E0 80
// to E0 9F) and surrogates (ED A0 to ED BF) have none.
extern const std::uint64_t three_byte[2][1024];

// Lead bytes every sequence of which (of its length, well formed) is a
// letter, as the longest runs of two or more of them: a scan finds them by
// range tests and looks the other leads up in the maps above. Unused runs
// are FF to FF, a byte that begins no sequence.
struct LeadRange {
  unsigned char first, last;
};
constexpr int WHOLE_LEAD_RANGES = 4;
extern const LeadRange whole_leads[2][WHOLE_LEAD_RANGES];

// two_byte_exceptions[set][lead & 0x1F]: ranges of second bytes that hold
// every sequence of two bytes of that lead which is no letter, and some
// letters (as few as the count allows). A sequence whose second byte lies
// in none is a letter, when it is one: a scan decides most sequences of a
// lead that is not whole by two range tests and looks up the rest.
// Unused ranges are FF to FF.
constexpr int EXCEPTION_RANGES = 2;
extern const LeadRange two_byte_exceptions[2][32][EXCEPTION_RANGES];
// three_byte_exceptions[set][lead & 0x0F]: the same for leads of three
// bytes, by second bytes: ranges that hold every second byte after which
// some sequence is no letter.
constexpr int THREE_BYTE_EXCEPTION_RANGES = 4;
extern const LeadRange three_byte_exceptions[2][16][THREE_BYTE_EXCEPTION_RANGES];

}  // namespace wordgames::utf8_letters
