#!/usr/bin/env bash
# The main job: installs what scoring needs, builds zelmar-score alone
# (its progress shown) and scores a log with it: the bundled sample log when
# no arguments are given; any zelmar-score arguments may follow. The log and
# --out are taken from the folder you run this from, and the output goes to
# ./zelmar-out there unless --out says otherwise.
#   bash scripts/score.sh
#   bash scripts/score.sh mylog.adi --call UA3A
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh" score
cmake -S "$repo" -B "$repo/build/score" -G Ninja --no-warn-unused-cli \
  -DCMAKE_BUILD_TYPE=Release -DZELMAR_TESTS=OFF >/dev/null
cmake --build "$repo/build/score" --target zelmar-score -j "$(nproc)"
exec "$repo/build/score/tools/zelmar-score" "$@"
