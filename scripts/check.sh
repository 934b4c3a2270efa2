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
[ $# -gt 0 ] || set -- "$repo/examples/contest"
exec "$repo/scripts/run-tool.sh" zelmar-check "$@"
