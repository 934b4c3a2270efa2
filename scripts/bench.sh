#!/usr/bin/env bash
# Builds the benchmark in Release and runs it; arguments go to the benchmark
# (for instance --smoke, or --benchmark_filter=CheckCall).
#   scripts/bench.sh check [RUNS]  the committee's checker on 10^6 QSO lines
#                                  against sort(1), by turns (RUNS, default 3)
#   scripts/bench.sh page          the score tool's page and memory on a log
#                                  of 4,000 bands and 4,000 tours
#   scripts/bench.sh robot [--smoke]
#                                  zelmar-robot against a plain Python robot:
#                                  32 clients upload 1,000 logs on loopback
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZELMAR_TESTS=OFF -DZELMAR_BENCH=ON >/dev/null
if [ "${1:-}" = page ]; then
  cmake --build build/bench -j "$(nproc)" --target zelmar-score
  exec python3 bench/page_bench.py build/bench/tools/zelmar-score \
    build/bench/page
fi
if [ "${1:-}" = robot ]; then
  cmake --build build/bench -j "$(nproc)" --target zelmar-robot
  exec python3 bench/robot_bench.py build/bench/tools/zelmar-robot \
    build/bench/robot "${@:2}"
fi
if [ "${1:-}" = check ]; then
  cmake --build build/bench -j "$(nproc)" --target zelmar-check \
    zelmar-make-contest zelmar-make-flood
  mkdir -p build/bench/check
  exec python3 bench/check_bench.py build/bench/tools/zelmar-check \
    build/bench/bench/zelmar-make-contest build/bench/check "${@:2}"
fi
cmake --build build/bench -j "$(nproc)" --target stats_bench
exec build/bench/bench/stats_bench "$@"
