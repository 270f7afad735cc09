#!/usr/bin/python3
"""wayland_test.py PROGRAM PLUGIN LIBFAKETIME WORK: the program on the weston
that wayland_test started, read back as a compositor and a screen reader see
it.

The program starts, under libfaketime, at 14:04:57 on Qt's wayland platform,
with the client's own log of the Wayland protocol (WAYLAND_DEBUG). It must
ask for a window of 340 x 419 (with Qt's decorations, if it counts them in)
whose smallest and largest sizes are that size,
show its controls' accessible names through AT-SPI, and play nothing until
14:05:01, then the hour and the minute into WORK/heard.raw (ALSA's file
device). Then its window is maximised, restored, made full screen and
restored, as Qt's own title bar under weston asks for them (its maximise
button is drawn whatever the window's flags), by PLUGIN, which the program
loads through Qt's own -plugin option: the program must live on, take the
size weston gives with the clock in its middle, and be 340 x 419 again,
its limits fixed again, once restored."""
import os
import re
import select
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


WIDTH, HEIGHT = 340, 419
GROUP_BOX = (8, 8)  # where the layout puts it, at the window's own size


def take_screenshot(work, path):
    subprocess.run(["weston-screenshooter"], cwd=work, check=True)
    shots = [f for f in os.listdir(work) if f.startswith("wayland-screenshot")]
    os.replace(os.path.join(work, shots[0]), path)


def answer(clock, seconds):
    """The plugin's next line on the program's standard output, or None."""
    ready, _, _ = select.select([clock.stdout], [], [], seconds)
    return clock.stdout.readline().strip() if ready else None


def window_states(clock, work, failures):
    """Asks the window for each state in turn, as Qt's title bar does, and
    checks its size and where the clock stands in it."""
    screenshot = os.environ.get("SCREENSHOT")
    for state in ["maximized", "normal", "fullscreen", "normal"]:
        clock.stdin.write(state + "\n")
        clock.stdin.flush()
        said = answer(clock, 10)
        print("%s: %s" % (state, said))
        if clock.poll() is not None:
            failures.append("the program ended when its window was %s (status %d)"
                            % (state, clock.returncode))
            return
        shown = re.fullmatch(r"%s (\d+)x(\d+) GroupBox1 (\d+),(\d+)" % state, said or "")
        if not shown:
            failures.append("the window did not settle %s: %r" % (state, said))
            continue
        width, height, left, top = (int(n) for n in shown.groups())
        if state == "normal":
            if (width, height, left, top) != (WIDTH, HEIGHT) + GROUP_BOX:
                failures.append("restored, the window is %s" % said)
            continue
        if width <= WIDTH or height <= HEIGHT:
            failures.append("%s, the window kept its own size: %s" % (state, said))
        centred = (GROUP_BOX[0] + (width - WIDTH) // 2, GROUP_BOX[1] + (height - HEIGHT) // 2)
        if (left, top) != centred:
            failures.append("%s, the clock is not in the middle: %s" % (state, said))
        if screenshot:
            take_screenshot(work, "%s-%s.png" % (os.path.splitext(screenshot)[0], state))


def main(program, plugin, libfaketime, work):
    # The plugin is loaded as Qt's own generic plugins are, from a folder
    # "generic" on Qt's plugin path.
    environment = dict(os.environ, QT_QPA_PLATFORM="wayland", QT_SCALE_FACTOR="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", WAYLAND_DEBUG="1",
                       QT_PLUGIN_PATH=os.path.dirname(os.path.dirname(plugin)),
                       FAKETIME="@2026-12-16 14:04:57", LD_PRELOAD=libfaketime)
    log_path = os.path.join(work, "protocol.log")
    heard = os.path.join(work, "heard.raw")
    failures = []
    started = time.monotonic()
    with open(log_path, "w") as log:
        clock = subprocess.Popen([program, "-plugin", "orvalis-window-states", "--voice=builtin"],
                                 env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=log, text=True)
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
            take_screenshot(work, screenshot)
        window_states(clock, work, failures)
    finally:
        clock.terminate()
        clock.wait()
    with open(log_path) as log:
        protocol = log.read()
    # libwayland writes an object as xdg_toplevel@N, or xdg_toplevel#N since
    # 1.23; the sizes asked for are the window's, with the decorations Qt
    # draws around it when it counts them in: the same, smallest and largest.
    sizes = {request: re.findall(r"xdg_toplevel[@#]\d+\.%s\((\d+), (\d+)\)" % request, protocol)
             for request in ("set_min_size", "set_max_size")}
    print("asked of the compositor: %r" % sizes)
    smallest, largest = sizes["set_min_size"][-1:], sizes["set_max_size"][-1:]
    if not smallest or int(smallest[0][0]) < WIDTH or int(smallest[0][1]) < HEIGHT:
        failures.append("smallest size %r, not at least %d x %d"
                        % (sizes["set_min_size"], WIDTH, HEIGHT))
    if largest != smallest:
        failures.append("largest size %r, not the smallest: resizable" % sizes["set_max_size"])
    if 'set_title("Horloge parlante")' not in protocol:
        failures.append("no title")
    return report(failures, "the program on weston")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
