#!/usr/bin/python3
"""wayland_test.py PROGRAM LIBFAKETIME WORK: the program on the weston that
wayland_test started, read back as a compositor and a screen reader see it.

The program starts, under libfaketime, at 14:04:57 on Qt's wayland platform,
with the client's own log of the Wayland protocol (WAYLAND_DEBUG). It must
ask for a window of 340 x 419 whose smallest and largest sizes are that size,
show its controls' accessible names through AT-SPI, and play nothing until
14:05:01, then the hour and the minute into WORK/heard.raw (ALSA's file
device). (Qt's own title bar under weston draws a maximise button whatever the
window's flags: see the README.)"""
import os
import re
import subprocess
import sys
import time

from atspi_reader import report, the_application

NAMES = ["Cadran de l'horloge", "Date", "Heure", "Minutes", "Secondes", "Heures parlent",
         "Minutes parlent", "Texte libre", "Dire le texte libre"]


def names_under(node, found):
    if node is None:
        return found
    found.add(node.get_name())
    for i in range(node.get_child_count()):
        names_under(node.get_child_at_index(i), found)
    return found


def program_names():
    return names_under(the_application(), set())


def loud_bytes(path):
    """How many of the file's 16-bit samples are louder than a whisper."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return 0
    samples = memoryview(data[: len(data) // 2 * 2]).cast("h")
    return sum(1 for s in samples if abs(s) > 300)


def main(program, libfaketime, work):
    environment = dict(os.environ, QT_QPA_PLATFORM="wayland", QT_SCALE_FACTOR="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", WAYLAND_DEBUG="1",
                       FAKETIME="@2026-12-16 14:04:57", LD_PRELOAD=libfaketime)
    log_path = os.path.join(work, "protocol.log")
    heard = os.path.join(work, "heard.raw")
    failures = []
    started = time.monotonic()
    with open(log_path, "w") as log:
        clock = subprocess.Popen([program, "--voice=builtin"], env=environment,
                                 stdout=log, stderr=log)
    try:
        names = set()
        while time.monotonic() - started < 10 and not set(NAMES) <= names:
            time.sleep(0.2)
            names = program_names()
        missing = [name for name in NAMES if name not in names]
        if missing:
            failures.append("accessible names missing: %r" % missing)
        # The faked clock reaches 14:05:01 four seconds after the start: the
        # first sound comes then, give or take the start and a busy machine.
        first_sound = None
        while time.monotonic() - started < 9:
            time.sleep(0.1)
            if first_sound is None and loud_bytes(heard):
                first_sound = time.monotonic() - started
        loud = loud_bytes(heard)
        print("first sound %s s after the start (14:04:57), %d loud samples"
              % ("never" if first_sound is None else "%.1f" % first_sound, loud))
        if first_sound is None or not 3.9 <= first_sound <= 7:
            failures.append("the announcement did not start at second 1")
        if loud < 22050 // 2:  # the hour and the minute: well over half a second
            failures.append("the announcement was not heard whole: %d loud samples" % loud)
        screenshot = os.environ.get("SCREENSHOT")
        if screenshot:
            subprocess.run(["weston-screenshooter"], cwd=work, check=True)
            shots = [f for f in os.listdir(work) if f.startswith("wayland-screenshot")]
            os.replace(os.path.join(work, shots[0]), screenshot)
    finally:
        clock.terminate()
        clock.wait()
    with open(log_path) as log:
        protocol = log.read()
    sizes = {request: re.findall(r"xdg_toplevel@\d+\.%s\((\d+), (\d+)\)" % request, protocol)
             for request in ("set_min_size", "set_max_size")}
    print("asked of the compositor: %r" % sizes)
    if sizes["set_min_size"][-1:] != [("340", "419")]:
        failures.append("smallest size %r, not 340 x 419" % sizes["set_min_size"])
    if sizes["set_max_size"][-1:] != [("340", "419")]:
        failures.append("largest size %r, not 340 x 419: resizable" % sizes["set_max_size"])
    if 'set_title("Horloge parlante")' not in protocol:
        failures.append("no title")
    return report(failures, "the program on weston")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
