#!/usr/bin/python3
"""wayland_test.py PROGRAM PLUGIN: the program on a weston of its own, read
back as a compositor and a screen reader see it. Run by own_desktop.py
--wayland --sound=file, on a headless weston and a D-Bus session of its own,
the program's built-in voice writing what it plays into WORK/heard.raw (WORK
the test's own folder) through ALSA. SCREENSHOT=file.png keeps a picture of
weston's output, and file-maximized.png and file-fullscreen.png of the window
in those states.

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
import time
import unittest

import own_desktop
from atspi_reader import the_application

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


def window_states(clock, work):
    """Asks the window for each state in turn, as Qt's title bar does, and
    takes the plugin's answer: [(state, answer)], and (the state, the status)
    if the program ended."""
    screenshot = os.environ.get("SCREENSHOT")
    answers = []
    for state in ["maximized", "normal", "fullscreen", "normal"]:
        clock.stdin.write(state + "\n")
        clock.stdin.flush()
        said = answer(clock, 10)
        print("%s: %s" % (state, said))
        if clock.poll() is not None:
            return answers, (state, clock.returncode)
        answers.append((state, said))
        if screenshot and state != "normal" and re.match(state + " ", said or ""):
            take_screenshot(work, "%s-%s.png" % (os.path.splitext(screenshot)[0], state))
    return answers, None


class ProgramOnWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        program, plugin = own_desktop.ARGUMENTS["program"], own_desktop.ARGUMENTS["plugin"]
        work = own_desktop.folder()
        # The plugin is loaded as Qt's own generic plugins are, from a folder
        # "generic" on Qt's plugin path.
        environment = dict(os.environ, QT_QPA_PLATFORM="wayland", QT_SCALE_FACTOR="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", WAYLAND_DEBUG="1",
                           QT_PLUGIN_PATH=os.path.dirname(os.path.dirname(plugin)),
                           FAKETIME="@2026-12-16 14:04:57", LD_PRELOAD=own_desktop.libfaketime())
        log_path = os.path.join(work, "protocol.log")
        heard = os.path.join(work, "heard.raw")
        started = time.monotonic()
        with open(log_path, "w") as log:
            clock = subprocess.Popen([program, "-plugin", "orvalis-window-states",
                                      "--voice=builtin"], env=environment, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=log, text=True)
        try:
            cls.names = set()
            while time.monotonic() - started < 10 and not set(NAMES) <= cls.names:
                time.sleep(0.2)
                cls.names = program_names()
            # The faked clock reaches 14:05:01 four seconds after the start: the
            # first sound comes then, give or take the start and a busy machine.
            cls.first_sound = None
            while time.monotonic() - started < 9:
                time.sleep(0.1)
                if cls.first_sound is None and loud_bytes(heard):
                    cls.first_sound = time.monotonic() - started
            cls.loud = loud_bytes(heard)
            print("first sound %s s after the start (14:04:57), %d loud samples"
                  % ("never" if cls.first_sound is None else "%.1f" % cls.first_sound, cls.loud))
            screenshot = os.environ.get("SCREENSHOT")
            if screenshot:
                take_screenshot(work, screenshot)
            cls.states, cls.ended = window_states(clock, work)
        finally:
            clock.terminate()
            clock.wait()
        with open(log_path) as log:
            cls.protocol = log.read()
        # libwayland writes an object as xdg_toplevel@N, or xdg_toplevel#N since
        # 1.23; the sizes asked for are the window's, with the decorations Qt
        # draws around it when it counts them in: the same, smallest and largest.
        cls.sizes = {request: re.findall(r"xdg_toplevel[@#]\d+\.%s\((\d+), (\d+)\)" % request,
                                         cls.protocol)
                     for request in ("set_min_size", "set_max_size")}
        print("asked of the compositor: %r" % cls.sizes)

    def test_accessible_names(self):
        missing = [name for name in NAMES if name not in self.names]
        self.assertEqual(missing, [], "accessible names missing")

    def test_announcement_starts_at_second_1(self):
        self.assertTrue(self.first_sound is not None and 3.9 <= self.first_sound <= 7,
                        "the announcement did not start at second 1")

    def test_announcement_heard_whole(self):
        # The hour and the minute: well over half a second.
        self.assertGreaterEqual(self.loud, 22050 // 2,
                                "the announcement was not heard whole: %d loud samples"
                                % self.loud)

    def test_program_lives_through_the_states(self):
        self.assertIsNone(self.ended, "the program ended when its window was %s (status %d)"
                          % (self.ended or ("", 0)))

    def test_window_in_each_state(self):
        # Its size, and where the clock stands in it.
        for step, (state, said) in enumerate(self.states):
            with self.subTest(step=step, state=state):
                shown = re.fullmatch(r"%s (\d+)x(\d+) GroupBox1 (\d+),(\d+)" % state, said or "")
                self.assertTrue(shown, "the window did not settle %s: %r" % (state, said))
                width, height, left, top = (int(n) for n in shown.groups())
                if state == "normal":
                    self.assertEqual((width, height, left, top), (WIDTH, HEIGHT) + GROUP_BOX,
                                     "restored, the window is %s" % said)
                    continue
                self.assertTrue(width > WIDTH and height > HEIGHT,
                                "%s, the window kept its own size: %s" % (state, said))
                centred = (GROUP_BOX[0] + (width - WIDTH) // 2,
                           GROUP_BOX[1] + (height - HEIGHT) // 2)
                self.assertEqual((left, top), centred,
                                 "%s, the clock is not in the middle: %s" % (state, said))

    def test_smallest_size_is_the_window(self):
        smallest = self.sizes["set_min_size"][-1:]
        self.assertTrue(smallest and int(smallest[0][0]) >= WIDTH
                        and int(smallest[0][1]) >= HEIGHT,
                        "smallest size %r, not at least %d x %d"
                        % (self.sizes["set_min_size"], WIDTH, HEIGHT))

    def test_largest_size_is_the_smallest(self):
        self.assertEqual(self.sizes["set_max_size"][-1:], self.sizes["set_min_size"][-1:],
                         "largest size %r, not the smallest: resizable"
                         % self.sizes["set_max_size"])

    def test_title(self):
        self.assertIn('set_title("Horloge parlante")', self.protocol, "no title")


if __name__ == "__main__":
    own_desktop.main("program", "plugin")
