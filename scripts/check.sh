#!/usr/bin/env bash
# The committee's job: installs what the checker needs, builds zelmar-check
# alone and checks Cabrillo logs with it: the bundled simulated contest
# (examples/contest/, about twenty logs) when no arguments are given; any
# zelmar-check arguments may follow. Paths are taken from the folder you
# run this from, and the results go to ./zelmar-check-out there unless
# --out says otherwise.
#   bash scripts/check.sh
#   bash scripts/check.sh submitted/ --out results
#   bash scripts/check.sh --accept mylog.cbr
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh" score
cmake -S "$repo" -B "$repo/build/score" -G Ninja --no-warn-unused-cli \
  -DCMAKE_BUILD_TYPE=Release -DZELMAR_TESTS=OFF >/dev/null
cmake --build "$repo/build/score" --target zelmar-check -j "$(nproc)"
[ $# -gt 0 ] || set -- "$repo/examples/contest"
exec "$repo/build/score/tools/zelmar-check" "$@"
