#!/usr/bin/env bash
# The committee's log robot: installs what it needs, builds zelmar-robot
# alone and starts it on http://127.0.0.1:8080/ with its data (the database
# and the committee's token) in ./zelmar-robot-data of the folder you run
# this from. It prints the address and where the token is; Ctrl-C stops it.
# Any zelmar-robot options may follow (see --help and docs/robot.md).
#   bash scripts/robot.sh
#   bash scripts/robot.sh --closes 2026-05-10T00:00Z
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
exec "$repo/scripts/run-tool.sh" zelmar-robot --data zelmar-robot-data \
  --port 8080 "$@"
