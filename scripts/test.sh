#!/usr/bin/env bash
# Builds everything (release, with tests and benchmarks) and runs the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release -DTARMAQ_BUILD_TESTS=ON -DTARMAQ_BUILD_BENCH=ON
cmake --build --preset release
ctest --preset release -j "$(nproc)"
