#!/usr/bin/env bash
# Builds everything (release, with tests and benchmarks), runs each fuzz
# target for a short while (tests/fuzz/README.md), then the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release -DTARMAQ_BUILD_TESTS=ON -DTARMAQ_BUILD_BENCH=ON
cmake --build --preset release
scripts/fuzz.sh 15
ctest --preset release -j "$(nproc)"
