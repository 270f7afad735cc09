#!/usr/bin/python3
"""beside_orca_test.py PROGRAM FORM: the clock beside the real Orca. Run by
own_desktop.py --x11 --sound=speech-service on a desktop of its own
(orvalis_desktop_run: PulseAudio and speech-dispatcher logging every message),
an X server and a D-Bus session, where Orca speaks through that
speech-dispatcher and reads over that session's AT-SPI bus (D-Bus starts it
when Orca asks).

The clock runs on its default voice (the service, running) under a faked time
that jumps to a new minute's second 59 once each announcement is over, so that
twelve announcements fit in little more than a minute: twelve with a Tab every 2
to 4 s in the clock's own window, then twelve in another program's window
(FORM). Everything is read back from speech-dispatcher's own log: every
announcement heard whole (each of its phrases said to its end once), nothing
said at once, Orca never cut but by itself, and Orca's answer to each Tab
begun within its bound, and every Tab echoed. Meanwhile: screenshots of the
face through the announcements (never without hands), a click on the speak
button during one (its text said once the announcement is over), the words
Orca says on Tab (each control once); then the focus resting on the seconds
and on the minutes as the minute turns (Orca names and reads each once when
the focus comes, and says nothing of its changes), and the window closed
during a last announcement (the speech stopped, the program gone at once).
Orca runs as own_orca starts it, leaving every other Orca alone."""
import ctypes
import os
import random
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

import own_desktop
import own_orca
from atspi_reader import Atspi, find_in_program, wait

ANNOUNCEMENTS = 12
# Of the twelve, this many may be dropped for want of a pause (Orca speaks
# without one for the whole limit): one in twelve.
MAY_BE_LOST = 1
# Orca's answer to a Tab begins within this of the key, or of the end of the
# first of the clock's phrases said meanwhile (the one under way at the key,
# or one that begins as Orca cancels its own sentence at the key): what Orca
# and speech-dispatcher take to answer a key when the clock is silent (a
# cancelled sentence takes the service up to a second to stop), with room for
# a loaded machine.
ANSWER_BOUND = 1.5
# The window hands a key to Orca at once, speaking or not: its answer is
# queued within this, with room for a loaded machine.
QUEUED_WITHIN = 0.5
# Orca's whole answer to a Tab is queued within this.
ANSWERED_WITHIN = 1.5
# Orca's echo of the Tab key, the first of its answer.
KEY_ECHO = "tab"
# How long the focus rests on a field the clock changes, once Orca answered.
REST = 6.0
CLOCKS_WINDOW = "clock's window"
ORCA_FD_NAME = ":orca:"
CLOCK_FD_NAME = ":orvalis:"
FREE_TEXT = "Un lapin blanc dans le champs"
# The hour, minute and second hands' colours, and how many of their pixels a
# face shows at least (a hand is a line of 8-pixel squares).
HAND_COLOURS = {(255, 128, 0), (0, 155, 230), (240, 98, 180)}
HAND_PIXELS = 150

# How far into a second the service's stamp may still bear the second before
# (seen: 1.9 ms).
STALE_SECOND_US = 20000
# How long the clock waits for a pause in other speech before it lets a text
# go, and, well over what it takes, how long from one phrase's end to the next
# one's queueing.
PAUSE_LIMIT = 5.5
BETWEEN_PHRASES = 0.3
STAMP = re.compile(r"^\[\w+ (\w+ +\d+ [\d:]+ \d+) : (\d+)\] speechd: +(.*)$")


class ServiceLog:
    """The service's log read as it grows: the texts queued (when, client,
    text), the cancels (when, client), the texts said (client, text, begun,
    finished, ended), and the text being said (or None)."""

    def __init__(self, path):
        self.path, self.offset, self.rest, self.last = path, 0, b"", None
        self.names, self.last_fd, self.owner_of, self.current = {}, None, {}, None
        self.queued, self.cancels, self.said = [], [], []

    def update(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            data = log.read()
        self.offset += len(data)
        lines = (self.rest + data).split(b"\n")
        self.rest = lines.pop()
        for raw in lines:
            match = STAMP.match(raw.decode("utf-8", "replace"))
            if match:
                self.take(self.stamp(match), match.group(3))
        return self

    def stamp(self, match):
        """Seconds since the epoch."""
        when = time.mktime(time.strptime(match.group(1), "%b %d %H:%M:%S %Y"))
        microseconds = int(match.group(2))
        when += microseconds / 1e6
        # The service reads the second and the microseconds apart, the second
        # from a clock that may lag a few milliseconds: a line written in a
        # second's first milliseconds may bear the second before. It then
        # comes before the line written ahead of it.
        if self.last is not None and microseconds < STALE_SECOND_US and when < self.last - 0.01:
            when += 1
        self.last = when
        return when

    def take(self, when, line):
        data = re.match(r"(\d+):DATA:\|(.*)$", line)
        if data:
            fd, command = data.group(1), data.group(2)
            self.last_fd = fd
            named = re.match(r"SET self CLIENT_NAME (\S+)", command, re.I)
            if named:
                self.names[fd] = named.group(1)
            elif re.match(r"CANCEL\b", command, re.I):
                self.cancels.append((when, self.names.get(fd, fd)))
            return
        queue = re.match(r"Queueing message \|(.*)\| with priority", line)
        if queue:
            client = self.names.get(self.last_fd, self.last_fd)
            self.owner_of.setdefault(queue.group(1), []).append(client)
            self.queued.append((when, client, plain(queue.group(1))))
            return
        sent = re.match(r"MSG before index marking: \|(.*)\|, ssml_mode", line)
        if sent:
            owners = self.owner_of.get(sent.group(1)) or ["?"]
            self.current = {"client": owners[-1], "text": plain(sent.group(1)), "begun": None}
            return
        mark = re.match(r"INDEX MARK: __spd_(begin|end|stopped)$", line)
        if mark and self.current is not None:
            if mark.group(1) == "begin":
                self.current["begun"] = when
            else:
                self.current["finished"] = when
                self.current["ended"] = mark.group(1) == "end"
                self.said.append(self.current)
                self.current = None

    def clock_done_since(self, since, now):
        """Whether the clock has said, or let go, every text it queued since
        `since`: none is being said, and each was said after its last queueing,
        or none was queued for longer than the clock waits for a pause; and
        the next phrase, queued as the last one ends, has had its time."""
        if self.current is not None and is_clock(self.current["client"]):
            return False
        queued = [when for when, client, _ in self.queued if is_clock(client) and when >= since]
        finished = [item["finished"] for item in self.said
                    if is_clock(item["client"]) and item["finished"] >= since]
        if not queued:
            return True
        if finished and max(finished) >= max(queued):
            return now - max(finished) > BETWEEN_PHRASES
        return now - max(queued + finished) > PAUSE_LIMIT


def plain(text):
    return re.sub(r"<[^>]*>", "", text).strip()


def read_log(path):
    """What the whole log tells (ServiceLog): queued, cancels, said."""
    log = ServiceLog(path).update()
    return log.queued, log.cancels, log.said


def is_clock(client):
    return CLOCK_FD_NAME in client


def is_orca(client):
    return ORCA_FD_NAME in client.lower()


class FakeTime:
    """The program's clock: the real one moved by an offset read from a file."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "offset")

    def set(self, local_seconds):
        with open(self.path + ".new", "w") as out:
            out.write("%+.3f\n" % (local_seconds - time.time()))
        os.replace(self.path + ".new", self.path)

    def environment(self, libfaketime):
        return {"LD_PRELOAD": libfaketime, "FAKETIME_TIMESTAMP_FILE": self.path,
                "FAKETIME_CACHE_DURATION": "1", "FAKETIME_DONT_FAKE_MONOTONIC": "1"}


def windows_of(pid):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True, timeout=20).stdout.split()
    return found[-1]


def focus(window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)


def close_window(window):
    """WM_DELETE_WINDOW, as a window manager sends it when the user closes."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    display = x.XOpenDisplay(None)

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_char * 96)]

    message = ClientMessage()
    message.type = 33  # ClientMessage
    message.window = int(window)
    message.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    message.format = 32
    message.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XSendEvent(display, int(window), 0, 0, ctypes.byref(message))
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XFlush(display)
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay(display)


def face_has_hands(png):
    """Whether the middle of the face in `png` (the screenshots' square, see
    Screenshots) shows its hands: enough of their colours. A face whose hands
    are erased shows none; hands over one another hide some."""
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                         timeout=20).stdout
    return sum(raw.count(bytes(colour)) for colour in HAND_COLOURS) >= HAND_PIXELS


class Tabs(threading.Thread):
    """A Tab every 2 to 4 s in the window that has the focus, until stopped."""

    def __init__(self):
        super().__init__(daemon=True)
        self.times = []
        self.stopped = threading.Event()

    def run(self):
        while not self.stopped.wait(random.uniform(2.0, 4.0)):
            self.times.append(time.time())
            subprocess.run(["xdotool", "key", "Tab"], timeout=10)


class Screenshots(threading.Thread):
    """The middle of the face, as the screen shows it, every 0.2 s while
    `active` is set: the square round its centre where every hand passes,
    within the dial's marks."""

    def __init__(self, folder, box):
        super().__init__(daemon=True)
        self.folder, self.shots = folder, []
        x, y, width, height = box
        half = int(0.42 * min(width, height) / 2)
        self.crop = "%dx%d+%d+%d" % (2 * half, 2 * half, x + width // 2 - half,
                                     y + height // 2 - half)
        self.active, self.stopped = threading.Event(), threading.Event()

    def run(self):
        while not self.stopped.is_set():
            if self.active.wait(0.1):
                path = os.path.join(self.folder, "shot%03d.png" % len(self.shots))
                subprocess.run(["import", "-window", "root", "-crop", self.crop, path],
                               timeout=20)
                self.shots.append(path)
                time.sleep(0.2)


def extents(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def seconds_shown(field):
    try:
        return Atspi.Text.get_text(field, 0, -1)
    except Exception:  # the program gone
        return None


def announce(fake, minute, field, log, during=None, running=lambda: True):
    """Moves the faked time to second 59 of `minute` (the program reads the
    offset again within a second) and returns once the announcement of second
    1, and what was clicked during it, is over, as the service's `log` tells:
    (when second 1 came, when it was over)."""
    fake.set(time.mktime((2026, 12, 16, 14, minute, 59, 0, 0, -1)))
    until = time.time() + 10
    while seconds_shown(field) != "1" and time.time() < until:
        wait(0.05)
    begun = time.time()
    if during is not None:
        wait(0.4)
        during()
    until = begun + 20
    # Every tick shows its second while the clock speaks: the announcement is
    # asked for once the field has moved on from 1. A read that failed (None)
    # tells nothing.
    while running() and time.time() < until:
        wait(0.05)
        if seconds_shown(field) in ("1", None):
            continue
        if log.update().clock_done_since(begun - 0.5, time.time()):
            break
    return begun, time.time()


def focused(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.FOCUSED)


def rest_on(fake, minute, second, field):
    """Tabs to `field`, and once Orca has answered the key moves the faked
    time to `second` of `minute` and lets the focus rest there for REST
    seconds: (the field's name, when the Tab brought the focus, when the rest
    began, when it ended, the texts it showed meanwhile), or None if no Tab
    brought the focus there."""
    for _ in range(12):
        tab = time.time()
        subprocess.run(["xdotool", "key", "Tab"], timeout=10)
        wait(0.3)
        if focused(field):
            wait(ANSWERED_WITHIN)
            begun = time.time()
            fake.set(time.mktime((2026, 12, 16, 14, minute, second, 0, 0, -1)))
            shown = []
            while time.time() < begun + REST:
                text = Atspi.Text.get_text(field, 0, -1)
                if text not in shown:
                    shown.append(text)
                wait(0.2)
            return field.get_name(), tab, begun, time.time(), shown
        wait(0.5)
    return None


def start_programs(program, form_program, libfaketime, desktop, fake):
    """The clock and the other program, once Orca is on."""
    until = time.time() + 30
    while not any("Screen reader on" in text
                  for _, _, text in read_log(os.environ["ORVALIS_SPEECHD_LOG"])[0]):
        if time.time() > until:
            raise RuntimeError("Orca never said it was on")
        wait(0.2)
    # Set as it starts: its first tick, at second 57, shows the hands before
    # the first announcement (the face is handed over as a tick ends).
    fake.set(time.mktime((2026, 12, 16, 14, 4, 57, 0, 0, -1)))
    clock = subprocess.Popen([program], env=dict(desktop, **fake.environment(libfaketime)))
    form = subprocess.Popen([form_program], env=desktop)
    return clock, form


def find_objects(*names):
    """The program's accessible objects of these names, once they are there."""
    for _ in range(100):
        found = [find_in_program(name) for name in names]
        if None not in found:
            return found
        wait(0.1)
    raise RuntimeError("the program's accessible objects %s were not found" % (names,))


def announcements_with_tabs(fake, minute, windows, field, log, shots, click):
    """ANNOUNCEMENTS announcements in each of `windows` ((name, window), the
    clock's first) with a Tab every 2 to 4 s, the face's screenshots taken
    during those in the clock's window, and `click` during the middle one
    there: [(name, [(begun, ended) of each], [each Tab's time])]."""
    runs = []
    for name, window in windows:
        focus(window)
        wait(1.0)
        tabs = Tabs()
        tabs.start()
        spans = []
        for i in range(ANNOUNCEMENTS):
            in_clock = name == CLOCKS_WINDOW
            if in_clock:
                shots.active.set()
            spans.append(announce(fake, minute, field, log,
                                  click if in_clock and i == ANNOUNCEMENTS // 2 else None))
            shots.active.clear()
            minute += 1
            wait(0.5)
        tabs.stopped.set()
        tabs.join()
        runs.append((name, spans, tabs.times))
        wait(2.0)  # the clicked text, said after its announcement
    return runs


def close_during_announcement(fake, minute, field, log, clock, clock_window):
    """Closes the window during an announcement: the speech stops and the
    program ends at once. When the close was sent, and when the program was
    gone (None if it still ran 2 s after)."""
    gone, closed = [], []

    def close():
        closed.append(time.time())
        close_window(clock_window)
        try:
            clock.wait(timeout=2)
            gone.append(time.time())
        except subprocess.TimeoutExpired:
            pass

    announce(fake, minute, field, log, close, lambda: clock.poll() is None)
    if gone:
        print("closed during an announcement: gone in %.3f s" % (gone[0] - closed[0]))
    return (closed[0] if closed else None), (gone[0] if gone else None)


class BesideOrca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        program, form_program = own_desktop.ARGUMENTS["program"], own_desktop.ARGUMENTS["form"]
        work = tempfile.mkdtemp()
        speechd_log = os.environ["ORVALIS_SPEECHD_LOG"]
        desktop = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        fake = FakeTime(work)
        with open(os.path.join(work, "orca.log"), "w") as orca_log:
            orca = own_orca.start(desktop, orca_log)
        clock = form = None
        cls.runs, cls.rests, cls.shots = [], [], []
        clicked, cls.closed_at, cls.gone = [], None, None
        try:
            clock, form = start_programs(program, form_program, own_desktop.libfaketime(),
                                         desktop, fake)
            log = ServiceLog(speechd_log)
            clock_window, form_window = windows_of(clock.pid), windows_of(form.pid)
            seconds, minutes, face, button = find_objects("Secondes", "Minutes",
                                                          "Cadran de l'horloge",
                                                          "Dire le texte libre")
            shots = Screenshots(work, extents(face))
            shots.start()
            bx, by, bw, bh = extents(button)

            def click():
                subprocess.run(["xdotool", "mousemove", str(bx + bw // 2), str(by + bh // 2),
                                "click", "1"], timeout=10)
                clicked.append(time.time())

            minute = 5
            cls.runs = announcements_with_tabs(fake, minute, ((CLOCKS_WINDOW, clock_window),
                                                              ("other window", form_window)),
                                               seconds, log, shots, click)
            minute += 2 * ANNOUNCEMENTS
            shots.stopped.set()
            shots.join()
            cls.shots = shots.shots

            # The focus resting on fields the clock changes: the seconds across
            # the minute's turn (59 to 0, one digit fewer), the minutes across it.
            focus(clock_window)
            cls.rests = [rest_on(fake, minute, 55, seconds),
                         rest_on(fake, minute + 2, 57, minutes)]
            minute += 4
            cls.closed_at, cls.gone = close_during_announcement(fake, minute, seconds, log,
                                                                clock, clock_window)
        finally:
            for process in (clock, form):
                if process is not None and process.poll() is None:
                    process.terminate()
                    process.wait()
            own_orca.stop(orca)
        wait(1.0)
        # Kept for a look at a failure: the service's log goes with its desktop.
        shutil.copy(speechd_log, work)
        print("screenshots and the service's log kept in", work)
        cls.queued, cls.cancels, cls.said = read_log(speechd_log)
        cls.clicked = clicked[0] if clicked else None
        cls.whole = cls.clicked is not None and cls.closed_at is not None
        if cls.whole:
            cls.answers = {name: tab_answers(name, spans, tabs, cls.queued, cls.said)
                           for name, spans, tabs in cls.runs}

    def whole_run(self):
        """The log's checks are made of a run that reached its end."""
        if not self.whole:
            self.skipTest("the run did not reach its end")

    def test_run_reaches_its_end(self):
        self.assertTrue(self.whole, "the run did not reach its end")

    def test_faces_all_with_hands(self):
        without = [shot for shot in self.shots if not face_has_hands(shot)]
        print("screenshots through the announcements: %d, without hands: %d"
              % (len(self.shots), len(without)))
        self.assertTrue(self.shots and not without, "faces without hands: %s" % without[:5])

    def test_program_gone_at_once_after_the_close(self):
        self.assertIsNotNone(self.gone, "the program still ran 2 s after its window was closed")

    def test_nothing_said_at_once(self):
        # Each text begins once the one before has finished.
        self.whole_run()
        for before, after in zip(self.said, self.said[1:]):
            if after["begun"] is not None:
                with self.subTest(text=after["text"]):
                    self.assertGreaterEqual(after["begun"], before["finished"] - 0.01,
                                            "%r began before %r finished"
                                            % (after["text"], before["text"]))

    def test_orca_cut_only_by_itself(self):
        # Orca's sentences stopped only by its own cancel, between their begin
        # and their stop.
        self.whole_run()
        for item in self.said:
            if is_orca(item["client"]) and not item["ended"]:
                begun = item["begun"] if item["begun"] is not None else item["finished"] - 2
                with self.subTest(text=item["text"]):
                    self.assertTrue(any(begun - 0.05 <= when <= item["finished"] and is_orca(client)
                                        for when, client in self.cancels),
                                    "Orca cut at %.3f: %r" % (item["finished"], item["text"]))

    def test_announcements_heard_whole(self):
        # Each announcement's two phrases said to their end; at most MAY_BE_LOST not.
        self.whole_run()
        for name, spans, _ in self.runs:
            with self.subTest(window=name):
                whole = announcements_heard_whole(name, spans, self.queued, self.said)
                self.assertGreaterEqual(whole, len(spans) - MAY_BE_LOST,
                                        "%s: %d announcements of %d heard whole"
                                        % (name, whole, len(spans)))

    def test_tabs_echoed(self):
        # Every Tab echoed by Orca before the next key.
        self.whole_run()
        for name, _, tabs in self.runs:
            ends = tabs[1:] + [tabs[-1] + ANSWERED_WITHIN] if tabs else []
            unechoed = [tab for tab, end in zip(tabs, ends)
                        if not any(is_orca(client) and tab < when < end
                                   and text.lower() == KEY_ECHO
                                   for when, client, text in self.queued)]
            print("%s: %d Tabs, %d echoed" % (name, len(tabs), len(tabs) - len(unechoed)))
            with self.subTest(window=name):
                self.assertEqual(["%.3f" % t for t in unechoed], [],
                                 "%s: Tabs not echoed at these times" % name)

    def test_every_tab_answered(self):
        self.whole_run()
        for name, answers in self.answers.items():
            with self.subTest(window=name):
                self.assertEqual(["%.3f" % t for t in answers["unanswered"]], [],
                                 "%s: no answer to the Tabs at these times" % name)

    def test_tab_answers_begin_within_their_bound(self):
        # Orca's answer to each Tab begun within ANSWER_BOUND of the key or of
        # the end of the first of the clock's phrases said between the key and
        # the answer.
        self.whole_run()
        for name, answers in self.answers.items():
            for tab, late, text in answers["late"]:
                with self.subTest(window=name, tab="%.3f" % tab):
                    self.assertLessEqual(late, ANSWER_BOUND,
                                         "%s: Orca answered the Tab at %.3f %.3f s late (%r)"
                                         % (name, tab, late, text))

    def test_tab_answers_queued_at_once(self):
        # Orca's answer to each Tab queued within QUEUED_WITHIN.
        self.whole_run()
        for name, answers in self.answers.items():
            for part, taken in answers["queued"].items():
                with self.subTest(window=name, part=part):
                    self.assertLessEqual(max(taken, default=0), QUEUED_WITHIN,
                                         "%s: Orca's answer to a Tab queued %.3f s after it, %s"
                                         % (name, max(taken, default=0), part))

    def test_each_control_said_once(self):
        # What Orca queued in answer to each Tab in the clock's window: no
        # "Text unselected.", the free text once.
        self.whole_run()
        tabs = next(tabs for name, _, tabs in self.runs if name == CLOCKS_WINDOW)
        for tab, after in zip(tabs, tabs[1:] + [tabs[-1] + 2]):
            answer = [text for when, client, text in self.queued
                      if is_orca(client) and tab < when < min(after, tab + 1.0)]
            with self.subTest(tab="%.3f" % tab, check="no 'Text unselected.'"):
                self.assertNotIn("Text unselected.", answer,
                                 "'Text unselected.' in answer to a Tab: %s" % answer)
            with self.subTest(tab="%.3f" % tab, check="the free text once"):
                self.assertLessEqual(sum(FREE_TEXT in text for text in answer), 1,
                                     "the free text read twice: %s" % answer)

    def test_resting_fields_not_read(self):
        # The focus resting on a field the clock changes: Orca named and read
        # it once when the focus came, and says nothing meanwhile.
        self.whole_run()
        self.assertNotIn(None, self.rests, "no Tab brought the focus to the fields to rest on")
        for name, tab, begun, ended, shown in self.rests:
            answer = [text for when, client, text in self.queued
                      if is_orca(client) and tab < when < begun]
            meanwhile = [text for when, client, text in self.queued
                         if is_orca(client) and begun <= when <= ended]
            print("resting %.1f s on %s, showing %s: Orca's answer to the Tab %s; said meanwhile %s"
                  % (ended - begun, name, " ".join(map(str, shown)), answer, meanwhile))
            named = [text for text in answer if text.startswith(name + " read only")]
            # The value, selected as Tab left it, or not once the clock's
            # next text dropped the selection.
            values = [text for text in answer if re.fullmatch(r"\d+( selected)?\.", text)]
            with self.subTest(field=name, check="it changed"):
                self.assertGreaterEqual(len(shown), 3, "%s showed only %s while the focus rested"
                                        " on it" % (name, shown))
            with self.subTest(field=name, check="nothing said as it changed"):
                self.assertEqual(meanwhile, [], "Orca said %r of %s as it changed"
                                 % (meanwhile, name))
            with self.subTest(field=name, check="named and read once"):
                self.assertTrue(len(named) == 1 and len(values) == 1,
                                "%s not named and read once when the focus came: %r"
                                % (name, answer))

    def test_clicked_text_after_the_announcement(self):
        # The click during an announcement: its text offered once the
        # announcement is over (a text that long is said only in a pause long
        # enough for it whole, which Orca may not leave).
        self.whole_run()
        queued, said, clicked = self.queued, self.said, self.clicked
        offered = [when for when, client, text in queued
                   if is_clock(client) and text == FREE_TEXT and when > clicked]
        span = next((begun, ended) for begun, ended in self.runs[0][1]
                    if begun <= clicked <= ended)
        announcement = [item["finished"] for item in said if is_clock(item["client"])
                        and item["text"] != FREE_TEXT and item["begun"] is not None
                        and span[0] - 0.5 <= item["begun"] <= span[1] + 0.5]
        free = [item for item in said if is_clock(item["client"]) and item["text"] == FREE_TEXT
                and item["begun"] is not None and item["begun"] > clicked and item["ended"]]
        self.assertTrue(offered and announcement and offered[0] >= max(announcement) - 0.01,
                        "the text clicked during an announcement was not offered after it")
        print("clicked during an announcement: its text offered %.3f s after the click, "
              "%.3f s after the announcement's last phrase ended, offered %d times, %s"
              % (offered[0] - clicked, offered[0] - max(announcement), len(offered),
                 "said whole" if free else "dropped for want of a pause"))

    def test_silent_after_the_close(self):
        # Nothing of the clock said to its end after the close.
        self.whole_run()
        after = [item["text"] for item in self.said if is_clock(item["client"])
                 and item["finished"] > self.closed_at + 0.1 and item["ended"]]
        self.assertEqual(after, [], "the clock went on speaking after its window was closed")


def announcements_heard_whole(name, spans, queued, said):
    """How many of the announcements had their two phrases said to their end."""
    whole = 0
    for begun, ended in spans:
        phrases = {text for when, client, text in queued
                   if is_clock(client) and begun - 0.5 <= when <= ended and text != FREE_TEXT}
        heard = {item["text"] for item in said if is_clock(item["client"]) and item["ended"]
                 and item["begun"] is not None and begun - 0.5 <= item["begun"] <= ended + 0.5}
        if len(phrases) == 2 and phrases <= heard:
            whole += 1
        else:
            print("%s: the announcement at %.3f-%.3f: queued %s, heard whole %s"
                  % (name, begun, ended, sorted(phrases), sorted(heard)))
    print("%s: %d announcements of %d heard whole" % (name, whole, len(spans)))
    return whole


def tab_answers(name, spans, tabs, queued, said):
    """Orca's answer to each Tab: the Tabs it never answered; for each it
    answered, when after the key, or after the end of the first of the
    clock's phrases said between the key and the answer, the answer began
    (tab, seconds, text); and how long after the key its first sentence was
    queued, the Tabs during announcements apart from the others."""
    unanswered, answers, during, answered, during_tabs, late = [], [], [], [], set(), []
    for tab in tabs:
        answer = next((item for item in said if is_orca(item["client"])
                       and item["begun"] is not None and item["begun"] > tab), None)
        if answer is None:
            unanswered.append(tab)
            continue
        # The clock's phrases said between the key and the answer, which the
        # answer waits for: the longest minute phrase alone takes 1.4 s.
        waited = [item["finished"] for item in said if is_clock(item["client"])
                  and item["begun"] is not None and item["begun"] <= answer["begun"]
                  and item["finished"] > tab]
        lateness = answer["begun"] - max([tab] + ([min(waited)] if waited else []))
        answers.append(lateness)
        answered.append((tab, answer))
        late.append((tab, lateness, answer["text"]))
        if any(begun <= tab <= ended for begun, ended in spans):
            during.append(answer["begun"] - tab)
            during_tabs.add(tab)
    # What the window and Orca take, the service's queue aside: the
    # answer's first sentence queued.
    echoes = {tab: next((when - tab for when, client, text in queued
                         if is_orca(client) and when > tab), None) for tab in tabs}
    queued_after = {}
    for part, chosen in (("during announcements", True), ("at other times", False)):
        taken = sorted(e for tab, e in echoes.items()
                       if e is not None and (tab in during_tabs) == chosen)
        if taken:
            print("%s: Orca's answer queued %s: median %.3f s, at most %.3f s"
                  % (name, part, taken[len(taken) // 2], taken[-1]))
        queued_after[part] = taken
    quiet = [answer["begun"] - tab for tab, answer in answered if tab not in during_tabs]
    print("%s: %d Tabs answered; Orca's answer begun, after the key: during announcements (%d) "
          "%s s, at other times median %.3f s, at most %.3f s; after the key or the end of the "
          "first of the clock's phrases it waited for, at most %.3f s"
          % (name, len(answered), len(during), " ".join("%.2f" % d for d in during),
             sorted(quiet)[len(quiet) // 2] if quiet else 0, max(quiet, default=0),
             max(answers, default=0)))
    return {"unanswered": unanswered, "late": late, "queued": queued_after}


if __name__ == "__main__":
    own_desktop.main("program", "form")
