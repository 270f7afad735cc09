#!/usr/bin/python3
"""reader_voice_test.py PROGRAM FORM: the clock with the screen
reader as its voice (--voice=screen-reader), beside the real Orca. Run by
own_desktop.py --x11 --sound=speech-service, the desktop beside_orca_test
uses, where Orca
speaks through a speech-dispatcher that logs every message and writes its
braille output, with the rest of what it does, to its debug log.

Under a faked time that jumps to a new minute's second 59 once an announcement
is over, so that the announcements of twelve minutes take about one: each
announcement, with the focus in the clock's window and then in another
program's (FORM), in Orca's own speech; the free text clicked likewise; a Tab
as Orca says an announcement, and what it does to the phrase under way and the
one waiting, measured; nothing said by the clock's own voices; Orca stopped,
every phrase it said on its braille display (its debug log, read whole); and,
Orca gone, the user told once. Orca runs as own_orca
starts it, leaving every other Orca alone."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import own_desktop
import own_orca
from atspi_reader import wait
from beside_orca_test import (FREE_TEXT, FakeTime, ServiceLog, extents, find_objects, focus,
                              is_clock, is_orca, seconds_shown, windows_of)

HOUR_PHRASE = "quatorze heure"
ANNOUNCEMENTS_PER_WINDOW = 6
TABS = 6
# Orca says an announcement's phrase within this of second 1, with room for a
# loaded machine (measured: 15-20 ms from the event to Orca's queue).
ORCA_WITHIN = 3.0
BRAILLE_LINE = re.compile(r"BRAILLE LINE:  '(.*)'")


def normal(text):
    return re.sub(r"[^\w ]", "", text).strip().lower()


def unavailable():
    """Why the program cannot have the screen reader as its voice, or None."""
    shown = subprocess.run([own_desktop.ARGUMENTS["program"], "--help"], capture_output=True, text=True, timeout=20).stdout
    found = re.search(r"\(indisponible ici : ([^)]*)\)", " ".join(shown.split()))
    return found.group(1) if found else None


class ScreenReaderAsTheVoice(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        why = unavailable()
        if why:
            raise unittest.SkipTest("the screen reader as the voice: %s" % why)
        cls.work = tempfile.mkdtemp()
        cls.speechd_log = os.environ["ORVALIS_SPEECHD_LOG"]
        cls.desktop = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        cls.desktop.pop("QT_QPA_PLATFORM", None)
        cls.fake = FakeTime(cls.work)
        cls.orca_debug = os.path.join(cls.work, "orca-debug.log")
        cls.orca_output = open(os.path.join(cls.work, "orca.log"), "w")
        cls.orca = own_orca.start(cls.desktop, cls.orca_output, ["--debug-file=" + cls.orca_debug])
        cls.clock = cls.form = None
        cls.log = ServiceLog(cls.speechd_log)
        until = time.time() + 30
        while not any("Screen reader on" in text for _, _, text in cls.log.update().queued):
            if time.time() > until:
                raise RuntimeError("Orca never said it was on")
            wait(0.2)
        cls.fake.set(time.mktime((2026, 12, 16, 14, 4, 57, 0, 0, -1)))
        cls.clock = subprocess.Popen([own_desktop.ARGUMENTS["program"], "--voice=screen-reader"],
                                     env=dict(cls.desktop,
                                              **cls.fake.environment(own_desktop.libfaketime())))
        cls.form = subprocess.Popen([own_desktop.ARGUMENTS["form"]], env=cls.desktop)
        cls.clock_window, cls.form_window = windows_of(cls.clock.pid), windows_of(cls.form.pid)
        cls.seconds, cls.button = find_objects("Secondes", "Dire le texte libre")
        cls.minute = 5
        cls.said = []  # the phrases Orca said, in order, for its braille

    @classmethod
    def tearDownClass(cls):
        for process in (cls.clock, cls.form):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait()
        own_orca.stop(cls.orca)
        cls.orca_output.close()
        wait(1.0)
        shutil.copy(cls.speechd_log, cls.work)
        if os.environ.get("ORVALIS_SHOW_ORCA_LOG"):
            with open(cls.orca_debug, encoding="utf-8", errors="replace") as log:
                shown = [line.rstrip() for line in log if re.search(
                    r"announcement|quatorze|minute'|BRAILLE LINE|present_message|PRESENTATION",
                    line, re.I)]
            print("\n".join(shown[:400]))
        print("Orca's debug log and the service's log kept in", cls.work)

    def second_one(self):
        """Moves the faked time to second 59 of the next minute and returns
        once the clock shows second 1: when it did."""
        self.fake.set(time.mktime((2026, 12, 16, 14, self.minute, 59, 0, 0, -1)))
        self.minute += 1
        until = time.time() + 10
        while seconds_shown(self.seconds) != "1" and time.time() < until:
            wait(0.02)
        return time.time()

    def orca_queued_since(self, since):
        return [(when, text) for when, client, text in self.log.update().queued
                if is_orca(client) and when >= since - 0.5]

    def announcement_heard(self, since):
        """What Orca queued of the announcement at `since`, once both phrases
        are in its speech or ORCA_WITHIN is over."""
        until = time.time() + ORCA_WITHIN
        while time.time() < until:
            said = [normal(text) for _, text in self.orca_queued_since(since)]
            if HOUR_PHRASE in said and any(text.endswith("minute") for text in said):
                break
            wait(0.05)
        wait(0.3)
        return [normal(text) for _, text in self.orca_queued_since(since)]

    def test_1_every_announcement_in_orcas_speech_and_braille(self):
        missing = []
        for name, window in (("clock's window", self.clock_window),
                             ("other window", self.form_window)):
            focus(window)
            wait(1.0)
            for _ in range(ANNOUNCEMENTS_PER_WINDOW):
                begun = self.second_one()
                said = self.announcement_heard(begun)
                minute = [text for text in said if text.endswith("minute")]
                print("%s, minute %d: Orca said %s" % (name, self.minute - 1, said))
                if HOUR_PHRASE not in said:
                    missing.append("%s: %r not said by Orca" % (name, HOUR_PHRASE))
                if not minute:
                    missing.append("%s: the minute's phrase not said by Orca" % name)
                self.said += [text for text in said if text == HOUR_PHRASE] + minute[:1]
                wait(4.0)  # Orca's five-second flash of the minute's phrase over
        self.assertEqual(missing, [])

    def test_2_the_free_text_in_orcas_speech_and_braille(self):
        focus(self.clock_window)
        wait(1.0)
        x, y, width, height = extents(self.button)
        clicked = time.time()
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                        "click", "1"], timeout=10)
        until = clicked + ORCA_WITHIN
        while time.time() < until:
            if normal(FREE_TEXT) in [normal(text) for _, text in self.orca_queued_since(clicked)]:
                break
            wait(0.05)
        said = [normal(text) for _, text in self.orca_queued_since(clicked)]
        print("the free text clicked: Orca said %s" % said)
        self.assertIn(normal(FREE_TEXT), said)
        self.said.append(normal(FREE_TEXT))
        wait(5.0)

    def test_3_a_tab_as_orca_says_the_announcement(self):
        """The Tab pressed once Orca has begun the hour's phrase: what becomes
        of that phrase and of the minute's, which waits behind it."""
        focus(self.clock_window)
        wait(1.0)
        cases = []
        for _ in range(TABS):
            begun = self.second_one()
            tab = None
            until = begun + ORCA_WITHIN
            while time.time() < until:
                current = self.log.update().current
                if current is not None and is_orca(current["client"]) \
                        and normal(current["text"]) == HOUR_PHRASE and current["begun"]:
                    tab = time.time()
                    subprocess.run(["xdotool", "key", "Tab"], timeout=10)
                    break
                wait(0.01)
            wait(4.0)
            self.log.update()
            if tab is None:
                cases.append(None)
                continue
            hour = next((item for item in self.log.said if is_orca(item["client"])
                         and normal(item["text"]) == HOUR_PHRASE and item["begun"]
                         and item["begun"] >= begun - 0.5), None)
            minute_said = [item for item in self.log.said if is_orca(item["client"])
                           and normal(item["text"]).endswith("minute") and item["begun"]
                           and item["begun"] >= begun - 0.5]
            cancels = [when for when, client in self.log.cancels if is_orca(client) and when >= tab]
            # Orca's answer to the key: what it said after the key but the phrases.
            answer = [item for item in self.log.said if is_orca(item["client"]) and item["begun"]
                      and item["begun"] > tab and normal(item["text"]) != HOUR_PHRASE
                      and not normal(item["text"]).endswith("minute")]
            minute_begun = min((item["begun"] for item in minute_said), default=None)
            cases.append({"cut": hour is not None and not hour["ended"],
                          "stopped after the key": hour["finished"] - tab if hour else None,
                          "cancel after the key": cancels[0] - tab if cancels else None,
                          "minute said": any(item["ended"] for item in minute_said),
                          "minute begun after the key": minute_begun - tab
                          if minute_begun else None,
                          "answer cut by the minute": any(
                              not item["ended"] and minute_begun is not None
                              and item["begun"] < minute_begun <= item["finished"] + 0.05
                              for item in answer),
                          "answer": [(item["text"], item["ended"]) for item in answer]})
            print("a Tab as Orca says %r: %s" % (HOUR_PHRASE, cases[-1]))
        taken = [case for case in cases if case is not None]
        cut = [case for case in taken if case["cut"]]
        delays = sorted(case["stopped after the key"] for case in cut)
        print("Tabs during the hour's phrase: %d; the phrase cut %d times, %s s after the key "
              "(median); the minute's phrase said after it %d times, cutting Orca's answer to "
              "the key %d times"
              % (len(taken), len(cut), "%.3f" % delays[len(delays) // 2] if delays else "-",
                 sum(case["minute said"] for case in taken),
                 sum(case["answer cut by the minute"] for case in taken)))
        self.assertEqual(len(taken), TABS, "a Tab not pressed during the hour's phrase")

    def test_4_nothing_said_by_the_clocks_own_voices(self):
        clients = {client for _, client, _ in self.log.update().queued}
        self.assertFalse([client for client in clients if is_clock(client)], clients)
        self.assertFalse([client for client in self.log.names.values()
                          if "orvalis" in client.lower()])

    def test_5_every_phrase_said_on_orcas_braille_display(self):
        """Each phrase Orca said, on its braille display in the same order:
        its debug log, read whole once Orca is gone (it writes it in its own
        time), with every line it wrote there."""
        own_orca.stop(self.orca)
        with open(self.orca_debug, encoding="utf-8", errors="replace") as log:
            braille = [normal(found.group(1)) for found in map(BRAILLE_LINE.search, log) if found]
        shown = iter(braille)
        missing = [phrase for phrase in self.said if phrase not in shown]
        print("braille lines written by Orca: %d; the %d phrases it said, in order, missing "
              "from them: %s" % (len(braille), len(self.said), missing))
        self.assertTrue(self.said)
        self.assertEqual(missing, [])

    def test_6_orca_gone_the_user_is_told_once(self):
        windows = lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.clock.pid)],
            capture_output=True, text=True, timeout=20).stdout.split()
        before = len(windows())
        self.second_one()
        until = time.time() + 5
        while len(windows()) == before and time.time() < until:
            wait(0.1)
        told = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.clock.pid),
                               "getwindowname", "%@"], capture_output=True, text=True,
                              timeout=20).stdout
        print("Orca gone, the clock's windows:", told.split("\n"))
        if os.environ.get("ORVALIS_READER_SCREENSHOT"):  # for a look at the dialog
            wait(0.5)
            subprocess.run(["import", "-window", "root", os.environ["ORVALIS_READER_SCREENSHOT"]],
                           timeout=20)
        self.assertEqual(len(windows()), before + 1, "no dialog told the user")
        self.assertEqual(self.clock.poll(), None)


if __name__ == "__main__":
    own_desktop.main("program", "form")
