#!/usr/bin/env bash
# The same bytes from every build: zelmar-score built natively and for
# Windows (run under Wine) score the same logs into the same problem report,
# Cabrillo log and settings file, byte for byte, and print the same screen
# apart from the folder's path, its separators and the platform's CR LF.
#   same_bytes.sh NATIVE_TOOL WINDOWS_TOOL.exe
set -uo pipefail
native=$(realpath "$1") windows=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/awkward.adi" .
passed=0 failed=0
check() {  # what, then the command's success
  if "${@:2}"; then passed=$((passed + 1)); else
    echo "DIFFERS: $1"; failed=$((failed + 1)); fi
}
screen() {  # the screen less what names the folder, in one form
  tr -d '\r' <"$1" | sed -e 's|\\|/|g' -e '/^Files in /d'
}
for log in "" awkward.adi; do
  name=${log:-sample}
  "$native" $log --out "n-$name" --name "Ivan Petrov" >"n-$name.txt" 2>&1
  wine "$windows" $log --out "w-$name" --name "Ivan Petrov" >"w-$name.txt" 2>&1
  for file in $(cd "n-$name" && find . -type f | sort); do
    check "$name: $file" cmp -s "n-$name/$file" "w-$name/$file"
  done
  check "$name: the same files" diff -q <(cd "n-$name" && find . | sort) \
    <(cd "w-$name" && find . | sort)
  check "$name: screen" diff <(screen "n-$name.txt") <(screen "w-$name.txt")
done
echo "same bytes: $passed passed, $failed failed"
[ "$failed" = 0 ]
