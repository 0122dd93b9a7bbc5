#!/usr/bin/env bash
# Lays out every C++ file of the project (the .cpp and .h files git tracks) with clang-format and
# the repository's .clang-format.
#   scripts/format.sh            rewrite the files in place
#   scripts/format.sh --check    change nothing; list the files that would change, fail if any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
    if ! report=$(clang-format --dry-run --Werror --style=file "${files[@]}" 2>&1); then
        grep -o '^[^:]*\.\(cpp\|h\)' <<<"$report" | sort -u | sed 's/^/needs formatting: /'
        exit 1
    fi
else
    clang-format -i --style=file "${files[@]}"
fi
