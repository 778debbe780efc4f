"""Effects a performer judges by ear and eye, each from the state it changes: the key keys,
the stand's paging, the tuner's strings, the song metronome's accent, a medley's fades and
pitch, the royalty list, the background music, an MP3 export's sides, a song's saved settings,
the options' fades, count-down bar and lyric offset, track events, auto-next, mono pads and the
quick locator. Their songs are made here with outside tools."""
import pathlib
import re
import subprocess
import time

import numpy as np

import fixtures
import fixtures_performer as fp
from show import note_hz, semitones, step
from station import RATE, StepFailed, pitch, rms_db, strikes, wait_for
# The step modules this one borrows from register their steps as they are imported: the one
# before them by name first, so that theirs keep the order of their names and these follow them.
import steps_foreign
from steps_evening import apply_options, envelope_db, heard_beat, key_shown, menu_entry, open_options
from steps_performer import heard_place
from steps_services import MEDLEY_HZ, MEDLEY_PARTS, _read_wav, band_level, load_free_pad, medley_project, open_medley, \
    save_medley_wave, type_path


# --- keys -----------------------------------------------------------------------------------
def keys_to_the_lyric_area(ev):
    """A click on the lyric area of a song with nothing on the stand gives the main window the
    keys, away from the list a song was started from."""
    x, y, w, h = ev.main_rect()
    ev.stage.click(x + w // 2, y + 100)


@step
def minus_lowers_the_key_and_plus_raises_it_again(ev):
    """A beat song: "-" twice takes it two semitones down, heard and shown as -2; "+" once
    brings it one semitone up from there, -1; each within a third of a semitone."""
    ev.open_song(fixtures.beat_song(ev.stage.home / 'Keys'))
    ev.caption_shows('Evening Beat')
    ev.heard_tone(fixtures.MP3_HZ, 'the song before the key change')
    ev.stage.key('KP_Subtract', 'KP_Subtract')
    key_shown(ev, -2)
    down = ev.heard_tone(fixtures.MP3_HZ * 2 ** (-2 / 12), 'the song two semitones down')
    ev.stage.key('KP_Add')
    key_shown(ev, -1)
    back = ev.heard_tone(fixtures.MP3_HZ * 2 ** (-1 / 12), 'the song one semitone down')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'two down Hz': round(down['hz'], 1), 'one down Hz': round(back['hz'], 1)}


# --- the music stand --------------------------------------------------------------------------
STAND_LINES = 80


def line_ends(image):
    """The lines of text drawn in an image: bands of inked rows 5 to 60 pixels high, the
    stand's scroll bar (its right 30 pixels) and any ground of another colour across the width
    left out; each as its middle row (in tens of pixels, past the caret's blink) and its last
    inked column."""
    a = np.asarray(image.convert('L'), dtype=np.int16)[:, :-30]
    ink = np.abs(a - np.median(a)) > 60
    rows = np.where((ink.sum(axis=1) >= 3) & (ink.mean(axis=1) < 0.6))[0]
    if rows.size == 0:
        return []
    bands = np.split(rows, np.where(np.diff(rows) > 1)[0] + 1)
    return [((int(b[0]) + int(b[-1])) // 20, int(np.where(ink[b[0]:b[-1] + 1].any(axis=0))[0][-1]))
            for b in bands if 5 <= len(b) <= 60]


@step
def a_long_text_on_the_stand_pages_down_and_back(ev):
    """A TXT of 80 lines, each a little longer than the one before, on the stand: Page Down
    brings later lines on (none shorter than the longest before, their mean end 20 pixels or
    more to the right), Page Up brings the first line back on top and none of the paged ones."""
    path = ev.stage.home / 'Stand' / 'Evening Long Text.txt'
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(''.join(f'Line {n:02d} ' + '=' * (n // 2) + '\n' for n in range(1, STAND_LINES + 1)))
    ev.open_song(path)
    ev.caption_shows('Evening Long Text')
    box = ev.lyric_box()
    last = []

    def settled(what):
        """The lines' ends once two looks 0.4 s apart agree, six lines or more."""
        def same():
            last.append(line_ends(ev.stage.screenshot().crop(box)))
            # The ends alone: the caret's blink moves a line's rows, not its end.
            same = len(last) > 1 and [e for _, e in last[-1]] == [e for _, e in last[-2]]
            return last[-1] if same and len(last[-1]) >= 6 else None
        try:
            return wait_for(what, same, timeout=15, interval=0.4)
        except StepFailed:
            raise StepFailed(f'{what}: lines ending at {last[-1]}, not 6 or more') from None
    settled('the text\'s lines on the stand')
    # A click on the main window's status line gives it the keys, past the stand's own text.
    ev.a.click(ev.a.find('the main window\'s status line', role='label', name='STOP'))
    top = settled('the text\'s lines after the click')
    ev.stage.key('Next')
    wait_for('the text paged', lambda: line_ends(ev.stage.screenshot().crop(box)) != top, timeout=5, interval=0.2)
    paged = settled('the text paged down')
    ev.stage.key('Prior')
    back = settled('the text paged up again')
    # What stands still in the same rows through the paging is no line of the text.
    def still(line, end):
        return any(e == end and abs(r - line) <= 1 for r, e in top) and any(e == end and abs(r - line) <= 1 for r, e in paged)
    top, paged, back = ([end for line, end in v if not still(line, end)] for v in (top, paged, back))
    mean = {k: round(float(np.mean(v))) for k, v in (('top', top), ('paged', paged), ('back', back))}
    # Each line is as long as the one before or longer: the lines paged in outreach those left.
    if min(paged) < max(top) - 2 or mean['paged'] < mean['top'] + 20:
        raise StepFailed(f'Page Down did not bring the later, longer lines on: their ends {top} then {paged}')
    if back[:1] != top[:1] or max(back) >= min(paged):
        raise StepFailed(f'Page Up did not bring the first lines back: ends {top}, paged {paged}, then {back}')
    ev.click('STOP')
    return {'mean line end px': mean}


# --- the guitar tuner -------------------------------------------------------------------------
# The open strings, 1 (high E) to 6 (low E), as MIDI notes.
TUNER_STRINGS = (64, 59, 55, 50, 45, 40)
TWIPS_PER_PIXEL = 15


def pitch_class_off(hz, note):
    """How far a heard pitch is from a note in any octave, in semitones: a tuner's voice may
    sound its octave above louder than the note itself."""
    off = semitones(hz, 440.0 * 2 ** ((note - 69) / 12))
    return off - 12 * round(off / 12)


@step
def the_guitar_tuner_sounds_each_string_at_its_note(ev):
    """Tools > Utility > Guitar tuner; a click on each of the six strings sounds its open note,
    E B G D A E, each heard within a third of a semitone (in any octave), and a string a
    semitone off is told apart."""
    menu_entry(ev, 'Tools', 3)  # "Utility", opened by Return on its first item
    ev.stage.key('Down', 'Return')  # "Guitar tuner", after "Open folder 'Tamboro Documents'"
    tuner = ev.a.find('the guitar tuner', role='dialog', name='Guitar Tuner', timeout=20)
    x, y, w, h = ev.a.extents(tuner)
    heard = {}
    for string, note in enumerate(TUNER_STRINGS, start=1):
        # The strings' picture starts 120 twips in; string n is the row 550 twips high that
        # starts (7 - n) * 550 twips down it.
        row = (7 - string) * 550 + 275
        ev.silence(f'silence before string {string}', timeout=10)
        ev.stage.click(x + (120 + 1500) // TWIPS_PER_PIXEL, y + (120 + row) // TWIPS_PER_PIXEL)
        last = {}

        def sounded():
            sound = ev.listen(0.5)
            last.update(db=rms_db(sound), hz=pitch(sound))
            return last if last['db'] > -50 else None
        wait_for(f'string {string} heard', sounded, timeout=5, interval=0)
        sound = ev.listen(0.6)
        hz = pitch(sound)
        heard[string] = round(hz, 1)
        if abs(pitch_class_off(hz, note)) > 0.3:
            raise StepFailed(f'string {string} sounds {hz:.1f} Hz, {pitch_class_off(hz, note):+.2f} semitones '
                             f'from its note {note}: {heard}')
    ev.a.click(ev.a.find('the tuner\'s OK', within=tuner, role='filler', name='OK'))
    wait_for('the tuner closed', lambda: not ev.a.find_all(role='dialog', name='Guitar Tuner'), timeout=10)
    return {'strings Hz': heard}


# --- the song's metronome ---------------------------------------------------------------------
ACCENT_NOTE, CLICK_NOTE = 34, 33   # the options' metronome notes, accent and plain


def drum_song(folder, name, notes, seconds):
    """A MIDI song of drum notes (channel 10) at given seconds, lasting seconds."""
    import mido
    mid = fixtures.new_midi()
    track, now = mid.tracks[0], 0
    for at, note in notes:
        tick = int(at / fixtures.BEAT * 480)
        track.append(mido.Message('note_on', channel=9, note=note, velocity=110, time=tick - now))
        track.append(mido.Message('note_off', channel=9, note=note, velocity=0, time=0))
        now = tick
    track.append(mido.MetaMessage('end_of_track', time=int(seconds / fixtures.BEAT * 480) - now))
    return fixtures.saved_midi(mid, folder, name)


def strike_spectra(sound, count):
    """The spectra (up to 12 kHz, in dB) of the first 100 ms of each of the first strikes."""
    out = []
    for t in strikes(sound)[:count]:
        segment = sound[int(t * RATE):int(t * RATE) + 4096]
        spectrum = np.abs(np.fft.rfft(segment * np.hanning(len(segment))))[:int(12000 * 4096 / RATE)]
        out.append(20 * np.log10(spectrum + 1e-6))
    return out


def likeness(a, b):
    return float(np.corrcoef(a, b)[0, 1])


@step
def the_song_metronome_accents_the_first_beat_of_each_bar(ev):
    """Ctrl+Shift+M during a quiet MIDI song in 4/4: the metronome clicks every beat, one click
    in four (the bar's first) with the sound of the accent note 34 and the other three with
    that of the plain click 33 (each spectrum likelier to its own note's by 0.05 or more), the
    two notes heard first from a song of their own."""
    folder = ev.stage.home / 'Metronome'
    mark = ev.stage.recorder.mark()
    ev.open_song(drum_song(folder, 'Evening Clicks.mid', [(0.5, ACCENT_NOTE), (1.5, CLICK_NOTE)], 3))
    ev.caption_shows('Evening Clicks')
    wait_for('the two drum notes heard', lambda: len(strikes(ev.stage.recorder.since(mark))) >= 2, timeout=15)
    ev.silence('the drum notes ended', timeout=8)
    accent, plain = strike_spectra(ev.stage.recorder.since(mark), 2)
    apart = likeness(accent, plain)
    if apart > 0.95:
        raise StepFailed(f'the accent and the plain click sound alike: their spectra alike by {apart:.3f}')
    ev.open_song(drum_song(folder, 'Evening Quiet.mid', [], 20))
    ev.caption_shows('Evening Quiet')
    keys_to_the_lyric_area(ev)
    mark = ev.stage.recorder.mark()
    ev.stage.key('ctrl+shift+m')
    wait_for('12 clicks heard', lambda: len(strikes(ev.stage.recorder.since(mark))) >= 12, timeout=15)
    ev.stage.key('ctrl+shift+m')
    ev.click('STOP')
    leaning = [round(likeness(h, accent) - likeness(h, plain), 3) for h in strike_spectra(ev.stage.recorder.since(mark), 12)]
    figures = {'accent and click alike by': round(apart, 3), 'toward the accent by beat': leaning}
    accents = [k for k, v in enumerate(leaning) if v > 0.05]
    plains = [k for k, v in enumerate(leaning) if v < -0.05]
    if len(accents) != 3 or len(plains) != 9 or len({k % 4 for k in accents}) != 1:
        raise StepFailed(f'the metronome does not sound the accent on one beat in four and the plain click on '
                         f'the other three: {figures}')
    return figures


# --- the medley's fades and pitch ---------------------------------------------------------------
MEDLEY_FADES = ((500, 1000), (0, 0))   # the first part fades in over 0.5 s and out over 1 s


def tone_db(samples, rate, hz, start, end):
    return 20 * np.log10(max(band_level(samples[int(start * rate):int(end * rate)], hz, rate), 1e-9))


@step
def a_medley_with_fades_and_a_pitch_step_exported_and_heard(ev):
    """Two parts of 3 s, the first fading in over 0.5 s and out over 1 s and raised two
    semitones with the Pitch button: the part's pitch reads +2 and its export sounds 2 up
    (within a third of a semitone); the second part comes in under the fade-out, so the WAV
    lasts 5 s (within 1 %); the first part rises through its fade-in (each tenth of a second
    louder than the one before, the first 12 dB or more below full) and falls through its
    fade-out (its last tenth 12 dB or more below full) while the second sounds at full."""
    project = medley_project(ev.stage.home / 'Medley Fades', MEDLEY_FADES)
    window = open_medley(ev, project)
    # The pitch step's box stands left of the "Pitch" button, on its row; the part's pitch is
    # the number right of the "Pitch" caption below.
    button = ev.a.find('the "Pitch" button', within=window, role='filler', name='Pitch')
    bx, by, bw, _ = ev.a.extents(button)
    if bx + bw > ev.w:
        # On a small screen the window reaches past its right edge: pulled left to show them.
        wid = ev.stage.x('search', '--name', '^Medley creator$').split()[-1]
        wx, wy = ev.a.extents(window)[:2]
        ev.stage.x('windowmove', wid, str(wx - (bx + bw - ev.w) - 20), str(max(wy - 30, 0)))
        wait_for('the "Pitch" button on the screen', lambda: ev.a.extents(button)[0] + bw <= ev.w, timeout=5)
        bx, by = ev.a.extents(button)[:2]
    pitch_box = min((t for t in ev.a.find_all(role='text', within=window) if abs(ev.a.extents(t)[1] - by) < 8
                     and ev.a.extents(t)[0] < bx), key=lambda t: bx - ev.a.extents(t)[0])
    caption = ev.a.find('the "Pitch" caption', within=window, role='label', name='Pitch')
    cx, cy = ev.a.extents(caption)[:2]
    ev.a.click(pitch_box)
    ev.stage.key('ctrl+a')
    ev.stage.type('2')
    ev.a.click(button)

    def shown_pitch():
        near = [n for n in ev.a.find_all(role='label', within=window) if (n.name or '').lstrip('-').isdigit()
                and abs(ev.a.extents(n)[1] - cy) < 5 and 20 < ev.a.extents(n)[0] - cx < 80]
        return near[0].name if near and near[0].name != '0' else None
    shown = wait_for('the part\'s pitch shown after the step', shown_pitch, timeout=20)
    if shown != '2':
        raise StepFailed(f'the first part\'s pitch reads {shown} after a step of +2')
    made = save_medley_wave(ev, window, 'Medley Fades')
    samples, rate, _ = _read_wav(made)
    seconds = len(samples) / rate
    parts = [(e - s) / 1000 for s, e in MEDLEY_PARTS]
    expected = parts[0] - MEDLEY_FADES[0][1] / 1000 + parts[1]
    up = MEDLEY_HZ[0] * 2 ** (2 / 12)
    heard = pitch(samples[int(0.6 * rate):int(1.8 * rate)])
    full = tone_db(samples, rate, up, 0.6, 1.8)
    rise = [tone_db(samples, rate, up, k / 10, (k + 1) / 10) for k in range(5)]
    fall = tone_db(samples, rate, up, 2.9, 3.0)
    second = tone_db(samples, rate, MEDLEY_HZ[1], 2.2, 2.9)
    second_full = tone_db(samples, rate, MEDLEY_HZ[1], 3.5, 4.5)
    figures = {'medley s': round(seconds, 3), 'first part Hz': round(heard, 1),
               'fade-in dB by tenth': [round(r - full, 1) for r in rise], 'fade-out end dB': round(fall - full, 1),
               'second part under the fade dB': round(second - second_full, 1)}
    if abs(seconds / expected - 1) > 0.01:
        raise StepFailed(f'the medley lasts {seconds:.2f} s, not {expected:.2f} s with the second part under '
                         f'the first\'s fade-out: {figures}')
    if abs(semitones(heard, up)) > 0.3:
        raise StepFailed(f'the first part sounds at {heard:.1f} Hz, not two semitones up at {up:.1f} Hz: {figures}')
    if rise[0] - full > -12 or any(b <= a for a, b in zip(rise, rise[1:])):
        raise StepFailed(f'the first part does not rise through its fade-in: {figures}')
    if fall - full > -12 or abs(second - second_full) > 1.5:
        raise StepFailed(f'the first part does not fade out while the second comes in at full: {figures}')
    return figures


# --- the royalty list -------------------------------------------------------------------------
def royalty_rows(ev, since):
    """The rows of the royalty lists written since a moment (time.time()), by the header they
    start with."""
    rows = []
    for path in [*ev.stage.home.rglob('*.csv'), *ev.stage.program.parent.rglob('*.csv')]:
        if path.stat().st_mtime < since:
            continue
        text = path.read_text(errors='replace')
        if text.startswith('Titolo,Autore'):
            rows += [line.split(',') for line in text.splitlines()[1:] if line.strip()]
    return rows


@step
def the_royalty_list_names_every_song_played_to_the_last(ev):
    """Two songs each played 7 s, then the program ended while the second plays: the royalty
    list ends with both, the last too, each with the seconds from its start to the next song or the end (7 to 12)."""
    since = time.time()
    first = fixtures.beat_song(ev.stage.home / 'Royalty')
    for path, title in ((first, 'Evening Beat'), (ev.songs['staff'], 'Evening Staff')):
        ev.open_song(path)
        ev.caption_shows(title)
        ev.heard_level(f'{title} heard', -45)
        time.sleep(7)
    # Ended while the last song plays: its line is still open.
    ev.quit_through_the_exit_question()
    rows = royalty_rows(ev, since)
    if len(rows) < 2:
        raise StepFailed(f'the royalty list holds {rows}, not the two songs played')
    for row, title in zip(rows[-2:], ('Evening Beat', 'Evening Staff')):
        played = row[-1].strip()
        if not row[0].startswith(title) or not played.isdigit() or not 7 <= int(played) <= 12:
            raise StepFailed(f'the royalty list does not hold "{title}" with its 7 s: {rows}')
    ev.ensure_program()
    return {'rows': rows}


# --- the background music ---------------------------------------------------------------------
def background_window(ev):
    """The background songs' window, opened from the Tools menu (or shown again)."""
    menu_entry(ev, 'Tools', 20)  # "Background Songs - Background"
    return ev.a.find('the background window', name='Background Songs - Background', timeout=20)


def hide_background_window(ev, window):
    """Its "_" keeps the background armed, its settings taken, with the window out of the way."""
    ev.a.click(ev.a.find('the background window\'s hide button', within=window, role='filler', name='_'))
    wait_for('the background window hidden', lambda: not ev.a.find_all(name='Background Songs - Background'),
             timeout=5)


def stop_background(ev):
    """The background window's stop: it closes and the background is no longer armed, so that
    a STOP of the steps after is followed by silence."""
    window = background_window(ev)
    ev.a.click(ev.a.find('the background window\'s stop', within=window, role='filler', name='\u25a0'))
    wait_for('the background window closed', lambda: not ev.a.find_all(name='Background Songs - Background'),
             timeout=5)
    ev.silence('the background stopped')


def background_with(ev, song):
    """The background window with the song in its list and chosen there: a list without a
    chosen song plays nothing."""
    window = background_window(ev)
    if not ev.a.find_all(role='list item', name=song.stem, within=window):
        ev.a.click(ev.a.find('the "+" of the background songs', within=window, role='filler', name='+'))
        type_path(ev, song)
    ev.a.click(ev.a.find(f'"{song.stem}" in the background list', role='list item', name=song.stem))
    return window


def song_and_rest_db(sound, hz):
    """The level of a song's tone and of all else heard beside it, in dB."""
    spectrum = np.abs(np.fft.rfft(sound * np.hanning(len(sound)))) ** 2
    freqs = np.fft.rfftfreq(len(sound), 1 / RATE)
    near = np.abs(freqs - hz) < 25
    return 10 * np.log10(spectrum[near].sum() + 1e-12), 10 * np.log10(spectrum[~near & (freqs > 60)].sum() + 1e-12)


@step
def background_music_fills_the_pauses_at_its_own_volume_and_gives_way_to_songs(ev):
    """A rising sweep as the only background song: after a song's STOP it starts from its top,
    at the background volume (50) against the songs' (80), 3 to 30 dB below the same file
    played as a song; PLAY of the song stopped stops it (all else 30 dB or more under the
    song's pure tone); the next STOP starts it from its top again (resume off), within 1.5 s."""
    sweep, high = fp.sweep_songs(ev.stage.home / 'Background')
    ev.open_song(sweep)
    ev.caption_shows('Evening Sweep')
    wait_for('the sweep played as a song', lambda: heard_place(ev)[0] > 1, timeout=10)
    as_song = rms_db(ev.listen(1.0))
    ev.click('STOP')
    ev.silence('silence after the sweep')
    hide_background_window(ev, background_with(ev, sweep))
    # A song of a pure tone above the sweep's: what else is heard beside it is the background.
    ev.open_song(high)
    ev.caption_shows('Evening After')
    ev.heard_tone(fp.NEXT_HZ, 'the song before the background')
    ev.click('STOP')
    first = wait_for('the background heard after STOP', lambda: (lambda p: p if p[0] < 3 else None)(heard_place(ev)),
                     timeout=8)
    # Past its fade-in of half a second.
    wait_for('the background 2 s in', lambda: heard_place(ev)[0] > 2, timeout=5)
    level = rms_db(ev.listen(1.0))
    figures = {'first start s': round(first[0], 2), 'background dB': round(level - as_song, 1)}
    if not -30 < level - as_song < -3:
        raise StepFailed(f'the background sounds {level - as_song:+.1f} dB against the same song played, not '
                         f'3 dB or more below it at its own volume: {figures}')
    wait_for('the background 4 s in', lambda: heard_place(ev)[0] > 4, timeout=8)
    # PLAY starts the song loaded again.
    ev.click('PLAY')
    ev.heard_tone(fp.NEXT_HZ, 'the song played again over the background')
    song, rest = song_and_rest_db(ev.listen(1.0), fp.NEXT_HZ)
    figures['beside the song dB'] = round(rest - song, 1)
    if rest - song > -30:
        raise StepFailed(f'the background goes on under the song: {rest - song:+.1f} dB beside its tone')
    ev.click('STOP')
    # The sweep, not what is left of the song's higher tone.
    again = wait_for('the background heard after the second STOP',
                     lambda: (lambda p: p if p[0] < fp.SWEEP_SECONDS else None)(heard_place(ev)), timeout=8)
    figures['second start s'] = round(again[0], 2)
    if again[0] > 1.5:
        raise StepFailed(f'the background came back {again[0]:.1f} s into its song, not from its top: {figures}')
    stop_background(ev)
    return figures


# --- the MP3 export's stereo ------------------------------------------------------------------
SIDE_HZ = (440, 660)   # the left side's tone and the right's


@step
def an_audio_song_saved_as_mp3_keeps_both_sides_apart(ev):
    """A stereo WAV of 8 s, 440 Hz on the left and 660 Hz on the right, saved as MP3 at the
    save window's quality: ffprobe reads two channels, each side holds its own tone 20 dB or
    more above the other's, and the file lasts the song within 1 %."""
    from steps_corpus import audio_song_export, clear_exports, newest_export, read_back
    folder = ev.stage.home / 'Sides'
    folder.mkdir(parents=True, exist_ok=True)
    song = folder / 'Evening Sides.wav'
    subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                    f"aevalsrc='0.4*sin(2*PI*{SIDE_HZ[0]}*t)|0.4*sin(2*PI*{SIDE_HZ[1]}*t)':s=44100:d=8",
                    '-c:a', 'pcm_s16le', str(song)], check=True)
    clear_exports(ev, song.stem)
    ev.open_song(song)
    ev.caption_shows('Evening Sides')
    ev.heard_level('the song heard', -40)
    t0 = time.time()
    audio_song_export(ev, 'Save MP3')
    ev.click('STOP')
    made = newest_export(ev, '.mp3', t0)
    probe = subprocess.run(['ffprobe', '-v', 'error', '-select_streams', 'a:0', '-show_entries', 'stream=channels',
                            '-of', 'default=nw=1:nk=1', str(made)], capture_output=True, text=True).stdout.strip()
    frames, seconds = read_back(made)
    middle = frames[int(1 * RATE):int(7 * RATE)]
    sides = {side: {hz: round(20 * np.log10(max(band_level(middle[:, k], hz), 1e-9)), 1) for hz in SIDE_HZ}
             for k, side in enumerate(('left', 'right'))}
    figures = {'channels': probe, 'seconds': round(seconds, 2), 'dB by side and tone': sides}
    if probe != '2':
        raise StepFailed(f'the MP3 has {probe} channels, not the song\'s two: {figures}')
    if sides['left'][440] - sides['left'][660] < 20 or sides['right'][660] - sides['right'][440] < 20:
        raise StepFailed(f'the MP3\'s sides do not hold their own tones apart: {figures}')
    if abs(seconds / 8 - 1) > 0.01:
        raise StepFailed(f'the MP3 lasts {seconds:.2f} s of the song\'s 8 s: {figures}')
    return figures


# --- a song's settings saved in the database ------------------------------------------------------
def keys_to_the_song(ev):
    """The song list hidden (Escape) and the keys given to the main window."""
    if ev.a.find_all(role='table cell', name='Evening Chime'):
        ev.stage.key('Escape')
        wait_for('the song list hidden', lambda: not ev.a.find_all(role='table cell', name='Evening Chime'), timeout=5)
    keys_to_the_lyric_area(ev)


@step
def a_midi_songs_key_tempo_and_mute_saved_come_back_with_it(ev):
    """The imported MIDI song (one channel, 4, struck every beat) two semitones up, five tempo
    steps up (132 BPM) and its melody channel muted (M), saved with Ctrl+Q: loaded again after
    another song it shows key 2 and 132, stays silent, and with M again sounds two semitones up
    (within a third of a semitone) at the beat of 132 BPM (within 1 %)."""
    from steps_services import play_from_list
    base = note_hz(fixtures.MIDI_NOTE)
    up = base * 2 ** (2 / 12)
    play_from_list(ev, 'Evening Staff')
    ev.heard_tone(base, 'the song before its changes')
    keys_to_the_song(ev)
    ev.stage.key('KP_Add', 'KP_Add')
    ev.heard_tone(up, 'the song two semitones up')
    ev.stage.key(*['Prior'] * 5)
    ev.a.find('the tempo played, "132"', role='label', name='132')
    ev.stage.key('m')
    ev.silence('the melody channel muted')
    ev.stage.key('ctrl+q')
    ev.a.find('the settings saved', role='label', contains='Virtually saved!', timeout=10)
    ev.click('STOP')
    play_from_list(ev, 'Evening Chime')
    ev.heard_tone(fixtures.WAV_HZ, 'another song between')
    ev.click('STOP')
    play_from_list(ev, 'Evening Staff')
    keys_to_the_song(ev)
    key_shown(ev, 2)
    ev.a.find('the saved tempo, "132"', role='label', name='132')
    quiet = rms_db(ev.listen(2.0))
    if quiet > -60:
        raise StepFailed(f'the song loaded again sounds at {quiet:.1f} dB with its melody channel saved muted')
    ev.stage.key('m')
    heard = ev.heard_tone(up, 'the song loaded again, unmuted, two semitones up')
    period = heard_beat(ev, 132 / 120, 'the song loaded again at its saved tempo')
    # Its own key and tempo saved again, unmuted: the steps after play the song as it is.
    ev.stage.key('KP_Subtract', 'KP_Subtract')
    key_shown(ev, 0)
    tempo = ev.a.find('the saved tempo, "132"', role='label', name='132')
    for _ in range(20):
        shown = tempo.name
        if shown == '120':
            break
        ev.stage.key('Next')
        wait_for(f'the tempo shown to move from {shown} after PageDown', lambda: tempo.name != shown, timeout=5,
                 interval=0.05)
    ev.a.find('the song\'s own tempo, "120"', role='label', name='120')
    ev.stage.key('ctrl+q')
    ev.a.find('the settings saved again', role='label', contains='Virtually saved!', timeout=10)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'muted dB': round(quiet, 1), 'unmuted Hz': round(heard['hz'], 1), 'beat s': round(period, 4)}


# --- the options' audio fades -------------------------------------------------------------------
FADE_IN_MS, FADE_OUT_MS = 100, 1000


def options_file(ev):
    found = list(ev.stage.home.rglob('tbopt.ini')) + list(ev.stage.program.parent.rglob('tbopt.ini'))
    if not found:
        raise StepFailed('no options file tbopt.ini written')
    return max(found, key=lambda p: p.stat().st_mtime)


def set_options_rows(ev, values):
    """Options file rows ("value,"label"") given new values while the program is closed."""
    path = options_file(ev)
    text = path.read_bytes().decode('cp1252')
    for label, value in values.items():
        text, count = re.subn(rf'^[^\r\n]*,"{re.escape(label)}"\r?$', f'{value},"{label}"\r', text, flags=re.M)
        if count != 1:
            raise StepFailed(f'the options file has {count} rows "{label}"')
    path.write_bytes(text.encode('cp1252'))


def options_row(ev, label):
    text = options_file(ev).read_bytes().decode('cp1252')
    found = re.search(rf'^([^\r\n]*),"{re.escape(label)}"\r?$', text, flags=re.M)
    return found.group(1) if found else None


def with_options(ev, values, judged):
    """The program ended, the options file given those rows, the program started again and
    judged; then the rows put back as they were for the steps after, the program ended
    through its exit question after a pass, ended at once after a failure."""
    ev.quit_through_the_exit_question()
    kept = {label: options_row(ev, label) for label in values}
    set_options_rows(ev, values)
    ev.ensure_program()
    passed = False
    try:
        figures = judged()
        passed = True
        return figures
    finally:
        if passed:
            ev.quit_through_the_exit_question()
        else:
            ev.stage.quit_program(kill=True)
        set_options_rows(ev, kept)
        ev.ensure_program()


@step
def the_scrolling_mode_sings_with_a_text_texture_of_no_size_in_the_options(ev):
    """The options file's text-texture size hand-edited to 0: the scrolling mode sings as it
    does with the texture's own size."""
    return with_options(ev, {'dxt': '0'}, lambda: steps_foreign.the_scrolling_karaoke_mode_sings_on_the_main_window(ev))


@step
def the_options_keep_the_audio_fade_in_and_fade_out_each_its_own(ev):
    """Smooth fade-in 100 ms and fade-out 1000 ms in the options file, the options opened and
    applied, the program started again: the file keeps each, and an audio song rises to full
    within 0.35 s of its first sound and, stopped, falls to silence over 0.6 to 1.6 s."""
    def judged():
        # On a small screen Apply lies below its edge, not showing: found all the same.
        open_options(ev, 'the options window', role='push button', name='Apply', showing=False)
        apply_options(ev)
        stored = {label: options_row(ev, label) for label in ('Smoothin', 'Smoothout')}
        if stored != {'Smoothin': str(FADE_IN_MS), 'Smoothout': str(FADE_OUT_MS)}:
            raise StepFailed(f'the options applied keep {stored}, not fade-in {FADE_IN_MS} and fade-out {FADE_OUT_MS}')
        ev.quit_through_the_exit_question()
        ev.ensure_program()
        mark = ev.stage.recorder.mark()
        ev.open_song(ev.songs['wav'])
        ev.caption_shows('Evening Chime')
        ev.heard_tone(fixtures.WAV_HZ, 'the song with its fades')
        ev.click('STOP')
        ev.silence('silence after the fade-out', timeout=5)
        levels = envelope_db(ev.stage.recorder.since(mark), window=0.02)
        loud = max(levels)
        first = next(i for i, v in enumerate(levels) if v > -60)
        full = next(i for i, v in enumerate(levels) if v > loud - 1)
        last_full = max(i for i, v in enumerate(levels) if v > loud - 1)
        quiet = next(i for i in range(last_full, len(levels)) if levels[i] < -60)
        rise, fall = (full - first) * 0.02, (quiet - last_full) * 0.02
        figures = {'options file': stored, 'rise s': round(rise, 2), 'fall s': round(fall, 2)}
        if rise > 0.35 or not 0.6 <= fall <= 1.6:
            raise StepFailed(f'the song rises over {rise:.2f} s and falls over {fall:.2f} s, not the '
                             f'{FADE_IN_MS} ms and {FADE_OUT_MS} ms chosen: {figures}')
        return figures
    return with_options(ev, {'Smoothin': FADE_IN_MS, 'Smoothout': FADE_OUT_MS}, judged)


@step
def background_music_waits_the_minute_chosen(ev):
    """The wait before background music stored as one minute: the background window shows
    "1 minute" and, hidden, keeps it; after a song's STOP the background stays away 55 s and
    comes within 75 s."""
    def judged():
        sweep, _ = fp.sweep_songs(ev.stage.home / 'Background')
        window = background_with(ev, sweep)
        ev.a.find('the wait shown as "1 minute"', within=window, name='1 minute')
        hide_background_window(ev, window)
        ev.open_song(ev.songs['mid'])
        ev.caption_shows('Evening Melody')
        ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song before the wait')
        ev.click('STOP')
        stopped = time.monotonic()
        ev.silence('silence after the song', timeout=5)
        wait_for('the background after its minute', lambda: rms_db(ev.listen(0.3)) > -45, timeout=75, interval=0)
        waited = time.monotonic() - stopped
        stop_background(ev)
        if waited < 55:
            raise StepFailed(f'the background came {waited:.0f} s after STOP, with a minute to wait')
        return {'waited s': round(waited, 1)}
    return with_options(ev, {'bkgtimewait': 60000}, judged)


# --- the count-down bar on each screen ---------------------------------------------------------------
@step
def the_count_down_bar_stands_only_on_the_screen_ticked_for_it(ev):
    """The options file with the count-down bar on the audience monitor only, the options
    opened and applied: through a rest of the melody the monitor shows the bar (2000 pixels of
    its ground or more) and the main window's lyric area never does (under 500)."""
    from steps_evening import countdown_pixels

    def judged():
        open_options(ev, 'the options window', role='push button', name='Apply', showing=False)
        apply_options(ev)
        monitor = ev.monitor_shown()
        box = ev.a.extents_box(monitor)
        ev.open_song(fixtures.pause_song(ev.stage.home / 'Pause'))
        ev.caption_shows('Evening Pause')
        seen = {'main': 0, 'monitor': 0}

        def bar_on_the_monitor():
            shot = ev.stage.screenshot()
            seen['monitor'] = max(seen['monitor'], countdown_pixels(shot.crop(box)))
            # The main window where the monitor, always on top, does not cover it.
            shot.paste((0, 0, 0), box)
            seen['main'] = max(seen['main'], countdown_pixels(ev.lyric_area(shot)))
            return seen['monitor'] > 2000
        try:
            wait_for('the count-down bar on the monitor in the rest', bar_on_the_monitor, timeout=12, interval=0.1)
        except StepFailed:
            raise StepFailed(f'no count-down bar on the monitor through the rest: pixels of its ground {seen}') from None
        # The rest's two seconds more, looked at on both.
        until = time.monotonic() + 2
        while time.monotonic() < until:
            bar_on_the_monitor()
        ev.click('STOP')
        ev.silence('silence after STOP')
        ev.monitor_shown(False)
        if seen['main'] >= 500:
            raise StepFailed(f'the main window shows the count-down bar it is not ticked for: {seen}')
        return {'bar pixels': seen}
    return with_options(ev, {'Mmon_bar': '#FALSE#', 'Kmon_bar': '#TRUE#'}, judged)


# --- the song events' channel choices ------------------------------------------------------------
BASS_NOTE, MELODY_NOTE, HAT_NOTE = 45, 78, 42   # 110 Hz on channel 2, 740 Hz on channel 1 (off the bass's harmonics), a hi-hat


def band_db(sound, hz):
    return 20 * np.log10(max(band_level(sound, hz), 1e-9))


def highs_db(sound):
    """The level of what a hi-hat sounds, above 4 kHz."""
    spectrum = np.abs(np.fft.rfft(sound * np.hanning(len(sound)))) ** 2
    freqs = np.fft.rfftfreq(len(sound), 1 / RATE)
    return 10 * np.log10(spectrum[freqs > 4000].sum() / len(sound) + 1e-12)


@step
def the_song_events_solo_the_drums_then_the_bass_and_drums(ev):
    """A MIDI song of a melody (channel 1), a bass (channel 2) and a hi-hat (channel 10), each
    struck every beat, with a "solo drums" track event at 3 s and a "bass and drums" one at
    6.5 s: after the first only the hi-hat is heard (melody and bass 20 dB or more down, the
    hi-hat within 6 dB), after the second the bass is back and the melody still gone."""
    import mido
    mid = fixtures.new_midi()
    track = mid.tracks[0]
    track.append(mido.Message('program_change', channel=1, program=33, time=0))
    for beat in range(20):
        for channel, note in ((0, MELODY_NOTE), (1, BASS_NOTE), (9, HAT_NOTE)):
            track.append(mido.Message('note_on', channel=channel, note=note, velocity=100, time=0))
        track.append(mido.Message('note_off', channel=0, note=MELODY_NOTE, velocity=0, time=400))
        track.append(mido.Message('note_off', channel=1, note=BASS_NOTE, velocity=0, time=0))
        track.append(mido.Message('note_off', channel=9, note=HAT_NOTE, velocity=0, time=0))
        track.append(mido.Message('note_on', channel=0, note=MELODY_NOTE, velocity=0, time=80))
    song = fixtures.saved_midi(mid, ev.stage.home / 'Track Events', 'Evening Tracks.mid')
    # Track events (type 18): p1 2 solos the drums, p1 1 the bass and the drums.
    pathlib.Path(str(song) + '.tevn').write_bytes(b'3000,18,2,0,0,0,""\r\n6500,18,1,0,0,0,""\r\n')
    mark = ev.stage.recorder.mark()
    ev.open_song(song)
    ev.caption_shows('Evening Tracks')
    clock = ev.song_clock(mark, beat=fixtures.BEAT, what='the song of the track events')
    wait_for('9.5 s of the song', lambda: clock(time.monotonic()) > 9.5, timeout=20, interval=0.1)
    ev.click('STOP')
    sound = ev.stage.recorder.since(mark)
    # The frame of the recording where the song's time 0 falls.
    now = time.monotonic()
    zero = ev.stage.recorder.frame_at(now) - mark // 4 - int(clock(now) * RATE)

    def part(a, b):
        """The sound from a to b seconds of the song."""
        return sound[zero + int(a * RATE):zero + int(b * RATE)]
    melody_hz, bass_hz = note_hz(MELODY_NOTE), note_hz(BASS_NOTE)
    levels = {name: {'melody': round(band_db(part(a, b), melody_hz), 1), 'bass': round(band_db(part(a, b), bass_hz), 1),
                     'hi-hat': round(highs_db(part(a, b)), 1)}
              for name, (a, b) in (('all', (0.5, 2.5)), ('solo drums', (3.5, 6.0)), ('bass and drums', (7.0, 9.0)))}
    ev.silence('silence after STOP')
    full, drums, both = levels['all'], levels['solo drums'], levels['bass and drums']
    if drums['melody'] > full['melody'] - 20 or drums['bass'] > full['bass'] - 20 or abs(drums['hi-hat'] - full['hi-hat']) > 6:
        raise StepFailed(f'"solo drums" leaves more than the hi-hat: {levels} (dB)')
    if abs(both['bass'] - full['bass']) > 6 or both['melody'] > full['melody'] - 20 or abs(both['hi-hat'] - full['hi-hat']) > 6:
        raise StepFailed(f'"bass and drums" does not bring the bass back alone with the hi-hat: {levels} (dB)')
    return {'dB': levels}


# --- auto-next switched off -------------------------------------------------------------------
@step
def with_auto_next_off_a_song_from_the_list_ends_in_silence(ev):
    """The options file with auto-next off: the list's first song (the 6 s WAV) played from the
    list is heard to its end, and nothing follows it for 4 s (below -60 dB)."""
    from steps_services import play_from_list

    def judged():
        play_from_list(ev, 'Evening Chime')
        ev.heard_tone(fixtures.WAV_HZ, 'the first song of the list')
        ev.silence('the song ended', timeout=10)
        after = rms_db(ev.listen(4.0))
        if after > -60:
            raise StepFailed(f'with auto-next off another song follows the first: {after:.1f} dB heard after it')
        return {'after the song dB': round(after, 1)}
    return with_options(ev, {'Auto next': '#FALSE#'}, judged)


# --- the sampler in mono ------------------------------------------------------------------------
@step
def in_mono_a_second_pad_cuts_the_first(ev):
    """The sampler set to one pad at a time in the options file: a pad of 660 Hz, then a pad
    of 1250 Hz pressed while it sounds: the second is heard alone, the first 30 dB or more
    under it."""
    def judged():
        ev.stage.key('Escape')  # the song list hidden: S is the sampler's key
        ev.stage.key('s')
        _, high = fp.sweep_songs(ev.stage.home / 'Pads')
        first = load_free_pad(ev, ev.songs['wav'])
        second = load_free_pad(ev, high)
        ev.stage.key(first)
        ev.heard_tone(fixtures.WAV_HZ, 'the first pad')
        ev.stage.key(second)
        ev.heard_tone(fp.NEXT_HZ, 'the second pad')
        sound = ev.listen(1.0)
        levels = {'first pad dB': round(band_db(sound, fixtures.WAV_HZ), 1), 'second pad dB': round(band_db(sound, fp.NEXT_HZ), 1)}
        ev.click('Stop')
        ev.silence('silence after the pads\' Stop')
        ev.stage.key('s')
        if levels['first pad dB'] > levels['second pad dB'] - 30:
            raise StepFailed(f'in mono the first pad sounds on under the second: {levels}')
        return levels
    return with_options(ev, {'SampleMono': '#TRUE#'}, judged)


# --- the lyric offset ---------------------------------------------------------------------------
LYRIC_OFFSET_MS = 500


@step
def the_lyric_offset_of_the_options_sings_the_kar_that_much_later(ev):
    """The options file with a lyric offset of +500 ms, the options opened and applied, the
    program started again: the KAR's syllables turn red half a second after their beats,
    each within 0.15 s."""
    from steps_evening import kar_in_step

    def judged():
        open_options(ev, 'the options window', role='push button', name='Apply', showing=False)
        apply_options(ev)
        stored = options_row(ev, 'OFFSETKAR')
        ev.quit_through_the_exit_question()
        ev.ensure_program()
        mark = ev.stage.recorder.mark()
        ev.open_song(ev.songs['kar'])
        ev.caption_shows('Evening Karaoke')
        seen = kar_in_step(ev, mark, {'the main window': ev.lyric_box()}, 'the KAR half a second late',
                           late=LYRIC_OFFSET_MS / 1000)
        ev.click('STOP')
        ev.silence('silence after STOP')
        return {'options file': stored, 'syllables seen in step': seen}
    return with_options(ev, {'OFFSETKAR': LYRIC_OFFSET_MS}, judged)


# --- a quick locator ------------------------------------------------------------------------------
@step
def a_quick_locator_takes_the_first_free_place(ev):
    """The WAV of the list played in the song editor, L pressed 2 s in and the markers saved:
    the database holds the mark as its first locator, 2 to 4.5 s in, and no second one."""
    from steps_services import database_rows, song_editor_at
    song = 'Evening Chime'
    rec = song_editor_at(ev, song, fixtures.WAV_HZ, 2)
    ev.stage.key('l')
    wait_for('the quick locator in the markers grid', lambda: any(
        (c.name or '').isdigit() and int(c.name) > 0 for c in ev.a.find_all(role='table cell')), timeout=5)
    ev.click('STOP')
    rx, ry = ev.a.extents(rec)[:2]
    ev.a.click(min(ev.a.find_all(role='filler', name='Save'),
                   key=lambda b: abs(ev.a.extents(b)[0] - rx) + abs(ev.a.extents(b)[1] - ry)))
    # The database read once it holds the song's markers: the saved notice is brief.
    rows = wait_for('the markers in the database', lambda: [
        r[1:] for r in database_rows(ev, 'SELECT s.Title, l.Loc1, l.Loc2 FROM Locatori l '
                                         'JOIN Songs s ON s.ID = l.ID_Song') if r[0] == song], timeout=10)
    ev.stage.key('ctrl+alt+p')  # the performance view again
    if len(rows) != 1 or not 2000 <= float(rows[0][0] or 0) <= 4500 or float(rows[0][1] or 0) > 0:
        raise StepFailed(f'the database holds the locators {rows} of the song, not one first locator 2 s in')
    return {'locators 1 and 2 ms': rows[0]}


# --- the fade quick icon --------------------------------------------------------------------------
QUICK_ICON_RECORD, FADE_COMMAND, FADE_ICON = 128, 20, 14   # the 15th icon, PLY by default, made a fade


@step
def the_fade_quick_icon_fades_the_song_out(ev):
    """The quick icons' file with its 15th icon made the fade command ("FAD"): pressed 1.5 s
    into a 30 s tone, the song falls away gradually (a second after the press still above
    -40 dB against its level before) to silence within 8 s, and nothing plays after it."""
    ev.quit_through_the_exit_question()
    path = ev.stage.program.parent / 'quickcfg.qic'
    kept = path.read_bytes()
    icons = bytearray(kept)
    at = FADE_ICON * QUICK_ICON_RECORD
    icons[at:at + 3] = b'FAD'
    icons[at + 35] = FADE_COMMAND
    path.write_bytes(bytes(icons))
    ev.ensure_program()
    try:
        ev.open_song(fixtures.tagged_song(ev.stage.home / 'Fade Icon'))
        ev.caption_shows('Tagged Song')
        ev.heard_tone(fixtures.MP3_HZ, 'the song before the fade')
        before = rms_db(ev.listen(0.5))
        ev.click('FAD')
        pressed = time.monotonic()
        time.sleep(0.75)
        falling = rms_db(ev.listen(0.5)) - before
        ev.silence('the song faded out', timeout=8)
        faded = time.monotonic() - pressed
        after = rms_db(ev.listen(3.0))
        figures = {'a second after the press dB': round(falling, 1), 'silent after s': round(faded, 1),
                   'after the fade dB': round(after, 1)}
        if falling < -40 or after > -60:
            raise StepFailed(f'the fade icon does not fade the song out gradually to silence: {figures}')
        return figures
    finally:
        ev.stage.quit_program(kill=True)
        path.write_bytes(kept)
        ev.ensure_program()
