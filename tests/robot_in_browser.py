#!/usr/bin/python3
"""The robot in a real browser (Debian's Chromium through chromium-driver),
as an entrant and the committee use it: choose a log file on the form and
send it, find the receipt and the call on the page, find the call on the
logs received, paste a second log, and after the committee's check open
the report link and find the final score. The pages keep their style under
the robot's Content-Security-Policy and fit a phone's width.

usage: robot_in_browser.py ZELMAR_ROBOT CONTEST_FOLDER [RECEIPT.png]
(the folder's first log is sent from the form, the others by a script;
the receipt page's screenshot is kept where asked)
"""
import os
import re
import sys
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from chromium_driver import chromium
from robot_client import Robot

FORM_TITLE = "ZELMAR TEST: send your log"
PASTED = ("START-OF-LOG: 3.0\nCALLSIGN: UA9PST\nCONTEST: ZELMAR TEST\n"
          "QSO: 14010 CW 2026-05-02 1200 UA9PST 599 I05 UA4AA 599 Q14 0\n"
          "END-OF-LOG:\n")


def fits_a_phone(driver):
    """True when the page, laid out again at a phone's width, needs no
    sideways scroll. Not reloaded: a receipt page would post its log again."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 390, "height": 800, "deviceScaleFactor": 2, "mobile": True})
    fits = driver.execute_script(
        "const d = document.documentElement;"
        "return d.clientWidth <= 400 && d.scrollWidth <= d.clientWidth + 1;")
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    return fits


def send_form(driver):
    """Sends the form and waits for the answer's page."""
    driver.find_element(By.ID, "send").click()
    title = ("const h = document.querySelector('h1');"
             "return document.readyState === 'complete' && h && h.textContent")
    WebDriverWait(driver, 30).until(
        lambda d: d.execute_script(title) not in (FORM_TITLE, False, None))
    return driver.execute_script(title)


def send_file(driver, robot, log_file, shot=None):
    driver.get(robot.base + "/")
    assert fits_a_phone(driver), "the form does not fit a phone"
    driver.find_element(By.ID, "log").send_keys(os.path.abspath(log_file))
    assert send_form(driver) == "Log received", driver.page_source[-1500:]
    receipt = driver.find_element(By.ID, "receipt").text
    call = driver.find_element(By.ID, "call").text
    assert re.fullmatch(r"ZT-\d{6}", receipt), receipt
    assert "Keep this link" in driver.page_source
    assert fits_a_phone(driver), "the receipt does not fit a phone"
    if shot:
        driver.set_window_size(1000, 700)
        driver.save_screenshot(shot)
    return call, driver.find_element(By.ID, "report").get_attribute("href")


def main(binary, contest, shot=None):
    names = sorted(os.listdir(contest))
    log_file = os.path.join(contest, names[0])
    expected_call = re.search(rb"CALLSIGN:\s*(\S+)",
                              open(log_file, "rb").read()).group(1).decode()
    with tempfile.TemporaryDirectory() as work:
        robot = Robot(binary, os.path.join(work, "data"))
        driver = chromium()
        try:
            call, report = send_file(driver, robot, log_file, shot)
            assert call == expected_call, (call, expected_call)
            driver.get(robot.base + "/")
            driver.find_element(By.ID, "text").send_keys(PASTED)
            assert send_form(driver) == "Log received", \
                driver.page_source[-1500:]
            assert driver.find_element(By.ID, "call").text == "UA9PST"

            driver.get(robot.base + "/logs")
            listed = [cell.text for cell in driver.find_elements(
                By.CSS_SELECTOR, "#logs td:first-child")]
            assert listed == sorted([call, "UA9PST"]), listed
            # The style sheet applies: the policy lets the pages' own in.
            assert driver.execute_script(
                "return getComputedStyle(document.querySelector('th'))"
                ".backgroundColor") == "rgb(242, 242, 242)"

            driver.get(robot.base + "/results")
            assert "no results yet" in driver.page_source
            for name in names[1:]:
                with open(os.path.join(contest, name), "rb") as f:
                    assert robot.submit(f.read())[0] == 200, name
            robot.check()
            driver.get(report)
            text = driver.find_element(By.ID, "report-text").text
            final = re.search(r"^Score\s+\S+\s+(\d+)$", text, re.M)
            assert final and int(final.group(1)) > 0, text[:400]
            driver.get(robot.base + "/results")
            assert call in driver.find_element(By.TAG_NAME, "body").text
            print("%s sent from the form, listed, and checked: final score "
                  "%s" % (call, final.group(1)))
        finally:
            driver.quit()
            robot.stop()


if __name__ == "__main__":
    main(*sys.argv[1:])
