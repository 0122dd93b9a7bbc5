#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers over the whole
# core; the "fuzz" preset) in build-fuzz/ and runs each on a copy of its seed corpus.
#   scripts/fuzz.sh                 every target for FUZZ_SECONDS (default 30) seconds
#   scripts/fuzz.sh TARGET [ARGS]   one target with libFuzzer's own arguments, e.g.
#                                   scripts/fuzz.sh render_pass_fuzz -runs=10000000
#   scripts/fuzz.sh --build-only    the build alone (.ci/run builds beside the sanitizer tests)
# Every run starts with the target's kept inputs, so each of them runs under the sanitizers.
# A crash, a leak, a sanitizer report or a run over FUZZ_TIMEOUT (default 1) seconds fails the
# script; libFuzzer leaves the input as crash-*, leak-* or timeout-* in build-fuzz/findings/. Add such an input to
# fuzz/corpus/TARGET/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
targets=(data_file_fuzz settings_file_fuzz paper_catalogue_fuzz render_pass_fuzz formula_fuzz text_encoding_fuzz workbook_fuzz graph_file_fuzz)
seconds=${FUZZ_SECONDS:-30}
build=build-fuzz

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is missing (scripts/setup.sh installs clang and libclang-rt-dev)" >&2
    exit 1
fi
cmake --preset fuzz >/dev/null
timed "fuzz build" cmake --build --preset fuzz -j"${FUZZ_JOBS:-2}" --target "${targets[@]}"
[ "${1:-}" = --build-only ] && exit 0

mkdir -p "$build/findings"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
run() {
    local target=$1
    shift
    # libFuzzer adds what it finds to the first folder: a scratch copy keeps the repository's seeds.
    local corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
    echo "== $target $*"
    "$build/fuzz/$target" -timeout="${FUZZ_TIMEOUT:-1}" -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$@" "$corpus"
}
if [ $# -gt 0 ]; then
    run "$@"
else
    fuzz_all() { for target in "${targets[@]}"; do run "$target" -max_total_time="$seconds"; done; }
    timed "fuzz runs" fuzz_all
fi
