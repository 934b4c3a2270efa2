#!/usr/bin/env bash
# Makes both pages (the bundled sample's report.html, the bundled contest's
# results.html) and holds them, in a real browser, to fitting a window and
# an A4 page (pages_fit_in_browser.py).
#   pages_fit_in_browser.sh ZELMAR_SCORE ZELMAR_CHECK CONTEST_FOLDER
set -euo pipefail
score=$(realpath "$1") check=$(realpath "$2") contest=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$score" --out score >/dev/null
"$check" --out check "$contest" >/dev/null
# A log as wide as a page shows unfolded: 48 tours on 12 bands.
python3 - <<'PY'
def field(name, value):
    return f"<{name}:{len(value)}>{value}"
with open("wide.adi", "w") as out:
    for i in range(48 * 12):
        tour, band = divmod(i, 12)
        out.write(field("CALL", f"RA{i}") +
                  field("QSO_DATE", f"202605{2 + tour // 24:02d}") +
                  field("TIME_ON", f"{tour % 24:02d}{band * 4:02d}") +
                  field("BAND", ["160m", "80m", "40m", "20m", "15m", "10m",
                                 "60m", "30m", "17m", "12m", "6m", "2m"][band]) +
                  field("MODE", "CW") + field("STX_STRING", "B05") +
                  field("SRX_STRING", "A%02d" % (1 + i % 20)) + "<EOR>\n")
PY
"$score" wide.adi --call UA3A --out wide >/dev/null
# Debian's Python: the one that sees python3-selenium.
exec /usr/bin/python3 "$here/pages_fit_in_browser.py" score/report.html \
  wide/report.html check/results.html
