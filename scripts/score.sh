#!/usr/bin/env bash
# The main job: installs what scoring needs, builds zelmar-score alone
# (its progress shown) and scores a log with it: the bundled sample log when
# no arguments are given; any zelmar-score arguments may follow. The log and
# --out are taken from the folder you run this from, and the output goes to
# ./zelmar-out there unless --out says otherwise.
#   bash scripts/score.sh
#   bash scripts/score.sh mylog.adi --call UA3A
set -euo pipefail
exec "$(dirname "$0")/run-tool.sh" zelmar-score "$@"
