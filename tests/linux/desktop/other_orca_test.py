#!/usr/bin/python3
"""other_orca_test.py FORM DESKTOP_RUN: the tests' Orca leaves another Orca alone.
Run by own_desktop.py --x11 --sound=speech-service on a desktop of its own
(orvalis_desktop_run), an X server and a D-Bus session: there an Orca runs first, a
user's standing in, and answers a Tab in FORM; then, on a second desktop of its own
(own_desktop.py again, with DESKTOP_RUN), the tests' Orca starts as linux.BesideOrca
starts it (own_orca), says it is on, and is stopped; and the first Orca is the same
process after, and answers a Tab again.

The first Orca is started as the tests' is: a plain `orca` refuses to start
beside another Orca of its user, such as the screen reader of the person
running the tests. It is no less in the way: Orca's own look for other Orcas
(`pgrep -u UID -x orca`), made outside, finds it, which the test checks."""
import os
import subprocess
import sys
import time
import unittest

import own_desktop
import own_orca
from atspi_reader import wait
from beside_orca_test import is_orca, read_log, windows_of

INSIDE = "--inside"


def orca_on(log, within=30):
    """Whether Orca said it was on within `within` seconds."""
    until = time.time() + within
    while time.time() < until:
        if any("Screen reader on" in text for _, _, text in read_log(log)[0]):
            return True
        wait(0.2)
    return False


def answers_a_tab(log):
    """Whether Orca queues a sentence within 5 s of a Tab."""
    tab = time.time()
    subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=10)
    until = tab + 5
    while time.time() < until:
        if any(is_orca(client) and when > tab for when, client, _ in read_log(log)[0]):
            return True
        wait(0.2)
    return False


def orcas_of_the_user():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                           text=True).stdout
    return [int(pid) for pid in found.split()]


def the_tests_orca():
    """On the second desktop: the tests' Orca starts and says it is on. The status."""
    log = os.environ["ORVALIS_SPEECHD_LOG"]
    orca = own_orca.start(dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"), None)
    try:
        on = orca_on(log)
        print("the tests' Orca, process %s: %s" % (own_orca.orca_pid(orca),
                                                 "on" if on else "never said it was on"))
    finally:
        own_orca.stop(orca)
    return 0 if on else 1


class OtherOrcaLeftAlone(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        form_program = own_desktop.ARGUMENTS["form"]
        desktop_run = own_desktop.ARGUMENTS["desktop_run"]
        log = os.environ["ORVALIS_SPEECHD_LOG"]
        desktop = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        first = own_orca.start(desktop, None)
        form = None
        try:
            if not orca_on(log):
                raise AssertionError("the first Orca never said it was on")
            cls.pid = own_orca.orca_pid(first)
            cls.orcas = orcas_of_the_user()
            form = subprocess.Popen([form_program], env=desktop)
            subprocess.run(["xdotool", "windowfocus", "--sync", windows_of(form.pid)],
                           check=True, timeout=10)
            wait(1.0)
            cls.answered_before = answers_a_tab(log)
            second = subprocess.run([sys.executable, os.path.join(own_desktop.HERE,
                                                                  "own_desktop.py"),
                                     "--x11", "--sound=speech-service",
                                     "--desktop-run=" + desktop_run,
                                     os.path.realpath(__file__), INSIDE], timeout=120)
            cls.second_status = second.returncode
            cls.alive_after = first.poll() is None and own_orca.orca_pid(first) == cls.pid
            cls.answered_after = cls.alive_after and answers_a_tab(log)
            if cls.answered_after:
                print("the first Orca, process %d, alive and answering after the tests' Orca"
                      % cls.pid)
        finally:
            if form is not None:
                form.terminate()
                form.wait()
            own_orca.stop(first)

    def test_first_orca_among_the_users_orcas(self):
        self.assertIn(self.pid, self.orcas, "the first Orca (%s) is not among the user's Orcas"
                      % self.pid)

    def test_first_orca_answers_a_tab_before(self):
        self.assertTrue(self.answered_before,
                        "the first Orca did not answer a Tab before the tests' Orca ran")

    def test_tests_orca_runs_beside_the_first(self):
        self.assertEqual(self.second_status, 0, "the tests' Orca did not run beside the first")

    def test_first_orca_lives_on(self):
        self.assertTrue(self.alive_after, "the first Orca (%s) ended while the tests' ran"
                        % self.pid)

    def test_first_orca_answers_a_tab_after(self):
        if not self.alive_after:
            self.skipTest("the first Orca ended")
        self.assertTrue(self.answered_after,
                        "the first Orca did not answer a Tab after the tests' Orca ran")


if __name__ == "__main__":
    if sys.argv[1:] == [INSIDE]:
        sys.exit(the_tests_orca())
    own_desktop.main("form", "desktop_run")
