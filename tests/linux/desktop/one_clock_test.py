#!/usr/bin/python3
"""one_clock_test.py PROGRAM FORM LISTENER: one clock in a session. Run by own_desktop.py
--x11 --sound=speech-service on a desktop of its own (orvalis_desktop_run: PulseAudio and
speech-dispatcher logging every message), an X server and a D-Bus session, where it starts
a window manager (openbox, which keeps _NET_ACTIVE_WINDOW), the program, FORM (another
program's window, to take the focus from it), LISTENER (which prints the
startup-notification messages sent to the root window) and second starts of the program.
SCREENSHOT=file.png keeps a picture of the first window brought forward.

A second start of the program on the session's bus brings the first window
forward (the window manager's _NET_ACTIVE_WINDOW names it, though another
program's window had the focus) and ends with status 0 within a second, its
--voice unused; the first clock tells the launcher that the launch named by
the second's startup id is over (LISTENER hears it on the root window); the
first clock alone is heard at second 1, once. A second
start while the first is still starting finds it as well. A first clock
stopped (SIGSTOP) leaves the second waiting no longer than its bound, after
which it says so in one line and fails. --help and --version answer while a
clock runs, and a wrong argument is refused as ever. Without a session bus
each start runs a clock of its own."""
import os
import re
import select
import signal
import subprocess
import tempfile
import time
import unittest

import own_desktop

PROGRAM = FORM = LIBFAKETIME = LISTENER = ""
# The second start is over within a second on a quiet machine; the figure
# printed is the measure. The bound holds three, so that a loaded machine's
# slow start is not taken for a second start that waits on the first.
SECOND_START_WITHIN = 3.0
# The first clock's bound (linux/one_clock.h), and room for a loaded machine.
ANSWER_BOUND = 5
UNANSWERED = ("orvalis : l'horloge déjà ouverte ne répond pas (rien en 5 secondes) ; "
              "elle n'a pas pu être montrée.")
QUEUED = re.compile(r"Queueing message \|(.*?)\| with priority")


def environment(**extra):
    desktop = dict(os.environ, **extra)
    desktop.pop("QT_QPA_PLATFORM", None)  # Qt's xcb plugin, as on a desktop
    return desktop


def faked(at):
    """The program's clock starting at `at` today, running on from there."""
    return {"LD_PRELOAD": LIBFAKETIME, "FAKETIME": "@2026-12-16 " + at,
            "FAKETIME_DONT_FAKE_MONOTONIC": "1"}


def active_window():
    said = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True,
                          text=True, timeout=10).stdout
    found = re.search(r"window id # (0x[0-9a-f]+)", said)
    return int(found.group(1), 16) if found else None


def window_of(pid, seconds=20):
    """The visible window of process `pid`, once it is there, or None."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True, timeout=10).stdout.split()
        if found:
            return int(found[-1])
        time.sleep(0.1)
    return None


def becomes_active(window, seconds=5):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        if active_window() == window:
            return True
        time.sleep(0.05)
    return False


def announcements(since):
    """The hours the service was given to say after byte `since` of its log."""
    with open(os.environ["ORVALIS_SPEECHD_LOG"], "rb") as log:
        log.seek(since)
        text = log.read().decode("utf-8", "replace")
    return [said for said in QUEUED.findall(text) if "heure" in said]


def heard_line(listener, seconds=5):
    """LISTENER's next line, or None."""
    ready, _, _ = select.select([listener.stdout], [], [], seconds)
    return listener.stdout.readline().rstrip("\n") if ready else None


def log_size():
    return os.path.getsize(os.environ["ORVALIS_SPEECHD_LOG"])


def setUpModule():
    global PROGRAM, FORM, LIBFAKETIME, LISTENER
    PROGRAM, FORM, LISTENER = (own_desktop.ARGUMENTS[name] for name in ("program", "form",
                                                                        "listener"))
    LIBFAKETIME = own_desktop.libfaketime()


class Started:
    """A process of this test, ended by its id when the case is over."""

    def __init__(self, arguments, env, **options):
        self.process = subprocess.Popen(arguments, env=env, **options)

    def end(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGCONT)
            self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if self.process.stdout is not None:
            self.process.stdout.close()


def second_start(*arguments, env=None):
    """A start run to its end: (status, standard error, seconds it took)."""
    begun = time.monotonic()
    done = subprocess.run([PROGRAM, *arguments], env=env or environment(), capture_output=True,
                          text=True, timeout=ANSWER_BOUND + 20)
    return done.returncode, done.stderr, time.monotonic() - begun


class OneClock(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        home = cls.folder.name
        # openbox keeps _NET_ACTIVE_WINDOW and gives the focus as a desktop's
        # window manager does; its folders are the test's.
        cls.manager = Started(["openbox"], environment(
            HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
            XDG_CACHE_HOME=os.path.join(home, "cache")),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        until = time.monotonic() + 10
        while time.monotonic() < until and "_NET_ACTIVE_WINDOW" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTED"], capture_output=True, text=True).stdout:
            time.sleep(0.1)

    @classmethod
    def tearDownClass(cls):
        cls.manager.end()
        cls.folder.cleanup()

    def setUp(self):
        self.started = []

    def tearDown(self):
        for process in reversed(self.started):
            process.end()

    def start(self, arguments, env=None, **options):
        process = Started(arguments, env or environment(), **options)
        self.started.append(process)
        return process.process

    def test_a_second_start_shows_the_first_window(self):
        since = log_size()
        begun = time.monotonic()
        first = self.start([PROGRAM, "--voice=service"], environment(**faked("14:04:57")))
        window = window_of(first.pid)
        self.assertIsNotNone(window, "the first clock shows no window")
        form = self.start([FORM])
        form_window = window_of(form.pid)
        self.assertTrue(becomes_active(form_window), "the other window never had the focus")
        listener = self.start([LISTENER], stdout=subprocess.PIPE, text=True)
        ready = listener.stdout.readline().split()
        self.assertEqual(ready[:1], ["ready"])
        # A launcher's startup id, with the X server's time of the launch, and
        # token, as the menu passes them; the second's voice and its clock are
        # those that would be heard twice.
        startup_id = 'menu/orvalis "1"_TIME%s' % ready[1]
        status, said, took = second_start(
            "--voice=builtin", env=environment(
                DESKTOP_STARTUP_ID=startup_id, XDG_ACTIVATION_TOKEN="orvalis-test-token",
                **faked("14:04:58")))
        print("second start: status %d in %.3f s" % (status, took))
        self.assertEqual((status, said), (0, ""))
        self.assertLess(took, SECOND_START_WITHIN)
        self.assertIsNone(first.poll(), "the first clock ended")
        self.assertTrue(becomes_active(window), "the first window was not brought forward")
        self.assertEqual(heard_line(listener),
                         'remove: ID="menu/orvalis \\"1\\"_TIME%s"' % ready[1])
        if os.environ.get("SCREENSHOT"):
            subprocess.run(["import", "-window", "root", os.environ["SCREENSHOT"]], check=True)
        # The faked clock reaches 14:05:01 four seconds after the first start.
        while time.monotonic() - begun < 10:
            time.sleep(0.2)
        heard = announcements(since)
        print("announced: %r" % heard)
        self.assertEqual(len(heard), 1, "not one announcement at 14:05:01: %r" % heard)

    def test_a_second_start_while_the_first_starts(self):
        first = self.start([PROGRAM, "--voice=builtin"])
        time.sleep(0.05)  # Qt made, the window not yet
        status, said, took = second_start("--voice=builtin")
        print("second start during the first's start-up: status %d in %.3f s" % (status, took))
        self.assertEqual((status, said), (0, ""))
        window = window_of(first.pid)
        self.assertIsNotNone(window, "the first clock shows no window")
        self.assertTrue(becomes_active(window))
        self.assertIsNone(first.poll(), "the first clock ended")

    def test_a_frozen_first_clock(self):
        first = self.start([PROGRAM, "--voice=builtin"])
        self.assertIsNotNone(window_of(first.pid), "the first clock shows no window")
        os.kill(first.pid, signal.SIGSTOP)
        try:
            status, said, took = second_start()
        finally:
            os.kill(first.pid, signal.SIGCONT)
        print("second start beside a stopped clock: status %d in %.3f s" % (status, took))
        self.assertNotEqual(status, 0)
        self.assertEqual(said.splitlines(), [UNANSWERED])
        self.assertLess(took, ANSWER_BOUND + 2)
        # Let go, the first clock goes on.
        time.sleep(1)
        self.assertIsNone(first.poll(), "the first clock ended")

    def test_what_answers_while_a_clock_runs(self):
        first = self.start([PROGRAM, "--voice=builtin"])
        self.assertIsNotNone(window_of(first.pid), "the first clock shows no window")
        cases = [
            (["--help"], 0, "Utilisation : orvalis [OPTION]..."),
            (["--version"], 0, "orvalis "),
            (["--voice=loud"], 2, ""),
        ]
        for arguments, expected, begins in cases:
            with self.subTest(arguments=arguments):
                done = subprocess.run([PROGRAM, *arguments], env=environment(),
                                      capture_output=True, text=True, timeout=10)
                self.assertEqual(done.returncode, expected)
                self.assertTrue(done.stdout.startswith(begins), done.stdout)
                if expected == 2:
                    self.assertIn("orvalis : la voix est auto, service, builtin ou "
                                  "screen-reader, pas « loud »", done.stderr)
        self.assertIsNone(first.poll(), "the first clock ended")

    def test_without_a_session_bus_each_start_runs_alone(self):
        alone = environment(DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/orvalis-bus")
        clocks = [self.start([PROGRAM, "--voice=builtin"], alone) for _ in range(2)]
        for clock in clocks:
            self.assertIsNotNone(window_of(clock.pid), "a clock shows no window")
            self.assertIsNone(clock.poll(), "a clock ended")


if __name__ == "__main__":
    own_desktop.main("program", "form", "listener")
