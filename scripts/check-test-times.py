#!/usr/bin/env python3
"""Names the ctest tests whose last run took more than a share of their time-out.

Usage: scripts/check-test-times.py BUILD_FOLDER [--share 0.25]

Reads the average time of each test from ctest's cost data
(BUILD_FOLDER/Testing/Temporary/CTestCostData.txt, written by every ctest run)
and each test's time-out from `ctest --show-only=json-v1`, prints the tests
past the share (a quarter by default) with their time and time-out, the
slowest first, and exits with 1 when there is one; with 2, and a line saying
what to run first, when the folder holds no test build or no test ran in it.
The figures are what the runs took: read them after a run on an idle machine.
"""

import argparse
import json
import os
import subprocess
import sys


def cost_data(build):
    return os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")


def unreadable(build):
    """Why the folder has no figures to read, with what to run first; None when it has."""
    if not os.path.isfile(os.path.join(build, "CTestTestfile.cmake")):
        return f"no test build in {build}: build and run the tests first (./test.sh does both in build/test)"
    if not os.path.isfile(cost_data(build)):
        return f"no test has run in {build} yet: run ctest in it first (./test.sh runs every test of build/test)"
    return None


def read_costs(build):
    costs = {}
    with open(cost_data(build)) as data:
        for line in data:
            fields = line.split()
            if fields == ["---"]:
                break
            if len(fields) == 3:
                costs[fields[0]] = float(fields[2])
    return costs


def read_timeouts(build):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True, capture_output=True,
                             text=True).stdout
    timeouts = {}
    for test in json.loads(listing)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if "TIMEOUT" in properties:
            timeouts[test["name"]] = float(properties["TIMEOUT"])
    return timeouts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--share", type=float, default=0.25)
    options = parser.parse_args()
    reason = unreadable(options.build)
    if reason:
        print(f"check-test-times.py: {reason}", file=sys.stderr)
        return 2
    costs = read_costs(options.build)
    timeouts = read_timeouts(options.build)
    slow = [(cost, timeouts[name], name) for name, cost in costs.items()
            if name in timeouts and cost > options.share * timeouts[name]]
    for cost, timeout, name in sorted(slow, reverse=True):
        print(f"{cost:7.1f} s of {timeout:5.0f} s  {name}")
    print(f"{len(slow)} of {len(costs)} tests took more than {options.share:g} of their time-out")
    return 1 if slow else 0


if __name__ == "__main__":
    sys.exit(main())
