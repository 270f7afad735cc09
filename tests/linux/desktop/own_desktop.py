#!/usr/bin/python3
"""own_desktop.py [--x11 | --wayland] [--sound=KIND] [--desktop-run=PATH] TEST.py [ARG...]

Runs a desktop test on a desktop of its own, and gives the tests what they
share there. The runner makes a folder of the test's own (its HOME, with
XDG_RUNTIME_DIR in it), starts what the test asks for, runs TEST.py (a path
beside this file, or any path) with its ARGs, stops what it started and
removes the folder at the end; its status is the test's.

  --x11      an Xvfb of its own (a 1024x768 screen of 24 bits), which picks a
             free display itself, and a D-Bus session (dbus-run-session),
             whose AT-SPI bus D-Bus starts when a reader or Qt asks for it
  --wayland  a headless weston of its own (800x600, the pixman renderer and
             --debug, so that weston-screenshooter can take its output) in the
             runtime folder, and a D-Bus session; no DISPLAY
  --sound=null            ALSA's default device is the null PCM (the default)
  --sound=file            ALSA's default writes what it plays into
                          FOLDER/heard.raw, over the null PCM
  --sound=pulseaudio      PulseAudio with a null sink, ALSA's default pointed
                          at it: DESKTOP_RUN --sound-only
  --sound=speech-service  the same, and speech-dispatcher with its espeak-ng
                          module logging every message, its log named in
                          ORVALIS_SPEECHD_LOG: DESKTOP_RUN
  --desktop-run=PATH      orvalis_desktop_run, which makes those two (the
                          desktop of tests/support/test_desktop.h)

A test is a unittest module whose last lines are

    if __name__ == "__main__":
        own_desktop.main("program")

binding its arguments, in order, to those names in ARGUMENTS; what follows
them goes to unittest (-k NAME picks checks). It ends with status 0 when every
check passed, 1 when one failed, and 77 when all were skipped (raise
unittest.SkipTest in setUpClass: the test's SKIP_RETURN_CODE). It finds
libfaketime with libfaketime() and its folder with folder()."""
import argparse
import functools
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.realpath(__file__))
SCREEN = "1024x768x24"
WAYLAND_DISPLAY = "orvalis-wayland"
FOLDER_VARIABLE = "ORVALIS_DESKTOP_FOLDER"
SOUNDS = ("null", "file", "pulseaudio", "speech-service")
# The status of a test skipped whole, for CTest's SKIP_RETURN_CODE.
SKIPPED = 77

# The test's arguments, by the names its main() gives them.
ARGUMENTS = {}


@functools.cache
def libfaketime():
    """The path of libfaketime's library for programs with threads, from its
    package's own list of files."""
    files = subprocess.run(["dpkg", "-L", "libfaketime"], capture_output=True, text=True,
                           check=True).stdout.split()
    return next(path for path in files if path.endswith("/libfaketimeMT.so.1"))


def folder():
    """The test's own folder, which the runner removes at the end."""
    return os.environ[FOLDER_VARIABLE]


def main(*names):
    """Runs the tests of the module run as a script with unittest, each check
    by its name; the command line's first arguments go to ARGUMENTS under
    `names`, the rest to unittest."""
    given = sys.argv[1:]
    if len(given) < len(names):
        sys.exit("usage: %s %s [UNITTEST-OPTION...]"
                 % (os.path.basename(sys.argv[0]), " ".join(name.upper() for name in names)))
    ARGUMENTS.update(zip(names, given))
    result = unittest.main(module="__main__", argv=sys.argv[:1] + given[len(names):],
                           verbosity=2, exit=False).result
    # Skipped whole (a class's or the module's set-up skips, or every test):
    # CTest's SKIP_RETURN_CODE.
    ran = result.testsRun - sum(isinstance(test, unittest.TestCase) for test, _ in result.skipped)
    if result.wasSuccessful() and result.skipped and ran == 0:
        sys.exit(SKIPPED)
    if result.testsRun == 0 and not result.skipped:
        sys.exit("%s: no check ran" % os.path.basename(sys.argv[0]))
    sys.exit(0 if result.wasSuccessful() else 1)


class Desktop:
    """What the runner starts, each process its own and stopped at the end."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="orvalis-desktop-test-")
        self.started = []
        os.mkdir(os.path.join(self.folder, "run"), 0o700)
        self.environment = dict(os.environ, HOME=self.folder,
                                XDG_RUNTIME_DIR=os.path.join(self.folder, "run"))
        self.environment[FOLDER_VARIABLE] = self.folder
        # What the test prints comes in its place among unittest's lines.
        self.environment["PYTHONUNBUFFERED"] = "1"

    def log(self, name):
        return open(os.path.join(self.folder, name + ".log"), "w")

    def sound(self, kind):
        if kind not in ("null", "file"):
            return  # orvalis_desktop_run's own
        device = ("{ type null }" if kind == "null" else
                  '{ type file slave.pcm { type null } file "%s" format "raw" }'
                  % os.path.join(self.folder, "heard.raw"))
        path = os.path.join(self.folder, "asound.conf")
        with open(path, "w") as conf:
            conf.write("pcm.!default %s\n" % device)
        self.environment["ALSA_CONFIG_PATH"] = path

    def x11(self):
        """An Xvfb on the first free display, which it writes on a pipe once it
        takes connections."""
        reading, writing = os.pipe()
        with self.log("xvfb") as log:
            self.started.append(subprocess.Popen(
                ["Xvfb", "-displayfd", str(writing), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                pass_fds=(writing,), stdout=log, stderr=log))
        os.close(writing)
        number = b""
        until = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < until:
            if not select.select([reading], [], [], until - time.monotonic())[0]:
                break
            got = os.read(reading, 16)
            if not got:
                break
            number += got
        os.close(reading)
        if not number.strip().isdigit():
            self.fail("Xvfb gave no display", "xvfb")
        self.environment["DISPLAY"] = ":" + number.decode().strip()
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"):
            self.environment.pop(name, None)

    def wayland(self):
        socket = os.path.join(self.environment["XDG_RUNTIME_DIR"], WAYLAND_DISPLAY)
        self.environment["WAYLAND_DISPLAY"] = WAYLAND_DISPLAY
        self.environment.pop("DISPLAY", None)
        self.started.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + WAYLAND_DISPLAY,
             "--width=800", "--height=600", "--use-pixman", "--debug", "--idle-time=0",
             "--log=" + os.path.join(self.folder, "weston.log")],
            env=self.environment, stdout=subprocess.DEVNULL))
        for _ in range(100):
            if os.path.exists(socket):
                return
            time.sleep(0.1)
        self.fail("weston opened no socket", "weston")

    def fail(self, what, log):
        with open(os.path.join(self.folder, log + ".log")) as kept:
            sys.stderr.write(kept.read())
        raise RuntimeError(what)

    def run(self, command):
        """Runs `command` on this desktop: its status."""
        test = subprocess.Popen(command, env=self.environment)
        self.started.append(test)
        return test.wait()

    def stop(self):
        """Ends what was started here, the last first, and removes the folder."""
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def arguments():
    parser = argparse.ArgumentParser(
        description="Runs a desktop test on a desktop of its own.")
    display = parser.add_mutually_exclusive_group()
    display.add_argument("--x11", action="store_true", help="an Xvfb and a D-Bus session")
    display.add_argument("--wayland", action="store_true",
                         help="a headless weston and a D-Bus session")
    parser.add_argument("--sound", choices=SOUNDS, default="null")
    parser.add_argument("--desktop-run", help="orvalis_desktop_run, for PulseAudio and the service")
    parser.add_argument("test", help="the test, a path beside this file or any path")
    parser.add_argument("argument", nargs=argparse.REMAINDER, help="the test's arguments")
    given = parser.parse_args()
    if given.sound in ("pulseaudio", "speech-service") and not given.desktop_run:
        parser.error("--sound=%s needs --desktop-run" % given.sound)
    if given.wayland and given.desktop_run:
        # orvalis_desktop_run's runtime folder would hide weston's socket.
        parser.error("--wayland has no PulseAudio nor speech service")
    return given


def run(given):
    desktop = Desktop()
    # Ended by CTest at its time-out, or by a user: what was started ends too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    try:
        desktop.sound(given.sound)
        command = [sys.executable, os.path.join(HERE, given.test)] + given.argument
        if given.x11:
            desktop.x11()
        if given.wayland:
            desktop.wayland()
        if given.x11 or given.wayland:
            command = ["dbus-run-session", "--"] + command
        if given.sound == "pulseaudio":
            command = [given.desktop_run, "--sound-only"] + command
        elif given.sound == "speech-service":
            command = [given.desktop_run] + command
        return desktop.run(command)
    finally:
        desktop.stop()


if __name__ == "__main__":
    sys.exit(run(arguments()))
