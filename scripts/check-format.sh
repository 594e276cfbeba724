#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source differs from the layout
# .clang-format describes. Run from anywhere; reformat with clang-format -i.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter not found" >&2
  exit 1
fi
# One formatter process for every file: it starts slowly, and a dry run names
# each file it would change in its warnings.
report=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.c' '*.inl' | xargs -0 "$formatter" --dry-run 2>&1 || true)
unformatted=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error):' <<<"$report" | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "these sources differ from .clang-format (clang-format -i FILE):" >&2
  echo "$unformatted" >&2
  exit 1
fi
echo "every tracked source follows .clang-format"
