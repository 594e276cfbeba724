#!/usr/bin/env python3
"""Fails, naming each one, when a developer script answers a call wrongly.

Usage: scripts/check-script-answers.py

A script's help goes to standard output with exit 0; a call it cannot serve
(an unknown option, a folder with no tests or no test run) ends with exit 2
and a plain line on standard error saying what was wrong and what to run,
never a trace-back nor a shell's own complaint.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
USAGE = r"Usage: scripts/shuffle-tests\.sh \[-j JOBS\]"
FUZZ_USAGE = r"usage: \./fuzz\.sh TARGET \[SECONDS \[OPTIONS\]\]; targets:\n(fuzz_\w+\n)+"
SHUFFLE_BUILD = r'scripts/build\.sh {folder} "-DCMAKE_BUILD_TYPE=Debug -DSKATE_TESTS=ON -DSKATE_SANITIZE=ON"'

# Each call, from the repository's root: its words ({missing}, {empty} and
# {untested} stand for folders), its exit status, and the patterns its
# standard output and error must match whole ({folder} stands for the one
# it names).
CASES = [
    (["scripts/shuffle-tests.sh", "--help"], 0, USAGE + r".*", ""),
    (["scripts/shuffle-tests.sh", "-j", "3", "-h"], 0, USAGE + r".*", ""),
    (["scripts/shuffle-tests.sh", "--verbose"], 2, "", r"shuffle-tests\.sh: unknown option --verbose\n" + USAGE + r".*"),
    (["scripts/shuffle-tests.sh", "-j"], 2, "", r"shuffle-tests\.sh: option -j needs a value\n" + USAGE + r".*"),
    (["scripts/shuffle-tests.sh", "{empty}"], 2, "",
     r"no tests in {folder}: build them first with " + SHUFFLE_BUILD + r"\n"),
    (["scripts/check-test-times.py", "{missing}"], 2, "",
     r"check-test-times\.py: no test build in {folder}: build and run the tests first \(\./test\.sh [^\n]*\)\n"),
    (["scripts/check-test-times.py", "{empty}"], 2, "",
     r"check-test-times\.py: no test build in {folder}: build and run the tests first \(\./test\.sh [^\n]*\)\n"),
    (["scripts/check-test-times.py", "{untested}"], 2, "",
     r"check-test-times\.py: no test has run in {folder} yet: run ctest in it first \(\./test\.sh [^\n]*\)\n"),
    (["./fuzz.sh"], 2, "", FUZZ_USAGE),
    (["./fuzz.sh", "--help"], 0, FUZZ_USAGE, ""),
    (["./fuzz.sh", "-h"], 0, FUZZ_USAGE, ""),
    (["./fuzz.sh", "fuzz_nothing"], 2, "", r'\./fuzz\.sh: no fuzz target named "fuzz_nothing"\n' + FUZZ_USAGE),
]


def folders(scratch):
    """The folders the cases name: none there, an empty one, and a test build no test ran in."""
    named = {"missing": scratch / "missing", "empty": scratch / "empty", "untested": scratch / "untested"}
    named["empty"].mkdir()
    named["untested"].mkdir()
    (named["untested"] / "CTestTestfile.cmake").touch()
    return {name: str(path) for name, path in named.items()}


def wrong_answer(words, status, output, error, named):
    """What the call answered unlike the case, or None."""
    call = [word.format(**named) for word in words]
    folder = next((word for word in call if word.startswith("/")), "")
    run = subprocess.run(call, cwd=ROOT, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    expected = [re.compile(pattern.replace("{folder}", re.escape(folder)), re.S) for pattern in (output, error)]
    if run.returncode == status and all(p.fullmatch(text) for p, text in zip(expected, (run.stdout, run.stderr))):
        return None
    return (f"{' '.join(call)}: exit {run.returncode}, wanted {status} and its patterns\n"
            f"  output: {run.stdout!r}\n  error: {run.stderr!r}")


def main():
    with tempfile.TemporaryDirectory() as scratch:
        named = folders(pathlib.Path(scratch))
        wrong = [answer for case in CASES if (answer := wrong_answer(*case, named))]
    for answer in wrong:
        print(answer)
    print(f"{len(wrong)} of {len(CASES)} calls answered wrongly")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
