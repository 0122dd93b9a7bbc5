#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GoogleTest, Qt Test on the offscreen
# platform, and the file checks with other programs' readers).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DKELVARO_WARNINGS_AS_ERRORS=ON
# The preset runs them on the offscreen platform, 300 s at most each.
ctest --preset release -j"$(nproc)"
