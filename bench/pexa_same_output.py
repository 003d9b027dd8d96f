#!/usr/bin/env python3
"""Runs two pexa binaries on a table of patterns over several lists and
reports any difference in their output (byte for byte) or status: a check
for a change that must not change what pexa prints.

  pexa_same_output.py NEW OLD [--work DIR]

The lists: data/word.lst as it is, with every word capitalised, with CR LF
line ends, Debian's French list (UTF-8, package wfrench) and the same in
Latin-1, and a small list of words holding punctuation, digits and '?'.
Prints one row per list: the runs made and how many differ; the status is
1 when any differs.
"""
import argparse
import hashlib
import os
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
]


def run(binary, args, list_path):
    p = subprocess.run([binary, "-f", list_path] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       stdin=subprocess.DEVNULL, timeout=60)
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
    return lists


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("new")
    ap.add_argument("old")
    ap.add_argument("--work", default="/tmp/wordgames-bench/same-output")
    a = ap.parse_args()
    lists = make_lists(a.work)
    failed = False
    print("| list | runs | different |")
    print("|---|---|---|")
    for name, path in lists.items():
        different = 0
        for args in PATTERNS:
            new, old = run(a.new, args, path), run(a.old, args, path)
            if new != old:
                different += 1
                print(f"DIFFERENT: {name} {args}: new {new} old {old}", file=sys.stderr)
        failed = failed or different > 0
        print(f"| {name} | {len(PATTERNS)} | {different} |")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
