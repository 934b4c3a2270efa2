# Headless Chromium for the page tests, sourced by them: the DOM a page
# renders to, and a screenshot of it. Requires $work, a scratch folder.
browser=(chromium --headless --no-sandbox --disable-gpu --disable-quic
  --no-first-run --disable-background-networking --disable-component-update
  --disable-sync --hide-scrollbars --user-data-dir="$work/profile")

# render_dom PAGE OUT: the DOM of PAGE (a file) after rendering, into OUT.
render_dom() {
  timeout 120 "${browser[@]}" --dump-dom "file://$1" >"$2" 2>/dev/null
}

# screenshot PAGE PNG: a 1100-pixel wide screenshot of PAGE.
screenshot() {
  timeout 120 "${browser[@]}" --window-size=1100,1900 --screenshot="$2" \
    "file://$1" >/dev/null 2>&1
}
