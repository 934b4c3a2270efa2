"""Debian's headless Chromium through chromium-driver, for the browser
tests (run with Debian's /usr/bin/python3, which sees Debian's Selenium).
The flags keep it off the network this machine closes. Its profile and
the folder of its singleton socket live in a folder of ours, removed when
the test ends, so that no run leaves them behind in /tmp.
"""
import atexit
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

FLAGS = ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
         "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--hide-scrollbars")


def chromium():
    """A new headless Chromium, whose pages load within 30 s."""
    own_tmp = tempfile.mkdtemp(prefix="zelmar-chromium-")
    atexit.register(shutil.rmtree, own_tmp, ignore_errors=True)
    options = webdriver.ChromeOptions()
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + os.path.join(own_tmp, "profile"))
    options.binary_location = "/usr/bin/chromium"
    service = Service("/usr/bin/chromedriver",
                      env=dict(os.environ, TMPDIR=own_tmp))
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_page_load_timeout(30)
    return driver
