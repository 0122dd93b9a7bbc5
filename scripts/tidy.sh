#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy (function size and cognitive complexity) over
# the program's C++ files: the core folders, their qt/ folders, app/ and cli/. It reads the compile
# commands of build/ (scripts/build.sh makes them; run it first so that the generated files
# exist) and fails on any function over the thresholds.
#   scripts/tidy.sh            every file but those listed in `skip` below
#   scripts/tidy.sh FILE...    the files given, listed or not
# The tests, benchmarks and fuzz targets are left out: each assertion macro of GoogleTest and
# Qt Test counts as a branch, and this clang-tidy cannot be told to ignore macros.
set -euo pipefail
cd "$(dirname "$0")/.."

# Files that still hold a function over the thresholds, skipped until it is split. Empty this
# list as they are split; a file named here that passes the check should leave it.
skip=(
    app/formula_dialog.cpp
    app/main_window_layout.cpp
    app/paper_wizard.cpp
    fit/fit_statistics.cpp
    fit/formula_fit.cpp
)

[ -f build/compile_commands.json ] || cmake --preset release >/dev/null
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- 'app/*.cpp' 'cli/*.cpp' 'document/*.cpp' 'formula/*.cpp' 'paper/*.cpp' \
        'settings/*.cpp' 'fit/*.cpp' 'render/*.cpp' 'output/*.cpp' 'config/*.cpp' | grep -vxF -f <(printf '%s\n' "${skip[@]}"))
fi
# -w: the compiler's own warnings are the build's business, and clang words some of them
# otherwise than gcc.
printf '%s\n' "${files[@]}" |
    xargs -P"${TIDY_JOBS:-$(nproc)}" -n4 clang-tidy -p build --quiet --extra-arg=-w 2> >(grep -v ' generated\.$' >&2)
echo "tidy: ${#files[@]} files within the function size and complexity thresholds"
