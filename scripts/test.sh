#!/usr/bin/env bash
# Builds everything (release, with tests and benchmarks), runs the test suite,
# then a minute of each fuzz target (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release -DTARMAQ_BUILD_TESTS=ON -DTARMAQ_BUILD_BENCH=ON
cmake --build --preset release
ctest --preset release -j "$(nproc)"
scripts/fuzz.sh 60
