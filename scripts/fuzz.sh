#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60) on a
# copy of its committed seed corpus; names after SECONDS pick targets.
# A run longer than a minute uses every core: half the jobs (at least one)
# under both sanitizers, the others under UndefinedBehaviorSanitizer alone,
# about three times faster, all on one shared corpus, so that every input a
# fast job keeps is run again under AddressSanitizer when the others reload
# the corpus; FUZZ_GOAL=N ends it once the jobs have made N executions.
# New findings are written to build/fuzz/findings; add a regression seed to
# fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(export_sequence differential ini adif whole_tool cabrillo_check)
scripts/install-deps.sh native
# Configures and builds the targets in build/$1 under the sanitizers $2.
build() {
  local sanitize="-fsanitize=$2 -fno-sanitize-recover=all"
  cmake -S . -B "build/$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
    -DZELMAR_TESTS=OFF -DZELMAR_FUZZ=ON >/dev/null
  cmake --build "build/$1" -j "$(nproc)"
}
build fuzz address,undefined
[ "$seconds" -le 60 ] || build fuzz-fast undefined
mkdir -p build/fuzz/findings
# AddressSanitizer keeps 256 MiB of freed memory in quarantine by default,
# which alone would trip the whole-tool target's memory limit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=10}
# Sums the executions of a run: one log, or one per parallel job.
executions() {
  grep -ho '^stat::number_of_executed_units: *[0-9]*' "$@" |
    awk '{ n += $2 } END { print n + 0 }'
}
# Sums the executions the running jobs have reported so far: the last
# "#N" status line of each log.
executions_so_far() {
  for job_log in "$@"; do
    { grep -o '^#[0-9]*' "$job_log" || true; } | tail -n 1 | tr -d '#'
  done | awk '{ n += $1 } END { print n + 0 }'
}
for target in "${targets[@]}"; do
  extra=()
  # A sequence of exports needs a few hundred bytes, and the faults the whole
  # tool is run for (a length that claims gigabytes, a field that never
  # ends) show in as few; longer inputs only slow every run. The readers'
  # own targets take logs up to 200,000 bytes, to find growth with size.
  max_len=200000
  case $target in export_sequence | differential | whole_tool) max_len=4096 ;; esac
  # The whole tool must keep its memory bounded by the log and finish each
  # input quickly: a log may not grow it past 256 MiB.
  [ "$target" = whole_tool ] && extra=(-rss_limit_mb=256 -timeout=10)
  corpus=$PWD/build/fuzz/corpus/$target
  mkdir -p "$corpus"
  cp -n fuzz/corpus/$target/* "$corpus"/ 2>/dev/null || true
  echo "== $target for ${seconds}s"
  log=build/fuzz/$target.log
  options=("$corpus" -max_len="$max_len"
    -artifact_prefix="$PWD/build/fuzz/findings/$target-" -print_final_stats=1
    "${extra[@]}")
  run=(build/fuzz/fuzz/${target}_fuzzer "${options[@]}")
  if [ "$seconds" -gt 60 ]; then
    # One fuzzer per core on a shared corpus, each picking up what the
    # others found.
    jobs=$(nproc)
    rm -f build/fuzz/$target-job*.log
    started=$SECONDS
    pids=()
    for ((job = 0; job < jobs; job++)); do
      build=fuzz
      [ $((job % 2)) = 0 ] || build=fuzz-fast
      "build/$build/fuzz/${target}_fuzzer" "${options[@]}" \
        -max_total_time="$seconds" -reload=30 \
        >"build/fuzz/$target-job$job.log" 2>&1 &
      pids+=($!)
    done
    # FUZZ_GOAL=N ends the run early once the jobs together have made N
    # executions; libFuzzer exits 72 when so interrupted.
    interrupted=0
    while [ "${FUZZ_GOAL:-0}" -gt 0 ] && [ -n "$(jobs -rp)" ]; do
      sleep 10
      if [ "$(executions_so_far build/fuzz/$target-job*.log)" -ge \
        "$FUZZ_GOAL" ]; then
        interrupted=1
        kill -INT "${pids[@]}" 2>/dev/null || true
        break
      fi
    done
    failed=0
    for pid in "${pids[@]}"; do
      status=0
      wait "$pid" || status=$?
      [ "$status" = 0 ] || { [ "$interrupted" = 1 ] && [ "$status" = 72 ]; } ||
        failed=1
    done
    if [ "$failed" = 1 ]; then
      tail -n 60 build/fuzz/$target-job*.log
      exit 1
    fi
    total=$(executions build/fuzz/$target-job*.log)
    elapsed=$((SECONDS - started))
    echo "$target: $total executions in ${elapsed}s on $jobs cores," \
      "$((total / (elapsed > 0 ? elapsed : 1))) per second"
  else
    if ! "${run[@]}" -max_total_time="$seconds" >"$log" 2>&1; then
      tail -n 60 "$log"
      exit 1
    fi
    echo "$target: $(executions "$log") executions"
  fi
done
