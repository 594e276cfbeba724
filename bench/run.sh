#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench), runs each one briefly with
# JSON output and prints one table of every figure. Results are not kept in
# the tree: figures depend on the machine. Arguments name benchmark programs
# to run (bench_batch ...); none runs them all. SKATE_BUILD_JOBS sets how
# many build jobs run at once (default: one a core), as in scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh python3
programs=("$@")
if ((${#programs[@]} == 0)); then
  for source in bench/bench_*.cpp; do
    programs+=("$(basename "$source" .cpp)")
  done
fi
# With Ninja, one pass over the build graph checks every program named: a
# run with nothing to build spends seconds there.
scripts/build.sh build/bench "-DCMAKE_BUILD_TYPE=Release -DSKATE_TESTS=ON -DSKATE_SANITIZE=OFF" "${programs[@]}" >&2

results=build/bench/results
mkdir -p "$results"
# The GL benchmarks need the same headless environment as the tests.
export EGL_PLATFORM=surfaceless ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen MESA_SHADER_CACHE_DISABLE=true
for program in "${programs[@]}"; do
  echo "running $program" >&2
  "build/bench/bench/$program" --benchmark_format=json --benchmark_min_time=0.2 \
    --benchmark_out="$results/$program.json" --benchmark_out_format=json > /dev/null
done

python3 - "$results" "${programs[@]}" <<'PY'
import json, sys
folder, programs = sys.argv[1], sys.argv[2:]
rows = [("benchmark", "time", "cpu", "counters")]
for program in programs:
    with open(f"{folder}/{program}.json") as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        unit = b.get("time_unit", "ns")
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "label",
                "error_occurred", "error_message", "aggregate_name", "aggregate_unit"}
        counters = ", ".join(f"{k}={v:.4g}" if isinstance(v, float) else f"{k}={v}"
                             for k, v in b.items() if k not in skip)
        rows.append((f"{program}/{b['name']}", f"{b['real_time']:.4g} {unit}", f"{b['cpu_time']:.4g} {unit}",
                     counters))
widths = [max(len(r[i]) for r in rows) for i in range(3)]
for r in rows:
    print(f"{r[0]:<{widths[0]}}  {r[1]:>{widths[1]}}  {r[2]:>{widths[2]}}  {r[3]}")
PY
