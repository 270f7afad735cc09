#!/usr/bin/python3
"""face_description_test.py PROGRAM LIBFAKETIME: reads the face's description back through
AT-SPI, as a screen reader does. Run inside an X server and a D-Bus session of
its own (face_description_test does both).

The program starts, under libfaketime, at 14:04:57: its first ticks show
"14 h 04", the minute turns three seconds later, and over the seven seconds
the reader listens the description changes once, to "14 h 05"."""
import os
import subprocess
import sys

from atspi_reader import Atspi, find_in_program, report, wait

FACE = "Cadran de l'horloge"


def main(program, libfaketime):
    changes = []

    def on_change(event):
        if event.source.get_name() == FACE:
            changes.append(event.source.get_description())

    listener = Atspi.EventListener.new(on_change)
    listener.register("object:property-change:accessible-description")
    wait(0.5)  # the registry is up before the program looks for it

    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       FAKETIME="@2026-12-16 14:04:57", LD_PRELOAD=libfaketime)
    environment.pop("QT_QPA_PLATFORM", None)
    # The built-in voice: the clock is up within the faked second it starts in.
    clock = subprocess.Popen([program, "--voice=builtin"], env=environment)
    failures = []
    try:
        face = None
        for _ in range(50):
            wait(0.1)
            face = find_in_program(FACE)
            if face is not None and face.get_description():
                break
        if face is None:
            failures.append("no accessible object named %r" % FACE)
        else:
            first = face.get_description()
            if first != "14 h 04":
                failures.append("first description %r, not '14 h 04'" % first)
            wait(7)
            last = face.get_description()
            if last != "14 h 05":
                failures.append("description %r after the minute, not '14 h 05'" % last)
            if changes.count("14 h 05") != 1 or len(changes) > 2:
                failures.append("the description changed %d times: %r" % (len(changes), changes))
    finally:
        clock.terminate()
        clock.wait()
    print("description changes heard:", changes)
    return report(failures, "face description read through AT-SPI")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
