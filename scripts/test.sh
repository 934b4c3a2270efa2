#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test: the
# main job and the committee's check from another folder, the
# native suite (with the check of the 32-bit DLL's export table), a smoke
# run of the benchmark, each fuzz target for a minute, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows suite
# under wine64 with a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh all

echo "== the main job, from another folder"
(user_dir=$(mktemp -d) && cp examples/sample.adi "$user_dir/mylog.adi" &&
  cd "$user_dir" && bash "$OLDPWD/scripts/score.sh" mylog.adi --quiet \
    >/dev/null && test -s zelmar-out/UA3ZZZ.cbr && rm -rf "$user_dir")

echo "== the committee's job, from another folder"
(user_dir=$(mktemp -d) && cd "$user_dir" &&
  bash "$OLDPWD/scripts/check.sh" >/dev/null &&
  test -s zelmar-check-out/results.csv && rm -rf "$user_dir")

echo "== the committee's robot, from another folder"
(user_dir=$(mktemp -d) && cd "$user_dir" &&
  # robot.sh execs the robot itself: $! is the robot.
  { bash "$OLDPWD/scripts/robot.sh" >/dev/null 2>robot.err & } &&
  robot=$! &&
  for _ in $(seq 600); do
    grep -q "listening on http://127.0.0.1:8080/" robot.err && break
    sleep 0.5
  done &&
  python3 -c 'import urllib.request as r
assert b"name=\"log\"" in r.urlopen("http://127.0.0.1:8080/").read()' &&
  test -s zelmar-robot-data/committee-token &&
  kill -TERM "$robot" && wait "$robot" &&
  grep -q "stopped" robot.err && rm -rf "$user_dir")

echo "== native tests"
(cd build/native && ctest --output-on-failure -j "$(nproc)" --timeout 300)

echo "== benchmark smoke run (proves it runs; the figures mean nothing)"
scripts/bench.sh --smoke >/dev/null
scripts/bench.sh check 1 >/dev/null
scripts/bench.sh page >/dev/null
scripts/bench.sh robot --smoke >/dev/null

echo "== fuzzing, 60 s per target"
scripts/fuzz.sh 60

echo "== native tests with sanitizers"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" \
  >/dev/null
cmake --build build/sanitize -j "$(nproc)"
(cd build/sanitize && ctest --output-on-failure -j "$(nproc)" --timeout 300)

echo "== Windows tests, 64-bit, under wine64"
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine-prefix} WINEDEBUG=-all
# The prefix is made under the same display as the tests: Wine's desktop
# process, started with the prefix, keeps the display it was started with.
# A prefix that no longer starts (made before 32-bit Wine was installed,
# say) is made anew.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  [ -d "$WINEPREFIX" ] && ! wine cmd /c exit >/dev/null 2>&1 &&
    rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1; wineserver -w
  cd build/win64 && ctest --output-on-failure --timeout 300'

echo "== Windows tests, 32-bit: the shipped DLL and companion under 32-bit Wine"
# Any 32-bit program tells whether this machine runs 32-bit code; Wine's
# own 32-bit loader is at hand.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  export WINEPREFIX=$PWD/build/wine32-prefix WINEARCH=win32
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    [ -d "$WINEPREFIX" ] && ! wine cmd /c exit >/dev/null 2>&1 &&
      rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1; wineserver -w
    cd build/win32-tests && ctest --output-on-failure --timeout 300'
else
  echo "This machine cannot run 32-bit programs: the 32-bit Windows suite is skipped (the DLL's export table and imports are still checked)."
fi
