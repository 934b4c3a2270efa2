#!/usr/bin/env bash
# The committee's results page in a real browser: headless Chromium renders
# results.html of the bundled simulated contest. The DOM must show one row
# per log with the checker's scores, the page must forbid every remote
# source and still render under it, a log's markup must stay text, and a
# screenshot must come out.
#   results_in_browser.sh ZELMAR_CHECK CONTEST_FOLDER [SCREENSHOT.png]
set -euo pipefail
tool=$(realpath "$1")
contest=$(realpath "$2")
shot=${3:+$(realpath -m "$3")}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir logs
cp "$contest"/* logs/
# One more log, whose header tries to mark up the page.
printf 'START-OF-LOG: 3.0\nCALLSIGN: UA9<b>X</b>\nCONTEST: ZELMAR TEST\nCATEGORY: <img src=x onerror=alert(1)>\nEND-OF-LOG:\n' \
  >logs/markup.log
"$tool" --out out logs >/dev/null
source "$here/browser_lib.sh"
render_dom "$work/out/results.html" dom.html
# The screenshot shows the bundled contest alone.
"$tool" --out shown "$contest" >/dev/null
screenshot "$work/shown/results.html" "$work/results.png"
python3 - <<'PY'
import csv, re
dom = open("dom.html", encoding="utf-8").read()
page = open("out/results.html", encoding="utf-8").read()
png = open("results.png", "rb").read()
rows = list(csv.DictReader(open("out/results.csv", encoding="utf-8", newline="")))
scores = sorted(int(r["score"]) for r in rows)
shown = sorted(int(s) for s in re.findall(r'<td class="final">(\d+)</td>', dom))
checks = {
    "one row per log, with the checker's scores": shown == scores,
    "the page forbids every remote source":
        "content=\"default-src 'none'; style-src 'unsafe-inline'\"" in page,
    "the page names nothing to fetch":
        "://" not in page and not re.search(r"<[^>]*\s(src|href)=", page),
    "it renders under that policy": "ZELMAR TEST" in dom and "<table" in dom,
    "a log's markup stays text":
        "UA9&lt;B&gt;X&lt;/B&gt;" in dom and "&lt;img src=x" in dom
        and "<img" not in dom,
    "a screenshot came out": png[:8] == b"\x89PNG\r\n\x1a\n" and len(png) > 10000,
}
failed = [name for name, ok in checks.items() if not ok]
for name in failed:
    print("FAILED:", name)
print(f"browser: {len(checks) - len(failed)} passed, {len(failed)} failed")
raise SystemExit(1 if failed else 0)
PY
if [ -n "$shot" ]; then cp results.png "$shot"; fi
