#!/usr/bin/python3
"""field_reading_test.py PROGRAM: the read-only fields as a screen reader finds
them, through AT-SPI, when Tab brings the focus to each. Run by own_desktop.py
--x11, on an X server and a D-Bus session of its own.

Orca reads a focused field's text up to where the last of its text-attribute
runs ends, so a run must span the whole text; and a selection made before the
field's focus is announced is read as one more, first, reading. Each field must
tell of its focus before any change of selection, and have its whole text
selected once the keyboard brought the focus there, as any edit does; none
declares itself editable (Orca reads an editable field's text events out as
the user's typing). And a field whose text the clock changes while the focus
rests on it tells of each change in the steps that refresh a reader's braille
(line_edit_accessible.cpp): the new text inserted at 0, the old removed after
it, the selection dropped (once), the caret's moves untold; and it gives its
new text whole to a reader asking.

The program starts, under libfaketime, at 14:04:57 on a day of December: the
minute turns three seconds later, and the hour and date stay."""
import os
import subprocess
import unittest

import own_desktop
from atspi_reader import Atspi, find, the_application, wait

FIELDS = ["Date", "Heure", "Minutes", "Secondes"]
# The seconds change under a selection at every tick, which the new text ends.
STEADY = ["Date", "Heure", "Minutes"]
# What a field could tell of its own change.
CHANGE_EVENTS = ("object:text-changed", "object:text-caret-moved",
                 "object:text-selection-changed", "object:property-change",
                 "object:value-changed")
# How long the focus rests on the seconds, a change every second.
REST = 4.0
WINDOW = "Horloge parlante"


def wait_until(condition, seconds=20):
    for _ in range(int(seconds * 10)):
        if condition():
            return True
        wait(0.1)
    return condition()


def whole_text(field):
    return Atspi.Text.get_text(field, 0, Atspi.Text.get_character_count(field))


def selected(field):
    if Atspi.Text.get_n_selections(field) != 1:
        return ""
    span = Atspi.Text.get_selection(field, 0)
    return Atspi.Text.get_text(field, span.start_offset, span.end_offset)


def attribute_runs(field):
    """The runs as Orca walks them: from 0, each from where the last ended."""
    runs, offset, count = [], 0, Atspi.Text.get_character_count(field)
    while offset < count:
        _, start, end = Atspi.Text.get_attribute_run(field, offset, False)
        runs.append((start, end))
        offset = max(end, offset + 1)
    return runs


def reading(field):
    """The field's text and its selection, read at one moment: the two are
    read apart, so a change between them (the next second) reads again."""
    for _ in range(3):
        text, chosen = whole_text(field), selected(field)
        if whole_text(field) == text:
            break
    return text, chosen


def told_steps(told):
    """The field's events while the focus rests on it, as steps of its changes:
    each event's kind and detail1, the selection's drop apart."""
    kinds = {"object:text-changed:insert": "insert", "object:text-changed:delete": "delete",
             "object:text-caret-moved": "caret", "object:text-selection-changed": "selection"}
    return [(kinds.get(kind, kind), detail) for kind, _, detail in told]


def resting_on_the_seconds(field, heard):
    """With the focus resting on the seconds, as they change: whether its
    whole text came to be selected, the readings (text, selection) made every
    0.25 s, and the events of the field's telling of its changes meanwhile."""
    whole = wait_until(lambda: selected(field) == whole_text(field), 5)
    first_selection = (selected(field), whole_text(field))
    wait(0.5)  # what the focus brought is told
    first = len(heard)
    readings = []
    for _ in range(int(REST / 0.25)):
        readings.append(reading(field))
        wait(0.25)
    told = [e for e in heard[first:] if e[1] == "Secondes" and e[0].startswith(CHANGE_EVENTS)]
    shown = sorted({text for text, _ in readings})
    print("resting on Secondes for %.0f s: texts read %s, events told %d" % (REST, shown, len(told)))
    return (whole, first_selection), readings, told


def editable(field):
    return field.get_state_set().contains(Atspi.StateType.EDITABLE)


class ReadOnlyFields(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.heard = heard = []  # (event, field, detail1), in the order the program sent them

        def on_event(event):
            name = event.source.get_name()
            if name in FIELDS:
                heard.append((event.type, name, event.detail1))

        listener = Atspi.EventListener.new(on_event)
        for kind in CHANGE_EVENTS + ("object:state-changed:focused",):
            listener.register(kind)
        wait(0.5)  # the registry is up before the program looks for it

        # Only the program runs under the faked clock.
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           FAKETIME="@2026-12-15 14:04:57",
                           LD_PRELOAD=own_desktop.libfaketime())
        clock = subprocess.Popen([own_desktop.ARGUMENTS["program"], "--voice=builtin"],
                                 env=environment)
        # Per field: its attribute runs, its count, its text; whether it told
        # of its focus, what it told of a selection before, and (for those
        # that stay) whether its whole text came to be selected, and what was.
        cls.runs, cls.focus_told, cls.early, cls.selection = {}, {}, {}, {}
        cls.editable = {}
        try:
            fields = {}

            def shown():
                app = the_application()
                if app is None:
                    return False
                fields.update({name: find(app, name) for name in FIELDS})
                return all(f is not None and Atspi.Text.get_character_count(f) > 0
                           for f in fields.values())

            if not wait_until(shown):
                raise AssertionError("the fields %r are not all there with a text" % FIELDS)

            for name in FIELDS:
                field = fields[name]
                cls.runs[name] = (attribute_runs(field), Atspi.Text.get_character_count(field),
                                  whole_text(field))
                cls.editable[name] = editable(field)

            # No window manager gives the window the keyboard; the focus starts in
            # the free text, and two Tabs lead through the second check box to the date.
            window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                     "^%s$" % WINDOW], capture_output=True, text=True,
                                    check=True).stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
            wait(0.5)
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            for name in FIELDS:
                wait(0.5)
                subprocess.run(["xdotool", "key", "Tab"], check=True)
                focused = ("object:state-changed:focused", name, 1)
                cls.focus_told[name] = wait_until(lambda: focused in heard)
                if not cls.focus_told[name]:
                    continue
                before = heard[:heard.index(focused)]
                cls.early[name] = [e for e in before
                                   if e[0] == "object:text-selection-changed" and e[1] == name]
                if name in STEADY:
                    field = fields[name]
                    whole = wait_until(lambda: selected(field) == whole_text(field), 5)
                    cls.selection[name] = (whole, (selected(field), whole_text(field)))
            (cls.selection["Secondes"], cls.readings,
             cls.told) = resting_on_the_seconds(fields["Secondes"], heard)
        finally:
            clock.terminate()
            clock.wait()
            print("events heard:", heard)

    def test_attribute_runs_span_each_text(self):
        for name, (runs, count, text) in self.runs.items():
            with self.subTest(name):
                self.assertTrue(runs and runs[-1][1] == count,
                                "%s %r: attribute runs %r end short of its %d characters"
                                % (name, text, runs, count))

    def test_each_field_tells_of_its_focus(self):
        for name in FIELDS:
            with self.subTest(name):
                self.assertTrue(self.focus_told[name],
                                "%s never told of its focus: %r" % (name, self.heard))

    def test_no_selection_told_before_the_focus(self):
        for name, early in self.early.items():
            with self.subTest(name):
                self.assertEqual(early, [], "%s told of a selection before its focus" % name)

    def test_whole_text_selected_once_focused(self):
        for name, (whole, (chosen, text)) in self.selection.items():
            with self.subTest(name):
                self.assertTrue(whole, "%s has %r selected of %r once focused"
                                % (name, chosen, text))

    def test_resting_on_the_seconds_they_change(self):
        shown = sorted({text for text, _ in self.readings})
        self.assertGreaterEqual(len(shown), 3, "Secondes changed only to %r in %.0f s"
                                % (shown, REST))

    def test_none_declares_itself_editable(self):
        for name, declared in self.editable.items():
            with self.subTest(name):
                self.assertFalse(declared, "%s declares itself editable" % name)

    def test_resting_on_the_seconds_selection_drop_told_once(self):
        # The first change drops the selection Tab made; Orca is told so once.
        steps = told_steps(self.told)
        self.assertLessEqual(steps.count(("selection", 0)), 1,
                             "Secondes told more than once of its selection's drop: %r" % steps)

    def test_resting_on_the_seconds_each_change_told_in_its_steps(self):
        shown = sorted({text for text, _ in self.readings})
        steps = [step for step in told_steps(self.told) if step[0] != "selection"]
        changes = [steps[i:i + 2] for i in range(0, len(steps), 2)]
        # The rest may end between a change's two steps.
        if changes and changes[-1] == [("insert", 0)]:
            changes.pop()
        wrong = [change for change in changes
                 if [kind for kind, _ in change] != ["insert", "delete"] or change[0][1] != 0]
        self.assertTrue(len(changes) >= len(shown) - 1 and not wrong,
                        "Secondes told its %d changes otherwise than in their steps: %r"
                        % (len(shown) - 1, steps))

    def test_resting_on_the_seconds_not_selected_once_changed(self):
        changed = next((i for i, (text, _) in enumerate(self.readings)
                        if text != self.readings[0][0]), len(self.readings))
        partial = [(text, chosen) for text, chosen in self.readings[changed:] if chosen]
        self.assertEqual(partial, [], "Secondes still selected once its text changed")

if __name__ == "__main__":
    own_desktop.main("program")
