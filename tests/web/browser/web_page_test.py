#!/usr/bin/python3
"""The web page of `vxq serve` in a real browser (Debian's chromium, headless, through
selenium and chromedriver): log in, read the list and a Japanese message, answer it in
Japanese and find it held, start an AutoPilot run against the scripted BBS and watch its
panel texts arrive. Screenshots of each page, in Japanese and in English, go to --shots.

Usage: web_page_test.py --vxq PATH --peer PATH --shots DIR
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

ARGS = None
PASSWORD = "a long secret"


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no chromium on PATH")


def browser(profile_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = chromium_path()
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile_dir,
                 # A phone's screen.
                 "--window-size=412,900", "--lang=ja"):
        options.add_argument(flag)
    # Chromium will not start as root without it; a user's run keeps the sandbox.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


class Station:
    """A program directory with a store, a password, a scripted BBS and `vxq serve`."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="vxq-web-")
        self.env = dict(os.environ, VXQNEWS_HOME=self.dir, LC_ALL="C.UTF-8")
        for setting in ("Config MyCall JA1ABC", "Config Link RS232C", "Config Mode AUTO"):
            self.vxq("set " + setting)
        self.vxq("autopilot-preset FBB 7")
        with open(os.path.join(self.dir, "CONNECT.VXQ"), "wb") as f:
            f.write(b"S\r\nJA1ABC\r\n")
        text = "今晩のロールコールは２１時からです。\r\n皆さんのチェックインをお待ちしています。\r\n"
        self.vxq("receive --to ALL --at JPN --from JA2XYZ --title ロールコールのお知らせ",
                 stdin=text.encode("cp932"))
        self.vxq("receive --to ALL --at JPN --from JA3QQQ --title <b>not bold</b>",
                 stdin=b"<script>document.title='owned'</script>\r\n")
        self.vxq("set-password", stdin=(PASSWORD + "\n").encode())
        # The BBS answers slowly enough for the page to see the run's steps.
        script = ("any\nany\nany\nexpect JA1ABC\ndelay 1500\nsend [FBB-7.0.11-AB1FHMRX$]\n"
                  "send (1) JA1BBS BBS>\nexpect L 1-21\ndelay 1500\nsend (1) JA1BBS BBS>\n"
                  # The empty list asks "LL 1" for the BBS's newest number.
                  "expect LL 1\nsend (1) JA1BBS BBS>\nexpect B\ndrop\n")
        with open(os.path.join(self.dir, "bbs.peer"), "w") as f:
            f.write(script)
        self.peer = subprocess.Popen([ARGS.peer, "--limit", "60", os.path.join(self.dir, "bbs.peer")],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        device = self.peer.stdout.readline().strip()
        self.vxq("set Config Device " + device)
        self.out = open(os.path.join(self.dir, "serve.out"), "w")
        self.serve = subprocess.Popen([ARGS.vxq, "serve", "--listen", "127.0.0.1:0"],
                                      env=self.env, stdout=self.out, stderr=subprocess.STDOUT)
        self.url = None
        for _ in range(500):
            with open(os.path.join(self.dir, "serve.out")) as f:
                m = re.search(r"serving (http://127\.0\.0\.1:\d+/)", f.read())
            if m:
                self.url = m.group(1)
                break
            time.sleep(0.02)
        if not self.url:
            raise RuntimeError("vxq serve did not start: " + self.serve_output())

    def vxq(self, args, stdin=b""):
        run = subprocess.run(self.split(args), input=stdin, env=self.env, capture_output=True)
        if run.returncode != 0:
            raise RuntimeError("vxq %s: %s" % (args, run.stdout + run.stderr))
        return run.stdout

    def split(self, args):
        # "--title" takes the rest of the line.
        head, sep, title = args.partition(" --title ")
        return [ARGS.vxq] + head.split() + ([sep.strip(), title] if sep else [])

    def serve_output(self):
        with open(os.path.join(self.dir, "serve.out")) as f:
            return f.read()

    def close(self):
        self.serve.terminate()
        status = self.serve.wait(timeout=30)
        self.peer.kill()
        self.peer.wait()
        self.out.close()
        return status


class WebPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.station = Station()
        cls.profile = tempfile.mkdtemp(prefix="vxq-chromium-")
        cls.driver = browser(cls.profile)
        cls.wait = WebDriverWait(cls.driver, 20)
        os.makedirs(ARGS.shots, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        status = cls.station.close()
        shutil.rmtree(cls.profile, ignore_errors=True)
        if status != 0:
            raise AssertionError("vxq serve ended with %d:\n%s" % (status, cls.station.serve_output()))
        shutil.rmtree(cls.station.dir, ignore_errors=True)

    def shot(self, name):
        self.driver.save_screenshot(os.path.join(ARGS.shots, name + ".png"))

    def find(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def follow(self, element):
        """Clicks a link or a form's button and waits for the page it leads to."""
        page = self.driver.find_element(By.TAG_NAME, "html")
        element.click()
        self.wait.until(expected_conditions.staleness_of(page))

    def language(self, lang):
        if self.driver.find_element(By.TAG_NAME, "html").get_attribute("lang") != lang:
            self.follow(self.find("#language"))

    def test_station_from_a_phone(self):
        d = self.driver
        d.get(self.station.url)
        # Without a session only the login page; a wrong password first.
        self.assertIn("/login", d.current_url)
        self.find("#password").send_keys("wrong")
        self.follow(self.find("#login"))
        self.assertIn("パスワードが違います", self.find("#refusal").text)
        time.sleep(1.2)  # the pause after a wrong password
        self.find("#password").send_keys(PASSWORD)
        self.follow(self.find("#login"))
        cookies = {c["name"]: c for c in d.get_cookies()}
        self.assertTrue(cookies["vxqsession"]["httpOnly"])
        self.assertEqual(cookies["vxqsession"]["sameSite"], "Strict")

        for lang in ("ja", "en"):
            d.get(self.station.url)
            self.language(lang)
            rows = d.find_elements(By.CSS_SELECTOR, "#list tbody tr")
            self.assertEqual(len(rows), 2)
            self.assertIn("<b>not bold</b>", rows[0].text)  # a peer's markup stays text
            self.shot(lang + "-list")
            self.follow(d.find_element(By.LINK_TEXT, "ロールコールのお知らせ"))
            self.assertIn("今晩のロールコールは２１時からです。", self.find("#text").text)
            self.shot(lang + "-message")
        # The peer's script never ran.
        d.get(self.station.url)
        self.follow(d.find_element(By.PARTIAL_LINK_TEXT, "<b>not bold</b>"))
        self.assertNotEqual(d.title, "owned")
        self.assertIn("<script>", self.find("#text").text)

        # A follow-up in Japanese, held.
        self.language("ja")
        d.get(self.station.url)
        self.follow(d.find_element(By.LINK_TEXT, "ロールコールのお知らせ"))
        self.follow(self.find("#followup"))
        self.assertIn(">今晩のロールコールは", self.find("#text").get_attribute("value"))
        self.find("#text").send_keys("\n参加します。よろしくお願いします。")
        self.shot("ja-compose")
        self.follow(self.find("#hold"))
        self.assertIn("/message/", d.current_url)
        self.assertIn("参加します。よろしくお願いします。", self.find("#text").text)
        d.get(self.station.url + "?view=held")
        self.assertIn("ロールコールのお知らせ", self.find("#list").text)
        self.shot("ja-held")

        # A run now: its panel texts arrive on the page while it goes on.
        d.get(self.station.url + "run")
        self.follow(self.find("#autopilot"))
        self.wait.until(lambda _: "オートパイロット" in self.find("#panel-info").text)
        self.assertEqual(self.find("#state").text, "交信中")
        self.shot("ja-run")
        self.wait.until(lambda _: self.find("#state").text == "待機中")
        self.assertIn("SEND> L 1-21", self.find("#monitor").text)
        d.refresh()
        self.assertIn("ended normally", self.find("#result").text)
        self.language("en")
        self.assertIn("/run", d.current_url)
        self.assertEqual(self.find("#state").text, "Idle")
        self.shot("en-run")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--vxq", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--shots", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
