#!/usr/bin/python3
"""braille_beside_orca_test.py PROGRAM: the fields' braille beside the
real Orca. Run by own_desktop.py --x11 --sound=speech-service, on a desktop
of its own (PulseAudio and speech-dispatcher, an X server and a D-Bus
session), where Orca speaks through that speech-dispatcher and reads over that
session's AT-SPI bus.

Orca writes what it shows on the braille display, and what it says, to its
debug file, each line stamped: "BRAILLE LINE:" the whole line, "SPEECH OUTPUT:"
each utterance. With the focus resting on each of the four time fields while
the faked time crosses midnight (every field changes), Orca says nothing
meanwhile, and its braille line shows the field's new value within a second of
each change (not with Orca 48, which refreshes no braille for a field that is
not editable: an expected failure there). And a Tab that lands on "Secondes" in the milliseconds round the
second's turn is answered with the field's name and one value, nothing more.
Orca runs as own_orca starts it, leaving every other Orca alone."""
import datetime
import os
import re
import subprocess
import tempfile
import time
import unittest

import own_desktop
import own_orca
from atspi_reader import Atspi, find_in_program, wait
from beside_orca_test import FakeTime

FIELDS = ("Date", "Heure", "Minutes", "Secondes")
# How soon after the field's change its braille shows the new value.
BRAILLE_WITHIN = 1.0
# How long the focus rests on each field, once Orca has answered its Tab.
REST = 5.0
# How long Orca takes, at most, to answer a Tab whole.
ANSWERED_WITHIN = 1.5
# The Tabs that land on "Secondes" round the second's turn: this many, spread
# over the clock's tick (950 ms) from just before the turn to just after it.
TURNING_TABS = 12
TICK = 0.95
# Orca's own version: "orca 43.1".
ORCA_MAJOR = int(re.search(r"(\d+)\.", subprocess.run(["orca", "--version"], capture_output=True,
                                                       text=True, timeout=30).stdout).group(1))
STAMPED = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - (.*)$")
# Orca 43 writes the voice after the text, Orca 48 also its name.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{.*|\S+ .*)?$")
BRAILLE = re.compile(r"BRAILLE LINE:  '(.*)'")


def today_at(hours, minutes, seconds):
    """Seconds since the epoch of today's `hours`:`minutes`:`seconds`, local."""
    now = datetime.datetime.now()
    return now.replace(hour=hours, minute=minutes, second=seconds, microsecond=0).timestamp()


class OrcaDebugLog:
    """Orca's debug file read as it grows: what it said and what its braille
    line showed, each (when, text), `when` in seconds since the epoch."""

    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, b""
        self.said, self.braille = [], []

    def update(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
        except FileNotFoundError:
            return self
        self.offset += len(data)
        lines = (self.rest + data).split(b"\n")
        self.rest = lines.pop()
        for raw in lines:
            stamped = STAMPED.match(raw.decode("utf-8", "replace"))
            if not stamped:
                continue
            hours, minutes, seconds, micro = (int(g) for g in stamped.groups()[:4])
            when = today_at(hours, minutes, seconds) + micro / 1e6
            line = stamped.group(5)
            for pattern, found in ((SPEECH, self.said), (BRAILLE, self.braille)):
                match = pattern.search(line)
                if match:
                    found.append((when, match.group(1).strip()))
        return self

    def said_between(self, begun, ended):
        return [text for when, text in self.update().said if begun <= when <= ended]


def key(name):
    subprocess.run(["xdotool", "key", name], check=True, timeout=10)


def shown(field):
    try:
        return Atspi.Text.get_text(field, 0, -1)
    except Exception:  # the program gone
        return None


def focused(field):
    return field.get_state_set().contains(Atspi.StateType.FOCUSED)


def tab_to(field):
    """Tabs until `field` has the focus: when the last Tab was pressed."""
    for _ in range(12):
        pressed = time.time()
        key("Tab")
        wait(0.3)
        if focused(field):
            return pressed
        wait(0.3)
    raise AssertionError("no Tab brought the focus to %s" % field.get_name())


def changes_while(field, seconds):
    """The field's texts, polled, as it changes for `seconds`: [(when, text)]."""
    seen, until = [], time.time() + seconds
    while time.time() < until:
        text = shown(field)
        if text is not None and (not seen or seen[-1][1] != text):
            seen.append((time.time(), text))
        wait(0.02)
    return seen


def shows_value(line, name, value):
    """Whether a braille line shows the field `name` with `value` as its text."""
    return name in line and re.search(r"(^|\s)%s(\s|$)" % re.escape(value), line) is not None


class BrailleBesideOrca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp()
        cls.fake = FakeTime(cls.work)
        cls.desktop = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        cls.desktop.pop("QT_QPA_PLATFORM", None)
        debug_file = os.path.join(cls.work, "orca-debug.out")
        cls.orca_output = open(os.path.join(cls.work, "orca.log"), "w")
        cls.orca = own_orca.start(cls.desktop, cls.orca_output, ["--debug-file", debug_file])
        cls.clock = None
        cls.log = OrcaDebugLog(debug_file)
        until = time.time() + 30
        while not any("Screen reader on" in text for _, text in cls.log.update().said):
            if time.time() > until:
                own_orca.stop(cls.orca)
                cls.orca_output.close()
                raise RuntimeError("Orca never said it was on")
            wait(0.2)
        cls.fake.set(today_at(14, 4, 30))
        cls.clock = subprocess.Popen([own_desktop.ARGUMENTS["program"], "--voice=builtin"],
                                     env=dict(cls.desktop,
                                              **cls.fake.environment(own_desktop.libfaketime())))
        cls.fields = {}
        for _ in range(100):
            cls.fields = {name: find_in_program(name) for name in FIELDS}
            if None not in cls.fields.values():
                break
            wait(0.1)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(cls.clock.pid)], capture_output=True, text=True,
                                timeout=20).stdout.split()[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)
        wait(1.0)
        print("Orca's debug file and the logs kept in", cls.work)

    @classmethod
    def tearDownClass(cls):
        if cls.clock is not None and cls.clock.poll() is None:
            cls.clock.terminate()
            cls.clock.wait()
        own_orca.stop(cls.orca)
        cls.orca_output.close()

    @classmethod
    def rests(cls):
        """The focus brought by Tab to each field in turn and resting there across
        midnight: {name: (the texts it showed, (when, text) each, the braille
        lines meanwhile, what Orca said meanwhile)}, made once for the tests
        that read it."""
        if hasattr(cls, "rested"):
            return cls.rested
        cls.rested = {}
        for name in FIELDS:
            field = cls.fields[name]
            tab_to(field)
            wait(ANSWERED_WITHIN)
            # Midnight two seconds into the rest: every field changes.
            cls.fake.set(today_at(23, 59, 57))
            begun = time.time()
            changes = changes_while(field, REST)
            ended = time.time()
            wait(BRAILLE_WITHIN)
            braille = [(when, line) for when, line in cls.log.update().braille
                       if begun - 1.0 <= when]
            said = cls.log.said_between(begun, ended + BRAILLE_WITHIN)
            print("%s rested on %.1f s, showing %s; braille lines %s; said %s"
                  % (name, ended - begun, [text for _, text in changes],
                     [line for _, line in braille], said))
            cls.rested[name] = (changes, braille, said)
            cls.fake.set(today_at(14, 4, 30))
            wait(1.0)
        return cls.rested

    def test_1_orca_silent_as_each_field_changes(self):
        for name, (changes, _, said) in self.rests().items():
            with self.subTest(field=name):
                self.assertGreaterEqual(len(changes), 2, "%s did not change" % name)
                self.assertEqual(said, [], "Orca spoke as %s changed" % name)

    # Orca 48 ignores the text events of a field that is not editable, and
    # refreshes a field's braille for no other event that it reads in silence
    # (line_edit_accessible.cpp): the braille keeps the value the focus found.
    @(unittest.expectedFailure if ORCA_MAJOR >= 48 else (lambda test: test))
    def test_2_each_field_braille_follows_its_changes(self):
        for name, (changes, braille, _) in self.rests().items():
            with self.subTest(field=name):
                # The first is what the field showed as the rest began.
                late = [value for when, value in changes[1:]
                        if not any(when - 0.1 <= at <= when + BRAILLE_WITHIN
                                   and shows_value(line, name, value) for at, line in braille)]
                self.assertEqual(late, [], "%s: braille not showing these values within "
                                 "%.1f s of the change" % (name, BRAILLE_WITHIN))

    def test_3_tab_onto_the_turning_second_names_it_and_one_value(self):
        seconds, minutes = self.fields["Secondes"], self.fields["Minutes"]
        answers = []
        for i in range(TURNING_TABS):
            if focused(seconds):
                key("shift+Tab")
            if not focused(minutes):
                tab_to(minutes)
            wait(ANSWERED_WITHIN)
            # The moment the seconds turn, then a Tab a little before or
            # after the next turn.
            before = shown(seconds)
            until = time.time() + 3
            while shown(seconds) == before and time.time() < until:
                wait(0.005)
            turned = time.time()
            wait(max(0.0, TICK - 0.1 + 0.2 * i / (TURNING_TABS - 1) - (time.time() - turned)))
            pressed = time.time()
            key("Tab")
            wait(ANSWERED_WITHIN)
            answer = [text for text in self.log.said_between(pressed, time.time())
                      if text.lower() != "tab"]
            answers.append(("%+.3f" % (pressed - turned - TICK), answer))
        print("Tabs onto Secondes round the turn (s from the expected turn, answer):")
        for offset, answer in answers:
            print("  ", offset, answer)
        wrong = [(offset, answer) for offset, answer in answers
                 if sum(text.startswith("Secondes") for text in answer) != 1
                 or sum(text[:1].isdigit() for text in answer) != 1
                 or len(answer) != 2]
        self.assertEqual(wrong, [], "a Tab onto Secondes answered with more than its name "
                         "and one value")


if __name__ == "__main__":
    own_desktop.main("program")
