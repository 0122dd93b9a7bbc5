#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GoogleTest, Qt Test on the offscreen
# platform, and the file checks with other programs' readers).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DKELVARO_WARNINGS_AS_ERRORS=ON
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 300
