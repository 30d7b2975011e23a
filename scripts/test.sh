#!/usr/bin/env bash
# Builds Rogal and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The README's screenshots are made by a test: kept current in docs/screenshots/.
export ROGAL_README_SHOTS="$PWD/docs/screenshots"
ctest --test-dir build --output-on-failure -j"$(nproc)"
