#!/usr/bin/env bash
# The same bytes from every build: zelmar-score built natively and for
# Windows (run under Wine) score the same logs into the same problem report,
# Cabrillo log and settings file, byte for byte, and print the same screen
# apart from the folder's path, its separators and the platform's CR LF.
# zelmar-check beside each checks the bundled simulated contest into the
# same results and reports, byte for byte.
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
# A name outside every code page but Unicode's, as the system keeps it.
unicode_log=$(printf '\xd0\xae\xd0\xbd\xd0\xb8\xd0\xba\xd0\xbe\xd0\xb4.adi')
cp awkward.adi "$unicode_log"
for log in "" awkward.adi "$unicode_log"; do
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
native_check=$(dirname "$native")/zelmar-check
windows_check=$(dirname "$windows")/zelmar-check.exe
cp -r "$here/../../examples/contest" contest
printf 'junk' > "contest/$(printf '\xd0\xae\xd0\xbd\xd0\xb8\xd0\xba\xd0\xbe\xd0\xb4.cbr')"
"$native_check" --out n-check contest >n-check.txt 2>&1
wine "$windows_check" --out w-check contest >w-check.txt 2>&1
for file in $(cd n-check && find . -type f | sort); do
  check "check: $file" cmp -s "n-check/$file" "w-check/$file"
done
check "check: the same files" diff -q <(cd n-check && find . | sort) \
  <(cd w-check && find . | sort)
check "check: screen" diff <(screen n-check.txt) <(screen w-check.txt)
echo "same bytes: $passed passed, $failed failed"
[ "$failed" = 0 ]
