#!/usr/bin/env bash
# Runs every test program of a test build whole, as a developer runs one by
# hand, where ctest gives each group of suites a process of its own: so a
# case that leaves state behind for the next one (a cache, a static, a file,
# a thread still writing) fails here. Each program runs with the environment
# and working directory ctest gives its tests, with --gtest_repeat=2
# --gtest_shuffle, at each seed in turn (a case never runs beside itself, as
# under ctest), two programs at a time, each run under a time-out of twice
# the sum of its tests' ctest time-outs. Prints each run as it ends, then the
# runs that failed with the command that repeats each; exits 1 when a run
# failed.
#
# Usage: scripts/shuffle-tests.sh [-j JOBS] [-s SEED]... [FOLDER [REGEX]]
#        scripts/shuffle-tests.sh -h | --help   (prints this)
#   FOLDER  a built test folder (default build/test, as ./test.sh builds it)
#   REGEX   runs only the programs whose name it matches (grep -E)
#   -j      programs run at once (default 2)
#   -s      a seed of --gtest_random_seed, 1 to 99999 (default: two drawn
#           at random, printed first)
# Each run's output is kept in FOLDER/Testing/Shuffle/PROGRAM-SEED.log (the
# last run's only).
set -euo pipefail

usage() {
  sed -n '/^# Usage:/,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0"
}

# Says what was wrong with the command line, then how to call the script.
refuse() {
  echo "shuffle-tests.sh: $1" >&2
  usage >&2
  exit 2
}

jobs=2
seeds=()
while getopts ":hj:s:" option; do
  case $option in
    h) usage; exit 0 ;;
    j) jobs=$OPTARG ;;
    s) seeds+=("$OPTARG") ;;
    :) refuse "option -$OPTARG needs a value" ;;
    *)
      # getopts reads a long option's second dash as an option of its own.
      word=-$OPTARG
      [ "$OPTARG" = - ] && word=${!OPTIND}
      [ "$word" = --help ] && { usage; exit 0; }
      refuse "unknown option $word" ;;
  esac
done
shift $((OPTIND - 1))
folder=$(realpath -m "${1:-$(dirname "$0")/../build/test}")
pattern=${2:-}
if [ ${#seeds[@]} -eq 0 ]; then
  # Far apart: a repeat shuffles with the seed after the one before.
  first=$((RANDOM % 99999 + 1))
  seeds=("$first" $(((first + 49999) % 99999 + 1)))
fi
if [ ! -f "$folder/CTestTestfile.cmake" ]; then
  # The options ./test.sh builds build/test with.
  echo "no tests in $folder: build them first with" \
    "$(dirname "$0")/build.sh $(printf %q "$folder") \"-DCMAKE_BUILD_TYPE=Debug -DSKATE_TESTS=ON -DSKATE_SANITIZE=ON\"" >&2
  exit 2
fi
logs=$folder/Testing/Shuffle
rm -rf "$logs"
mkdir -p "$logs"

# One line a program, longest first: name, time-out in seconds, working
# directory, and its command (shell-quoted, without the seed). A name alone
# is a program that is not built.
programs=$(cd "$folder" && ctest --show-only=json-v1 | python3 -c '
import collections, json, os, shlex, sys
programs = collections.OrderedDict()
for test in json.load(sys.stdin)["tests"]:
    if "command" not in test:
        if test["name"].endswith("_NOT_BUILT"):
            print(test["name"][: -len("_NOT_BUILT")])
        continue
    command = test["command"]
    if not any(word.startswith("--gtest_filter=") for word in command):
        continue
    properties = {entry["name"]: entry["value"] for entry in test.get("properties", [])}
    program = programs.setdefault(command[0], {"timeout": 0, "properties": properties,
        "arguments": [word for word in command[1:] if not word.startswith("--gtest_filter=")]})
    program["timeout"] += int(properties.get("TIMEOUT", 1500))
for path, program in sorted(programs.items(), key=lambda item: -item[1]["timeout"]):
    properties = program["properties"]
    words = ["env", *properties.get("ENVIRONMENT", []), path, *program["arguments"],
             "--gtest_repeat=2", "--gtest_shuffle"]
    print(os.path.basename(path), 2 * program["timeout"], properties.get("WORKING_DIRECTORY", os.getcwd()),
          shlex.join(words), sep="\t")
')
if [ -n "$pattern" ]; then
  programs=$(grep -E "^[^[:space:]]*($pattern)" <<<"$programs" || true)
fi
if [ -z "$programs" ]; then
  echo "no test program in $folder matches" >&2
  exit 2
fi

# Runs one program at one seed; prints its result line, and, when it failed,
# writes what to say of it at the end into LOG.failed.
run_at() {
  local name=$1 limit=$2 directory=$3 command=$4 seed=$5
  local log=$logs/$name-$seed.log started=$SECONDS status=0
  (cd "$directory" && eval "timeout --kill-after=30 $limit $command --gtest_random_seed=$seed") >"$log" 2>&1 ||
    status=$?
  local took=$((SECONDS - started))
  if [ "$status" -eq 0 ]; then
    printf 'passed  %s, seed %s (%d s)\n' "$name" "$seed" "$took"
    return
  fi
  local reason="exit $status"
  [ "$status" -eq 124 ] && reason="timed out after $limit s"
  # The failed cases, and the case that was running when the program ended
  # (a crash, a sanitizer's report, the time-out).
  local cases ended
  cases=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$log" | sort -u |
    awk '{ if (NR <= 5) names = names (NR > 1 ? " " : "") $0 } END { print names (NR > 5 ? " and " NR - 5 " more" : "") }')
  ended=$(awk '/^\[ RUN      \]/ { name = $4 } /^\[ +(OK|FAILED|SKIPPED) +\]/ { name = "" } END { print name }' "$log")
  [ -n "$ended" ] && reason="$reason in $ended"
  printf 'FAILED  %s, seed %s (%d s): %s%s\n' "$name" "$seed" "$took" "$reason" "${cases:+; $cases}"
  {
    printf '%s, seed %s: %s%s\n' "$name" "$seed" "$reason" "${cases:+; $cases}"
    printf '  log: %s\n' "$log"
    printf '  again: (cd %q && %s --gtest_random_seed=%s)\n' "$directory" "$command" "$seed"
  } >"$log.failed"
}

# Runs one program at each seed in turn.
run() {
  local seed
  for seed in "${seeds[@]}"; do
    run_at "$@" "$seed"
  done
}

echo "seeds ${seeds[*]}, $jobs at a time, logs in $logs"
unbuilt=()
running=0
while IFS=$'\t' read -r name limit directory command; do
  if [ -z "$command" ]; then
    unbuilt+=("$name")
    continue
  fi
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run "$name" "$limit" "$directory" "$command" &
  running=$((running + 1))
done <<<"$programs"
wait

runs=$(grep -c $'\t' <<<"$programs" || true)
shopt -s nullglob
reports=("$logs"/*.failed)
echo
if [ ${#unbuilt[@]} -gt 0 ]; then
  echo "not built (build the whole folder first): ${unbuilt[*]}"
fi
if [ ${#reports[@]} -eq 0 ] && [ ${#unbuilt[@]} -eq 0 ]; then
  echo "all $runs programs passed at seeds ${seeds[*]}"
  exit 0
fi
if [ ${#reports[@]} -gt 0 ]; then
  echo "${#reports[@]} of $((runs * ${#seeds[@]})) runs failed:"
  cat "${reports[@]}"
fi
exit 1
