#!/usr/bin/env python3
"""Makes one list of the alphabets bench and picks the letters of its patterns.

    alphabet_list.py OUT [--shuffle SEED] KIND:PATH...

Reads the UTF-8 files PATH (KIND "words": a word a line; "stems": a
dictionary's lines, cut at the first '/', whose first line is a count),
keeps their alphabetic words once each, in order (or shuffled with the
fixed SEED), each in its canonical composition (NFC), the form pexa
compares words in, so that grep's characters are pexa's letters (the
Korean stems are written in conjoining jamo, which compose to
syllables), and writes them to OUT repeated to about 90 MB, cut at the
first line end past 90,000,000 bytes.

A word is alphabetic when every character is a letter or a mark: its
general category in Python's unicodedata is L* or M*. Lines that are not
valid UTF-8 are left out, and so are words of more than 98 characters,
on which pexa stops with an error (the Korean dictionary has one of 170).

Writes OUT.letters too: one line of three fields, tab-separated, that name
the letters of the patterns, each the most frequent among the list's words
(ties to the lowest code point), lower-cased: the first letter; the last
letter of the words of four characters that begin with it (a last letter
of all words may not end any: Korean jamo); the ending of two letters of
words of at least three characters. Only letters (L*) are picked, never
marks.
"""

import collections
import os
import random
import sys
import unicodedata

SIZE = 90_000_000
LONGEST = 98


def alphabetic(word):
    return word != "" and all(unicodedata.category(c)[0] in "LM" for c in word)


def is_letter(c):
    return unicodedata.category(c)[0] == "L"


def lower(c):
    low = c.lower()
    return low if len(low) == 1 else c


def words_of(kind, path):
    with open(path, "rb") as source:
        for raw in source:
            try:
                line = raw.decode("utf-8").rstrip("\n")
            except UnicodeDecodeError:
                continue
            if kind == "stems":
                line = line.split("/", 1)[0]
            line = unicodedata.normalize("NFC", line)
            if len(line) <= LONGEST and alphabetic(line):
                yield line


def most_frequent(counts):
    return min(counts.items(), key=lambda item: (-item[1], item[0]))[0]


def letters_of(words):
    first = most_frequent(collections.Counter(lower(w[0]) for w in words if is_letter(w[0])))
    last = collections.Counter(
        lower(w[-1]) for w in words if len(w) == 4 and lower(w[0]) == first and is_letter(w[-1])
    )
    ending = collections.Counter(
        lower(w[-2]) + lower(w[-1])
        for w in words
        if len(w) >= 3 and is_letter(w[-2]) and is_letter(w[-1])
    )
    return first, most_frequent(last), most_frequent(ending)


def main(argv):
    out, sources, seed = argv[1], argv[2:], None
    if sources[:1] == ["--shuffle"]:
        seed, sources = int(sources[1]), sources[2:]
    words = {}
    for source in sources:
        kind, path = source.split(":", 1)
        words.update(dict.fromkeys(words_of(kind, path)))
    words = list(words)
    if not words:
        sys.exit(f"{out}: no alphabetic words in {' '.join(sources)}")
    if seed is not None:
        random.Random(seed).shuffle(words)

    block = ("\n".join(words) + "\n").encode("utf-8")
    data = block * (SIZE // len(block) + 1)
    cut = data.index(b"\n", SIZE - 1) + 1 if len(data) > SIZE else len(data)
    # Written aside and renamed, the list last: a run beside this one
    # never reads a list cut short.
    for path, content in (
        (out + ".letters", ("\t".join(letters_of(words)) + "\n").encode("utf-8")),
        (out, data[:cut]),
    ):
        with open(f"{path}.{os.getpid()}", "wb") as aside:
            aside.write(content)
        os.replace(f"{path}.{os.getpid()}", path)


if __name__ == "__main__":
    main(sys.argv)
