#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour
# sanitizers) into build-fuzz and runs each for a bounded time on a corpus kept in
# build-fuzz/corpus/<target>, so that every run starts where the last one stopped.
# Exits non-zero when a target crashed; the input that crashed it is left in
# build-fuzz/crashes/<target>/. Not part of ./test.sh.
#   scripts/fuzz.sh            60 seconds per target
#   scripts/fuzz.sh 300        300 seconds per target
#   VV_FUZZ_TARGETS="ini code_list" scripts/fuzz.sh 30
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
BUILD_DIR="${VV_FUZZ_BUILD_DIR:-build-fuzz}"
TARGETS="${VV_FUZZ_TARGETS:-ini code_list tax_numbers text_report}"

# clang and its libFuzzer come from Debian; the program's own build does not need them.
if ! command -v clang++ >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get install -y clang
fi

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
build_targets=()
for t in $TARGETS; do build_targets+=("fuzz_$t"); done
cmake --build "$BUILD_DIR" --target "${build_targets[@]}"

failed=()
for t in $TARGETS; do
  corpus="$BUILD_DIR/corpus/$t"
  crashes="$BUILD_DIR/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  echo "== fuzz_$t for ${SECONDS_EACH} s (corpus $corpus)"
  # The report target writes a page file per input; -rss_limit_mb keeps a runaway input
  # from taking the machine.
  if ! "$BUILD_DIR/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 \
        -max_len=4096 -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" 2>"$BUILD_DIR/fuzz_$t.log"; then
    failed+=("$t")
    tail -n 40 "$BUILD_DIR/fuzz_$t.log"
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added|Done [0-9]+ runs" "$BUILD_DIR/fuzz_$t.log" || true
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "crashed: ${failed[*]} (inputs in $BUILD_DIR/crashes/)" >&2
  exit 1
fi
echo "no crash"
