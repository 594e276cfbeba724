#!/usr/bin/env python3
"""Fails, naming each one, when a back-quoted name of a document is not in the code.

Usage: scripts/check-doc-names.py [DOCUMENT...]
(default: the README, docs/architecture.md with its Flows, docs/sample-data.md
and bench/README.md). Also fails when a folder of tests/ is missing from the
architecture's table of test folders.

Checked are the back-quoted `Class::member` names (namespaces allowed before
them: `platform::RunLoop::now`) and the source paths (`Classes/EAGLView.cpp`,
also in the form `path: Class::member`). A name passes when some source
defines it as written (`Class::member`), or a header declaring the class
mentions the member. Names of outside libraries (gloox, std) are skipped.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FOLDERS = ["Classes", "sources", "online", "social", "platform", "lib", "main", "tools", "tests", "bench"]
# Folders a path may be written from: the repository and the include roots.
PATH_ROOTS = ["", "lib/engine/include", "lib/engine/source", "lib/swfplayer/src", "lib/swfplayer/src/swfplayer", "lib",
              "lib/glesext", "sources", "social/src", "tests", "tools"]
OUTSIDE = {"gloox", "std"}
QUOTED = re.compile(r"`([^`]+)`")
FENCED = re.compile(r"^```.*?^```", re.M | re.S)
QUALIFIED = re.compile(r"^(?:[A-Za-z_]\w*::)+~?[A-Za-z_]\w*$")
PATH = re.compile(r"^[\w.-]+(?:/[\w.-]+)+\.(?:cpp|h|c|cmake|sh|py)$")


def sources():
    for folder in SOURCE_FOLDERS:
        for path in (ROOT / folder).rglob("*"):
            if path.suffix in (".h", ".cpp", ".c", ".hpp", ".inl") and "build" not in path.parts:
                yield path


class Code:
    # "enum class E", "class EXPORT_MACRO C".
    DECLARATION = re.compile(r"\b(?:class|struct|union|enum|namespace)\s+(?:class\s+|struct\s+|[A-Z][A-Z0-9_]+\s+)?(\w+)")

    def __init__(self):
        self.texts = {path: path.read_text(errors="replace") for path in sources()}
        self.joined = "\n".join(self.texts.values())
        self.declared = {}
        for path, text in self.texts.items():
            for name in set(self.DECLARATION.findall(text)):
                self.declared.setdefault(name, []).append(path)

    def has(self, qualified):
        parts = qualified.split("::")
        owner, member = parts[-2], parts[-1]
        if owner + "::" + member in self.joined:
            return True
        word = re.compile(r"\b" + re.escape(member) + r"\b")
        if any(word.search(self.texts[path]) for path in self.declared.get(owner, [])):
            return True
        # A namespace's type or function (`platform::GlesLayer`).
        return owner[0].islower() and (member in self.declared or (member + "(") in self.joined)


DOCUMENTS = ["README.md", "docs/architecture.md", "docs/sample-data.md", "bench/README.md"]


def problems(code, document):
    found = []
    for quoted in QUOTED.findall(FENCED.sub("", document.read_text())):
        for piece in (part.strip() for part in re.sub(r"\s+", " ", quoted).split(": ")):
            if PATH.match(piece):
                if not any((ROOT / folder / piece).exists() for folder in PATH_ROOTS):
                    found.append(f"{piece}: no such file")
            elif QUALIFIED.match(piece) and piece.split("::")[0] not in OUTSIDE:
                if not code.has(piece):
                    found.append(f"{piece}: not in the code")
    return sorted(set(found))


def unlisted_test_folders():
    text = (ROOT / "docs/architecture.md").read_text()
    folders = sorted(path.name for path in (ROOT / "tests").iterdir() if path.is_dir())
    return [name for name in folders if f"`tests/{name}`" not in text]


def main():
    code = Code()
    failed = False
    unlisted = unlisted_test_folders()
    if unlisted:
        print("docs/architecture.md's test folders miss:", *unlisted, sep="\n  ", file=sys.stderr)
        failed = True
    for name in sys.argv[1:] or DOCUMENTS:
        found = problems(code, ROOT / name)
        if found:
            print(f"{name} names what the code does not hold:", *found, sep="\n  ", file=sys.stderr)
            failed = True
    if not failed:
        print("every back-quoted name and path of the documents is in the code")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
