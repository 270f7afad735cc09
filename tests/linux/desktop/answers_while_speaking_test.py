#!/usr/bin/python3
"""answers_while_speaking_test.py PROGRAM LIBFAKETIME: reads the seconds field through
AT-SPI, as a screen reader does when it changes, over the minute's announcement, then
closes the window while the clock says a long free text. Run inside an X server, a D-Bus
session and a sound server of its own (answers_while_speaking_test makes all three).

The program starts, under libfaketime, at 14:04:57 with its built-in voice; at
14:05:01 it says "quatorze heure" then "cinq minute", about two seconds, during
which the field moves on with every tick. Every read over those seconds must be
answered at once, not when the voice is done. Then a second start is given a long
free text to say, and closed while it says it: the program ends at once."""
import ctypes
import os
import subprocess
import sys
import time

from atspi_reader import Atspi, find_in_program, report, the_application, wait

SECONDS = "Secondes"
# What a screen reader waits for before it gives up on a window; the bound
# leaves room for a loaded machine, the figure printed is the measure.
ANSWERED_WITHIN = 0.5
# How soon a window closed mid-phrase has ended the program.
ENDED_WITHIN = 0.2
LONG_TEXT = "Un lapin blanc dans le champs. " * 200


def start(program, libfaketime, at):
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       FAKETIME="@2026-12-16 " + at, LD_PRELOAD=libfaketime)
    environment.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen([program, "--voice=builtin"], env=environment)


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


def reads_over_the_announcement(program, libfaketime, failures):
    clock = start(program, libfaketime, "14:04:57")
    reads = []  # (when, seconds the read took, value)
    try:
        field = found(SECONDS)
        if field is None:
            failures.append("no accessible object named %r" % SECONDS)
            return
        until = time.monotonic() + 9
        while time.monotonic() < until:
            begun = time.monotonic()
            value = Atspi.Text.get_text(field, 0, -1)
            reads.append((begun, time.monotonic() - begun, value))
            time.sleep(0.02)
    finally:
        clock.terminate()
        clock.wait()
    if not reads:
        failures.append("no read answered")
        return
    slowest = max(took for _, took, _ in reads)
    seen = [value for _, _, value in reads]
    print("reads: %d, slowest %.3f s; values %s" % (len(reads), slowest, sorted(set(seen))))
    if slowest > ANSWERED_WITHIN:
        failures.append("a read took %.3f s" % slowest)
    # The announcement falls at 1; the ticks during it show 2 and 3.
    for second in ("1", "2", "3", "4"):
        if second not in seen:
            failures.append("the field never showed %s: a tick did not show its time" % second)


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


def closed_while_speaking(program, libfaketime, failures):
    clock = start(program, libfaketime, "14:10:10")
    try:
        text, button = found("Texte libre", editable=True), found("Dire le texte libre")
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(clock.pid)],
                                 capture_output=True, text=True).stdout.split()
        if text is None or button is None or not windows:
            failures.append("no free text, speak button or window to close")
            return
        Atspi.EditableText.set_text_contents(text, LONG_TEXT)
        Atspi.Action.do_action(button, 0)
        wait(1.5)  # well inside the text's minutes
        if clock.poll() is not None:
            failures.append("the program ended before the close, with %d" % clock.returncode)
            return
        closed = time.monotonic()
        close(int(windows[0]))
        try:
            status = clock.wait(timeout=5)
        except subprocess.TimeoutExpired:
            failures.append("the program went on 5 s after its window was closed")
            return
        took = time.monotonic() - closed
        print("closed mid-phrase: ended %.3f s after the close, status %d" % (took, status))
        if status != 0:
            failures.append("closed, the program ended with status %d" % status)
        if took > ENDED_WITHIN:
            failures.append("the program ended %.3f s after the close" % took)
    finally:
        if clock.poll() is None:
            clock.kill()
            clock.wait()


def main(program, libfaketime):
    wait(0.5)  # the registry is up before the program looks for it
    failures = []
    reads_over_the_announcement(program, libfaketime, failures)
    closed_while_speaking(program, libfaketime, failures)
    return report(failures, "window answers while speaking")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
