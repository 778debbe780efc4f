"""What a performer does during a song: pause, wind, jump and go on to the next; the volumes;
a channel muted, soloed and turned down; the CD+G picture in step with its sound; stems;
documents on the stand; chords; the audience monitor's modes and the clone monitor."""
import time

import numpy as np
from PIL import ImageGrab

import fixtures
import fixtures_performer as fp
from show import note_hz, step
from station import RATE, StepFailed, pitch, rms_db, wait_for
from steps_evening import menu_entry, sung_pixels
from steps_foreign import part_sung_row


# --- the performer's ears and eyes, finer than a whole second ----------------------------
def grab(ev, box=None):
    """The screen, or a part of it, at once: fast enough to time a picture against the sound."""
    image = ImageGrab.grab(bbox=box, xdisplay=ev.stage.env['DISPLAY'])
    return image.convert('RGB')


def heard_place(ev, seconds=0.3):
    """Where in the sweep the player stands, by the pitch heard, and when (monotonic) that was."""
    x = ev.listen(seconds)
    at = time.monotonic() - seconds / 2
    if rms_db(x) < -45:
        raise StepFailed(f'the sweep is not heard ({rms_db(x):.1f} dB)')
    return fp.sweep_place(pitch(x)), at


def clock_labels(ev):
    """The elapsed time and the time left beside the time slider, as labels."""
    labels = [n for n in ev.a.find_all(role='label') if (n.name or '').count(':') == 1
              and n.name.strip('-').replace(':', '').isdigit()]
    left = [n for n in labels if n.name.startswith('-')]
    gone = [n for n in labels if not n.name.startswith('-')]
    if not left or not gone:
        raise StepFailed(f'no clock beside the time slider: {[n.name for n in labels]}')
    remaining = max(left, key=lambda n: ev.a.extents(n)[0])
    elapsed = max((n for n in gone if ev.a.extents(n)[0] < ev.a.extents(remaining)[0]),
                  key=lambda n: ev.a.extents(n)[0])
    return elapsed, remaining


def seconds_of(text):
    m, s = text.strip('-').split(':')
    return int(m) * 60 + int(s)


def play_booked(ev, songs):
    """Songs (title, path) booked in list 10 from a list file, the first started from the list."""
    gig = songs[0][1].parent / f'{songs[0][0]}.f10list'
    rows = [f'0,"",#FALSE#,"{title}","{path}","{path.suffix[1:].upper()}",0' for title, path in songs]
    gig.write_bytes(('\r\n'.join(rows) + '\r\n').encode())
    ev.open_song(gig)
    ev.a.click(ev.a.find(f'"{songs[0][0]}" in the booked list', role='table cell', name=songs[0][0]))
    ev.stage.key('Return')
    ev.caption_shows(songs[0][1].stem)


def start_the_sweep(ev):
    """The sweep and the song after it booked in list 10, the sweep started from the list."""
    sweep, after = fp.sweep_songs(ev.stage.home / 'Sweep')
    play_booked(ev, [('Sweep Song', sweep), ('After Song', after)])
    ev.heard_level('the sweep heard', -40, seconds=0.3)


def held_while_paused(ev, what):
    """Silence after a pause, and the elapsed time standing still over a second and a half;
    the time it shows."""
    ev.silence(f'silence after {what}', timeout=3)
    shown = clock_labels(ev)[0].name
    time.sleep(1.5)
    if clock_labels(ev)[0].name != shown:
        raise StepFailed(f'the clock ran on after {what}: {shown} then {clock_labels(ev)[0].name}')
    return shown


@step
def pause_holds_the_song_where_it_is(ev):
    start_the_sweep(ev)
    time.sleep(1)
    place, at = heard_place(ev)
    ev.click('PAUSE')
    paused_at = time.monotonic()
    held_while_paused(ev, 'PAUSE')
    ev.click('PAUSE')
    resumed_at = time.monotonic()
    again, at2 = heard_place(ev)
    # Where it stood when PAUSE was pressed, plus what it played since the second press.
    expected = place + (paused_at - at) + (at2 - resumed_at)
    if abs(again - expected) > 0.4:
        raise StepFailed(f'after the pause the song stands at {again:.2f} s, not {expected:.2f} s '
                         f'(paused at {place + paused_at - at:.2f} s)')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'paused at s': round(place + paused_at - at, 2), 'resumed at s': round(again - (at2 - resumed_at), 2)}


def jumped(ev, place, at, what, timeout=5):
    """Where the sweep is heard, and when, once it has left its course from place at moment at
    by a second or more: a jump reaches the sound some moments after the click that asks it."""
    off = {}

    def away():
        now, t = heard_place(ev)
        off['s'] = now - place - (t - at)
        return abs(off['s']) > 1
    try:
        wait_for(what, away, timeout=timeout, interval=0)
    except StepFailed:
        raise StepFailed(f'{what}: the sweep went on its course, off it by {off.get("s", 0):+.2f} s '
                         f'after {timeout} s') from None
    return heard_place(ev)


def wound_by(ev, button):
    place, at = heard_place(ev)
    ev.click(button)
    after, at2 = jumped(ev, place, at, f'the sweep wound by {button}')
    return after - place - (at2 - at)


@step
def wind_buttons_move_the_song_by_their_step(ev):
    """>> and << move an audio song by the options' wind step, 3 s."""
    start_the_sweep(ev)
    time.sleep(2)
    forward = wound_by(ev, '>>')
    back = wound_by(ev, '<<')
    for name, moved, want in (('>>', forward, 3.0), ('<<', back, -3.0)):
        if abs(moved - want) > 0.3:
            raise StepFailed(f'{name} moved the song by {moved:+.2f} s, not {want:+.1f} s')
    # The time left follows the sound: the sweep's length less where it is heard.
    place, _ = heard_place(ev)
    left = seconds_of(clock_labels(ev)[1].name)
    if abs(left - (fp.SWEEP_SECONDS - place)) > 1.5:
        raise StepFailed(f'the time left reads {left} s where the song is heard at {place:.1f} s')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'>> s': round(forward, 2), '<< s': round(back, 2)}


@step
def the_time_slider_moves_the_song_and_next_starts_the_next(ev):
    start_the_sweep(ev)
    elapsed, remaining = clock_labels(ev)
    ex, ey, ew, eh = ev.a.extents(elapsed)
    rx, _, _, _ = ev.a.extents(remaining)
    # The slider lies between the two clocks; its track keeps 9 pixels clear at each end.
    left, right = ex + ew + 9, rx - 9
    before, before_at = heard_place(ev)
    ev.stage.click(left + 0.6 * (right - left), ey + eh // 2)
    clicked = time.monotonic()
    place, at = jumped(ev, before, before_at, 'the sweep moved by a click at 60 % of the slider')
    want = 0.6 * fp.SWEEP_SECONDS + (at - clicked)
    if abs(place - want) > 0.5:
        raise StepFailed(f'a click at 60 % of the slider put the song at {place:.2f} s, not {want:.1f} s')
    shown = seconds_of(clock_labels(ev)[0].name)
    if abs(shown - place) > 1.5:
        raise StepFailed(f'the clock shows {shown} s where the song is heard at {place:.1f} s')
    # A drag: while the thumb is held the song plays on where it was; let go at a quarter of
    # the slider, it goes there.
    y = ey + eh // 2
    ev.stage.x('mousemove', str(int(left + 0.6 * (right - left))), str(y))
    ev.stage.x('mousedown', '1')
    for k in range(1, 9):
        ev.stage.x('mousemove', str(int(left + (0.6 - 0.35 * k / 8) * (right - left))), str(y))
        time.sleep(0.05)
    held, held_at = heard_place(ev)
    ev.stage.x('mouseup', '1')
    released = time.monotonic()
    if abs(held - (place + held_at - at)) > 0.5:
        raise StepFailed(f'the song moved while the thumb was held: at {held:.2f} s, not {place + held_at - at:.2f} s')
    place, at = jumped(ev, held, held_at, 'the sweep moved by the thumb let go')
    want = 0.25 * fp.SWEEP_SECONDS + (at - released)
    if abs(place - want) > 0.5:
        raise StepFailed(f'the thumb let go at a quarter of the slider put the song at {place:.2f} s, not {want:.1f} s')
    # NEXT: the song after it in the list starts at once, seconds before this one would end.
    ev.click('NEXT')
    t0 = time.monotonic()
    ev.caption_shows('Evening After', timeout=3)
    ev.heard_tone(fp.NEXT_HZ, 'the next song after NEXT', timeout=2)
    if time.monotonic() - t0 > fp.SWEEP_SECONDS - place - 1:
        raise StepFailed(f'the next song took {time.monotonic() - t0:.1f} s: as long as the sweep had left')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'heard after the click and the drag s': round(place, 2), 'clock after the click s': shown}


# --- CD+G ------------------------------------------------------------------------------------
def cdg_colour(image):
    """Which of the song's screen colours fills most of an image (its 4-bit values times 17,
    the even rows 15 darker), or None where none fills 5000 pixels. Every fourth pixel of
    every fourth row is looked at: a look must be quick on a large screen."""
    a = np.asarray(image, dtype=np.int16)[::4, ::4]
    counts = []
    for rgb in fp.CDG_RGB:
        want = np.array([c * 17 for c in rgb], dtype=np.int16)
        counts.append(int((np.abs(a - want).max(axis=2) < 24).sum()) * 16)
    best = int(np.argmax(counts))
    return best if counts[best] > 5000 else None


def tone_changes(samples, start, tones, floor_db=-45, hold=5):
    """When (monotonic) the sound changed from one of the tones to another, and to which (its
    index): 10 ms steps of 40 ms, each taking the loudest tone; a tone counts from hold steps
    in a row."""
    hop, win = int(0.01 * RATE), int(0.04 * RATE)
    t = np.arange(win) / RATE
    probes = [np.exp(-2j * np.pi * hz * t) for hz in tones]
    heard = []
    for i in range(0, len(samples) // hop - win // hop):
        x = samples[i * hop:i * hop + win]
        heard.append(int(np.argmax([abs(np.dot(x, p)) for p in probes])) if rms_db(x) > floor_db else None)
    changes, current = [], None
    for i, k in enumerate(heard):
        if k is not None and k != current and heard[i:i + hold] == [k] * hold:
            changes.append((start + (i * hop + win / 2) / RATE, k))
            current = k
    return changes


def cdg_in_step(ev, path):
    """The song started from the booking list and watched to its end: each colour change of
    the picture falls within 200 ms of the change of tone it goes with."""
    m = ev.stage.recorder.mark()
    play_booked(ev, [(path.stem, path)])
    box = ev.main_rect()
    box = (box[0], box[1], box[0] + box[2], box[1] + box[3])
    seen = []
    last_part = len(fp.CDG_RGB) - 1
    deadline = time.monotonic() + len(fp.CDG_RGB) * fp.CDG_PART + 8
    while time.monotonic() < deadline:
        t0 = time.monotonic()
        colour = cdg_colour(grab(ev, box))
        seen.append(((t0 + time.monotonic()) / 2, colour))
        if colour == last_part and sum(1 for _, c in seen if c == last_part) > 10:
            break
    def tones_heard():
        heard = {}
        for t, k in tone_changes(ev.stage.recorder.since(m), ev.stage.recorder.moment_of(m // 4), fp.CDG_HZ, floor_db=-40):
            heard.setdefault(k, t)
        return heard
    # The last screen shows before its tone has reached the recording: the sound comes later
    # by the output's latency, more on a busy machine.
    try:
        heard = wait_for('the last tone in the recording', lambda: (lambda h: h if last_part in h else None)(tones_heard()),
                         timeout=3, interval=0.2)
    except StepFailed:
        heard = tones_heard()
    shown = [c for _, c in seen]
    if any(k not in shown for k in range(len(fp.CDG_RGB))):
        raise StepFailed(f'the CD+G screens shown were {sorted(set(shown), key=str)}, not all four colours')
    lags = {}
    for k in range(1, len(fp.CDG_RGB)):
        if k not in heard:
            raise StepFailed(f'the change to tone {fp.CDG_HZ[k]} Hz was not heard: {heard}')
        first_new = next(i for i, (_, c) in enumerate(seen) if c == k)
        old = [t for t, c in seen[:first_new] if c == k - 1]
        if not old:
            raise StepFailed(f'screen {k} came without screen {k - 1} before it')
        before, after = old[-1] - heard[k], seen[first_new][0] - heard[k]
        if after - before > 0.3:
            raise StepFailed(f'the screen was read too seldom to time it: {after - before:.2f} s between looks')
        if after < -0.2 or before > 0.2:
            raise StepFailed(f'screen {k} changed between {before:+.2f} s and {after:+.2f} s of its tone')
        lags[k] = round((before + after) / 2, 2)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return lags


@step
def a_cdg_pair_and_a_cdg_zip_show_their_screens_in_step(ev):
    mp3, zipped = fp.cdg_pair(ev.stage.home / 'CDG')
    return {'MP3+G picture lag s': cdg_in_step(ev, mp3), 'ZIP picture lag s': cdg_in_step(ev, zipped)}


def stripe_colours(image):
    """The picture of the sixteen stripes in an image: the box of the pixels near any of their
    colours, and for each stripe, read in the middle of its sixteenth of that box's width and
    of its height, the stripe colour most of it shows (or None) and that colour's share."""
    a = np.asarray(image, dtype=np.int16)
    near = np.stack([np.abs(a - np.array([c * 17 for c in rgb], dtype=np.int16)).max(axis=2) < 24
                     for rgb in fp.STRIPE_RGB])
    any_near = near.any(axis=0)
    rows, cols = np.nonzero(any_near.sum(axis=1) > 20)[0], np.nonzero(any_near.sum(axis=0) > 20)[0]
    if rows.size < 20 or cols.size < 64:
        return None, []
    top, bottom, left, right = rows[0], rows[-1] + 1, cols[0], cols[-1] + 1
    width, height = right - left, bottom - top
    read = []
    for k in range(16):
        x = left + (k + 0.5) * width / 16
        x0, x1 = int(x - width / 64), int(x + width / 64) + 1
        y0, y1 = int(top + 0.3 * height), int(bottom - 0.3 * height)
        counts = near[:, y0:y1, x0:x1].sum(axis=(1, 2))
        best = int(np.argmax(counts))
        share = float(counts[best] / max(1, (y1 - y0) * (x1 - x0)))
        read.append((best if counts[best] else None, round(share, 2)))
    return (int(left), int(top), int(right), int(bottom)), read


@step
def a_cdg_shows_each_of_its_sixteen_colours(ev):
    """A CD+G screen of sixteen stripes, the first eight colours from the low table and the
    last eight from the high one: each stripe in its place shows its own colour from the
    table, over most of its middle."""
    # Beside the other CD+G pair: a folder of its own would push the songs' folder down the
    # explorer's list.
    mp3 = fp.cdg_stripes_pair(ev.stage.home / 'CDG')
    play_booked(ev, [(mp3.stem, mp3)])
    box = ev.main_rect()
    box = (box[0], box[1], box[0] + box[2], box[1] + box[3])
    last = {}

    def each_stripe_its_colour():
        last['picture'], last['read'] = stripe_colours(grab(ev, box))
        return len(last['read']) == 16 and all(k == c and share > 0.6 for k, (c, share) in enumerate(last['read']))
    try:
        wait_for('each of the sixteen stripes in its own colour', each_stripe_its_colour, timeout=10, interval=0.2)
    except StepFailed:
        raise StepFailed(f'the stripes read (colour shown, its share) {last.get("read")} in the picture at '
                         f'{last.get("picture")}; stripe k is to show colour k') from None
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'picture': last['picture'], 'least share': min(share for _, share in last['read'])}


# --- volumes ---------------------------------------------------------------------------------
def mixer_shown(ev, shown):
    """The mixer panel shown or hidden by its key, X."""
    if bool(ev.a.find_all(role='label', name='AUD')) != shown:
        ev.stage.key('x')
    wait_for(f'the mixer {"shown" if shown else "hidden"}',
             lambda: bool(ev.a.find_all(role='label', name='AUD')) == shown, timeout=5)


def slider_above(ev, caption):
    """The mixer's vertical slider standing over its caption label ("AUD", "MIDI")."""
    label = ev.a.find(f'the caption "{caption}"', role='label', name=caption)
    lx, ly, lw, lh = ev.a.extents(label)
    below = [n for n in ev.a.find_all(role='filler', name='')
             if (lambda x, y, w, h: h > 40 and x <= lx + lw // 2 <= x + w and 0 <= ly - (y + h) < 20)(*ev.a.extents(n))]
    if not below:
        raise StepFailed(f'no slider over "{caption}"')
    return below[0]


def set_slider(ev, slider, fraction):
    """A press on a vertical slider at a fraction of its height from the bottom; the value the
    slider shows on its label while pressed, once it is near the fraction of 100 (the value
    of the press before may still stand)."""
    x, y, w, h = ev.a.extents(slider)
    ev.stage.x('mousemove', str(x + w // 2), str(int(y + h * (1 - fraction))))
    ev.stage.x('mousedown', '1')
    try:
        shown = wait_for(f'the slider\'s value near {100 * fraction:.0f} shown while pressed', lambda: next(
            (int(c.name) for c in (slider.getChildAtIndex(i) for i in range(slider.childCount))
             if c and (c.name or '').isdigit() and abs(int(c.name) - 100 * fraction) <= 15), None), timeout=3)
    finally:
        ev.stage.x('mouseup', '1')
    return shown


def steady_level(ev, tone, seconds):
    """The level of the tone (or of all that is heard) once it has settled: readings of some
    seconds, every sample alike, until two in a row agree within 1 dB (a slider's change may
    glide in); the last of them."""
    readings = []
    for _ in range(4):
        x = ev.listen(seconds)
        readings.append(rms_db(x) if tone is None else band_db(x, tone, flat=True))
        if len(readings) > 1 and abs(readings[-1] - readings[-2]) < 1:
            break
    return readings[-1]


def lowered_by_the_slider(ev, caption, tone, seconds):
    """The slider over caption pressed near its top, then at a quarter of its height: the values
    shown and the settled levels of the tone (or of all that is heard) at each."""
    slider = slider_above(ev, caption)
    levels = []
    for fraction in (0.95, 0.25):
        shown = set_slider(ev, slider, fraction)
        levels.append((shown, steady_level(ev, tone, seconds)))
    set_slider(ev, slider, 1.0)
    return levels


@step
def the_master_volumes_lower_the_song_by_what_they_show(ev):
    """From the value v1 shown near the top to v2 shown at a quarter, some 14 dB of a gain: the
    audio master is a gain, and the MP3 falls by 20 log10(v2 / v1) dB; the MIDI master scales
    every channel's volume controller, which a General MIDI synth sounds at 40 log10 of the
    ratio, some 29 dB. The audio within 3 dB, which a listener tells apart; the MIDI within 5 dB,
    as late in the evening the melody's decaying notes have come out 2.6 dB off. A master half
    as steep, or one of the other curve, is 7 dB and more away."""
    results = {}
    song = fixtures.tagged_song(ev.stage.home / 'Volumes')
    # A MIDI song's notes decay: its level is taken over four of them.
    for caption, song, title, tone, seconds, curve, tolerance in (
            ('AUD', song, 'Tagged Song', None, 1.0, 20, 3),
            ('MIDI', ev.songs['staff'], 'Evening Staff', note_hz(fixtures.MIDI_NOTE), 2.0, 40, 5)):
        ev.open_song(song)
        ev.caption_shows(title)
        ev.heard_level(f'{title} before its master volume changes', -45)
        mixer_shown(ev, True)
        try:
            (v1, l1), (v2, l2) = lowered_by_the_slider(ev, caption, tone, seconds)
        finally:
            mixer_shown(ev, False)
        ev.click('STOP')
        ev.silence('silence after STOP')
        want = curve * np.log10(v2 / v1)
        if abs(l2 - l1 - want) > tolerance:
            raise StepFailed(f'the {caption} volume shown went from {v1} to {v2}; {title} went from {l1:.1f} '
                             f'to {l2:.1f} dB ({l2 - l1:+.1f} dB, not {want:+.1f} dB within {tolerance} dB)')
        results[caption] = {'shown': [v1, v2], 'heard dB': [round(l1, 1), round(l2, 1)], 'wanted dB': round(want, 1)}
    return results


# --- the mixer's channels ----------------------------------------------------------------------
def band_db(samples, hz, width=12, flat=False):
    """The level of the sound within width Hz of a tone, in dB. Flat, every sample counts
    alike: over a whole number of a song's beats the level then does not depend on where the
    stretch begins, where the taper of a window weighs the notes at its middle."""
    window = np.ones(len(samples)) if flat else np.hanning(len(samples))
    spectrum = np.abs(np.fft.rfft(samples * window)) ** 2
    freqs = np.fft.rfftfreq(len(samples), 1 / RATE)
    return float(10 * np.log10(spectrum[np.abs(freqs - hz) < width].sum() / len(samples) + 1e-20))


def strip(ev, channel):
    """A strip's voice name and its volume label, the one right after the voice name."""
    number = min((n for n in ev.a.find_all(role='label', name=str(channel)) if ev.a.extents(n)[0] < 20),
                 key=lambda n: ev.a.extents(n)[1], default=None)
    if number is None:
        raise StepFailed(f'no strip {channel} in the mixer')
    y = ev.a.extents(number)[1]
    row = sorted((n for n in ev.a.find_all(role='label') if ev.a.extents(n)[1] == y and ev.a.extents(n)[0] > 20),
                 key=lambda n: ev.a.extents(n)[0])
    return row[0], row[1]


@step
def a_mixer_channel_muted_soloed_and_turned_down_is_heard(ev):
    """Channel 1 sounds low, channel 2 high, channel 3 between: a click on channel 1's volume
    label silences its tone alone and a second brings it back; "Solo" of channel 2's voice
    menu leaves channel 2 alone, the channels below and above it silent, and "All On" all
    three; the channel editor's volume turned down lowers channel 1 while channel 2 stays as
    it was."""
    # Long enough for every reading of the step, some 50 s.
    path = fp.three_channel_song(ev.stage.home / 'Channels', seconds=80)
    tones = [note_hz(n) for n in (fp.LOW_NOTE, fp.HIGH_NOTE, fp.MID_NOTE)]
    ev.open_song(path)
    ev.caption_shows('Evening Three Channels')
    ev.heard_level('the three channels', -45)

    def heard():
        # Four of the song's beats, every sample alike.
        x = ev.listen(2.0)
        return tuple(band_db(x, hz, flat=True) for hz in tones)
    mixer_shown(ev, True)
    try:
        both = heard()
        voice, volume = strip(ev, 1)
        states = {'all on': both}

        def expect(what, drops, ref=both):
            """Waits until each channel's tone stands as far under its level in ref (all
            channels on) as asked: None for "as it was" (within 3 dB, which a listener tells
            apart), a number for "at least that many dB lower": a muted channel falls by far
            more than that."""
            def ok():
                now = heard()
                states[what] = now
                return all((abs(n - b) < 3) if d is None else (b - n >= d) for n, b, d in zip(now, ref, drops))
            try:
                wait_for(what, ok, timeout=8, interval=0)
            except StepFailed:
                n = states[what]
                raise StepFailed(f'{what}: channels 1, 2 and 3 at {n[0]:.1f}, {n[1]:.1f} and {n[2]:.1f} dB; '
                                 f'before {ref[0]:.1f}, {ref[1]:.1f} and {ref[2]:.1f} dB') from None
        ev.a.click(volume)
        expect('channel 1 muted', (20, None, None))
        ev.a.click(volume)
        expect('channel 1 on again', (None, None, None))
        # Channel 2 soloed: the channel below it and the one above it both fall silent.
        voice_menu(ev, strip(ev, 2)[0], 3)
        expect('channel 2 soloed', (20, None, 20))
        voice_menu(ev, voice, 4)
        expect('all channels on', (None, None, None))
        voice_menu(ev, voice, 1)
        ev.a.find('the channel editor', role='label', name='Channel Manager')
        (sx, sy, sw, sh), volume_shown = channel_editor_slider(ev, 'Volume :')
        # From the slider's 100 % (its double click) to a quarter of its way.
        def contrast(what):
            """Channel 1 over channel 2 in dB, the median of three readings: one reading on a
            loaded machine may drop or hold a note of one channel."""
            readings = [heard() for _ in range(3)]
            states[what] = readings[-1]
            return float(np.median([r[0] - r[1] for r in readings]))
        ev.stage.click(sx + sw // 2, sy + sh // 2, double=True)
        wait_for('the channel volume at 100 %', lambda: volume_shown() == 100, timeout=5)
        full = heard()
        full_contrast = contrast('channel 1 at 100 %')
        ev.stage.click(sx + 9 + 0.25 * (sw - 18), sy + sh // 2)
        shown = wait_for('the channel volume shown below 60 % beside its slider',
                         lambda: (lambda v: v if v is not None and v < 60 else None)(volume_shown()), timeout=5)
        # A General MIDI synth sounds a channel volume of v % at 40 log10(v / 100) dB.
        want = -40 * np.log10(shown / 100)
        expect('channel 1 turned down', (want - 3, None, None), ref=full)
        # Against channel 2, which plays on untouched beside it: the song's own swell, heard
        # in both, is not channel 1's fall. The fall is read again once it has come: the first
        # reading past the mark may still hold notes of the old volume.
        drop = full_contrast - contrast('channel 1 turned down')
        # Its fall, read so, has come out 15.5 to 20.9 dB for the same 17.3 on loaded runs; a
        # listener tells 3 dB apart.
        if abs(drop - want) > 3:
            raise StepFailed(f'channel 1 at {shown} % fell by {drop:.1f} dB, not {want:.1f} dB')
        ev.stage.click(sx + sw // 2, sy + sh // 2, double=True)
        wait_for('the channel volume back at 100 %', lambda: volume_shown() == 100, timeout=5)
        ev.a.click(ev.a.find_all(role='filler', name='X')[0])
    finally:
        mixer_shown(ev, False)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {k: [round(v, 1) for v in s] for k, s in states.items()} | {'volume shown': shown,
                                                                      'fell by dB': round(drop, 1)}



# --- the audience monitor --------------------------------------------------------------------
def text_rows(image):
    """The rows of words drawn on a picture: bands of rows, each more than 5 pixels high, with
    pixels far from the picture's middle grey."""
    g = np.asarray(image.convert('L'), dtype=np.int16)
    rows = (np.abs(g - np.median(g)) > 60).sum(axis=1) > 4
    bands, start = [], None
    for i, r in enumerate(list(rows) + [False]):
        if r and start is None:
            start = i
        elif not r and start is not None:
            if i - start > 5:
                bands.append((start, i - start))
            start = None
    return bands


def voice_menu(ev, node, item):
    """The item that many down the menu of a mixer strip's voice name (the right button):
    "Channel details", "On - Off", "Solo", "All On", ..."""
    with ev.popup_opens(f'the menu of the voice name {node.name!r}'):
        ev.a.click(node, button=3)
    ev.stage.key(*(['Down'] * item), 'Return')


def channel_editor_slider(ev, caption_name):
    """The channel editor's slider right of its caption, as (x, y, w, h), and a reading of the
    number shown beside it (a "%" after it left off; None while none is)."""
    cx, cy, cw, ch = ev.a.extents(ev.a.find(f'the editor\'s caption "{caption_name}"', role='label', name=caption_name))
    slider = min((n for n in ev.a.find_all(role='filler', name='')
                  if abs(ev.a.extents(n)[1] - cy) < 4 and ev.a.extents(n)[0] > cx + cw - 4),
                 key=lambda n: ev.a.extents(n)[0])
    sx, sy, sw, sh = ev.a.extents(slider)

    def shown():
        for n in ev.a.find_all(role='label'):
            x, y, _, _ = ev.a.extents(n)
            text = (n.name or '').strip().rstrip('%').strip()
            if abs(y - cy) < 4 and sx + sw <= x < sx + sw + 60 and text.lstrip('-').isdigit():
                return int(text)
        return None
    return (sx, sy, sw, sh), shown


# Each monitor mode Ctrl+W cycles to, as its notice names it, and the rows of words it draws.
MONITOR_MODES = [('Tamboro Classic', {2}), ('Modern Style - 4 lines', {4}), ('Music stand 4 + 1', {5}),
                 ('Karaoke Zoom mode', {2, 3}), ('No Karaoke', {0}), ('Line by Line (5 rows)', {5})]
SCROLLING_MODE = ('Scrolling multi-line karaoke', {5, 6})  # a row coming in or going out


@step
def each_monitor_mode_draws_the_lyrics_its_way_and_the_clone_copies_the_main_window(ev):
    if not ev.a.find_all(role='filler', name='Karaoke Monitor'):
        monitor = ev.monitor_shown()
    ev.open_song(ev.songs['staff'])
    ev.caption_shows('Evening Staff')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song of the monitor')

    def keys_to_the_main_window():
        """A click on the main window's lyric area where neither monitor, always on top,
        covers it."""
        x, y, w, h = ev.main_rect()
        covers = [ev.a.extents(n) for name in ('Karaoke Monitor', 'Clone Monitor')
                  for n in ev.a.find_all(role='filler', name=name)]
        for py in (y + 60, y + h // 2):
            for px in (x + w // 2, x + 40, x + w - 90):
                if not any(ox - 10 <= px <= ox + ow + 10 and oy - 40 <= py <= oy + oh + 10 for ox, oy, ow, oh in covers):
                    ev.stage.click(px, py)
                    return
        raise StepFailed('the monitors cover the main window\'s lyric area')

    def words():
        """The monitor's rows of words and the sung part's pixels; the small logo right, and
        the subtitle bar and the melody bar along the bottom (an earlier song may have asked
        for it on both screens) left out: they stand on black, which the song's picture never
        is across a whole row, and their height does not grow with the monitor's."""
        image = ev.seen(monitor)
        g = np.asarray(image.convert('L'), dtype=np.int16)
        bottom = g.shape[0]
        while bottom > 0.6 * g.shape[0] and np.median(g[bottom - 1]) <= 5:
            bottom -= 1
        text = image.crop((0, 0, image.width - 160, bottom))
        return text_rows(text), sung_pixels(image), text
    told, notice_label = [None], [None]

    def next_mode():
        """Ctrl+W; the mode its notice names. A press the window did not take (no notice at
        all) is pressed again."""
        def notice():
            # The notice label, once found, is read on its own: the notice stands a second only.
            if notice_label[0] is None:
                notice_label[0] = next(iter(ev.a.find_all(role='label', contains='EXT :')), None)
            text = (notice_label[0].name or '') if notice_label[0] is not None else ''
            # The notice of the mode before may still stand: the new mode has another name.
            return text[5:] if text.startswith('EXT :') and text[5:] != told[0] else None
        for _ in range(2):
            keys_to_the_main_window()
            ev.stage.key('ctrl+w')
            try:
                told[0] = wait_for('the notice of the monitor mode', notice, timeout=2.5, interval=0.02)
                return told[0]
            except StepFailed:
                continue
        raise StepFailed('no notice of a monitor mode after Ctrl+W, twice')
    # The cycle starts where the options left it: on to its first mode, the classic one.
    for _ in range(len(MONITOR_MODES)):
        if next_mode() == MONITOR_MODES[0][0]:
            break
    drawn = {}

    def judge(name, rows):
        last = {}

        def drawn_its_way():
            last['rows'], last['sung'], _ = words()
            return len(last['rows']) in rows and (last['sung'] > 300) == (rows != {0})
        try:
            wait_for(f'the lyrics drawn in "{name}"', drawn_its_way, timeout=4, interval=0.2)
        except StepFailed:
            raise StepFailed(f'"{name}" draws {len(last["rows"])} rows of words, not {sorted(rows)}, '
                             f'{last["sung"]} sung pixels') from None
        drawn[name] = len(last['rows'])
    for k, (name, rows) in enumerate(MONITOR_MODES):
        if k:
            mode = next_mode()
            if mode != name:
                raise StepFailed(f'Ctrl+W after "{MONITOR_MODES[k - 1][0]}" told "{mode}", not "{name}"')
        judge(name, rows)
    # Line by line: the two rows sung stand in the sung colour, the row being sung fills with
    # it from the left, its words not sung yet still white.
    wait_for('in "Line by Line (5 rows)" a row part sung, part not yet',
             lambda: part_sung_row(words()[2]) is not None, timeout=6, interval=0.2)
    # After the last mode the cycle starts again: on the first start, before any options file
    # was read, through the scrolling mode of the monitor's own lyric view.
    mode = next_mode()
    if mode == SCROLLING_MODE[0]:
        judge(*SCROLLING_MODE)
        mode = next_mode()
    if mode != MONITOR_MODES[0][0]:
        raise StepFailed(f'after "{MONITOR_MODES[-1][0]}" Ctrl+W told "{mode}", not "{MONITOR_MODES[0][0]}"')

    # The clone monitor (Ctrl+J) copies the main window, scaled into its own size: with the
    # audience monitor closed, which on a small screen covers most of the main window.
    ev.monitor_shown(False)
    keys_to_the_main_window()
    ev.stage.key('ctrl+j')
    clone = ev.a.find('the clone monitor', role='filler', name='Clone Monitor')
    x, y, w, h = ev.a.extents(clone)
    # Its picture starts under its menu bar, "Screen Selection".
    menu = ev.a.find('the clone\'s menu "Screen Selection"', name='Screen Selection', within=clone)
    top = ev.a.extents(menu)[1] + ev.a.extents(menu)[3]
    y, h = top, y + h - top
    if w < 100 or h < 60:
        raise StepFailed(f'the clone monitor is {w} x {h}')
    last = {}

    def copies():
        shot = ev.stage.screenshot()
        mx, my, mw, mh = ev.main_rect()
        main = shot.crop((mx, my, mx + mw, my + mh))
        # What of the main window the clone, always on top, covers is left out.
        for node in (clone,):
            ox, oy, ow, oh = ev.a.extents(node)
            main.paste((0, 0, 0), (ox - mx - 8, oy - my - 30, ox - mx + ow + 8, oy - my + oh + 8))
        copy = shot.crop((x, y, x + w, y + h)).resize((64, 36))
        small = main.resize((64, 36))
        mask = np.asarray(small.convert('L')) > 0
        a = np.asarray(copy.convert('L'), dtype=np.float64)[mask]
        b = np.asarray(small.convert('L'), dtype=np.float64)[mask]
        last['corr'] = float(np.corrcoef(a, b)[0, 1]) if a.std() > 1 and b.std() > 1 else 0.0
        return last['corr'] > 0.8
    try:
        wait_for('the clone monitor showing the main window', copies, timeout=8, interval=0.3)
    except StepFailed:
        raise StepFailed(f'the clone monitor does not show the main window: correlation {last["corr"]:.2f}') from None
    keys_to_the_main_window()
    ev.stage.key('ctrl+j')
    wait_for('the clone monitor closed', lambda: not ev.a.find_all(role='filler', name='Clone Monitor'), timeout=5)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'rows drawn': drawn, 'clone likeness': round(last['corr'], 2)}


# --- the music stand -------------------------------------------------------------------------
def colour_box(image, rgb, tolerance=40):
    """Where most of an image's pixels near a colour lie (the box of their 1st to 99th
    percentiles, so that a stray icon of that colour does not count) and how many they are."""
    a = np.asarray(image, dtype=np.int16)
    mask = np.abs(a - np.array(rgb, dtype=np.int16)).max(axis=2) < tolerance
    ys, xs = np.nonzero(mask)
    if xs.size < 200:
        return None
    (x0, x1), (y0, y1) = np.percentile(xs, [1, 99]), np.percentile(ys, [1, 99])
    return (int(x0), int(y0), int(x1), int(y1)), int(xs.size)


@step
def an_rtf_and_a_picture_stand_on_the_music_stand(ev):
    """The RTF's own words stand on the stand, its heading red and above its dark body; the
    picture's four quarters stand in their places, over the stand's width."""
    rtf = fp.rtf_document(ev.stage.home / 'Stand')
    ev.open_song(rtf)
    ev.caption_shows('Evening Verse')
    words = wait_for('the RTF\'s words on the stand', lambda: next(
        (ev.a.text(t) for t in ev.a.find_all(role='text') if 'RED HEADING' in ev.a.text(t)), None))
    for line in ('The verse is read here', 'And the chorus after'):
        if line not in words:
            raise StepFailed(f'the stand lacks "{line}": {words!r}')
    area = wait_for('the red heading drawn on the stand',
                    lambda: (lambda a: a if colour_box(a, (220, 0, 0)) else None)(ev.lyric_area(ev.stage.screenshot())))
    (hx0, hy0, hx1, hy1), red = colour_box(area, (220, 0, 0))
    grey = np.asarray(area.convert('L'), dtype=np.int16)
    body = np.nonzero((grey[hy1 + 4:] < 60).sum(axis=1) > 3)[0]
    if body.size == 0:
        raise StepFailed('no dark body text under the red heading')
    # Letters of 48 points in red: the heading is taller than a line of small text.
    if hy1 - hy0 < 20:
        raise StepFailed(f'the red heading is {hy1 - hy0} pixels high')

    picture = fp.quadrant_picture(ev.stage.home / 'Stand')
    ev.open_song(picture)
    ev.caption_shows('Evening Quarters')
    quarters = {'red': (230, 20, 20), 'green': (20, 230, 20), 'blue': (20, 20, 230), 'yellow': (230, 230, 20)}

    def seen():
        area = ev.lyric_area(ev.stage.screenshot())
        boxes = {k: colour_box(area, rgb) for k, rgb in quarters.items()}
        return boxes if all(boxes.values()) else None
    found = wait_for('the picture\'s four quarters on the stand', seen)
    boxes = {k: b for k, (b, _) in found.items()}
    sizes = {k: n for k, (_, n) in found.items()}
    centre = {k: ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2) for k, b in boxes.items()}
    places = [('red', 'green', 'left of'), ('blue', 'yellow', 'left of'), ('red', 'blue', 'above'), ('green', 'yellow', 'above')]
    for a, b, how in places:
        i = 0 if how == 'left of' else 1
        if not centre[a][i] < centre[b][i] - 20:
            raise StepFailed(f'the {a} quarter is not {how} the {b} one: {boxes}')
    # Stretched over the stand's width by default, the quarters alike in size.
    w = boxes['green'][2] - boxes['red'][0]
    h = boxes['blue'][3] - boxes['red'][1]
    stand = ev.lyric_area(ev.stage.screenshot())
    if w < 0.9 * stand.width or max(sizes.values()) > 1.3 * min(sizes.values()):
        raise StepFailed(f'the picture stands {w} x {h} on a stand {stand.width} wide, its quarters {sizes}')
    return {'heading pixels': red, 'picture on the stand': f'{w} x {h}'}


# --- chords ----------------------------------------------------------------------------------
def chord_bar(ev):
    """The chord bar under the lyric area: the rows of light cells above the number buttons,
    and within them the white cell of the chord that sounds now."""
    x, y, w, h = ev.main_rect()
    top = ev.a.extents(ev.control('1'))[1] - 70
    strip = np.asarray(grab(ev, (x, top, x + w, top + 70)).convert('L'), dtype=np.int16)
    light = np.nonzero((strip > 200).mean(axis=1) > 0.6)[0]
    if light.size < 10:
        raise StepFailed('no chord bar above the number buttons')
    y0, y1 = top + int(light.min()), top + int(light.max()) + 1
    row = strip[int(light.max()) - 2]
    white = np.nonzero(row > 250)[0]
    return (x + int(white.min()), y0 + 4, x + int(white.max()), y1)


def key_now(ev):
    """The key shown between the transport's flat and sharp buttons."""
    flat, sharp = ev.a.extents(ev.control('b'))[0], ev.a.extents(ev.control('#'))[0]
    return next(int(n.name) for n in ev.a.find_all(role='label') if flat < ev.a.extents(n)[0] < sharp
                and n.name.lstrip('-').isdigit())


def watch_the_chord_bar(ev, box, m, m_at, key=0, chords=fp.CHORDS):
    """The chord bar's current cell looked at from a recorder mark (and its moment) taken before
    the song started, through its last chord; the moments each chord's note was heard, the
    song's notes key semitones up. Returns the looks (moment, cell) and the chords' starts."""
    seen = []
    end = m_at + chords[-1][0] + fp.CHORD_PART + 3
    while time.monotonic() < end:
        t0 = time.monotonic()
        cell = np.asarray(grab(ev, box).convert('L')) < 100
        seen.append(((t0 + time.monotonic()) / 2, cell.tobytes()))
    notes = sorted({fp.CHORD_FREE_NOTE} | {n for _, _, n in chords})
    # Each note lasts its chord's two seconds: a piano's attack that rings like another for a
    # few steps is not a note.
    heard = [(t, notes[k]) for t, k in tone_changes(ev.stage.recorder.since(m), ev.stage.recorder.moment_of(m // 4),
                                                   [note_hz(n + key) for n in notes], hold=20)]
    ev.click('STOP')
    ev.silence('silence after STOP')
    # From the first chord-free note on: a key changed after PLAY may sound a note at the key before.
    first = next((i for i, (_, n) in enumerate(heard) if n == fp.CHORD_FREE_NOTE), 0)
    sounded = heard[first + 1:first + len(chords) + 1]
    if [n for _, n in sounded] != [n for _, _, n in chords]:
        raise StepFailed(f'the chords\' notes at key {key} were heard as {heard}')
    return seen, [t for t, _ in sounded]


def settled_cells(seen, starts, chords=fp.CHORDS):
    """The current cell's look once each chord's slide has ended."""
    cells = []
    for (_, name, _), start in zip(chords, starts):
        settled = next((c for t, c in seen if t > start + 0.8), None)
        if settled is None:
            raise StepFailed(f'the chord bar was not read after "{name}"')
        cells.append(settled)
    return cells


@step
def chords_are_shown_at_their_moments(ev):
    """Each chord's name takes the chord bar's current cell within 150 ms of the note that
    starts with it; the same chord is drawn the same each time, another chord otherwise. A
    semitone up, B and E read as C and F did (and C and F otherwise); a semitone down, C and F
    read as B and E did (and B otherwise): the names move with the key, its way."""
    path = fp.chord_song(ev.stage.home / 'Chords')
    m, m_at = ev.stage.recorder.mark(), time.monotonic()
    ev.open_song(path)
    ev.caption_shows('Evening Chords')
    box = wait_for('the chord bar with its current cell', lambda: chord_bar(ev), timeout=10)
    seen, starts = watch_the_chord_bar(ev, box, m, m_at)
    drawn, lags = [], []
    for k, (at, name, _) in enumerate(fp.CHORDS):
        # The bar starts its slide to the chord (the chord coming in takes the current cell's
        # look) at the chord's moment; the slide of 20 ticks of 20 ms ends with the name in
        # the current cell.
        was = next((c for t, c in reversed(seen) if t < starts[k] - 0.5), None)
        moved = next((i for i, (t, c) in enumerate(seen) if t > starts[k] - 0.5 and c != was), None)
        if was is None or moved is None:
            raise StepFailed(f'the chord bar was {"not read before" if was is None else "still at"} "{name}"')
        settled = settled_cells(seen, starts)[k]
        done = next(i for i, (t, c) in enumerate(seen) if t > starts[k] - 0.5 and c == settled)
        drawn.append(settled)
        lags.append((name, round(seen[moved - 1][0] - starts[k], 2), round(seen[moved][0] - starts[k], 2),
                     round(seen[done][0] - starts[k], 2)))
    late = [(n, b, a, d) for n, b, a, d in lags if a < -0.15 or b > 0.15 or d > 0.4 + 0.15]
    if late:
        raise StepFailed('chords away from their notes (name, last look before the bar moved, first look '
                         f'after, the name in the current cell, s): {late} of {lags}')
    names = [name for _, name, _ in fp.CHORDS]
    for i in range(len(names)):
        for j in range(i):
            if (drawn[i] == drawn[j]) != (names[i] == names[j]):
                raise StepFailed(f'the cell of "{names[i]}" is drawn {"like" if drawn[i] == drawn[j] else "unlike"} '
                                 f'that of "{names[j]}"')
    # The song again at a semitone up, then down: each chord's cell against the cells of the
    # chords a semitone away, as drawn at the song's own key.
    moved = chords_read_at_keys(ev, box, fp.CHORDS, drawn, {1: {'B': 'C', 'E': 'F'}, -1: {'C': 'B', 'F': 'E'}})
    return {'chord lags s': lags, 'read at keys +1 and -1': moved}


def chords_read_at_keys(ev, box, chords, drawn, likes):
    """The song played again at each key of likes (semitones: {chord: the chord of the song
    it is to read as}): each chord's settled cell against the cells drawn at the song's own
    key, any chord not named reading as none of the song's. The song's own key again after."""
    names = [name for _, name, _ in chords]
    shown = dict(zip(names, drawn))
    moved = {}
    for key, like in likes.items():
        # The key set while the song stands, so that its notes are all at it; PLAY keeps it.
        for _ in range(abs(key - key_now(ev))):
            ev.stage.key('KP_Add' if key > key_now(ev) else 'KP_Subtract')
        wait_for(f'the key {key} shown', lambda: key_now(ev) == key, timeout=5)
        m, m_at = ev.stage.recorder.mark(), time.monotonic()
        ev.click('PLAY')
        if key_now(ev) != key:
            raise StepFailed(f'PLAY put the key {key} set before it to {key_now(ev)}')
        cells = dict(zip(names, settled_cells(*watch_the_chord_bar(ev, box, m, m_at, key, chords), chords)))
        reads = {name: next((other for other in names if shown[other] == cells[name]), 'another chord') for name in names}
        moved[key] = reads
        wrong = {name: read for name, read in reads.items() if read != like.get(name, 'another chord')}
        if wrong:
            raise StepFailed(f'{abs(key)} semitones {"up" if key > 0 else "down"}, the chords {names} read as the song\'s '
                             f'{[reads[n] for n in names]} did at its own key, not as {[like.get(n, "another chord") for n in names]}')
    # The song's own key again, as the step found it.
    now = key_now(ev)
    if now:
        ev.stage.key(*['KP_Add' if now < 0 else 'KP_Subtract'] * abs(now))
    wait_for('the key 0 shown again', lambda: key_now(ev) == 0, timeout=5)
    return moved


# --- a multitrack song -----------------------------------------------------------------------
@step
def a_multitrack_song_plays_its_stems_and_a_muted_one_is_gone(ev):
    """Three stems of a tone each, loaded by "Load song 'Audio multitrack'": all three heard
    alike; the second muted on its strip leaves the spectrum while the others stay; unmuted it
    is back."""
    paths = fp.stems(ev.stage.home / 'Stems')
    # From a song of one track: the File menu's multitrack entry is then its seventh that can
    # be chosen ("Create or edit TMT file" is greyed).
    ev.open_song(ev.songs['wav'])
    ev.caption_shows('Evening Chime')
    ev.click('STOP')
    menu_entry(ev, 'File', 7)
    ev.a.click(ev.a.find('the multitrack notice\'s OK', role='push button', name='OK'))
    ev.a.find('the file chooser', role='dialog', name='Open')
    ev.stage.key('ctrl+a')
    ev.stage.type(str(paths[0]))
    ev.stage.key('Return')
    # The title is the folder's name.
    ev.a.find('"Stems", the folder\'s name, as the title', role='label', name='Stems')
    tones = list(fp.STEM_HZ.values())
    names = list(fp.STEM_HZ)
    levels = {}

    def stems_heard(what, muted=None):
        def ok():
            x = ev.listen(1.0)
            levels[what] = [band_db(x, hz) for hz in tones]
            loud = max(levels[what])
            return all((loud - v > 30) if names[i] == muted else (loud - v < 3) for i, v in enumerate(levels[what]))
        try:
            wait_for(what, ok, timeout=8, interval=0)
        except StepFailed:
            raise StepFailed(f'{what}: the stems {names} heard at {[round(v, 1) for v in levels[what]]} dB') from None
    stems_heard('the three stems alike')
    mixer_shown(ev, True)
    try:
        strips = {}
        for k in range(1, len(names) + 1):
            voice, volume = strip(ev, k)
            strips[voice.name.strip()] = volume
        if sorted(strips) != sorted(f'{n}.wav' for n in names):
            raise StepFailed(f'the strips name the tracks {sorted(strips)}')
        ev.a.click(strips['Keys.wav'])
        stems_heard('"Keys" muted on its strip', muted='Keys')
        ev.a.click(strips['Keys.wav'])
        stems_heard('"Keys" on again')
    finally:
        mixer_shown(ev, False)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {k: [round(v, 1) for v in l] for k, l in levels.items()}
