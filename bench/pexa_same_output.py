#!/usr/bin/env python3
"""Runs two pexa binaries on a table of patterns over several lists and
reports any difference in their output (byte for byte) or status: a check
for a change that must not change what pexa prints.

  pexa_same_output.py NEW OLD [--work DIR] [--lists NAME,...]

The lists: data/word.lst as it is, with every word capitalised, with CR LF
line ends, Debian's French list (UTF-8, package wfrench) and the same in
Latin-1, and a small list of words holding punctuation, digits and '?';
those of the other alphabets installed: the German, Bulgarian and Ukrainian
lists (wngerman, wbulgarian, wukrainian), the stems (before the '/') of the
Russian, Greek (from ISO-8859-7), Hebrew, Korean and Hindi hunspell
dictionaries, and a shuffled mix of French, German, Bulgarian, Greek and
English words; a list of awkward lines (lines across 64-byte stretches and
read blocks, of 97 and 98 characters in every alphabet, invalid and cut
UTF-8, NUL bytes, lone CRs, CR LF), and lists that end in a line too long,
by a character or by its CR. Lines of more than 98 characters, on which
pexa stops, are left out of all but the last. --lists keeps only the lists
named (for a slow emulator). NEW and OLD may be commands of several words
("qemu-x86_64 -cpu Nehalem build/pexa"). --joined compares standard
output and error as one text, output first: for an OLD that wrote the
message that ends a run to standard output.
Prints one row per list: the runs made and how many differ; the status is
1 when any differs.
"""
import argparse
import hashlib
import os
import random
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Each entry: the options and arguments after "-f LIST".
PATTERNS = [
    ["5"], ["w..d..s"], ["pre*in*d"], ["*112233*"], ["5-7", "*[st]"], [";abcd*"],
    ["*a*e*i*o*u*;[!aeiou]"], ["-1", "bear;yt"], ["-b", ";/retin??"], ["!", "pre*"],
    ["*ing"], ["[a-e]*[st]"], ["??t??"], ["-s", "1-20"], ["-s", "-b", ";/retinas"],
    ["-1", "bear"], ["-2", "stone"], ["-1", "f.te"], ["-3", "house;.."], ["*1*1*"], ["-d", "12*21"],
    ["12*21"], ["1221"], ["*[!a-z]*"], ["*'*"], ["don't"], ["*?"], ["?*"], ["a*"], ["*e"],
    ["a*e"], ["[abc]*[xyz]"], ["*[ä-ü]*"], ["f?te"], ["-a", "f?te"], ["-a", "*e"], ["-c", "A*"],
    ["-c", "*s"], ["-p", "*1*"], ["-p", "a.c"], [";2=abcd"], [";abcd="], [";4*aeiou"],
    ["......r;owkni."], ["7", "*r;owkni"], ["*band*;adeinos"], [";qt*[!er]"], [";[!xyz]"],
    [";/abcd"], [";2/abcd"], [";aqt=z*[!er]"], ["b*;ae=i*"], ["-b", "a[!?]*;?"], ["-b", "*;ab??"],
    ["-b", "s*;/aeinrst?"], ["-b", "-s", ";3/étéa"], ["!", ";abc*"], ["!", "*s"], ["!", "5"],
    ["4", "!", "*[aeiou]*"], ["-s", "*x*"], ["-l", "*x*"], ["*é*"], ["É*"], ["*ç"], ["-a", ";ete*"],
    ["-1", "été"], ["*q[!u]*"], ["?"], ["*"], ["**"], ["*a*a*a*a*"], ["[!a]*[!e]"], ["x"], ["?x?"],
    ["*1*2*3*"], ["112"], ["-b", "*;etaoin"], ["3-4", ";?a"], ["ab*"], ["*ed"], ["*e*d"],
    ["-b", ";/'ab??"], ["-b", ";/a?"], ["-b", ";/1ab??*"], ["-1", "a?"], ["-2", "ax?;?"],
    ["[?]?"], ["[?]?;ab"], ["-b", "[?]*;?a"], ["[1]1"], ["[0-9]1*1"], ["-p", "[1]1"], ["-d", "[a-z]12"],
    ["*?*;?"], ["-b", "*;?"], ["-b", "*;??"], ["-b", "-s", "*;a?*"], ["-1", "??"], ["-1", "x?;?"],
    # Latin-1 bytes in the pattern, for the Latin-1 list.
    [b"*\xe9*"], [b"f\xeate"], [b"-a", b"f?te"], [b"-b", b";/\xe9t\xe9a"], [b"*[\xe0-\xef]"],
    # Other alphabets, for their lists.
    ["п??а"], ["*те"], ["п*те"], ["?????"], ["-c", "П*"], ["-a", "*ий"], ["[а-я]*я"], ["*ъ*"], ["-b", ";/мама?"],
    ["α??ς"], ["*ος"], ["-a", "α*"], ["ה??ה"], ["ए??र"], ["*्*"], ["가*"], ["ᄀ??ᅵ"], ["*ß"], ["-a", "*ß*"],
    ["??"], ["97-98"], ["98"], ["-c", "*"],
]


def run(command, args, list_path, joined):
    p = subprocess.run(command + ["-f", list_path] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       stdin=subprocess.DEVNULL, timeout=600)
    if joined:
        return p.returncode, hashlib.sha256(p.stdout + p.stderr).hexdigest()
    return p.returncode, hashlib.sha256(p.stdout).hexdigest(), hashlib.sha256(p.stderr).hexdigest()


def make_lists(work):
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(ROOT, "data", "word.lst"), "rb") as f:
        words = f.read().splitlines()
    lists = {}

    def write(name, lines, end=b"\n"):
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(b"".join(line + end for line in lines))
        lists[name] = path

    write("word.lst", words)
    write("capitalised.lst", [w[:1].upper() + w[1:] for w in words])
    write("crlf.lst", words, b"\r\n")
    french = "/usr/share/dict/french"
    if os.path.exists(french):
        with open(french, "rb") as f:
            fr = f.read().splitlines()
        write("french.lst", fr)
        latin = []
        for w in fr:
            try:
                latin.append(w.decode("utf-8").encode("latin-1"))
            except UnicodeEncodeError:
                pass
        write("latin1.lst", latin)
    else:
        print("no /usr/share/dict/french (package wfrench): the French lists are left out", file=sys.stderr)
    write("marks.lst", [b"ax?", b"a?", b"?", b"don't", b"r2d2", b"a.c", b"abc", b"x-ray", b"1221", b"o'clock",
                        b"caf\xe9", "café".encode(), b"ABBA", b"Abba", b"aa", b"??", b"?x", b"x??", b"a\tb", b"e\xcc\x81t\xc3\xa9"])

    def read(path, stems=False, encoding="utf-8"):
        with open(path, "rb") as f:
            lines = f.read().splitlines()
        if stems:
            lines = [line.split(b"/", 1)[0] for line in lines[1:]]
        if encoding != "utf-8":
            lines = [line.decode(encoding, "replace").encode() for line in lines]
        return [line for line in lines if fits(line)]

    others = {}
    for name, path, stems, encoding in [("german", "/usr/share/dict/ngerman", False, "utf-8"),
                                        ("bulgarian", "/usr/share/dict/bulgarian", False, "utf-8"),
                                        ("ukrainian", "/usr/share/dict/ukrainian", False, "utf-8"),
                                        ("russian", "/usr/share/hunspell/ru_RU.dic", True, "utf-8"),
                                        ("greek", "/usr/share/hunspell/el_GR.dic", True, "iso-8859-7"),
                                        ("hebrew", "/usr/share/hunspell/he_IL.dic", True, "utf-8"),
                                        ("korean", "/usr/share/hunspell/ko.dic", True, "utf-8"),
                                        ("hindi", "/usr/share/hunspell/hi_IN.dic", True, "utf-8")]:
        if os.path.exists(path):
            others[name] = read(path, stems, encoding)
            write(name + ".lst", others[name])
        else:
            print(f"no {path}: the {name} list is left out", file=sys.stderr)
    rnd = random.Random(7)
    mixed = []
    for name in ["french", "german", "bulgarian", "greek"]:
        if name == "french" and os.path.exists(french):
            mixed += read(french)
        elif name in others:
            mixed += others[name]
    mixed += words
    rnd.shuffle(mixed)
    write("mixed.lst", mixed)
    write("awkward.lst", awkward_lines(rnd))
    for name, last in [("long99.lst", "я" * 99 + "\n"), ("long98cr.lst", "ab" * 49 + "\r\n"),
                       ("long98lonecr.lst", "é" * 98 + "\r")]:
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(b"".join(line + b"\n" for line in words[:3000]) + last.encode())
        lists[name] = path
    return lists


LONGEST = 98  # characters of the longest line pexa reads


def fits(line):
    """Whether pexa reads the line (without its line feed): a character is
    one of UTF-8, or a byte that is not part of one."""
    return len(line.decode("utf-8", "surrogateescape")) <= LONGEST

ALPHABETS = ["a", "é", "œ", "б", "я", "ґ", "α", "ς", "ש", "س", "क", "ी", "ᄀ", "가", "一", "あ"]
AWKWARD = [b"\xe9", b"\xc3", b"\xe0\xa4", b"\x80", b"\xe0\x80\x80", b"\xed\xa0\x80", b"\xc0\xaf", b"\x00", b"\r",
           b"-", b" ", b"9", b"?", "·".encode(), "×".encode(), "’".encode(), "😀".encode(), "\u0301".encode()]


def awkward_lines(rnd):
    """Lines of every alphabet and every kind, of up to 98 characters, over
    a few read blocks, so that they cross stretches and blocks at every
    place."""
    lines = []
    size = 0
    while size < 3 * (1 << 17):
        n = rnd.choice([1, 2, 5, 31, 32, 33, 63, 64, 65, 97, 98]) if rnd.random() < 0.3 else rnd.randint(1, 12)
        style = rnd.randrange(4)  # one alphabet, capitalised, letters of any, anything
        alphabet = rnd.choice(ALPHABETS)
        chars = []
        for k in range(n):
            if style == 0:
                chars.append(alphabet.encode())
            elif style == 1:
                chars.append((alphabet.upper() if k == 0 else alphabet).encode())
            elif style == 2:
                chars.append(rnd.choice(ALPHABETS).encode())
            else:
                chars.append(rnd.choice(AWKWARD) if rnd.random() < 0.3 else rnd.choice(ALPHABETS).encode())
        line = b"".join(chars)
        if rnd.random() < 0.15:
            line += b"\r"  # a CR LF end
        while not fits(line):
            line = line[:-1]
        lines.append(line)
        size += len(line) + 1
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("new")
    ap.add_argument("old")
    ap.add_argument("--work", default="/tmp/wordgames-bench/same-output")
    ap.add_argument("--joined", action="store_true", help="standard output and error compared as one text")
    ap.add_argument("--lists", default="", help="the names of the lists to compare on, commas between")
    a = ap.parse_args()
    lists = make_lists(a.work)
    if a.lists:
        wanted = {n if n.endswith(".lst") else n + ".lst" for n in a.lists.split(",")}
        lists = {name: path for name, path in lists.items() if name in wanted}
    new_command, old_command = shlex.split(a.new), shlex.split(a.old)
    failed = False
    print("| list | runs | different |")
    print("|---|---|---|")
    for name, path in lists.items():
        different = 0
        for args in PATTERNS:
            new, old = run(new_command, args, path, a.joined), run(old_command, args, path, a.joined)
            if new != old:
                different += 1
                print(f"DIFFERENT: {name} {args}: new {new} old {old}", file=sys.stderr)
        failed = failed or different > 0
        print(f"| {name} | {len(PATTERNS)} | {different} |")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
