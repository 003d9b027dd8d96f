#!/usr/bin/env python3
"""Runs two trumo binaries on the same arguments and reports any difference
in their output (byte for byte) or status: a check for a change that must
not change what trumo prints, nor the order it prints it in.

  trumo_same_output.py NEW OLD [LIST] [--random N] [--seed S] [--wide N]
                       [--letters LETTERS --vowels VOWELS] [--long]

The fixed cases are three words with and without a word count, counts 1-4,
some lists of word lengths, with and without -s and -t; then N random
letters sets (5 to 14 letters of a-z, or of LETTERS with VOWELS drawn more
often, for a list of another alphabet; some with wild letters) with random
counts, lengths lists and ranges. With --wide N, N more runs on lists made
up here of words over 60 letters (a-z, digits and codes above 127), with
letters sets of 30 to 100 letters, many of them distinct, so that their
counts take more than one 64-bit word. A run that takes longer than the
time limit (--limit, 10 s) on the older binary is passed over; one over
its limit on the newer counts as a difference, shown as such. With
--long, long phrases too, with millions of sets, in every form (counts,
lengths, ranges, wild letters, -s, -t), and searches full of dead ends
that find none; the output is hashed as it comes, never held. NEW and
OLD may be commands of several words ("qemu-x86_64 -cpu Nehalem
build/trumo"), with a time limit for the slower.
"""
import argparse
import hashlib
import random
import select
import shlex
import subprocess
import sys
import tempfile
import time
import os


def run(command, args, list_path, limit):
    """The status, the output's hash and its lines; None past the limit."""
    p = subprocess.Popen(command + ["-f", list_path] + args, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    digest = hashlib.sha256()
    lines = 0
    start = time.monotonic()
    while True:
        left = limit - (time.monotonic() - start)
        if left <= 0 or not select.select([p.stdout], [], [], left)[0]:
            p.kill()
            p.wait()
            return None
        block = os.read(p.stdout.fileno(), 1 << 20)
        if not block:
            break
        digest.update(block)
        lines += block.count(b"\n")
    return p.wait(), digest.hexdigest(), lines


def fixed_cases():
    for word in ["documentation", "parliamentary", "interstellar"]:
        for flags in [[], ["-s"], ["-t"], ["-s", "-t"]]:
            yield flags + [word]
            for count in ["1", "2", "3", "4"]:
                yield flags + [word, count]
    for word, lists in [("documentation", ["6-7", "7-6", "3-4-6", "6-4-3", "4-3-6", "2-2-9", "9-2-2", "4-4-5"]),
                        ("parliamentary", ["6-7", "2-5-6", "5-6-2", "3-3-3-4", "4-3-3-3"]),
                        ("interstellar", ["5-7", "7-5", "4-4-4", "2-4-6", "6-2-4"])]:
        for lengths in lists:
            for flags in [[], ["-s"]]:
                yield flags + [word, lengths]
    for word in ["documentation", "interstellar"]:
        for rng in ["3-", "4+", "2-5", "5="]:
            yield [rng, word]
    yield ["documen?ation"]
    yield ["-s", "interst?ll?r", "2"]
    yield ["inter??", "3"]


LONG_PHRASES = ["internationalization", "parliamentarians", "conversationalist"]
DEAD_ENDS = ["7+ thequickbrownfoxjumpsoverthelazydogzqjx", "7+ abcdefghijklmnopqrstuvwxyzeeaaiioonrstlzqjx",
             "8+ abcdefghijklmnopqrstuvwxyzeeaaiioonrstlzqjx", "6+ abcdefghijklmnopqrstuvwxyz",
             "9+ packmyboxwithfivedozenliquorjugsqz"]


def long_cases():
    for word in LONG_PHRASES:
        yield [word]
        for flags in [["-s"], ["-t"], ["-s", "-t"]]:
            yield flags + [word, "3"]
        for count in ["2", "4", "5"]:
            yield [word, count]
        yield ["-s", word]
        yield ["3+", word]
        yield ["2-5", word, "3"]
        yield ["4=", word]
    yield ["internationalization", "5-7-8"]
    yield ["-s", "internationalization", "8-5-7"]
    yield ["parliamentarians", "4-4-8"]
    yield ["-s", "conversationalist", "3-6-8"]
    yield ["internationali?ation", "3"]
    yield ["-s", "parliamentari?ns", "3"]
    yield ["conver?ationalis?", "2"]
    for args in DEAD_ENDS:
        yield args.split()
        yield args.split() + ["5"]


def random_partition(total, rnd):
    parts = []
    while total > 0:
        n = rnd.randint(1, min(total, 8))
        parts.append(n)
        total -= n
    return parts


def random_cases(count, rnd, letters="abcdefghijklmnopqrstuvwxyz", vowels="aeiou"):
    for _ in range(count):
        size = rnd.randint(5, 14)
        chosen = [rnd.choice(vowels if rnd.random() < 0.4 else letters) for _ in range(size)]
        wild = 0
        if rnd.random() < 0.25:
            wild = rnd.randint(1, 2 if size > 9 else 3)
            for i in rnd.sample(range(size), wild):
                chosen[i] = rnd.choice("?.")
        word = "".join(chosen)
        args = []
        if rnd.random() < 0.3:
            args.append("-s")
        if rnd.random() < 0.1:
            args.append("-t")
        if rnd.random() < 0.15:
            lo = rnd.randint(1, 5)
            args.append(rnd.choice([f"{lo}-", f"{lo}+", f"{lo}-{lo + rnd.randint(0, 6)}", f"{lo}="]))
        args.append(word)
        kind = rnd.random()
        if kind < 0.35:
            args.append(str(rnd.randint(1, 5)))
        elif kind < 0.6:
            parts = random_partition(size, rnd)
            rnd.shuffle(parts)
            args.append("-".join(map(str, parts)))
        # Long sets with wild letters and no count take long: keep them short.
        if wild and kind >= 0.6 and size > 11:
            continue
        yield args


WIDE_ALPHABET = [bytes([c]) for c in b"abcdefghijklmnopqrstuvwxyz0123456789"] + [bytes([c]) for c in range(200, 224)]


def wide_cases(count, rnd, folder):
    """Lists of random words over 60 letters, and letters sets made of some
    of their words, so that each run has sets to print."""
    for i in range(count):
        words = []
        for _ in range(rnd.randint(100, 600)):
            n = rnd.randint(3, 8)
            words.append(b"".join(rnd.choice(WIDE_ALPHABET) for _ in range(n)))
        path = os.path.join(folder, f"wide{i}.lst")
        with open(path, "wb") as f:
            f.write(b"\n".join(words) + b"\n")
        letters = b""
        target = rnd.randint(30, 100)
        while True:
            w = rnd.choice(words)
            if len(letters) + len(w) > target:
                break
            letters += w
        if rnd.random() < 0.5:  # many of one letter too: wider fields
            letters = letters[: max(1, len(letters) - 12)] + rnd.choice(WIDE_ALPHABET) * min(12, len(letters))
        letters = bytearray(letters[:100])
        if rnd.random() < 0.3:
            for j in rnd.sample(range(len(letters)), min(len(letters), rnd.randint(1, 2))):
                letters[j] = ord("?")
        args = [os.fsdecode(bytes(letters))]
        kind = rnd.random()
        if kind < 0.4:
            args.append(str(rnd.randint(1, 30)))
        if rnd.random() < 0.3:
            args.insert(0, "-s")
        yield path, args


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("new")
    ap.add_argument("old")
    ap.add_argument("list", nargs="?", default="data/word.lst")
    ap.add_argument("--random", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--wide", type=int, default=0)
    ap.add_argument("--limit", type=float, default=10, help="seconds a run of OLD may take")
    ap.add_argument("--new-limit", type=float, default=0, help="seconds a run of NEW may take (default: --limit)")
    ap.add_argument("--letters", default="abcdefghijklmnopqrstuvwxyz", help="the letters of the random sets")
    ap.add_argument("--vowels", default="aeiou", help="those of them drawn more often")
    ap.add_argument("--long", action="store_true", help="long phrases and dead ends too")
    a = ap.parse_args()
    new_command, old_command = shlex.split(a.new), shlex.split(a.old)
    rnd = random.Random(a.seed)
    compared = skipped = differ = 0
    lines = 0
    with tempfile.TemporaryDirectory() as folder:
        fixed = list(fixed_cases()) + (list(long_cases()) if a.long else [])
        cases = [(a.list, args) for args in fixed + list(random_cases(a.random, rnd, a.letters, a.vowels))]
        cases += list(wide_cases(a.wide, rnd, folder))
        for list_path, args in cases:
            old = run(old_command, args, list_path, a.limit)
            if old is None:
                skipped += 1
                continue
            new = run(new_command, args, list_path, a.new_limit or a.limit)
            compared += 1
            lines += old[2]
            if new != old:
                differ += 1
                print("differ:", list_path, " ".join(args), "old", old,
                      "new", new if new is not None else f"over {a.new_limit or a.limit:g} s")
    print(f"{compared} runs compared ({lines} lines), {differ} differ, {skipped} passed over (over {a.limit:g} s)")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
