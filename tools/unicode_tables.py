#!/usr/bin/env python3
"""Writes common/unicode_tables.cpp, the character tables behind common/unicode.h
and common/utf8_letters.h.

Reads these files of the Unicode Character Database, as Debian's package
unicode-data installs them in /usr/share/unicode:
  UnicodeData.txt         general categories and canonical decompositions
  CaseFolding.txt         simple case folding (entries of status C and S)
  EastAsianWidth.txt      East Asian widths, and the ranges wide by default
  HangulSyllableType.txt  the Hangul vowel (V) and final (T) jamo
  PropList.txt            the prepended concatenation marks
  Blocks.txt              the blocks, for the widths that follow a block
  CompositionExclusions.txt  the characters canonical composition leaves
                          decomposed

  python3 tools/unicode_tables.py                  writes common/unicode_tables.cpp
  python3 tools/unicode_tables.py --output FILE    writes FILE instead
  python3 tools/unicode_tables.py --check FILE     tells whether FILE is what it would write

--check exits 0 when FILE is up to date, 1 when it differs, and 77 when the
data files are missing. Standard library only; the build itself needs
neither Python nor the data files, only the file written here.
"""

import argparse
import os
import re
import sys

MAX_CODE = 0x10FFFF
CODE_COUNT = MAX_CODE + 1
# The lookup's three levels; unicode.h holds the same numbers.
BLOCK_SHIFT = 8  # the top table has one entry per 256 code points
LEAF_SHIFT = 4  # a block is 16 leaves, a leaf 16 code points

LETTER, MARK = 1, 2  # the record's class bits
SKIP = 77


def data_lines(path):
    """The fields of each data line of a UCD file, comments dropped."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def code_range(text):
    first, _, last = text.partition("..")
    return int(first, 16), int(last or first, 16)


def header_of(path):
    """The version and copyright lines at the top of a UCD file."""
    version = copyright_line = None
    with open(path, encoding="utf-8") as f:
        for _ in range(10):
            line = f.readline()
            m = re.match(r"# \w+-(\d+\.\d+\.\d+)\.txt", line)
            if m:
                version = m.group(1)
            if line.startswith("# ©") or line.startswith("# Copyright"):
                copyright_line = line[2:].strip()
    if not version or not copyright_line:
        sys.exit(f"{path}: no version or copyright line in its header")
    return version, copyright_line


def read_unicode_data(path):
    """General category of every assigned code point; canonical decompositions."""
    category = {}
    decomposition = {}
    range_start = None
    for fields in data_lines(path):
        code = int(fields[0], 16)
        name, cat, decomp = fields[1], fields[2], fields[5]
        if name.endswith(", First>"):
            range_start = code
            continue
        if name.endswith(", Last>"):
            for c in range(range_start, code + 1):
                category[c] = cat
            continue
        category[code] = cat
        if decomp and not decomp.startswith("<"):
            decomposition[code] = [int(x, 16) for x in decomp.split()]
    return category, decomposition


def read_simple_folding(path):
    folding = {}
    for fields in data_lines(path):
        if fields[1] in ("C", "S"):
            folding[int(fields[0], 16)] = int(fields[2], 16)
    return folding


# Canonical composition (NFC). Hangul syllables compose and decompose by
# rule, not by the data; their jamo are these.
HANGUL_S, HANGUL_L, HANGUL_V, HANGUL_T = 0xAC00, 0x1100, 0x1161, 0x11A7
HANGUL_V_COUNT, HANGUL_T_COUNT, HANGUL_COUNT = 21, 28, 11172
MAX_DECOMPOSITION = 4  # composition.h holds the same number


def read_combining_classes(path):
    """The canonical combining class of every code point that has one above 0."""
    classes = {}
    for fields in data_lines(path):
        if int(fields[3]):
            classes[int(fields[0], 16)] = int(fields[3])
    return classes


def read_exclusions(path):
    excluded = set()
    for fields in data_lines(path):
        first, last = code_range(fields[0])
        excluded.update(range(first, last + 1))
    return excluded


def compute_composition(decomposition, classes, excluded):
    """What canonical composition needs: every code point's full canonical
    decomposition (canonically ordered), the pairs that compose and what
    they compose to, the code points that compose with the one before them
    and those whose decomposition composition does not undo."""

    def ccc(c):
        return classes.get(c, 0)

    def full(c):
        if c not in decomposition:
            return [c]
        return [d for part in decomposition[c] for d in full(part)]

    def ordered(codes):
        # A stable sort of each run of combining classes above 0.
        codes = list(codes)
        i = 0
        while i < len(codes):
            j = i
            while j < len(codes) and ccc(codes[j]):
                j += 1
            codes[i:j] = sorted(codes[i:j], key=ccc)
            i = j + 1
        return codes

    decompositions = {c: ordered(full(c)) for c in decomposition}
    if max(len(d) for d in decompositions.values()) > MAX_DECOMPOSITION:
        sys.exit("a canonical decomposition is longer than MAX_DECOMPOSITION")
    # Full composition exclusion: the exclusions, singletons and
    # decompositions that begin with a combining mark.
    kept_decomposed = {
        c for c, d in decomposition.items() if c in excluded or len(d) == 1 or ccc(c) or ccc(d[0])
    }
    pairs = {tuple(d): c for c, d in decomposition.items() if c not in kept_decomposed}
    after = {second for _, second in pairs}
    after.update(range(HANGUL_V, HANGUL_V + HANGUL_V_COUNT))
    after.update(range(HANGUL_T + 1, HANGUL_T + HANGUL_T_COUNT))
    return decompositions, pairs, after, kept_decomposed


def composition_records(decompositions, classes, after, kept_decomposed):
    """One record per code point, and the decompositions they point into:
    bits 0-7 the combining class, bit 8 composes with the one before, bit 9
    changes on its own, bits 10-12 the length of the decomposition (0:
    none), bits 13 and above where it begins."""
    codes = []
    records = []
    for c in range(CODE_COUNT):
        record = classes.get(c, 0) | (c in after) << 8 | (c in kept_decomposed) << 9
        if c in decompositions:
            record |= len(decompositions[c]) << 10 | len(codes) << 13
            codes.extend(decompositions[c])
        records.append(record)
    if len(codes) >= 1 << 19:
        sys.exit("the decompositions outgrow their 19 bits of offset")
    return records, codes


def compute_records(category, decomposition, folding, widths):
    """One record per code point: (class bits, width, fold delta, base delta,
    folded base delta)."""

    def cls(c):
        cat = category.get(c, "Cn")
        return LETTER if cat[0] == "L" else MARK if cat[0] == "M" else 0

    def full_decomposition(c):
        if c not in decomposition:
            return [c]
        return [d for part in decomposition[c] for d in full_decomposition(part)]

    def base(c):
        # A letter whose canonical decomposition, its marks dropped, is one
        # other letter; Hangul syllables decompose to two or three jamo and so
        # stay themselves without being decomposed here.
        if cls(c) != LETTER or c not in decomposition:
            return c
        rest = [d for d in full_decomposition(c) if cls(d) != MARK]
        if len(rest) == 1 and cls(rest[0]) == LETTER:
            return rest[0]
        return c

    def fold(c):
        return folding.get(c, c)

    def folded_base(c):
        # The base letter of the folded letter, itself folded: U+0130 (I with
        # dot above) folds to itself, and its base letter I folds to i.
        return fold(base(fold(c)))

    records = []
    for c in range(CODE_COUNT):
        if c not in category:  # unassigned (Cn)
            records.append((0, widths[c], 0, 0, 0))
            continue
        if cls(c) != 0:
            check_commute(c, fold, base, folded_base)
        records.append((cls(c), widths[c], fold(c) - c, base(c) - c, folded_base(c) - c))
    return records


# Display widths: the columns a terminal gives each code point, as a rule
# over the properties of the data files. common/unicode_test.cpp checks the
# result against the C library's wcwidth().

SOFT_HYPHEN = 0x00AD  # a format character that terminals show as a hyphen
# Blocks of symbols shown wide, as the ideographs around them, although
# East Asian Width calls them neutral (Unicode 16 makes the hexagrams wide).
WIDE_BLOCKS = ("Yijing Hexagram Symbols",)


def read_east_asian_widths(path):
    """The East Asian Width of every code point the file lists, and the
    ranges its header gives W by default for the code points it does not
    list (unassigned ones), as [first, last]."""
    widths = {}
    for fields in data_lines(path):
        first, last = code_range(fields[0])
        for c in range(first, last + 1):
            widths[c] = fields[1]
    default_wide = []
    in_defaults = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                break
            # "# @missing: 3400..4DBF; W", or the header's prose: a sentence
            # that says "default to "W"", then one range a line.
            m = re.match(r"#\s*@missing:\s*([0-9A-F]+)\.\.([0-9A-F]+)\s*;\s*W\b", line)
            if m:
                default_wide.append([int(m.group(1), 16), int(m.group(2), 16)])
                continue
            if "default" in line:
                in_defaults = 'to "W"' in line
                continue
            m = re.search(r"U\+([0-9A-F]+)\.\.U\+([0-9A-F]+)", line)
            if in_defaults and m:
                default_wide.append([int(m.group(1), 16), int(m.group(2), 16)])
            elif not re.match(r"#\s+\S", line):
                in_defaults = False
    if not default_wide:
        sys.exit(f"{path}: no ranges wide by default in its header")
    return widths, default_wide


def read_listed(path, value):
    """The code points that a property file gives the value in its second
    field."""
    listed = set()
    for fields in data_lines(path):
        if fields[1] == value:
            first, last = code_range(fields[0])
            listed.update(range(first, last + 1))
    return listed


def read_blocks(path):
    """The blocks as (first, last, name)."""
    return [(*code_range(fields[0]), fields[1]) for fields in data_lines(path)]


def display_widths(category, east_asian, default_wide, jamo_vowels_and_finals, prepended, blocks):
    """The columns of every code point, 0, 1 or 2:
    - unassigned (Cn): 2 in a range the header of EastAsianWidth.txt gives
      W by default, else 1;
    - marks of category Mn and Me: 0, they stand on the character before;
    - format characters (Cf: joiners, tags, byte order mark, direction
      marks): 0, but for the prepended concatenation marks, which are signs
      written before digits, and the soft hyphen: 1;
    - the Hangul vowel and final jamo (V and T): 0, they join the leading
      consonant's two columns into one syllable;
    - East Asian Width W and F: 2; also an ambiguous (A) character in a
      block whose other characters are all W or F, and the WIDE_BLOCKS;
    - everything else (controls, line and paragraph separators, surrogates,
      private use, spacing marks, narrow, neutral and ambiguous characters): 1.
    """
    wide_blocks = set()
    for first, last, name in blocks:
        values = {east_asian.get(c, "N") for c in range(first, last + 1) if c in category}
        if name in WIDE_BLOCKS or (values - {"A"} and values - {"A"} <= {"W", "F"}):
            wide_blocks.update(range(first, last + 1))
    widths = [1] * CODE_COUNT
    for first, last in default_wide:
        for c in range(first, last + 1):
            if c not in category:
                widths[c] = 2
    for c, cat in category.items():
        value = east_asian.get(c, "N")
        if cat in ("Mn", "Me"):
            widths[c] = 0
        elif cat == "Cf":
            widths[c] = 1 if c in prepended or c == SOFT_HYPHEN else 0
        elif c in jamo_vowels_and_finals:
            widths[c] = 0
        elif value in ("W", "F") or c in wide_blocks:
            widths[c] = 2
    return widths


def letter_bitmaps(category, with_marks, composing):
    """Which UTF-8 sequences of two and three bytes are letters, as bit maps.
    A letter that composes with the one before it or changes on its own in
    canonical composition is none here: a line that holds one is the
    reader's to compose. (The reader tells a line whose marks stand out of
    the order of their classes by the classes it looks up for its letters.)

    Two bytes: one 64-bit word per lead byte C0-DF (by its low five bits),
    bit s for the sequence ending in 80 + s. Three bytes: one word per lead
    E0-EF and second byte (by their low four and six bits), bit t for the
    third byte 80 + t. Overlong forms and surrogates are no letters.
    """
    kinds = ("L", "M") if with_marks else ("L",)

    def letter(c):
        return category.get(c, "Cn")[0] in kinds and c not in composing

    def word(first):
        return sum(1 << t for t in range(64) if letter(first + t))

    two = [word(lead << 6) if lead >= 2 else 0 for lead in range(32)]
    three = []
    for lead in range(16):
        for second in range(64):
            first = lead << 12 | second << 6
            valid = first >= 0x800 and not 0xD800 <= first <= 0xDFFF
            three.append(word(first) if valid else 0)
    return two, three


def runs_of(values):
    """The runs of consecutive numbers among the sorted values, as [first, last]."""
    runs = []
    for v in values:
        if runs and runs[-1][1] == v - 1:
            runs[-1][1] = v
        else:
            runs.append([v, v])
    return runs


def whole_lead_ranges(two, three, count):
    """Runs of lead bytes every sequence of which is a letter: the longest
    `count` runs of two leads or more, in order, padded with FF to FF, a
    byte that begins no sequence."""
    whole = [0xC0 + i for i in range(32) if two[i] == (1 << 64) - 1]
    whole += [0xE0 + i for i in range(16) if all(w == (1 << 64) - 1 for w in three[i * 64 : i * 64 + 64])]
    runs = [r for r in runs_of(whole) if r[1] > r[0]]
    runs = sorted(sorted(runs, key=lambda r: r[0] - r[1])[:count])
    return runs + [[0xFF, 0xFF]] * (count - len(runs))


def exception_ranges(two, count):
    """For each lead byte C0-DF, `count` ranges of second bytes 80-BF that
    hold every sequence of that lead which is no letter: the runs of such
    bytes, the gaps with fewest letters between them closed until `count`
    are left, padded with FF to FF. A lead with no letter has 80 to BF."""
    result = []
    for word in two:
        runs = runs_of([0x80 + s for s in range(64) if not (word >> s) & 1])
        while len(runs) > count:
            gap = min(range(len(runs) - 1), key=lambda i: runs[i + 1][0] - runs[i][1])
            runs[gap][1] = runs[gap + 1][1]
            del runs[gap + 1]
        result.append(runs + [[0xFF, 0xFF]] * (count - len(runs)))
    return result


def check_commute(c, fold, base, folded_base):
    """Folding and the base letter commute for the letter c, once the base
    letter is folded too: the folded base letter is the same whichever comes
    first, it folds to itself and it is its own base letter."""
    fb = folded_base(c)
    if fold(base(c)) != fb or fold(fb) != fb or folded_base(fb) != fb or base(base(c)) != base(c):
        sys.exit(f"U+{c:04X}: folding and the base letter do not commute; the tables cannot serve it")


def share(values, size):
    """Cuts values into pieces of size; returns the distinct pieces and one index per piece."""
    pieces, index, seen = [], [], {}
    for start in range(0, len(values), size):
        piece = tuple(values[start : start + size])
        if piece not in seen:
            seen[piece] = len(pieces)
            pieces.append(piece)
        index.append(seen[piece])
    return pieces, index


def build(records):
    distinct, record_index = {}, []
    record_list = []
    for r in records:
        if r not in distinct:
            distinct[r] = len(record_list)
            record_list.append(r)
        record_index.append(distinct[r])
    leaves, leaf_index = share(record_index, 1 << LEAF_SHIFT)
    blocks, block_index = share(leaf_index, 1 << (BLOCK_SHIFT - LEAF_SHIFT))
    if len(blocks) > 0x100 or len(leaves) > 0x10000 or len(record_list) > 0x10000:
        sys.exit("tables outgrow their element types: widen them here and in unicode.h")
    return record_list, leaves, blocks, block_index


def packed(record):
    """A record as the three 32-bit words of unicode.h's Record."""
    cls, width, fold_delta, base_delta, folded_base_delta = record
    if not -(1 << 27) <= fold_delta < (1 << 27):
        sys.exit("a fold delta does not fit its 28 bits")
    return f"{{{fold_delta * 16 + width * 4 + cls}, {base_delta}, {folded_base_delta}}}"


def numbers(values, per_line):
    lines = []
    for start in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[start : start + per_line]) + ",")
    return "\n".join(lines)


WHOLE_LEAD_RANGES = 4  # utf8_letters.h holds the same number
EXCEPTION_RANGES = 2  # and these two
THREE_BYTE_EXCEPTION_RANGES = 4


def render_letters(category, composing):
    """The bit maps and lead ranges of utf8_letters.h, letters and marks first."""
    sets = [letter_bitmaps(category, with_marks, composing) for with_marks in (True, False)]

    def words(values):
        return numbers([f"0x{v:016x}u" for v in values], 4)

    two = ",\n".join("  {\n" + words(t) + "\n  }" for t, _ in sets)
    three = ",\n".join("  {\n" + words(t) + "\n  }" for _, t in sets)
    ranges = ",\n".join(
        "  {" + ", ".join(f"{{0x{a:02X}, 0x{b:02X}}}" for a, b in whole_lead_ranges(t2, t3, WHOLE_LEAD_RANGES)) + "}"
        for t2, t3 in sets
    )
    def whole_seconds(three):
        """Per lead E0-EF, bit s: every sequence of lead, 80 + s is a letter."""
        full = (1 << 64) - 1
        return [sum(1 << s for s in range(64) if three[lead * 64 + s] == full) for lead in range(16)]

    three_exceptions = ",\n".join(
        "  {\n"
        + numbers(
            [
                "{" + ", ".join(f"{{0x{a:02X}, 0x{b:02X}}}" for a, b in lead) + "}"
                for lead in exception_ranges(whole_seconds(t3), THREE_BYTE_EXCEPTION_RANGES)
            ],
            4,
        )
        + "\n  }"
        for _, t3 in sets
    )
    exceptions = ",\n".join(
        "  {\n"
        + numbers(
            ["{" + ", ".join(f"{{0x{a:02X}, 0x{b:02X}}}" for a, b in lead) + "}" for lead in exception_ranges(t2, EXCEPTION_RANGES)],
            4,
        )
        + "\n  }"
        for t2, _ in sets
    )
    return f"""\
namespace wordgames::utf8_letters {{

static_assert(WHOLE_LEAD_RANGES == {WHOLE_LEAD_RANGES}, "tables made for another count of lead ranges");
static_assert(EXCEPTION_RANGES == {EXCEPTION_RANGES}, "tables made for another count of exception ranges");
static_assert(THREE_BYTE_EXCEPTION_RANGES == {THREE_BYTE_EXCEPTION_RANGES}, "tables made for another count of ranges");

const std::uint64_t two_byte[2][32] = {{
{two}
}};

const std::uint64_t three_byte[2][1024] = {{
{three}
}};

const LeadRange whole_leads[2][WHOLE_LEAD_RANGES] = {{
{ranges}
}};

const LeadRange two_byte_exceptions[2][32][EXCEPTION_RANGES] = {{
{exceptions}
}};

const LeadRange three_byte_exceptions[2][16][THREE_BYTE_EXCEPTION_RANGES] = {{
{three_exceptions}
}};

}}  // namespace wordgames::utf8_letters
"""


def render_composition(decompositions, classes, after, kept_decomposed, pairs):
    """The tables of composition.h."""
    records, codes = composition_records(decompositions, classes, after, kept_decomposed)
    lookup, _ = render_lookup("composition_", "std::uint32_t", records, str)
    keys = sorted(pairs)
    return f"""\
namespace wordgames::unicode::detail {{

static_assert(MAX_DECOMPOSITION == {MAX_DECOMPOSITION}, "tables made for another longest decomposition");

{lookup}

const std::uint32_t decompositions[{len(codes)}] = {{
{numbers([f"0x{c:04X}" for c in codes], 8)}
}};

const int composition_pair_count = {len(keys)};

const std::uint64_t composition_pairs[{len(keys)}] = {{
{numbers([f"0x{a << 21 | b:011X}u" for a, b in keys], 4)}
}};

const std::uint32_t compositions[{len(keys)}] = {{
{numbers([f"0x{pairs[k]:04X}" for k in keys], 8)}
}};

}}  // namespace wordgames::unicode::detail

"""


def render_lookup(prefix, record_type, records, render_record):
    """The three levels of a lookup of records and the records, as arrays
    whose names begin with prefix; and a line that tells their sizes."""
    record_list, leaves, blocks, block_index = build(records)
    leaf_values = [v for leaf in leaves for v in leaf]
    block_values = [v for block in blocks for v in block]
    size = len(block_index) + 2 * len(block_values) + 2 * len(leaf_values) + 12 * len(record_list)
    sizes = f"{len(block_index)} top entries, {len(blocks)} blocks, {len(leaves)} leaves, {len(record_list)} records: {size} bytes."
    text = f"""\
const std::uint8_t {prefix}top[{len(block_index)}] = {{
{numbers(block_index, 32)}
}};

const std::uint16_t {prefix}blocks[{len(block_values)}] = {{
{numbers(block_values, 16)}
}};

const std::uint16_t {prefix}leaves[{len(leaf_values)}] = {{
{numbers(leaf_values, 16)}
}};

const {record_type} {prefix}records[{len(record_list)}] = {{
{numbers([render_record(r) for r in record_list], 8)}
}};"""
    return text, sizes


def render(data_dir, version, copyright_line, records, category, composition):
    lookup, sizes = render_lookup("", "Record", records, packed)
    out = f"""\
// Character tables behind unicode.h, composition.h and utf8_letters.h.
// Generated: do not edit.
//
// Made by: python3 tools/unicode_tables.py --data {data_dir}
// From the Unicode Character Database, version {version}: UnicodeData.txt,
// CaseFolding.txt (status C and S), EastAsianWidth.txt,
// HangulSyllableType.txt, PropList.txt, Blocks.txt and
// CompositionExclusions.txt.
// Unicode data: {copyright_line}
// Used under the Unicode License (Unicode, Inc. License Agreement - Data
// Files and Software), https://www.unicode.org/license.txt
//
// {sizes}
// clang-format off
#include "composition.h"
#include "unicode.h"
#include "utf8_letters.h"

namespace wordgames::unicode::detail {{

static_assert(kBlockShift == {BLOCK_SHIFT} && kLeafShift == {LEAF_SHIFT}, "tables made for other shifts");

{lookup}

}}  // namespace wordgames::unicode::detail

{render_composition(*composition)}{render_letters(category, composition[2] | composition[3])}// clang-format on
"""
    return out.encode("utf-8")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default="/usr/share/unicode", help="folder of the data files")
    parser.add_argument("--output", default=os.path.join(here, "..", "common", "unicode_tables.cpp"))
    parser.add_argument("--check", metavar="FILE", help="compare with FILE instead of writing")
    args = parser.parse_args()

    names = (
        "UnicodeData.txt",
        "CaseFolding.txt",
        "EastAsianWidth.txt",
        "HangulSyllableType.txt",
        "PropList.txt",
        "Blocks.txt",
        "CompositionExclusions.txt",
    )
    paths = {name: os.path.join(args.data, name) for name in names}
    missing = [p for p in paths.values() if not os.path.isfile(p)]
    if missing:
        print(f"unicode_tables.py: missing {', '.join(missing)}", file=sys.stderr)
        sys.exit(SKIP if args.check else 1)

    version, copyright_line = header_of(paths["CaseFolding.txt"])
    for name in names[2:]:
        if header_of(paths[name])[0] != version:
            sys.exit(f"CaseFolding.txt and {name} are of different versions")
    category, decomposition = read_unicode_data(paths["UnicodeData.txt"])
    folding = read_simple_folding(paths["CaseFolding.txt"])
    east_asian, default_wide = read_east_asian_widths(paths["EastAsianWidth.txt"])
    widths = display_widths(
        category,
        east_asian,
        default_wide,
        read_listed(paths["HangulSyllableType.txt"], "V") | read_listed(paths["HangulSyllableType.txt"], "T"),
        read_listed(paths["PropList.txt"], "Prepended_Concatenation_Mark"),
        read_blocks(paths["Blocks.txt"]),
    )
    records = compute_records(category, decomposition, folding, widths)
    classes = read_combining_classes(paths["UnicodeData.txt"])
    decompositions, pairs, after, kept_decomposed = compute_composition(
        decomposition, classes, read_exclusions(paths["CompositionExclusions.txt"])
    )
    composition = (decompositions, classes, after, kept_decomposed, pairs)
    text = render(args.data, version, copyright_line, records, category, composition)

    if args.check:
        with open(args.check, "rb") as f:
            if f.read() != text:
                print(f"{args.check} differs from what {args.data} gives: run tools/unicode_tables.py", file=sys.stderr)
                sys.exit(1)
        return
    with open(args.output, "wb") as f:
        f.write(text)


if __name__ == "__main__":
    main()
