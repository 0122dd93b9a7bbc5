#!/usr/bin/env bash
# Builds the programs and tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (the "sanitizers" preset) and runs every test there; any report fails the run.
# Qt keeps caches for the life of the process: the preset's test environment leaves leaks at exit
# unreported (detect_leaks=0), since they are not ours to judge.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers -j"$(nproc)"
ctest --preset sanitizers -j"$(nproc)"
