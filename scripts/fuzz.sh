#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, ASan, UBSan) and
# runs each for SECONDS (default 60) from its seeds. A crash, an error report
# of the sanitizers, a leak or an input that takes over 10 s fails the run;
# the input that did it is left in build/fuzz/ (crash-*, timeout-*, leak-*).
#
#   scripts/fuzz.sh                  # every target, a minute each (CI does this)
#   scripts/fuzz.sh 600              # ten minutes each
#   scripts/fuzz.sh 600 fuzz_save_open
#
# The corpus of each target grows in build/fuzz/corpus/<target> between runs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_save_open)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}" fuzz_save_open_seeds

bin=build/fuzz/tests/fuzz
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  case $target in
    fuzz_save_open) "$bin/fuzz_save_open_seeds" "$corpus" ;;
  esac
  echo "== $target: $seconds s"
  "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/ "$corpus" 2>&1 | { grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)' || true; }
done
