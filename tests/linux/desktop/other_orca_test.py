#!/usr/bin/python3
"""other_orca_test.py FORM DESKTOP_RUN: the tests' Orca leaves another Orca alone.
Run by other_orca_test inside a desktop of its own (orvalis_desktop_run), an X
server and a D-Bus session: there an Orca runs first, a user's standing in,
and answers a Tab in FORM; then, on a second desktop of its own
(DESKTOP_RUN, xvfb-run and dbus-run-session again), the tests' Orca starts as
linux.BesideOrca starts it (own_orca), says it is on, and is stopped; and
the first Orca is the same process after, and answers a Tab again.

The first Orca is started as the tests' is: a plain `orca` refuses to start
beside another Orca of its user, such as the screen reader of the person
running the tests. It is no less in the way: Orca's own look for other Orcas
(`pgrep -u UID -x orca`), made outside, finds it, which the test checks."""
import os
import subprocess
import sys
import time

import own_orca
from atspi_reader import report, wait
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


def main(form_program, desktop_run):
    failures = []
    log = os.environ["ORVALIS_SPEECHD_LOG"]
    desktop = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    desktop.pop("QT_QPA_PLATFORM", None)
    first = own_orca.start(desktop, None)
    form = None
    try:
        if not orca_on(log):
            failures.append("the first Orca never said it was on")
            return report(failures, "another Orca left alone")
        pid = own_orca.orca_pid(first)
        if pid not in orcas_of_the_user():
            failures.append("the first Orca (%s) is not among the user's Orcas %s"
                            % (pid, orcas_of_the_user()))
        form = subprocess.Popen([form_program], env=desktop)
        subprocess.run(["xdotool", "windowfocus", "--sync", windows_of(form.pid)], check=True,
                       timeout=10)
        wait(1.0)
        if not answers_a_tab(log):
            failures.append("the first Orca did not answer a Tab before the tests' Orca ran")
        second = subprocess.run([desktop_run, "xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                                 "dbus-run-session", "--", sys.executable,
                                 os.path.realpath(__file__), INSIDE], timeout=120)
        if second.returncode != 0:
            failures.append("the tests' Orca did not run beside the first")
        if first.poll() is not None or own_orca.orca_pid(first) != pid:
            failures.append("the first Orca (%s) ended while the tests' ran" % pid)
        elif not answers_a_tab(log):
            failures.append("the first Orca did not answer a Tab after the tests' Orca ran")
        else:
            print("the first Orca, process %d, alive and answering after the tests' Orca" % pid)
    finally:
        if form is not None:
            form.terminate()
            form.wait()
        own_orca.stop(first)
    return report(failures, "another Orca left alone")


if __name__ == "__main__":
    if sys.argv[1:] == [INSIDE]:
        sys.exit(the_tests_orca())
    sys.exit(main(sys.argv[1], sys.argv[2]))
