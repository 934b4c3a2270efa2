#!/usr/bin/env bash
# Installs what a set of jobs needs on a Debian machine, if missing:
#   score    building and running zelmar-score (the README's main job)
#   robot    building and running zelmar-robot (scripts/robot.sh)
#   native   the native tests (the HTML report's in a real browser among
#            them), the benchmark, the fuzzers and the sanitizers
#   windows  the cross builds and the Wine tests
#   all      everything (the default)
set -euo pipefail
score=(cmake ninja-build g++)
robot=("${score[@]}" pkg-config libcpp-httplib-dev libsqlite3-dev)
native=("${robot[@]}" python3 libgtest-dev libgmock-dev googletest
  libbenchmark-dev clang llvm libclang-rt-14-dev chromium chromium-driver
  python3-selenium poppler-utils)
windows=(cmake ninja-build python3 googletest g++-mingw-w64-i686
  binutils-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine64 xvfb wine32:i386)
case ${1:-all} in
  score) packages=("${score[@]}") ;;
  robot) packages=("${robot[@]}") ;;
  native) packages=("${native[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  all) packages=("${native[@]}" "${windows[@]}") ;;
  *) echo "usage: $0 [score|robot|native|windows|all]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  # 32-bit Wine runs the shipped 32-bit programs: it needs the i386 packages.
  if [[ " ${missing[*]} " == *":i386 "* ]] &&
      ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  # apt shows each package as it installs it: an install of the cross
  # compilers and Wine takes minutes.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
