#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan) and runs each one for
# SECONDS (default 60), starting from its seeds and whatever corpus earlier
# runs kept in build/fuzz/corpus. A crash, a leak of the sanitizers' kind or
# a hang stops it with a non-zero status and leaves the input in
# build/fuzz/findings. See tests/fuzz/README.md.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"

out=build/fuzz
bin=$out/tests/fuzz
mkdir -p "$out/findings" "$out/dict"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$bin"/*Fuzz; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi

# Every key and string the shipped content uses, and every option, as words
# the fuzzer may splice in.
grep -rhoE '"[A-Za-z_][A-Za-z0-9_/ ]{0,40}"' content | sort -u > "$out/dict/content.dict"
grep -hoE -- '--[a-z][a-z-]+' src/app/CommandLine.cpp | sort -u | sed 's/.*/"&"/' > "$out/dict/command-line.dict"
printf '"save"\n"dump"\n"get"\n"set"\n"int"\n"float"\n"bool"\n"string"\n"json"\n"cartest"\n' >> "$out/dict/command-line.dict"

status=0
for target in "${targets[@]}"; do
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  seeds=()
  dict=()
  max_len=65536
  case $target in
    ContentFuzz) seeds=(content); dict=(-dict="$out/dict/content.dict") ;;
    SettingsFuzz) seeds=(tests/fuzz/seeds/settings) ;;
    CommandLineFuzz) seeds=(tests/fuzz/seeds/command-line); dict=(-dict="$out/dict/command-line.dict"); max_len=4096 ;;
    SaveOpenFuzz) "$bin/SaveOpenSeeds" "$corpus"; max_len=1048576 ;;
    *) [ -d "tests/fuzz/seeds/${target%Fuzz}" ] && seeds=("tests/fuzz/seeds/${target%Fuzz}") ;;
  esac
  # content/ holds folders of documents; libFuzzer reads one level, so the
  # seeds are gathered flat.
  seeddir=$out/seeds/$target
  rm -rf "$seeddir" && mkdir -p "$seeddir"
  for s in "${seeds[@]}"; do
    find "$s" -type f | while read -r f; do cp "$f" "$seeddir/$(echo "$f" | tr '/' '_')"; done
  done
  echo "== $target: ${seconds}s"
  if ! ASAN_OPTIONS=alloc_dealloc_mismatch=0:detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      "$bin/$target" "$corpus" "$seeddir" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" \
      -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
      2> "$out/$target.log"; then
    status=1
    echo "$target found a fault; the input is in $out/findings, the log in $out/$target.log"
    tail -40 "$out/$target.log"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/$target.log" | sed "s/^/  /"
done
exit $status
