#!/usr/bin/env bash
# Builds the game (release) and runs it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release -DTARMAQ_BUILD_TESTS=OFF -DTARMAQ_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target tarmaq
exec build/release/src/app/tarmaq "$@"
