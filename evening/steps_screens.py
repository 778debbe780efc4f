"""What the performer's and the audience's screens show of a song's words and chords and of
a clip: slash chords transposed, the second voice's colour, the classic monitor's next line,
the video's lyric strip on the screens chosen for it, and the picture's delay kept over a jump."""
import time

import numpy as np

import fixtures
import fixtures_performer as fp
import fixtures_screens as fs
from show import step
from station import StepFailed, wait_for
from steps_effects import apply_options, options_row, set_options_rows, with_options
from steps_evening import frame_number, open_options
from steps_monitor import bands, strip_top
from steps_performer import chord_bar, chords_read_at_keys, settled_cells, tone_changes, watch_the_chord_bar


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
            wait_for('the duet\'s four lines', four_lines, timeout=7, interval=0.2)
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


# --- the video's lyric strip -----------------------------------------------------------------
# "VideoASSt": where the lyric strip over a video shows.
STRIP_PLACES = {0: ('main', 'monitor'), 1: ('monitor',), 2: ('main',), 3: ()}


SUNG = (249, 30, 30)


def strip_ink(ev, monitor):
    """The sung red of the strip's line over the blue clip, its lines sung a second each: its
    pixels on the main window (where the monitor, always on top, does not cover it) and on the
    monitor."""
    shot = ev.stage.screenshot()
    box = ev.a.extents_box(monitor)
    on_monitor = near(np.asarray(shot.crop(box), dtype=np.int16), SUNG, 16).sum()
    shot.paste((0, 0, 0), box)
    on_main = near(np.asarray(shot.crop(ev.a.extents_box(ev.main_window())), dtype=np.int16), SUNG, 16).sum()
    return {'main': int(on_main), 'monitor': int(on_monitor)}


@step
def the_video_lyric_strip_shows_on_the_screens_chosen_for_it(ev):
    """A dark blue clip with a side sync file, the monitor shown at the top right, for each
    choice of the video lyric strip (the program started again with it): the sung red of the
    strip's line on the screens chosen, 400 pixels or more, and on the others under 100 (both,
    the monitor only, the main window only, none)."""
    clip = fs.strip_clip(ev.stage.home / 'Strip', ev.stage.home / 'Documents' / 'TamboroPro' / 'STORE')
    seen = {}

    def judged():
        for k, (choice, places) in enumerate(STRIP_PLACES.items()):
            if k:
                ev.quit_through_the_exit_question()
                set_options_rows(ev, {'VideoASSt': choice})
                ev.ensure_program()
            monitor = ev.monitor_shown()
            # The monitor small at the right, clear of the main window's strip along the top of
            # its picture and of the buttons along its bottom.
            window = ev.stage.x('search', '--name', 'Karaoke Monitor').split()[-1]
            w, h = int(ev.w * 0.3), int(ev.h * 0.35)
            ev.stage.x('windowsize', window, str(w), str(h))
            ev.stage.x('windowmove', window, str(ev.w - w), str(ev.h // 4))
            wait_for('the monitor small at the right', lambda: ev.a.extents(monitor)[0] >= ev.w - w - 10
                     and ev.a.extents(monitor)[2] <= w + 10)
            ev.open_song(clip)
            ev.caption_shows('Evening Strip')
            ev.heard_tone(fs.STRIP_HZ, 'the strip clip')
            # Through two of its lines, the most of each screen.
            most = {'main': 0, 'monitor': 0}
            end = time.monotonic() + 2.5
            while time.monotonic() < end:
                most = {where: max(most[where], n) for where, n in strip_ink(ev, monitor).items()}
            ev.stage.screenshot(ev.out / f'the lyric strip set to {choice}.png')
            ev.click('STOP')
            ev.silence('silence after STOP')
            seen[choice] = most
            wrong = [where for where in most if (most[where] >= 400) != (where in places) or 100 <= most[where] < 400]
            if wrong:
                raise StepFailed(f'with the lyric strip set to show on {" and ".join(places) or "neither screen"}, '
                                 f'its line\'s sung red pixels are {most} (400 or more where chosen, under 100 elsewhere)')
        ev.monitor_shown(False)
        return {'sung pixels by choice': seen}
    return with_options(ev, {'VideoASSt': 0}, judged)


# --- the picture's delay over a jump ---------------------------------------------------------
PICTURE_DELAY_MS = 1000


def clip_times(ev, mark, mark_at):
    """The clip's time as heard from a recorder mark (and its moment): each change of its
    tone to the next second's (after a second of the tone before it) is that second's start.
    A function of a moment to the clip's time by the change nearest before it in its own run,
    a jump between runs; and the changes seen (moment, second)."""
    tones = [fs.DELAY_TONE_HZ + fs.DELAY_TONE_STEP * k for k in range(fs.CLIP_SECONDS)]
    changes = tone_changes(ev.stage.recorder.since(mark), mark_at, tones, hold=8)
    starts = [(t, k) for (t0, k0), (t, k) in zip(changes, changes[1:]) if k == k0 + 1]
    return starts, changes


def sound_jump(changes, since):
    """The moment the sound is heard leaving its run of seconds after `since`: its first change
    of tone there to any but the next second's, or None."""
    return next((t for (t0, k0), (t, k) in zip(changes, changes[1:]) if t > since and k != k0 + 1), None)


def picture_lead(ev, looks, starts, gap):
    """Each look's (moment, frame) lead over the clip's time heard, in frames less the delay:
    measured against the second's start nearest it (no more than gap s away) of `starts`, the
    starts of one run of the sound's seconds."""
    out = []
    for moment, frame in looks:
        near_start = min(starts, key=lambda s: abs(s[0] - moment))
        if abs(near_start[0] - moment) > gap:
            continue
        heard = near_start[1] + moment - near_start[0]
        wanted = (heard + PICTURE_DELAY_MS / 1000) * fixtures.VIDEO_FPS
        out.append((moment, round((frame - wanted + 128) % 256 - 128 + 0.5, 1)))
    return out


def paused_jump(ev, look):
    """PAUSE, ">>" and, once the picture stands, PAUSE again: the frame the picture stood at
    against the clip's time the sound goes on from, heard as its first sound and the start of
    its next second."""
    ev.click('PAUSE')
    ev.silence('silence after PAUSE')
    ev.click('>>')
    seen = []

    def standing():
        seen.append(look()[1])
        return len(seen) > 10 and len(set(seen[-10:])) == 1
    wait_for('the paused picture standing after ">>"', standing, timeout=10, interval=0.05)
    mark, mark_at = ev.stage.recorder.mark(), time.monotonic()
    ev.click('PAUSE')
    wait_for('the sound going on, and its next second', lambda: len(clip_times(ev, mark, mark_at)[1]) >= 2,
             timeout=8, interval=0.3)
    changes = clip_times(ev, mark, mark_at)[1]
    (went_on, second), (next_at, next_second) = changes[:2]
    if next_second != second + 1:
        raise StepFailed(f'the sound went on with its seconds {changes}')
    heard = next_second - (next_at - went_on)
    frame = seen[-1]
    wanted = (heard + PICTURE_DELAY_MS / 1000) * fixtures.VIDEO_FPS
    return {'frame': frame, 'sound s': round(heard, 2),
            'frames off the delay': round((frame - wanted + 128) % 256 - 128, 1)}


@step
def the_picture_delay_holds_the_picture_ahead_over_a_jump(ev):
    """A picture delay of 1000 ms, a clip whose frames carry their number and whose every
    second sounds its own tone: once the picture runs 25 frames (the delay) ahead of the
    clip's time as heard, before a jump ahead (">>") and through the first 1.5 s after the
    picture has jumped, every frame shown is that one, within 4 frames: a frame behind the
    sound is a delay turned round, one standing a jump not followed. Paused, ">>" again: the
    picture stands at the frame 25 ahead of where the sound goes on, within 4 frames."""
    clip = fs.delay_clip(ev.stage.home / 'Delay')

    def judged():
        mark, mark_at = ev.stage.recorder.mark(), time.monotonic()
        ev.open_song(clip)
        ev.caption_shows('Evening Delay')
        box = ev.lyric_box()
        wait_for('the clip\'s picture', lambda: frame_number(ev, ev.stage.grab()[0], box) is not None, timeout=15)

        def look():
            image, moment = ev.stage.grab()
            return moment, frame_number(ev, image, box)
        # The picture follows its sound once that is heard, and takes its lead at the program's
        # next realignment, every few seconds: the jump comes once it holds it.
        def ahead():
            looks = [look() for _ in range(5)]
            leads = picture_lead(ev, looks, clip_times(ev, mark, mark_at)[0], 1.5)
            return len(leads) == 5 and all(abs(o) <= 4 for _, o in leads)
        wait_for(f'the picture {PICTURE_DELAY_MS} ms ahead of its sound', ahead, timeout=15, interval=0.2)
        before = [look() for _ in range(30)]
        pressed = time.monotonic()
        ev.click('>>')
        after = []
        while time.monotonic() < pressed + 2.5:
            after.append(look())
        # The output still plays what it holds from before the jump, a second's start among it
        # at times: the picture after its jump is judged against the seconds after the sound's.
        def starts_after_the_jump(starts, changes):
            landed = sound_jump(changes, pressed)
            return [] if landed is None else [s for s in starts if s[0] > landed]
        wait_for('the sound\'s jump and two seconds\' starts heard after it',
                 lambda: len(starts_after_the_jump(*clip_times(ev, mark, mark_at))) >= 2, timeout=8, interval=0.5)
        starts, changes = clip_times(ev, mark, mark_at)
        sound_after = starts_after_the_jump(starts, changes)
        paused = paused_jump(ev, look)
        ev.click('STOP')
        ev.silence('silence after STOP')
        if any(f is None for _, f in before + after):
            raise StepFailed('the clip\'s frame code was not read in a look')
        # The picture's jump: the first look whose frame leaves the run of those before.
        last = before[-1]
        jumped = next((i for i, (m, f) in enumerate(after)
                       if abs((f - last[1] - (m - last[0]) * fixtures.VIDEO_FPS + 128) % 256 - 128) > 10), None)
        if jumped is None:
            raise StepFailed(f'the picture did not jump after ">>": frames {[f for _, f in after]}')
        jump_at = after[jumped][0]
        sound_before = [s for s in starts if s[0] < pressed]
        window = [lk for lk in after[jumped:] if lk[0] < jump_at + 1.5]
        leads_before = picture_lead(ev, before, sound_before, 1.5)
        leads_after = picture_lead(ev, window, sound_after, 2.5)
        if abs(paused['frames off the delay']) > 4:
            raise StepFailed(f'after a jump while paused the picture stands {paused["frames off the delay"]} frames '
                             f'off the one {PICTURE_DELAY_MS} ms ahead of the sound: {paused}')

        def spread(leads):
            return f'{min(o for _, o in leads)} to {max(o for _, o in leads)}' if leads else None
        figures = {'frames off the delay before the jump': spread(leads_before),
                   'in the 1.5 s after it': spread(leads_after), 'looks after it': len(leads_after),
                   'paused, after a jump': paused['frames off the delay']}
        heard = [(round(t - mark_at, 2), k) for t, k in changes]
        if len(leads_before) < 10 or len(leads_after) < 5:
            raise StepFailed(f'the clip\'s time was not heard about the looks: {figures}; its seconds heard {heard}')
        off = [(round(m - jump_at, 2), o) for m, o in leads_before + leads_after if abs(o) > 4]
        if off:
            raise StepFailed(f'the picture leaves its place {PICTURE_DELAY_MS} ms ahead of the sound (s after the '
                             f'picture\'s jump, frames off): {off[:10]}; {figures}; its seconds heard {heard}')
        return figures
    return with_options(ev, {'Delayed': PICTURE_DELAY_MS}, judged)
