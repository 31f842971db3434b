#!/usr/bin/env bash
# Builds everything (release, with tests and benchmarks), runs each fuzz
# target for a short while (tests/fuzz/README.md), then the test suite.
# JOBS limits the parallel build and test jobs (default: every core), e.g.
#   JOBS=3 scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
case "$JOBS" in
  ''|*[!0-9]*|0) echo "JOBS must be a whole number of at least 1, found '$JOBS'" >&2; exit 1 ;;
esac
export JOBS
scripts/install-deps.sh
cmake --preset release -DTARMAQ_BUILD_TESTS=ON -DTARMAQ_BUILD_BENCH=ON
cmake --build --preset release -j "$JOBS"
scripts/fuzz.sh 15
ctest --preset release -j "$JOBS"
