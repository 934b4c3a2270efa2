#!/usr/bin/python3
"""Both pages in a real browser (Debian's Chromium through chromium-driver):
at windows 1,000 and 1,400 pixels wide no column is cut and nothing
scrolls sideways; printed on A4, every section and every KDA grid is there,
and the KDA grids fit the page's width.

usage: pages_fit_in_browser.py PAGE.html...
"""
import base64
import os
import subprocess
import sys
import tempfile

from selenium.webdriver.common.print_page_options import PrintOptions

from chromium_driver import chromium

# The printable width of A4 with the pages' 12 mm margins, in CSS pixels.
A4_PRINTABLE_PX = (210 - 2 * 12) / 25.4 * 96

MEASURE = """
const doc = document.documentElement;
const cut = [...document.querySelectorAll('th, td, svg, h2, p')]
    .filter(e => e.getBoundingClientRect().right > doc.clientWidth + 1)
    .map(e => e.tagName + ' ' + e.textContent.slice(0, 30));
const scrolled = [...document.querySelectorAll('.wide')]
    .filter(e => e.scrollWidth > e.clientWidth + 1)
    .map(e => (e.querySelector('caption') || e).textContent.slice(0, 40));
return {sideways: doc.scrollWidth > doc.clientWidth + 1, cut: cut.slice(0, 5),
        scrolled: scrolled.slice(0, 5),
        sections: [...document.querySelectorAll('h2, h3')]
            .map(e => e.textContent),
        grids: document.querySelectorAll('table.kda').length,
        grid_right: Math.max(0, ...[...document.querySelectorAll('table.kda')]
            .map(e => e.getBoundingClientRect().right))};
"""


def measure(driver, page, width, media="screen"):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": 900, "deviceScaleFactor": 1,
        "mobile": False})
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": media})
    driver.get("file://" + os.path.abspath(page))
    return driver.execute_script(MEASURE)


def printed_text(driver, page):
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
    driver.get("file://" + os.path.abspath(page))
    options = PrintOptions()
    options.page_width = 21.0
    options.page_height = 29.7
    pdf = base64.b64decode(driver.print_page(options))
    with tempfile.NamedTemporaryFile(suffix=".pdf") as file:
        file.write(pdf)
        file.flush()
        return subprocess.run(["pdftotext", "-layout", file.name, "-"],
                              capture_output=True, text=True,
                              check=True).stdout


def check_page(driver, page, failures):
    name = os.path.basename(page)
    for width in (1000, 1400):
        seen = measure(driver, page, width)
        if seen["sideways"] or seen["cut"] or seen["scrolled"]:
            failures.append(f"{name} at {width} px: sideways "
                            f"{seen['sideways']}, cut {seen['cut']}, "
                            f"scrolled {seen['scrolled']}")
    printed = measure(driver, page, int(A4_PRINTABLE_PX), "print")
    if printed["grid_right"] > A4_PRINTABLE_PX + 1:
        failures.append(f"{name}: a KDA grid is {printed['grid_right']:.0f} "
                        f"px wide in print, past A4's {A4_PRINTABLE_PX:.0f}")
    text = " ".join(printed_text(driver, page).split())
    for section in printed["sections"]:
        if " ".join(section.split()) not in text:
            failures.append(f"{name}: section '{section}' is not printed")
    if text.count("of 205 codes worked") != printed["grids"]:
        failures.append(f"{name}: {printed['grids']} KDA grids, "
                        f"{text.count('of 205 codes worked')} printed")


def main(pages):
    failures = []
    driver = chromium()
    try:
        for page in pages:
            check_page(driver, page, failures)
    finally:
        driver.quit()
    for failure in failures:
        print("FAILED:", failure)
    checks = len(pages) * 4
    print(f"pages: {checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
