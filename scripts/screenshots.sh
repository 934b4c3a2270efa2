#!/usr/bin/env bash
# Refreshes the screenshots in docs/ from the Windows programs running under
# Wine with a virtual display: the station dialog (filled in by its test)
# and, once built, the companion window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
# ImageMagick turns the bitmaps into PNG; Wine's own fonts give the title
# bars their Marlett buttons (without them they show as the letters "0 1 r").
for p in imagemagick fonts-wine; do
  dpkg -s "$p" >/dev/null 2>&1 && continue
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$p" >/dev/null
done
scripts/build.sh win64 >/dev/null
shots=$PWD/build/shots
rm -rf "$shots" && mkdir -p "$shots"
# A prefix of its own, made after the fonts are in place: a prefix keeps
# the font list it was made with.
rm -rf build/shots-prefix
export WINEPREFIX=$PWD/build/shots-prefix WINEDEBUG=-all
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wineboot -i >/dev/null 2>&1; wineserver -w
  # This Wine does not look in the fonts package'"'"'s folder: the prefix gets
  # a copy.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # No window manager here: Wine draws the caption bars itself.
  wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f \
    >/dev/null 2>&1; wineserver -w
  ZELMAR_SCREENSHOTS=$(winepath -w "'"$shots"'") \
    wine build/win64/tests/windows/windows_tests.exe \
    --gtest_filter="*OkSavesWhatWasTyped:*StartsOnTop*" >/dev/null'
for bmp in "$shots"/*.bmp; do
  convert "$bmp" "docs/$(basename "${bmp%.bmp}").png"
  echo "docs/$(basename "${bmp%.bmp}").png"
done

# The HTML report of the bundled sample, as a browser shows it.
scripts/build.sh native >/dev/null
bash tests/report_in_browser.sh build/native/tools/zelmar-score docs/report.png
echo docs/report.png
bash tests/results_in_browser.sh build/native/tools/zelmar-check \
  examples/contest docs/results.png
echo docs/results.png
/usr/bin/python3 tests/robot_in_browser.py build/native/tools/zelmar-robot \
  examples/contest docs/robot.png >/dev/null
echo docs/robot.png
