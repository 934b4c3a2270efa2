#!/usr/bin/env bash
# Installs what the command-line tools need, builds TOOL alone in Release
# (its progress shown) and runs it with the remaining arguments, in the
# folder this is run from. scripts/score.sh, scripts/check.sh and
# scripts/robot.sh use it.
#   scripts/run-tool.sh zelmar-score|zelmar-check|zelmar-robot [ARGUMENTS...]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
tool=$1
shift
deps=score
[ "$tool" != zelmar-robot ] || deps=robot
"$repo/scripts/install-deps.sh" "$deps"
cmake -S "$repo" -B "$repo/build/score" -G Ninja --no-warn-unused-cli \
  -DCMAKE_BUILD_TYPE=Release -DZELMAR_TESTS=OFF >/dev/null
cmake --build "$repo/build/score" --target "$tool" -j "$(nproc)"
exec "$repo/build/score/tools/$tool" "$@"
