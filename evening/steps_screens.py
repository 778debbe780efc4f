"""What the performer's and the audience's screens show of a song's words and chords: slash
chords transposed, the second voice's colour, the classic monitor's next line."""
import time

import numpy as np

import fixtures_performer as fp
import fixtures_screens as fs
from show import step
from station import StepFailed, wait_for
from steps_effects import apply_options, options_row, with_options
from steps_evening import open_options
from steps_monitor import bands, strip_top
from steps_performer import chord_bar, chords_read_at_keys, settled_cells, watch_the_chord_bar


def near(a, rgb, tolerance):
    """Pixels of an RGB array within the tolerance of a colour on each of its channels."""
    return (np.abs(a - np.array(rgb)) < tolerance).all(axis=2)


def rgb_long(r, g, b):
    """A colour as the options file keeps it."""
    return r + 256 * g + 65536 * b


# --- slash chords ----------------------------------------------------------------------------
@step
def slash_chords_move_their_bass_with_their_root(ev):
    """C/E, D/Gb and Bb/D, each drawn unlike the others at the song's own key; two semitones
    up C/E reads as D/Gb and Bb/D as C/E did, D/Gb as none of them; two down C/E reads as
    Bb/D and D/Gb as C/E did, Bb/D as none: the bass after the slash moves with the root."""
    chords = fs.SLASH_CHORDS
    path = fp.chord_song(ev.stage.home / 'Slash', chords, 'Evening Slash Chords.mid')
    m, m_at = ev.stage.recorder.mark(), time.monotonic()
    ev.open_song(path)
    ev.caption_shows('Evening Slash Chords')
    box = wait_for('the chord bar with its current cell', lambda: chord_bar(ev), timeout=10)
    drawn = settled_cells(*watch_the_chord_bar(ev, box, m, m_at, 0, chords), chords)
    if len(set(drawn)) != len(drawn):
        raise StepFailed(f'the chords {[name for _, name, _ in chords]} are not each drawn their own way')
    moved = chords_read_at_keys(ev, box, chords, drawn, {2: {'C/E': 'D/Gb', 'Bb/D': 'C/E'},
                                                         -2: {'C/E': 'Bb/D', 'D/Gb': 'C/E'}})
    return {'read at keys +2 and -2': moved}


# --- the second voice's colour ---------------------------------------------------------------
SECOND_VOICE = (40, 220, 60)     # chosen for the second voice's unsung lines
FIRST_VOICE = (255, 254, 255)    # the first voice's, as the options file has it


def line_colours(image):
    """The lyric lines of an image, top to bottom, each as the colour most of its unsung ink
    has: 'first' for the first voice's, 'second' for the second's, None where neither."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    first, second = near(a, FIRST_VOICE, 16), near(a, SECOND_VOICE, 30)
    found = []
    for top, bottom in bands((first | second).sum(axis=1) > 2):
        if bottom - top < 6:
            continue
        n1, n2 = int(first[top:bottom + 1].sum()), int(second[top:bottom + 1].sum())
        found.append('first' if n1 > 3 * n2 else 'second' if n2 > 3 * n1 else None)
    return found


@step
def the_second_voice_keeps_the_colour_chosen_for_it(ev):
    """The second voice's text colour stored as green in the options file, the options opened
    and applied: the file keeps green for it and white for the first voice; started again, a
    duet's four unsung lines are drawn white, green, white, green."""
    chosen = rgb_long(*SECOND_VOICE)

    def judged():
        open_options(ev, 'the options window', role='push button', name='Apply', showing=False)
        apply_options(ev)
        stored = {label: options_row(ev, label) for label in ('BackText', 'BackTextAlt')}
        if stored != {'BackText': str(rgb_long(*FIRST_VOICE)), 'BackTextAlt': str(chosen)}:
            raise StepFailed(f'the options applied keep the text colours {stored}, not the first voice '
                             f'{rgb_long(*FIRST_VOICE)} and the second {chosen}')
        ev.quit_through_the_exit_question()
        ev.ensure_program()
        ev.open_song(fs.duet_kar(ev.stage.home / 'Duet'))
        ev.caption_shows('Evening Duet Voices')
        wanted = ['first', 'second', 'first', 'second']
        seen = []

        def four_lines():
            seen[:] = line_colours(ev.lyric_area(ev.stage.screenshot()))
            return seen[:4] == wanted
        try:
            wait_for('the duet\'s four lines', four_lines, timeout=4, interval=0.2)
        except StepFailed:
            raise StepFailed(f'the duet\'s lines before the singing are drawn in the colours of the voices {seen}, '
                             f'the song sings {wanted}') from None
        finally:
            ev.click('STOP')
            ev.silence('silence after STOP')
        return {'options file': stored, 'lines': seen}
    return with_options(ev, {'BackTextAlt': chosen, 'BackText': rgb_long(*FIRST_VOICE)}, judged)


# --- the classic monitor's next line ---------------------------------------------------------
CLASSIC_MONITOR = 2
NEXT_LINE_INK = (118, 134, 124)      # "ScLineCol"


def row_word_count(ink):
    """The words of the widest row of text in a mask: runs of columns split by gaps wider than
    a third of the row's height; None without a row."""
    def text(band):
        # Letters fill under half of their box; the count-down bar, of the same grey-green, fills it.
        part = ink[band[0]:band[1] + 1]
        cols = np.where(part.any(axis=0))[0]
        return band[1] - band[0] >= 5 and part.sum() < 0.5 * part.shape[0] * (cols[-1] - cols[0] + 1)
    rows = [b for b in bands(ink.sum(axis=1) > 1) if text(b)]
    if not rows:
        return None
    top, bottom = max(rows, key=lambda b: ink[b[0]:b[1] + 1].sum())
    cols = np.where(ink[top:bottom + 1].any(axis=0))[0]
    gap = max(3, (bottom - top + 1) // 3)
    return len(np.split(cols, np.where(np.diff(cols) > gap)[0] + 1))


def classic_rows(image):
    """The classic monitor's two rows as their numbers of words: the line sung (white, its sung
    part red) and the next line (in its own grey-green), above the subtitle strip and left of
    the logo."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    a = a[:strip_top(a), :a.shape[1] - 160]
    sung = near(a, FIRST_VOICE, 16) | near(a, (249, 30, 30), 16)
    return row_word_count(sung), row_word_count(near(a, NEXT_LINE_INK, 12))


@step
def the_classic_monitor_shows_the_line_sung_next(ev):
    """The audience monitor in its classic mode (and no melody bar on it), a KAR whose lines
    have 1, 4, 2, 5, 3 and 6 words: over 12 s, every look at its two rows shows under a line
    of n words the line that follows it in the song, never the one after that; five or more
    lines seen so."""
    counts = [len(line.split(' ')) for line in fs.COUNTED]
    follows = {(a, b) for a, b in zip(counts, counts[1:])}
    skips = {(a, b) for a, b in zip(counts, counts[2:])}

    def judged():
        monitor = ev.monitor_shown()
        ev.open_song(fs.counted_kar(ev.stage.home / 'Counted'))
        ev.caption_shows('Evening Counted Lines')
        looks = []
        end = time.monotonic() + 12
        while time.monotonic() < end:
            looks.append(classic_rows(ev.seen(monitor)))
        ev.click('STOP')
        ev.silence('silence after STOP')
        ev.monitor_shown(False)
        pairs = [look for look in looks if None not in look]
        # A pair held over two looks in a row: a redraw caught half way is not shown.
        wrong = [b for a, b in zip(pairs, pairs[1:]) if a == b and b not in follows]
        lines = {a for a, _ in pairs if (a, _) in follows}
        if wrong:
            kind = 'the line two ahead' if all(look in skips for look in wrong) else 'other lines'
            raise StepFailed(f'the classic monitor showed (words of the line sung, words of the next) {sorted(set(wrong))}: '
                             f'{kind}; the song has {sorted(follows)} ({len(pairs)} looks)')
        if len(lines) < 5:
            raise StepFailed(f'only lines of {sorted(lines)} words were seen with their next on the classic monitor '
                             f'({len(looks)} looks, {len(pairs)} with two rows)')
        return {'looks with two rows': len(pairs), 'lines seen of n words': sorted(lines)}
    return with_options(ev, {'KaraokeMonitorMode': CLASSIC_MONITOR, 'MelodyBarMON': 0}, judged)
