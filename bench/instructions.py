#!/usr/bin/env python3
"""Counts pexa's instructions a byte on the rows instructions.sh names and
compares them with the recorded figures.

  instructions.py PEXA ROWS FIGURES ALLOWED JOBS [--record]

ROWS: lines of three tab-separated fields, the list's name, its file and
pexa's arguments after "-f FILE" as a shell would split them. A row's
figure is callgrind's count of instructions of the run on the file less
that of the same run on an empty file, divided by the file's bytes.
FIGURES: the recorded figures, lines of "name, arguments, figure" as
above. Prints a Markdown table of each row's figure beside the recorded
one; the status is 1 when a row exceeds its recorded figure by more than
ALLOWED percent, or has none. --record writes the rows' figures into
FIGURES instead (keeping those of the rows not run) and ends with 0.
"""
import concurrent.futures
import os
import re
import shlex
import subprocess
import sys
import tempfile


def instructions(pexa, path, arguments):
    """The instructions callgrind counts in a run of pexa on the file."""
    done = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", pexa, "-f", path] + arguments,
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    found = re.search(rb"Collected : (\d+)", done.stderr)
    if found is None:
        sys.exit(f"no count from callgrind for pexa -f {path} {shlex.join(arguments)}:\n{done.stderr.decode()}")
    return int(found.group(1))


def read_figures(path):
    figures = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                name, arguments, figure = line.rstrip("\n").split("\t")
                figures[(name, arguments)] = float(figure)
    return figures


def write_figures(path, figures):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# pexa's instructions a byte by row (bench/instructions.sh -r writes them):\n")
        f.write("# list, arguments after -f LIST, instructions a byte\n")
        for (name, arguments), figure in figures.items():
            f.write(f"{name}\t{arguments}\t{figure:.4f}\n")


def main():
    pexa, rows_path, figures_path, allowed, jobs = sys.argv[1:6]
    record = "--record" in sys.argv[6:]
    rows = []
    with open(rows_path, encoding="utf-8") as f:
        for line in f:
            name, path, arguments = line.rstrip("\n").split("\t")
            rows.append((name, path, arguments))
    with tempfile.NamedTemporaryFile() as empty, concurrent.futures.ThreadPoolExecutor(int(jobs)) as pool:
        runs = {}
        for name, path, arguments in rows:
            words = shlex.split(arguments)
            runs[(name, arguments)] = (pool.submit(instructions, pexa, path, words),
                                       pool.submit(instructions, pexa, empty.name, words), os.path.getsize(path))
        figures = {key: (full.result() - none.result()) / size for key, (full, none, size) in runs.items()}

    recorded = read_figures(figures_path)
    if record:
        recorded.update(figures)
        write_figures(figures_path, recorded)
    print("| list | pattern | recorded | now | now / recorded |")
    print("|---|---|---|---|---|")
    status = 0
    for (name, arguments), figure in figures.items():
        before = recorded.get((name, arguments))
        label = " ".join(shlex.split(arguments))
        if before is None:
            print(f"| {name} | `{label}` | - | {figure:.2f} | **none recorded** |")
            status = 1
            continue
        ratio = figure / before
        over = ratio > 1 + float(allowed) / 100
        mark = f" **above {allowed}%**" if over else ""
        print(f"| {name} | `{label}` | {before:.2f} | {figure:.2f} | {ratio:.3f}{mark} |")
        status = status or int(over)
    sys.exit(0 if record else status)


if __name__ == "__main__":
    main()
