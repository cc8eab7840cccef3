#!/usr/bin/env python3
"""The offerwall in a real browser: headless Chromium driven through Selenium.

Starts petalia-server with the stand-in offerwall and its shared secret, registers a player the
way the game does, opens the offerwall page for the player's customer number, completes an offer
and waits (bounded) for the server-to-server reward call to credit the rubies; then a replayed
and a forged reward call are refused and change nothing.

Exits 77 (ctest's skip code) with the reason when Chromium, its driver or Selenium is missing.
"""

import argparse
import hashlib
import hmac
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from console_test import PAGE_SECONDS, find_browser, game_action, start_browser  # noqa: E402

SECRET = "a shared secret of the offerwall, for tests"
WAIT_SECONDS = 30


def start_server(binary, folder):
    settings = {"offerwall": {"stand_in": True, "secret_file": "offerwall.secret",
                              "offers": [{"id": "quiz", "title": "퀴즈 풀기", "title_e": "Solve a quiz", "ruby": 7}]}}
    settings_path = os.path.join(folder, "settings.json")
    with open(settings_path, "w", encoding="utf-8") as file:
        json.dump(settings, file, ensure_ascii=False)
    with open(os.path.join(folder, "offerwall.secret"), "w", encoding="utf-8") as file:
        file.write(SECRET + "\n")
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    log = open(os.path.join(folder, "server.log"), "w", encoding="utf-8")
    process = subprocess.Popen(
        [binary, "--listen", "127.0.0.1:0", "--db", "sqlite:" + os.path.join(folder, "petalia.db"),
         "--data", os.path.join(folder, "data"), "--config", settings_path],
        stdout=subprocess.PIPE, stderr=log, text=True)
    url = process.stdout.readline().strip()
    assert url.startswith("http://"), f"petalia-server did not start: {url!r}"
    return process, log, url


def reward_call(url, fields):
    body = urllib.parse.urlencode(fields).encode()
    try:
        with urllib.request.urlopen(url + "/offerwall/reward.php", body, timeout=10) as answer:
            return answer.status, answer.read().decode()
    except urllib.error.HTTPError as refused:
        return refused.code, refused.read().decode()


def signed(fields):
    text = "|".join([fields["network"], fields["ucode"], fields["offer"], fields["ruby"], fields["txid"]])
    return dict(fields, sig=hmac.new(SECRET.encode(), text.encode(), hashlib.sha256).hexdigest())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--screenshots", required=True)
    arguments = parser.parse_args()
    chromium, driver_path = find_browser()
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support import expected_conditions
    from selenium.webdriver.support.ui import WebDriverWait

    os.makedirs(arguments.screenshots, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="petalia-offerwall-browser-")
    process, log, url = start_server(arguments.server, folder)
    browser = None
    try:
        registered = game_action(url, {"flag": "ustate", "ucode": ""}, {"id": "offerwall-device-1", "nick": "Mina"})
        info = registered["info"]
        custno = info["ucode"]
        game_action(url, dict(info, flag="init", ucode=custno), {"id": "offerwall-device-1"})

        def rubies():
            answer = game_action(url, dict(info, flag="rubyinfo", ucode=custno), {})
            return int(answer["result"]["ruby"])

        before = rubies()
        browser = start_browser(chromium, driver_path, folder)
        browser.set_page_load_timeout(PAGE_SECONDS)
        wait = WebDriverWait(browser, PAGE_SECONDS)
        browser.get(url + "/offerwall/index.php?network=tnk&LANG=en&ucode=" + custno)
        offer = wait.until(expected_conditions.element_to_be_clickable((By.ID, "complete-quiz")))
        assert "Solve a quiz" in browser.page_source
        browser.save_screenshot(os.path.join(arguments.screenshots, "offerwall-page.png"))
        offer.click()
        done = wait.until(expected_conditions.presence_of_element_located((By.ID, "done")))
        assert "7 rubies" in done.text, done.text
        browser.save_screenshot(os.path.join(arguments.screenshots, "offerwall-done.png"))

        # The service's server calls back on its own: wait for the credit, with a bound.
        deadline = time.monotonic() + WAIT_SECONDS
        while rubies() != before + 7 and time.monotonic() < deadline:
            time.sleep(0.1)
        assert rubies() == before + 7, (before, rubies())

        # A call signed with the secret counts once; a replay and forgeries are refused.
        call = signed({"network": "nas", "ucode": custno, "offer": "quiz", "ruby": "5", "txid": "browser-tx-0001"})
        assert reward_call(url, call) == (200, "OK")
        assert reward_call(url, call) == (200, "DUPLICATE")
        forged = dict(call, ruby="500")
        assert reward_call(url, forged)[0] == 403
        unsigned = dict(call, txid="browser-tx-0002", sig="0" * 64)
        assert reward_call(url, unsigned)[0] == 403
        assert rubies() == before + 7 + 5, rubies()
        print("offerwall: credited once through the signed call; replay and forgeries refused")
    finally:
        if browser is not None:
            browser.quit()
        process.terminate()
        process.wait(timeout=30)
        log.close()


if __name__ == "__main__":
    main()
