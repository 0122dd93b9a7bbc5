#!/usr/bin/env bash
# Builds the programs and tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (the "sanitizers" preset) and runs the tests there; any report fails the run.
# Qt keeps caches for the life of the process: the preset's test environment leaves leaks at exit
# unreported (detect_leaks=0), since they are not ours to judge.
# What runs here: every GoogleTest case (each suite in 4 shares of one process each, since starting
# the large instrumented programs once per case cost more than the cases), every Qt window test,
# the kelvaro-render and window scripts. Left out (label other_programs, run by the release tests
# only): the tests of other programs' reading of our files (LibreOffice, Inkscape, the package and
# install tools), the CUPS scheduler runs of kelvaro-render --print, and the checks of the
# sources; the code of ours they run is run here by the tests that stay. The fuzz targets' kept
# inputs run under the same sanitizers in scripts/fuzz.sh. .ci/run runs these steps itself, with
# the fuzz build beside the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
cmake --preset sanitizers >/dev/null
timed "sanitizer build" cmake --build --preset sanitizers -j"$(nproc)"
timed "sanitizer tests" ctest --preset sanitizers -j"$(($(nproc) * 2))"
