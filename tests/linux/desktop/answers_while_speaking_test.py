#!/usr/bin/python3
"""answers_while_speaking_test.py PROGRAM: reads the seconds field through AT-SPI, as a
screen reader does when it changes, over the minute's announcement, then closes the
window while the clock says a long free text. Run by own_desktop.py --x11
--sound=pulseaudio, on an X server, a D-Bus session and a PulseAudio of its own (its null
sink played in real time, so that an announcement lasts as long as it does on a desktop,
and the ALSA default pointed at it).

The program starts, under libfaketime, at 14:04:57 with its built-in voice; at
14:05:01 it says "quatorze heure" then "cinq minute", about two seconds, during
which the field moves on with every tick. Every read over those seconds must be
answered at once, not when the voice is done. Then a second start is given a long
free text to say, and closed while it says it: the program ends at once."""
import ctypes
import os
import subprocess
import time
import unittest

import own_desktop
from atspi_reader import Atspi, find_in_program, the_application, wait

SECONDS = "Secondes"
# What a screen reader waits for before it gives up on a window; the bound
# leaves room for a loaded machine, the figure printed is the measure.
ANSWERED_WITHIN = 0.5
# How soon a window closed mid-phrase has ended the program.
ENDED_WITHIN = 0.2
LONG_TEXT = "Un lapin blanc dans le champs. " * 200


def start(at):
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       FAKETIME="@2026-12-16 " + at, LD_PRELOAD=own_desktop.libfaketime())
    return subprocess.Popen([own_desktop.ARGUMENTS["program"], "--voice=builtin"],
                            env=environment)


def setUpModule():
    wait(0.5)  # the registry is up before the program looks for it


def found(name, editable=False):
    """The program's object named `name` (the free text, not its label, when
    `editable`), looked for until it is there."""
    def look(node):
        if node is None:
            return None
        if node.get_name() == name and (not editable or "EditableText" in node.get_interfaces()):
            return node
        for i in range(node.get_child_count()):
            hit = look(node.get_child_at_index(i))
            if hit is not None:
                return hit
        return None
    for _ in range(50):
        wait(0.1)
        node = look(the_application()) if editable else find_in_program(name)
        if node is not None:
            return node
    return None


class ReadsOverTheAnnouncement(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        clock = start("14:04:57")
        cls.reads = []  # (when, seconds the read took, value)
        try:
            field = found(SECONDS)
            if field is None:
                raise AssertionError("no accessible object named %r" % SECONDS)
            until = time.monotonic() + 9
            while time.monotonic() < until:
                begun = time.monotonic()
                value = Atspi.Text.get_text(field, 0, -1)
                cls.reads.append((begun, time.monotonic() - begun, value))
                time.sleep(0.02)
        finally:
            clock.terminate()
            clock.wait()
        if not cls.reads:
            raise AssertionError("no read answered")
        cls.slowest = max(took for _, took, _ in cls.reads)
        cls.seen = [value for _, _, value in cls.reads]
        print("reads: %d, slowest %.3f s; values %s"
              % (len(cls.reads), cls.slowest, sorted(set(cls.seen))))

    def test_every_read_answered_at_once(self):
        self.assertLessEqual(self.slowest, ANSWERED_WITHIN, "a read took %.3f s" % self.slowest)

    def test_every_tick_shows_its_time(self):
        # The announcement falls at 1; the ticks during it show 2 and 3.
        for second in ("1", "2", "3", "4"):
            with self.subTest(second=second):
                self.assertIn(second, self.seen,
                              "the field never showed %s: a tick did not show its time" % second)


def close(window):
    """Asks the window to close, as a window manager's close button does."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


class ClosedWhileSpeaking(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        clock = start("14:10:10")
        try:
            text, button = found("Texte libre", editable=True), found("Dire le texte libre")
            windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                      str(clock.pid)], capture_output=True,
                                     text=True).stdout.split()
            if text is None or button is None or not windows:
                raise AssertionError("no free text, speak button or window to close")
            Atspi.EditableText.set_text_contents(text, LONG_TEXT)
            Atspi.Action.do_action(button, 0)
            wait(1.5)  # well inside the text's minutes
            if clock.poll() is not None:
                raise AssertionError("the program ended before the close, with %d"
                                     % clock.returncode)
            closed = time.monotonic()
            close(int(windows[0]))
            try:
                cls.status = clock.wait(timeout=5)
            except subprocess.TimeoutExpired as went_on:
                raise AssertionError("the program went on 5 s after its window was closed") \
                    from went_on
            cls.took = time.monotonic() - closed
            print("closed mid-phrase: ended %.3f s after the close, status %d"
                  % (cls.took, cls.status))
        finally:
            if clock.poll() is None:
                clock.kill()
                clock.wait()

    def test_ends_with_status_0(self):
        self.assertEqual(self.status, 0, "closed, the program ended with status %d" % self.status)

    def test_ends_at_once(self):
        self.assertLessEqual(self.took, ENDED_WITHIN,
                             "the program ended %.3f s after the close" % self.took)


if __name__ == "__main__":
    own_desktop.main("program")
