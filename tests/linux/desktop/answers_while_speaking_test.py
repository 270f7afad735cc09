#!/usr/bin/python3
"""answers_while_speaking_test.py PROGRAM LIBFAKETIME: reads the seconds field through
AT-SPI, as a screen reader does when it changes, over the minute's announcement.
Run inside an X server, a D-Bus session and a sound server of its own
(answers_while_speaking_test makes all three).

The program starts, under libfaketime, at 14:04:57 with its built-in voice; at
14:05:01 it says "quatorze heure" then "cinq minute", about two seconds, during
which the field stays at "1" (the ticks that fall meanwhile are dropped). Every
read over those seconds must be answered at once, not when the voice is done."""
import os
import subprocess
import sys
import time

from atspi_reader import Atspi, find_in_program, report, wait

SECONDS = "Secondes"
# What a screen reader waits for before it gives up on a window; the bound
# leaves room for a loaded machine, the figure printed is the measure.
ANSWERED_WITHIN = 0.5


def main(program, libfaketime):
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       FAKETIME="@2026-12-16 14:04:57", LD_PRELOAD=libfaketime)
    environment.pop("QT_QPA_PLATFORM", None)
    wait(0.5)  # the registry is up before the program looks for it
    clock = subprocess.Popen([program, "--voice=builtin"], env=environment)
    failures = []
    reads = []  # (when, seconds the read took, value)
    try:
        field = None
        for _ in range(50):
            wait(0.1)
            field = find_in_program(SECONDS)
            if field is not None:
                break
        if field is None:
            failures.append("no accessible object named %r" % SECONDS)
        else:
            until = time.monotonic() + 9
            while time.monotonic() < until:
                start = time.monotonic()
                value = Atspi.Text.get_text(field, 0, -1)
                reads.append((start, time.monotonic() - start, value))
                time.sleep(0.02)
    finally:
        clock.terminate()
        clock.wait()
    # The announcement holds its handler, so "1" stays for as long as it lasts.
    during = [(start, took) for start, took, value in reads if value == "1"]
    if not reads:
        failures.append("no read answered")
    else:
        slowest = max(took for _, took, _ in reads)
        print("reads: %d, slowest %.3f s; reads showing 1: %d" % (len(reads), slowest, len(during)))
        if slowest > ANSWERED_WITHIN:
            failures.append("a read took %.3f s" % slowest)
        elif not during or during[-1][0] + during[-1][1] - during[0][0] < 1.0:
            failures.append("the field showed 1 for less than a second: no announcement held it")
        else:
            print("during the announcement, slowest %.3f s" % max(took for _, took in during))
    return report(failures, "window answers while speaking")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
