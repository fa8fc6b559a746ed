#!/usr/bin/env bash
# Checks every C++ file of the repository against .clang-format and names the
# files that differ; with --fix, rewrites them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(find src tests benchmarks assets server -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "${1:-}" = "--fix" ]; then
  "$clang_format" -i "${files[@]}"
  exit 0
fi
if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
  echo "format-check: run 'scripts/format-check.sh --fix' (or the 'format' target)" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files in style"
