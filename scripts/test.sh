#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GoogleTest, Qt Test on the offscreen
# platform, and the file checks with other programs' readers).
# Many tests spend their time waiting on other programs (LibreOffice, a CUPS scheduler, Xvfb), so
# ctest runs twice as many at once as there are cores; the longest start first (their COST).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
bash scripts/setup.sh
timed "release build" bash scripts/build.sh -DKELVARO_WARNINGS_AS_ERRORS=ON
# The preset runs them on the offscreen platform, 300 s at most each.
timed "release tests" ctest --preset release -j"$(($(nproc) * 2))"
