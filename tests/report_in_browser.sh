#!/usr/bin/env bash
# The HTML report in a real browser: headless Chromium renders the bundled
# sample's report.html. The DOM must show the tool's score and exactly 205
# code cells in the KDA grid of all bands, the page must forbid every
# remote source (its Content-Security-Policy) and still render under it,
# and a screenshot must come out.
#   report_in_browser.sh ZELMAR_SCORE [SCREENSHOT.png]
set -euo pipefail
tool=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
shot=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tool" --out out >/dev/null
score=$("$tool" --out quiet --quiet --no-html)
source "$here/browser_lib.sh"
render_dom "$work/out/report.html" dom.html
screenshot "$work/out/report.html" "$work/report.png"
python3 - "$score" <<'PY'
import re, sys
score = sys.argv[1]
dom = open("dom.html", encoding="utf-8").read()
page = open("out/report.html", encoding="utf-8").read()
png = open("report.png", "rb").read()
checks = {
    "the score in the header is the tool's":
        re.search(r'id="score">(\d+)<', dom) is not None and
        re.search(r'id="score">(\d+)<', dom).group(1) == score,
    "the KDA grid of all bands has 205 code cells":
        len(re.findall(r'<td class="code ',
                       dom.split('id="kda-all"')[1].split("</table>")[0]))
        == 205,
    "the page forbids every remote source":
        "content=\"default-src 'none'; style-src 'unsafe-inline'\"" in page,
    "the page names nothing to fetch":
        "://" not in page and " src=" not in page and " href=" not in page,
    "it renders under that policy": "Tours and bands" in dom,
    "the Cyrillic message shows": "\u0412 \u041e\u0414\u041d\u041e\u041c" in dom,
    "a screenshot came out": png[:8] == b"\x89PNG\r\n\x1a\n" and len(png) > 10000,
}
failed = [name for name, ok in checks.items() if not ok]
for name in failed:
    print("FAILED:", name)
print(f"browser: {len(checks) - len(failed)} passed, {len(failed)} failed")
sys.exit(1 if failed else 0)
PY
if [ -n "$shot" ]; then cp report.png "$shot"; fi
