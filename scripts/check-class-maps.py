#!/usr/bin/env python3
"""Fails, naming each one, when a concern file is missing from its class map.

Usage: scripts/check-class-maps.py

A class split over several sources keeps its class map in the opening
comment of its header (the comment above its first line of code): Base.h
names each concern file Base_Something.cpp with what it holds. A concern
file is a source named Base_Something.cpp that has no header of its own,
where Base.h lies beside it or is one of its includes (the engine's public
headers live under lib/engine/include). The longest such Base wins.

Also fails when docs/architecture.md counts a class's sources wrongly
("`Skater` is ... one class in thirty-four sources": Skater.cpp and its
concern files).
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["sources", "Classes", "lib", "platform", "online", "social", "main"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_COUNT = re.compile(r"`(\w+)`[^`.;]{0,60}?\bone class in ([\w-]+) sources")
UNITS = "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen " \
        "seventeen eighteen nineteen".split()
TENS = "twenty thirty forty fifty sixty seventy eighty ninety".split()
# Lines a header may begin with before its opening comment ends.
PREAMBLE = re.compile(r"^\s*(?:$|#pragma once|#ifndef \w+|#define \w+\s*$)")


def files(suffixes):
    for folder in FOLDERS:
        for path in (ROOT / folder).rglob("*"):
            if path.suffix in suffixes and "build" not in path.relative_to(ROOT).parts:
                yield path


def opening_comment(header):
    """The comment at the top of a header, up to its first line of code."""
    lines, in_block = [], False
    for line in header.read_text(errors="replace").splitlines():
        stripped = line.strip()
        if in_block:
            lines.append(stripped)
            in_block = "*/" not in stripped
        elif stripped.startswith("//"):
            lines.append(stripped[2:])
        elif stripped.startswith("/*"):
            lines.append(stripped)
            in_block = "*/" not in stripped
        elif not PREAMBLE.match(line):
            break
    return " ".join(lines)


class Headers:
    def __init__(self):
        self.paths = list(files({".h", ".hpp"}))
        self.stems = {path.stem for path in self.paths}

    def included(self, source, name):
        """The headers named `name` that `source` includes or lies beside."""
        found = [source.with_name(name)] if source.with_name(name).exists() else []
        for include in INCLUDE.findall(source.read_text(errors="replace")):
            if include.split("/")[-1] == name:
                found += [path for path in self.paths if str(path).endswith("/" + include)]
        return found


def class_header(headers, source):
    """The header whose map must name `source`, or None when it is no concern file."""
    if source.stem in headers.stems:
        return None
    words = source.stem.split("_")
    for cut in range(len(words) - 1, 0, -1):
        found = headers.included(source, "_".join(words[:cut]) + ".h")
        if found:
            return found[0]
    return None


def number(words):
    """The value of a number written in words ("thirty-four"), or None."""
    value = 0
    for word in words.lower().split("-"):
        if word in TENS:
            value += 20 + 10 * TENS.index(word)
        elif word in UNITS:
            value += UNITS.index(word)
        else:
            return None
    return value


def wrong_counts(concerns):
    """The document's counts of a class's sources that the tree does not bear out."""
    main_sources = {path.stem for path in files({".cpp"})}
    text = " ".join((ROOT / "docs/architecture.md").read_text().split())
    found = []
    for name, words in SOURCE_COUNT.findall(text):
        actual = sum(header.stem == name for header in concerns.values()) + (name in main_sources)
        if number(words) != actual:
            found.append(f"{name}: the document says {words} sources, the tree holds {actual}")
    return found


def main():
    headers = Headers()
    concerns = {source: class_header(headers, source) for source in sorted(files({".cpp"}))}
    concerns = {source: header for source, header in concerns.items() if header}
    maps = {header: opening_comment(header) for header in set(concerns.values())}
    unnamed = [f"{source.relative_to(ROOT)}: not in {header.relative_to(ROOT)}"
               for source, header in concerns.items()
               if not re.search(r"(?<![\w/])" + re.escape(source.name) + r"\b", maps[header])]
    if unnamed:
        print("concern files missing from their class header's opening comment:", *unnamed, sep="\n  ",
              file=sys.stderr)
    counts = wrong_counts(concerns)
    if counts:
        print("docs/architecture.md miscounts:", *counts, sep="\n  ", file=sys.stderr)
    if unnamed or counts:
        return 1
    print(f"each of the {len(concerns)} concern files is named in its class header's opening comment")
    return 0


if __name__ == "__main__":
    sys.exit(main())
