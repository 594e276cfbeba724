#!/usr/bin/env python3
"""Runs the ctest tests of a build folder and measures each one's CPU time.

Usage: scripts/test-cpu.py BUILD_FOLDER [-j JOBS] [--top N] [--out FILE] [CTEST ARGS...]
(for example `scripts/test-cpu.py build/test -j 4 -L '^platform$'`).

Each test's command runs as ctest would run it (its environment, working
folder and time-out, from `ctest --show-only=json-v1`), and the user and
system CPU time of its process and of every process it waited for is read
from wait4's resource usage. Prints the total, the tests that failed and the
N that cost most; --out writes every test's figures as tab-separated lines.
"""

import argparse
import concurrent.futures
import json
import os
import signal
import subprocess
import sys
import time


def list_tests(build, ctest_args):
    listing = subprocess.run(["ctest", "--show-only=json-v1", *ctest_args], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    tests = []
    for test in json.loads(listing)["tests"]:
        if "command" not in test:
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        environment = dict(os.environ)
        for entry in properties.get("ENVIRONMENT", []):
            name, _, value = entry.partition("=")
            environment[name] = value
        tests.append({"name": test["name"], "command": test["command"], "environment": environment,
                      "cwd": properties.get("WORKING_DIRECTORY", build),
                      "timeout": float(properties.get("TIMEOUT", 1500))})
    return tests


def run(test):
    start = time.monotonic()
    process = subprocess.Popen(test["command"], cwd=test["cwd"], env=test["environment"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    deadline = start + test["timeout"]
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            os.killpg(process.pid, signal.SIGKILL)
        time.sleep(0.05)
    return {"name": test["name"], "user": usage.ru_utime, "system": usage.ru_stime,
            "wall": time.monotonic() - start, "passed": os.waitstatus_to_exitcode(status) == 0}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=4)
    parser.add_argument("--top", type=int, default=30)
    parser.add_argument("--out")
    options, ctest_args = parser.parse_known_args()
    build = os.path.abspath(options.build)
    tests = list_tests(build, ctest_args)
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        results = list(pool.map(run, tests))
    if options.out:
        with open(options.out, "w") as out:
            for r in results:
                out.write(f"{r['name']}\t{r['user']:.2f}\t{r['system']:.2f}\t{r['wall']:.2f}\t"
                          f"{'passed' if r['passed'] else 'failed'}\n")
    user = sum(r["user"] for r in results)
    system = sum(r["system"] for r in results)
    print(f"{len(results)} tests: {user:.0f} s user + {system:.0f} s system = {user + system:.0f} s CPU")
    for r in results:
        if not r["passed"]:
            print(f"failed: {r['name']}")
    print(f"the {options.top} that cost most (user + system, wall):")
    for r in sorted(results, key=lambda r: r["user"] + r["system"], reverse=True)[:options.top]:
        print(f"{r['user'] + r['system']:8.1f} s {r['wall']:7.1f} s  {r['name']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
