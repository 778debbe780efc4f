"""What every step of the evening shares: the list of steps, and the performer's hands, ears
and eyes on the running program (the Evening each step is given)."""
import collections
import contextlib
import time

import numpy as np

from station import RATE, Accessible, StepFailed, pitch, rms_db, strikes, wait_for

STEPS = []


def step(function):
    STEPS.append(function)
    return function


def semitones(heard, expected):
    return 12 * np.log2(heard / expected)


def beat_period(times):
    """The period of evenly struck notes, fitted over all their onsets."""
    t = np.array(times)
    k = np.round((t - t[0]) / np.median(np.diff(t)))
    return float(np.polyfit(k, t, 1)[0])


def envelope_period(samples, shortest=0.3, longest=0.7):
    """The period of a beat by the autocorrelation of the sound's level: a stretched sound's
    smeared strikes blur its onsets, not its period."""
    hop = 110
    frames = samples[:len(samples) // hop * hop].reshape(-1, hop)
    level = np.sqrt((frames ** 2).mean(axis=1))
    level = level - level.mean()
    ac = np.correlate(level, level, 'full')[len(level) - 1:]
    lo, hi = int(shortest * RATE / hop), int(longest * RATE / hop)
    k = lo + int(np.argmax(ac[lo:hi]))
    a, b, c = ac[k - 1:k + 2]
    if a - 2 * b + c != 0:
        k = k + 0.5 * (a - c) / (a - 2 * b + c)
    return k * hop / RATE


def note_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def watch_summary(heard, hz, tolerance):
    """What seconds of sound held, each (level dB, pitch Hz): runs of seconds at one pitch
    (within the tolerance in semitones) or quiet (under -45 dB), the longest away from hz."""
    runs = []
    for level, found in heard:
        quiet = level <= -45
        if runs and runs[-1]['quiet'] == quiet and (quiet or abs(semitones(max(found, 1), runs[-1]['hz'])) < tolerance):
            runs[-1]['s'] += 1
            runs[-1]['levels'].append(level)
        else:
            runs.append({'quiet': quiet, 'hz': max(found, 1), 's': 1, 'levels': [level]})

    def told(run):
        loud = f'{min(run["levels"]):.0f} to {max(run["levels"]):.0f} dB'
        return f'{run["s"]} s quiet ({loud})' if run['quiet'] else \
            f'{run["s"]} s at {run["hz"]:.1f} Hz ({semitones(run["hz"], hz):+.2f} semitones, {loud})'
    longest = max(runs, key=lambda r: r['s'], default=None)
    return (f'heard over {len(heard)} s: ' + '; '.join(told(r) for r in runs[:8])
            + ('; ...' if len(runs) > 8 else '') + (f'; the longest run: {told(longest)}' if longest else ''))


class Evening:
    def __init__(self, stage, songs, out):
        self.stage, self.songs, self.out = stage, songs, out
        self.a = Accessible(stage)
        self.w, self.h = stage.width, stage.height

    # --- the program ----------------------------------------------------------------------
    def main_window(self):
        return self.a.find('the main window', role='filler', contains='Tamboro Pro 16.0',
                           timeout=60)

    def main_rect(self):
        return self.a.extents(self.main_window())

    def control(self, name, role='filler', timeout=15):
        return self.a.find(f'the control "{name}"', name=name, role=role, timeout=timeout)

    def click(self, name, role='filler'):
        self.a.click(self.control(name, role))

    @contextlib.contextmanager
    def popup_opens(self, what, timeout=10):
        """Waits, after the click of the with block, until the menu or drop-down list it opens
        is shown, so that the keys after it go to the menu and not to the window under it. The
        menus are not in the accessibility tree: each is a window the window manager passes by,
        not shown before the click."""
        before = self.stage.shown_windows()
        yield
        try:
            wait_for(what, lambda: any(self.stage.is_popup(w) for w in self.stage.shown_windows() - before),
                     timeout=timeout, interval=0.05)
        except StepFailed:
            raise StepFailed(f'{what} did not open within {timeout} s') from None

    def monitor_shown(self, shown=True):
        """The audience monitor opened or closed by KMN, which toggles it: pressed only when it
        is not so already, as an earlier step or the options may have left it. The monitor
        when shown."""
        def there():
            return self.a.find_all(role='filler', name='Karaoke Monitor')
        if bool(there()) != shown:
            self.click('KMN')
        if shown:
            return self.a.find('the audience monitor', role='filler', name='Karaoke Monitor')
        wait_for('the monitor closed', lambda: not there())
        return None

    def first_start(self):
        """A fresh home: the language asked, the first-start notice told, the main window."""
        self.stage.start_program()
        box = self.a.find('the language chooser', role='combo box', timeout=60)
        self.a.click(box)
        self.a.click(self.a.find('"English" in the language list', role='list item',
                                 name='English'))
        self.a.click(self.a.find('the first-start notice\'s OK', role='push button', name='OK',
                                 timeout=60))
        return self.main_window()

    def ensure_program(self):
        if not self.stage.program_running():
            self.stage.start_program()
            self.main_window()

    def quit_through_the_exit_question(self):
        """Alt+F4 and "Yes", as a performer ends the evening; the seconds the program took to end."""
        self.stage.key('alt+F4')
        self.a.click(self.a.find('the exit question\'s "Yes"', role='push button', name='Yes', timeout=15))
        t0 = time.monotonic()
        code = self.stage.quit_program(timeout=20)
        if code != 0:
            raise StepFailed(f'the program ended with {code}')
        return round(time.monotonic() - t0, 1)

    def open_song(self, path):
        """A file handed to the running program, as a file manager does with a second start."""
        code = self.stage.run_second_start(str(path))
        if code != 0:
            raise StepFailed(f'the second start with {path.name} ended with {code}')

    def caption_shows(self, text, timeout=15):
        return self.a.find(f'"{text}" in the title', contains=text, timeout=timeout)

    # --- hearing --------------------------------------------------------------------------
    def listen(self, seconds):
        m = self.stage.recorder.mark()
        wait_for(f'{seconds} s of sound', lambda: len(self.stage.recorder.since(m)) >= seconds * RATE,
                 timeout=seconds + 10, interval=0.05)
        return self.stage.recorder.since(m)[:int(seconds * RATE)]

    def heard_tone(self, hz, what, timeout=15, tolerance=0.3):
        """Waits until a second of sound holds the tone, within a third of a semitone. Failing,
        it tells what each second of the watch held: the pitches found and how long each was
        heard, and the longest run away from the tone."""
        heard = []

        def tone():
            x = self.listen(1.0)
            level = rms_db(x)
            heard.append((level, pitch(x) if level > -60 else 0))
            return level > -45 and abs(semitones(max(heard[-1][1], 1), hz)) < tolerance
        try:
            wait_for(f'{what} at {hz:.0f} Hz', tone, timeout=timeout, interval=0)
        except StepFailed as e:
            raise StepFailed(f'{e}: {watch_summary(heard, hz, tolerance)}') from None
        return {'rms': heard[-1][0], 'hz': heard[-1][1]}

    def heard_level(self, what, above_db, seconds=1.0, timeout=15):
        """Waits until a stretch of sound is louder than above_db; returns its level."""
        return wait_for(what, lambda: (lambda r: r if r > above_db else None)(rms_db(self.listen(seconds))),
                        timeout=timeout, interval=0)

    def song_clock(self, mark, beat=None, what='the song', timeout=20):
        """The song's time as heard, from a recorder mark taken before it started: its first
        sound is its start, or, for a song that strikes a note every beat, the median of the
        beats' onsets. Returns a function of a moment (time.monotonic()) to seconds of the song;
        with timeout=0 it looks once and fails while the start is not heard yet."""
        def heard():
            x = self.stage.recorder.since(mark)
            times = strikes(x)
            return times if len(times) >= (4 if beat else 1) else None
        times = wait_for(f'the start of {what} heard', heard, timeout=timeout, interval=0.2)
        if beat:
            k = np.round((np.array(times) - times[0]) / beat)
            start = float(np.median(np.array(times) - k * beat))
        else:
            start = times[0]
        zero = mark // 4 + start * RATE
        recorder = self.stage.recorder
        return lambda moment: (recorder.frame_at(moment) - zero) / RATE

    def silence(self, what, timeout=5):
        wait_for(what, lambda: rms_db(self.listen(0.5)) < -70, timeout=timeout, interval=0)

    # --- seeing ---------------------------------------------------------------------------
    def lyric_box(self):
        x, y, w, h = self.main_rect()
        bottom = self.a.extents(self.control('1'))[1] - 30
        return x, y + 30, x + w, bottom

    def lyric_area(self, image):
        return image.crop(self.lyric_box())

    def seen(self, node):
        """The screen where a control or window is drawn."""
        x, y, w, h = self.a.extents(node)
        return self.stage.screenshot().crop((x, y, x + w, y + h))

    def colours(self, image):
        return collections.Counter(image.getdata())


# --- the sung highlight against the song's time ----------------------------------------------
def lyric_lines(image):
    """The lyric lines drawn in an image, top to bottom: each a list of its words, True for a
    word in the sung red, False for one in the unsung white."""
    a = np.asarray(image, dtype=np.int16)
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    red = (r > 150) & (g < 110) & (b < 110)
    white = (r > 150) & (g > 150) & (b > 150)
    text = red | white
    rows = np.where(text.sum(axis=1) >= 2)[0]
    lines = []
    if rows.size == 0:
        return lines
    bands = np.split(rows, np.where(np.diff(rows) > 2)[0] + 1)
    for band in bands:
        top, bottom = band[0], band[-1] + 1
        if bottom - top < 8:
            continue
        cols = np.where(text[top:bottom].any(axis=0))[0]
        # A space is wider than half the height of the letters, the gap between two letters
        # of a word narrower.
        gap = max(3, (bottom - top) // 2)
        words = []
        for word in np.split(cols, np.where(np.diff(cols) > gap)[0] + 1):
            lo, hi = word[0], word[-1] + 1
            n_red = int(red[top:bottom, lo:hi].sum())
            n_white = int(white[top:bottom, lo:hi].sum())
            words.append(n_red > n_white)
        lines.append(words)
    return lines


def sung_position(lines):
    """The syllables sung of the line being sung: the count of red words of the line that is
    part red, part white; 'whole' where no line is part sung (a line sung to its end, or none)."""
    partial = [words for words in lines if any(words) and not all(words)]
    if len(partial) > 1:
        return 'two lines part sung'
    if not partial:
        return 'whole'
    words = partial[0]
    if words != sorted(words, reverse=True):
        return 'red after white'
    return sum(words)


class HighlightJudge:
    """Holds a screen's sung highlight to the file's syllables: the syllable it shows reached
    at a moment of the song, as heard, is one sung within the tolerance of that moment.

    syllables: (time s, place in its line, the line's size, judged) for each syllable of the
    song in order; judged where the line's syllables are words of their own, so that the red
    words of a line count its sung syllables."""

    def __init__(self, syllables, tolerance=0.15):
        self.syllables, self.tolerance = syllables, tolerance
        self.faults, self.reached = [], set()

    def expected(self, t):
        """The index of the syllable sung at song time t, -1 before the first."""
        return sum(1 for s in self.syllables if s[0] <= t) - 1

    def add(self, t, spread, lines, where):
        """One look at a screen at song time t (known within spread s): its lyric lines."""
        lo = self.expected(t - spread - self.tolerance)
        hi = self.expected(t + spread + self.tolerance)
        if lo < 0 or hi >= len(self.syllables) or not all(s[3] for s in self.syllables[lo:hi + 1]):
            return
        position = sung_position(lines)
        if isinstance(position, str) and position != 'whole':
            self.faults.append(f'{where} at {t:.2f} s: {position}')
            return
        # The syllables the count could stand for; the one nearest the expected is taken.
        candidates = [i for i, (_, place, size, _) in enumerate(self.syllables)
                      if (place == size - 1 if position == 'whole' else place == position - 1 < size - 1)]
        k = self.expected(t)
        shown = min(candidates, key=lambda i: abs(i - k)) if candidates else None
        if shown is None or not lo <= shown <= hi:
            self.faults.append(f'{where} at {t:.2f} s of the song shows syllable {shown} reached '
                               f'({position} of its line), the file sings {k}')
        else:
            self.reached.add(shown)

    def verdict(self, what, least):
        if self.faults:
            raise StepFailed(f'{what}: the highlight is out of step: ' + '; '.join(self.faults[:6]))
        if len(self.reached) < least:
            raise StepFailed(f'{what}: only syllables {sorted(self.reached)} were seen in step')
        return len(self.reached)


def watch_the_highlight(ev, clock, screens, judges, until):
    """Screens grabbed against the song's clock until its time reaches until: each screen's
    lyric lines go to its judge. screens: name -> function of a screenshot to the area."""
    while True:
        image, moment = ev.stage.grab()
        t = clock(moment)
        if t > until:
            return
        for name, area in screens.items():
            judges[name].add(t, 0.03, lyric_lines(area(image)), name)
