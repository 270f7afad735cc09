#!/usr/bin/python3
"""face_description_test.py PROGRAM: reads the face's description back through
AT-SPI, as a screen reader does. Run by own_desktop.py --x11, on an X server and
a D-Bus session of its own.

The program starts, under libfaketime, at 14:04:57: its first ticks show
"14 h 04", the minute turns three seconds later, and over the seven seconds
the reader listens the description changes once, to "14 h 05"."""
import os
import subprocess
import unittest

import own_desktop
from atspi_reader import Atspi, find_in_program, wait

FACE = "Cadran de l'horloge"


class FaceDescription(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.changes = []

        def on_change(event):
            if event.source.get_name() == FACE:
                cls.changes.append(event.source.get_description())

        listener = Atspi.EventListener.new(on_change)
        listener.register("object:property-change:accessible-description")
        wait(0.5)  # the registry is up before the program looks for it

        # Only the program runs under the faked clock.
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           FAKETIME="@2026-12-16 14:04:57",
                           LD_PRELOAD=own_desktop.libfaketime())
        # The built-in voice: the clock is up within the faked second it starts in.
        clock = subprocess.Popen([own_desktop.ARGUMENTS["program"], "--voice=builtin"],
                                 env=environment)
        try:
            face = None
            for _ in range(50):
                wait(0.1)
                face = find_in_program(FACE)
                if face is not None and face.get_description():
                    break
            if face is None:
                raise AssertionError("no accessible object named %r" % FACE)
            cls.first = face.get_description()
            wait(7)
            cls.last = face.get_description()
        finally:
            clock.terminate()
            clock.wait()
            print("description changes heard:", cls.changes)

    def test_first_description_is_the_minute_shown(self):
        self.assertEqual(self.first, "14 h 04")

    def test_description_after_the_minute_is_the_next(self):
        self.assertEqual(self.last, "14 h 05")

    def test_description_changed_once(self):
        self.assertTrue(self.changes.count("14 h 05") == 1 and len(self.changes) <= 2,
                        "the description changed %d times: %r"
                        % (len(self.changes), self.changes))


if __name__ == "__main__":
    own_desktop.main("program")
