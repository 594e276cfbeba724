#!/usr/bin/env python3
"""Fails, naming each one, when the README misses an option the program's
--help prints, or names a file or folder of the repository that is not there.

Usage: scripts/check-readme.py PROGRAM [DOCUMENT]
(default document: README.md). PROGRAM is the built game, whose --help is
what a player reads: every option it prints must be named in the document.
Checked as paths are the document's words with a slash whose first folder is
one of the repository's (scripts/catalogue-demo.sh, tests/e2e/ride.script,
tests/e2e/pictures/title.png) and the top's ./NAME commands; paths into the
build folders and placeholders in capitals (NAME.png, TARGET) are skipped.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OPTION = re.compile(r"--[a-z][a-z-]*")
PATH = re.compile(r"(?<![\w.:/-])(?:\./)?[\w.-]+(?:/[\w.*<>$-]+)+|(?<![\w.:/-])\./[\w.-]+")
PLACEHOLDER = re.compile(r"[A-Z][A-Z0-9_]*(?:\.\w+)?|.*[*<>$].*")


def help_options(program):
    try:
        run = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired) as error:
        sys.exit(f"{program} --help did not run: {error}")
    options = set(OPTION.findall(run.stdout + run.stderr))
    if run.returncode != 0 or not options:
        sys.exit(f"{program} --help exited {run.returncode} naming no options:\n{run.stdout}{run.stderr}")
    return options


def missing_options(options, text):
    return sorted(name for name in options if not re.search(re.escape(name) + r"(?![\w-])", text))


def missing_paths(text):
    top = {entry.name for entry in ROOT.iterdir()} - {"build"}
    found = set()
    for path in PATH.findall(text):
        path = path.rstrip(".")
        parts = path.removeprefix("./").split("/")
        if parts[0] not in top or any(PLACEHOLDER.fullmatch(part) for part in parts):
            continue
        if not (ROOT / path).exists():
            found.add(path)
    return sorted(found)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    name = sys.argv[2] if len(sys.argv) == 3 else "README.md"
    text = (ROOT / name).read_text()
    failed = False
    options = missing_options(help_options(sys.argv[1]), text)
    if options:
        print(f"{name} does not name these options of --help:", *options, sep="\n  ", file=sys.stderr)
        failed = True
    paths = missing_paths(text)
    if paths:
        print(f"{name} names paths the repository lacks:", *paths, sep="\n  ", file=sys.stderr)
        failed = True
    if not failed:
        print(f"{name} names every option of --help, and every path it names is there")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
