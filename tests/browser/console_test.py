#!/usr/bin/env python3
"""The operator's console in a real browser: headless Chromium driven through Selenium.

Starts petalia-server with a throwaway SQLite database and the console on, registers a player
the way the game does, then logs in to the console, looks the player up, grants rubies, edits a
notice (and checks the game is told the new text), checks the ledger, and saves screenshots.

Exits 77 (ctest's skip code) with the reason when Chromium, its driver or Selenium is missing or
Chromium cannot start here; any other failure is a failure.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request

SKIP = 77
PASSWORD = "pink petals in spring"
# The longest any page may take: the login checks a 600,000-round password hash, slow under the
# sanitizers.
PAGE_SECONDS = 60


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIP)


def find_browser():
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    driver = shutil.which("chromedriver")
    if not chromium:
        skip("no chromium on PATH (Debian package chromium; scripts/install-deps.sh installs it)")
    if not driver:
        skip("no chromedriver on PATH (Debian package chromium-driver)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("no Selenium for Python (Debian package python3-selenium)")
    return chromium, driver


def game_action(game_url, info, value):
    body = urllib.parse.urlencode({"myObject": json.dumps({"info": info, "value": value})}).encode()
    with urllib.request.urlopen(game_url + "/android/flower/item_action_v1.1.php?ran=0.5", body, timeout=10) as answer:
        return json.loads(answer.read().decode())


class Server:
    """petalia-server on free loopback ports, its console on."""

    def __init__(self, binary, folder):
        with subprocess.Popen([binary, "--hash-password"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True) as hasher:
            password_hash, _ = hasher.communicate(PASSWORD + "\n", timeout=30)
        assert hasher.returncode == 0, "--hash-password failed"
        password_hash = password_hash.strip()
        assert password_hash.startswith("pbkdf2-sha256$") and PASSWORD not in password_hash
        self.settings_path = os.path.join(folder, "settings.json")
        settings = {
            "utc_offset_minutes": 540,
            "console": {"password_hash": password_hash},
            "events": [
                {"type": "notice", "start": "2024-01-01 00:00", "end": "2099-01-01 00:00",
                 "desc_ko": "어서 오세요!", "desc_en": "Welcome to Petalia!", "data": ""},
                {"type": "attend2", "start": "2024-01-01 00:00", "end": "2099-01-01 00:00"},
            ],
        }
        with open(self.settings_path, "w", encoding="utf-8") as file:
            json.dump(settings, file, ensure_ascii=False, indent=2)
        os.makedirs(os.path.join(folder, "data"), exist_ok=True)
        self.log_path = os.path.join(folder, "server.log")
        self.log = open(self.log_path, "w", encoding="utf-8")
        self.process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--console", "127.0.0.1:0",
             "--db", "sqlite:" + os.path.join(folder, "petalia.db"), "--data", os.path.join(folder, "data"),
             "--config", self.settings_path],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        self.game_url = self.process.stdout.readline().strip()
        console_line = self.process.stdout.readline().strip()
        if not self.game_url.startswith("http://") or not console_line.startswith("console http://"):
            self.process.wait(timeout=10)
            with open(self.log_path, encoding="utf-8") as log:
                raise AssertionError(f"petalia-server did not start: {self.game_url!r} {console_line!r} {log.read()}")
        self.console_url = console_line.split(" ", 1)[1]

    def stop(self):
        """Stops the server; its exit status (non-zero also when a sanitizer reported)."""
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if not self.log.closed:
            self.log.close()
        return self.process.returncode

    def log_text(self):
        with open(self.log_path, encoding="utf-8") as log:
            return log.read()


def start_browser(chromium, driver_path, folder):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1280,900",
                 "--user-data-dir=" + os.path.join(folder, "chromium-profile")]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    service = Service(executable_path=driver_path, log_path=os.path.join(folder, "chromedriver.log"))
    try:
        return webdriver.Chrome(service=service, options=options)
    except Exception as error:  # the browser could not start here: not the console's fault
        skip(f"Chromium could not be started: {str(error).splitlines()[0]}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True, help="the petalia-server program")
    parser.add_argument("--screenshots", required=True, help="folder for the screenshots")
    arguments = parser.parse_args()
    chromium, driver_path = find_browser()
    from selenium.webdriver.common.by import By
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.support.ui import WebDriverWait

    os.makedirs(arguments.screenshots, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="petalia-console-browser-")
    server = Server(arguments.server, folder)
    browser = None
    try:
        registered = game_action(server.game_url, {"flag": "ustate", "ucode": ""},
                                 {"id": "browser-device-1", "nick": "Mina"})
        custno = registered["info"]["ucode"]
        assert re.fullmatch(r"[1-9][0-9]{9}", custno), registered
        game_action(server.game_url, dict(registered["info"], flag="init", ucode=custno), {"id": "browser-device-1"})

        browser = start_browser(chromium, driver_path, folder)
        browser.set_page_load_timeout(PAGE_SECONDS)
        shots = []

        def shot(name, width=1280):
            # The whole page: the window is made as tall as the document first.
            browser.set_window_size(width, 800)
            height = browser.execute_script("return document.documentElement.scrollHeight")
            browser.set_window_size(width, min(int(height) + 140, 4000))
            path = os.path.join(arguments.screenshots, name + ".png")
            browser.save_screenshot(path)
            shots.append(path)

        def text_of(selector):
            return browser.find_element(By.CSS_SELECTOR, selector).text

        def click_through(element):
            """Clicks a link or a form's button and waits for the page it leads to: every console
            form answers with a whole new page, whose fresh window has lost the mark set here.
            Chromium may refuse to look while the pages change over; that only means not yet."""
            what = element.text or element.get_attribute("name") or element.tag_name
            browser.execute_script("window.petaliaOldPage = true")
            element.click()
            WebDriverWait(browser, PAGE_SECONDS, ignored_exceptions=(WebDriverException,)).until(
                lambda b: b.execute_script(
                    "return window.petaliaOldPage !== true && document.readyState === 'complete'"),
                f"no new page after clicking {what!r}")

        def click(selector, by=By.CSS_SELECTOR):
            click_through(browser.find_element(by, selector))

        # Every page asks for the login first.
        browser.get(server.console_url + "/players")
        assert browser.current_url.endswith("/login"), browser.current_url
        # The stylesheet loads under the page's Content-Security-Policy.
        header_colour = browser.find_element(By.TAG_NAME, "header").value_of_css_property("background-color")
        assert header_colour == "rgba(248, 200, 220, 1)", header_colour
        browser.find_element(By.NAME, "password").send_keys("not the password")
        click("button[type=submit]")
        assert "Wrong password." in text_of(".error")
        shot("01-login-refused")
        browser.find_element(By.NAME, "password").send_keys(PASSWORD)
        click("form[action='/login'] button")
        assert browser.current_url.rstrip("/") == server.console_url, browser.current_url
        cookie = browser.get_cookie("petalia_console")
        assert cookie and cookie["httpOnly"] and cookie.get("sameSite") == "Strict", cookie
        assert "answers" in browser.find_element(By.CSS_SELECTOR, "dd.good").text
        # The game address's traffic, as its HTTP layer counted it: at least "ustate" and "init".
        requests = int(browser.find_element(By.CSS_SELECTOR, ".figure .value").text.replace(",", ""))
        assert requests >= 2, requests
        shot("02-health")

        # The player, by nickname.
        click("Players", By.LINK_TEXT)
        browser.find_element(By.NAME, "q").send_keys("Mina")
        click("form.search button")
        assert custno in text_of("h2"), text_of("h2")
        rubies_before = int(text_of("#rubies").replace(",", ""))

        # Rubies granted with a reason, then the ledger.
        browser.find_element(By.NAME, "amount").send_keys("25")
        browser.find_element(By.NAME, "reason").send_keys("sorry for Tuesday's outage")
        click("form.grant button")
        assert f"+25 rubies, now {rubies_before + 25}" in text_of(".flash"), text_of(".flash")
        assert int(text_of("#rubies").replace(",", "")) == rubies_before + 25
        newest = browser.find_elements(By.CSS_SELECTOR, "#ledger tr")[1].text
        assert "console: sorry for Tuesday's outage" in newest and "+25" in newest, newest
        shot("03-player-after-grant")
        # The game sees the same balance.
        loaded = game_action(server.game_url, dict(registered["info"], flag="rubyinfo", ucode=custno), {})
        assert str(rubies_before + 25) in json.dumps(loaded), loaded

        # Taking back more than the player has is refused and changes nothing.
        browser.find_element(By.NAME, "amount").send_keys(str(-(rubies_before + 26)))
        browser.find_element(By.NAME, "reason").send_keys("too much")
        click("form.grant button")
        assert "Refused" in text_of(".flash"), text_of(".flash")
        assert int(text_of("#rubies").replace(",", "")) == rubies_before + 25

        # A notice edited, saved and reloaded; the game is told the new text.
        click("Notices", By.LINK_TEXT)
        english = browser.find_element(By.NAME, "desc_en")
        english.clear()
        english.send_keys("Spring sale: every pot half price!")
        click("form.notice button[value=save]")
        assert "saved" in text_of(".flash"), text_of(".flash")
        shot("04-notice-saved")
        events = game_action(server.game_url, {"flag": "evt", "ucode": ""}, {"lang": "en"})
        assert "Spring sale: every pot half price!" in json.dumps(events), events
        with open(server.settings_path, encoding="utf-8") as file:
            assert "Spring sale" in file.read()

        # A broken edit is refused with its reason and the text is kept.
        click("Events", By.LINK_TEXT)
        editor = browser.find_element(By.NAME, "text")
        editor.clear()
        editor.send_keys('[{"type": "notice", "start": 2000, "end": 1000}]')
        click("form[action='/events'] button")
        assert "ends before it starts" in text_of(".error"), text_of(".error")
        assert '"end": 1000' in browser.find_element(By.NAME, "text").get_attribute("value")
        shot("05-events-refused")
        with open(server.settings_path, encoding="utf-8") as file:
            assert "Spring sale" in file.read()

        click("Rankings", By.LINK_TEXT)
        shot("06-rankings")

        # A push notice reaches the desktop push registrations whose push is on, and no other.
        def push_request(path, body=None):
            with urllib.request.urlopen(server.game_url + path, body, timeout=10) as answer:
                return json.loads(answer.read().decode()) if answer.headers.get_content_type() == "application/json" \
                    else answer.read().decode()
        devices = [push_request("/push/register.php", b"")["registration_id"] for _ in range(2)]
        for device, active in zip(devices, ["Y", "N"]):
            push_request(f"/and_gcm/inputUser.php?app=flower&regId={device}&LANG=en&active={active}")
        click("Push", By.LINK_TEXT)
        assert [cell.text for cell in browser.find_elements(By.CSS_SELECTOR, ".push-state")].count("on") == 1
        browser.find_element(By.NAME, "title").send_keys("Roses are in")
        browser.find_element(By.NAME, "text").send_keys("Come and see the new roses!")
        click("#send-notice")
        assert "Sent to 1" in text_of(".flash"), text_of(".flash")
        shot("09-push-sent")
        on, off = (push_request(f"/push/poll.php?regId={device}&after=0")["notices"] for device in devices)
        assert [notice["title"] for notice in on] == ["Roses are in"] and off == [], (on, off)
        click("한국어", By.LINK_TEXT)
        browser.get(server.console_url + "/players?q=" + custno)
        assert "루비" in browser.page_source
        shot("07-player-korean")
        shot("08-player-korean-800-wide", width=800)

        click("form[action='/logout'] button")
        browser.get(server.console_url + "/players")
        assert browser.current_url.endswith("/login")
        browser.quit()
        browser = None
        status = server.stop()
        assert status == 0, f"petalia-server ended with {status}: {server.log_text()}"
        for path in shots:
            print("screenshot:", path)
        print("console browser test passed")
        return 0
    finally:
        if browser is not None:
            browser.quit()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
