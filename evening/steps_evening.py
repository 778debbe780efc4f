"""The first evening's steps: the library, the song kinds, the stand, the exports, the mixer,
the sounds and the hostile files, in the order a performer meets them."""
import pathlib
import subprocess
import time

import numpy as np

import fixtures
from show import HighlightJudge, beat_period, envelope_period, note_hz, semitones, step, watch_the_highlight
from station import RATE, StepFailed, onsets, pitch, rms_db, strikes, wait_for


@step
def first_start(ev):
    t0 = time.monotonic()
    ev.first_start()
    shown = time.monotonic() - t0
    # Every named control of the main window lies inside the screen.
    outside = []
    for node in ev.a.find_all():
        if not node.name or node.getRoleName() not in ('filler', 'label', 'menu item', 'push button'):
            continue
        try:
            x, y, w, h = ev.a.extents(node)
        except Exception:
            continue
        cx, cy = x + w // 2, y + h // 2
        if not (0 <= cx < ev.w and 0 <= cy < ev.h):
            outside.append(f'{node.name} at {x},{y}')
    if outside:
        raise StepFailed('controls outside the screen: ' + ', '.join(outside[:10]))
    for name in ('PLAY', 'STOP', 'NEXT', 'PNO'):
        ev.control(name)
    return {'seconds to the main window': round(shown, 1)}


def label_value(ev, prefix):
    for node in ev.a.find_all(role='label', contains=prefix):
        if node.name.startswith(prefix):
            return node.name[len(prefix):].strip(' :')
    return None


def import_the_songs_folder(ev):
    """The songs' folder imported from the open database window, tags read: the import's result."""
    ev.a.click(ev.a.find('the song folder', role='list item', name='Evening Songs'), double=True)
    ev.a.find('the songs in the file list', role='list item', name='Evening Melody.mid')
    return import_the_files_shown(ev)


def import_the_files_shown(ev):
    """Every file of the folder the open database window's explorer shows imported, tags
    read: the import's result."""
    ev.a.click([n for n in ev.a.find_all(role='filler', name='All')
                if ev.a.extents(n)[1] > ev.a.extents(ev.control('Import'))[1] - 5][0])
    ev.click('Import')
    # The import window: tags read (no quick import), then its own Import.
    ev.a.click(ev.a.find('"Quick import"', role='check box', contains='Quick import'))
    ev.a.click(ev.a.find_all(role='filler', name='Import')[-1])
    told = ev.a.find('the import\'s result', role='label', contains='Import of ', timeout=60).name
    ev.a.click(ev.a.find('the result\'s OK', role='push button', name='OK'))
    return told


@step
def import_a_folder_through_the_database_window(ev):
    ev.stage.key('ctrl+alt+d')
    ev.a.click(ev.a.find('the empty database question\'s "NO"', role='push button', name='NO',
                         timeout=30))
    told = import_the_songs_folder(ev)
    total = wait_for('the imported rows in the grid',
                     lambda: (lambda t: t if t not in (None, '0') else None)(label_value(ev, 'Total')))
    # Every song but the broken MP3 is a row; the MP3's tags gave its artist.
    expected = str(sum(1 for p in ev.songs['broken'].parent.iterdir() if p.is_file()) - 1)
    if total != expected:
        raise StepFailed(f'{told}; the grid counts {total} songs, expected {expected}')
    ev.a.find('the artist read from the MP3\'s tags', role='table cell', name='The Testers')
    # Find by title: the preview shows the song found.
    ev.click('Find')
    ev.stage.type('Tone')
    ev.stage.key('Return')
    wait_for('"Evening Tone" in the preview', lambda: any(
        ev.a.text(t) == 'Evening Tone' for t in ev.a.find_all(role='text')))
    ev.stage.key('Escape')
    # An artist edited in the grid is stored: the sqlite3 tool reads it from the database file.
    ev.a.click(ev.a.find('"Edit"', role='radio button', name='Edit'))
    chime = ev.a.find('the WAV\'s row', role='table cell', name='Evening Chime')
    row_y = ev.a.extents(chime)[1]
    artist = [c for c in ev.a.find_all(role='table cell')
              if ev.a.extents(c)[1] == row_y and ev.a.extents(c)[0] > ev.a.extents(chime)[0] + 10][0]
    ev.a.click(artist, double=True)
    ev.stage.type('Night Band')
    ev.stage.key('Return')
    database = ev.stage.program.parent / 'Database' / 'TB6.tb6pro'
    wait_for('the edited artist in the database file', lambda: subprocess.run(
        ['sqlite3', str(database), "SELECT Interpreter FROM Songs WHERE ID = 1"],
        capture_output=True, text=True).stdout.strip() == 'Night Band')
    ev.click('Performance')
    ev.a.click(ev.a.find('the return question\'s "YES"', role='push button', name='YES'))
    ev.main_window()
    return {'told': told}


def tone_stretches(samples, tones, window=0.05):
    """Where each of some tones is heard: per window of sound the tone nearest its strongest
    frequency (within 3 %), and the stretches each holds, as (tone, start s, end s)."""
    n = int(window * RATE)
    held = []
    for i in range(0, len(samples) - n + 1, n):
        x = samples[i:i + n]
        hz = pitch(x) if rms_db(x) > -50 else 0
        near = min(tones, key=lambda t: abs(hz / t - 1))
        held.append(near if abs(hz / near - 1) < 0.03 else None)
    stretches = []
    for k, tone in enumerate(held):
        if stretches and stretches[-1][0] == tone and k * window - stretches[-1][2] < 0.3:
            stretches[-1][2] = (k + 1) * window
        elif tone is not None:
            stretches.append([tone, k * window, (k + 1) * window])
    return [tuple(s) for s in stretches if s[2] - s[1] >= 0.5]


def video_library_mapped(ev):
    """Whether the program has the video playing library loaded, as its memory map tells."""
    maps = pathlib.Path(f'/proc/{ev.stage.app.pid}/maps').read_text()
    return any(line.endswith('/libTFFPlayer.so') for line in maps.splitlines())


@step
def a_song_stopped_before_any_video_leaves_the_video_library_unloaded(ev):
    """A MIDI song played and stopped before any video: the stop does not start the video
    library (FFmpeg and its threads for nothing). The video song then loads it."""
    if video_library_mapped(ev):
        raise StepFailed('the video library is loaded before any song played')
    ev.open_song(ev.songs['mid'])
    ev.caption_shows('Evening Melody')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the MIDI song before STOP')
    ev.click('STOP')
    ev.silence('silence after STOP')
    if video_library_mapped(ev):
        raise StepFailed("a MIDI song's STOP loaded the video library")
    ev.open_song(ev.songs['mp4'])
    ev.caption_shows('Evening Clip')
    ev.heard_tone(fixtures.VIDEO_HZ, 'the video song')
    wait_for('the video library loaded by the video song', lambda: video_library_mapped(ev), timeout=5)
    ev.click('STOP')
    ev.silence('silence after STOP, the clip not at its end', timeout=2)
    return {'video library after the MIDI song': 'not loaded', 'after the video song': 'loaded'}


@step
def a_song_list_plays_through(ev):
    """Each song follows the one before by itself, heard to its end: the WAV (6 s), the video
    (12 s), each within 2 % of its length, then the KAR."""
    ev.stage.key('F1')
    first = ev.a.find('the song list', role='table cell', name='Evening Chime')
    ev.a.click(first)
    mark = ev.stage.recorder.mark()
    ev.stage.key('Return')
    ev.heard_tone(fixtures.WAV_HZ, 'the first song, the WAV')
    ev.heard_tone(fixtures.VIDEO_HZ, 'the second song, the video', timeout=20)
    ev.caption_shows('Evening Clip')
    kar = note_hz(fixtures.KAR_NOTE)
    ev.heard_tone(kar, 'the third song, the KAR', timeout=25)
    ev.caption_shows('Evening Karaoke')
    heard = tone_stretches(ev.stage.recorder.since(mark), [fixtures.WAV_HZ, fixtures.VIDEO_HZ, kar])
    played = [(tone, round(end - start, 2)) for tone, start, end in heard]
    order = [tone for tone, _ in played]
    if order[:3] != [fixtures.WAV_HZ, fixtures.VIDEO_HZ, kar]:
        raise StepFailed(f'the songs were heard in another order: {played} (Hz, s)')
    for (tone, seconds), length, name in zip(played, (6, 12), ('the WAV', 'the video')):
        if abs(seconds / length - 1) > 0.02:
            raise StepFailed(f'{name} was heard for {seconds} s of its {length} s: {played} (Hz, s)')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'heard (Hz, s)': played[:3]}


@step
def the_search_panel_finds_a_title_in_the_list_and_it_plays(ev):
    """From another song loaded, the search finds the KAR in list F1 and Return plays it: the
    title shows the KAR, not the song before, and its tone is heard."""
    ev.open_song(ev.songs['mp3'])
    ev.a.find('the title "Evening Tone" before the search', role='label', name='Evening Tone')
    ev.click('STOP')
    ev.silence('silence after STOP before the search')
    ev.stage.key('F1')
    # The list's current cell on another entry than the one to be found: Return plays the
    # entry found, not the list's current one.
    ev.a.click(ev.a.find('the song list', role='table cell', name='Evening Chime'))
    # Backspace opens the search panel (made at this first need) for list F1. On the list the
    # keys are its type-ahead: a click on the lyric area gives them to the main window.
    x, y, w, h = ev.main_rect()
    ev.stage.click(x + w // 2, y + 100)
    ev.stage.key('BackSpace')
    title = ev.a.find('the search panel', role='label', name='Search in F1')
    listed = sum(1 for c in ev.a.find_all(role='table cell') if (c.name or '').startswith('Evening '))
    ev.a.find('the panel\'s count of the list', role='label', name=f'{listed} / {listed}')
    tx, ty, tw, th = ev.a.extents(title)
    # Its text field, under its title, has the keys once shown.
    ev.stage.type('Nothing Like It')
    ev.stage.key('Return')
    ev.a.find('the search\'s "NO RESULT !"', role='label', name='NO RESULT !')
    ev.stage.click(tx + 30, ty + th + 10)
    ev.stage.key('ctrl+a')
    ev.stage.type('Karaoke')
    ev.stage.key('Return')
    # The entry found becomes the list's current cell, with the keys: Return plays it, not
    # the list's first entry.
    ev.stage.key('Return')
    # The title label, not the list's cell of the same name, and the song before gone from it.
    wait_for('the title "Evening Karaoke" where "Evening Tone" stood', lambda: ev.a.find_all(
        role='label', name='Evening Karaoke') and not ev.a.find_all(role='label', name='Evening Tone'))
    ev.heard_tone(note_hz(fixtures.KAR_NOTE), 'the KAR found by the search')
    ev.click('STOP')
    ev.silence('silence after STOP')


@step
def midi_song_heard_with_lyrics_in_step(ev):
    mark = ev.stage.recorder.mark()
    ev.open_song(ev.songs['mid'])
    ev.caption_shows('Evening Melody')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the MIDI song')
    # Each syllable turns red at its beat, as heard.
    clock = ev.song_clock(mark, beat=fixtures.BEAT, what='the MIDI song')
    box = ev.lyric_box()
    judge = HighlightJudge(fixtures.syllables(24, 'lyrics'))
    watch_the_highlight(ev, clock, {'the main window': lambda image: image.crop(box)},
                        {'the main window': judge}, until=7.0)
    reached = judge.verdict('the MIDI song', least=6)
    ev.click('STOP')
    return {'syllables seen in step': reached}


def countdown_pixels(image):
    """Pixels of the count-down bar's ground, the options' "ScLineCol" (118, 134, 124)."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    return int(((np.abs(a[..., 0] - 118) < 10) & (np.abs(a[..., 1] - 134) < 10) & (np.abs(a[..., 2] - 124) < 10)).sum())


@step
def the_count_down_bar_runs_before_singing(ev):
    """A rest of three seconds in the melody: the main window's bar runs down through it and
    is gone once the singing is back."""
    ev.open_song(fixtures.pause_song(ev.stage.home / 'Pause'))
    ev.caption_shows('Evening Pause')
    shown = wait_for('the count-down bar in the rest', lambda: countdown_pixels(ev.lyric_area(ev.stage.screenshot())) > 2000,
                     timeout=10, interval=0.1)
    wait_for('the count-down bar gone when the singing is back',
             lambda: countdown_pixels(ev.lyric_area(ev.stage.screenshot())) < 500, timeout=8, interval=0.1)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'bar shown': bool(shown)}


def key_shown(ev, semitones):
    """The key is shown between the transport's flat and sharp buttons."""
    flat, sharp = ev.a.extents(ev.control('b'))[0], ev.a.extents(ev.control('#'))[0]
    wait_for(f'the key "{semitones}" shown beside the transport', lambda: [
        n for n in ev.a.find_all(role='label', name=str(semitones)) if flat < ev.a.extents(n)[0] < sharp])


def heard_beat(ev, ratio, what, seconds=4.0):
    """The beat heard over some seconds within 1 % of the file's beat at the asked tempo ratio."""
    x = ev.listen(seconds)
    if rms_db(x) < -50:
        raise StepFailed(f'{what} is not heard: {rms_db(x):.1f} dB')
    period = envelope_period(x)
    wanted = fixtures.BEAT / ratio
    if abs(period / wanted - 1) > 0.01:
        raise StepFailed(f'{what}: the beat is {period:.4f} s, the tempo asked gives {wanted:.4f} s')
    return period


def left_seconds(ev):
    """The time left shown and the moment it was read."""
    t0 = time.monotonic()
    text = time_left(ev)
    moment = (t0 + time.monotonic()) / 2
    if not text.startswith('-'):
        raise StepFailed(f'the time left reads {text!r}')
    minutes, seconds = text[1:].split(':')
    return int(minutes) * 60 + int(seconds), moment


@step
def key_up_and_tempo_up_heard(ev):
    """A MIDI song of 30 s two semitones up and five tempo steps (+10 %) up: heard in its new
    key, its beat shorter by the tempo asked, and the time left recomputed at that tempo."""
    mark = ev.stage.recorder.mark()
    ev.open_song(ev.songs['staff'])
    ev.caption_shows('Evening Staff')
    base = note_hz(fixtures.MIDI_NOTE)
    ev.heard_tone(base, 'the MIDI song before the key change')
    ev.stage.key('KP_Add', 'KP_Add')
    ev.heard_tone(base * 2 ** (2 / 12), 'the MIDI song two semitones up')
    key_shown(ev, 2)
    ev.stage.key('Prior', 'Prior', 'Prior', 'Prior', 'Prior')
    ev.a.find('the tempo played, "132", shown beside the transport', role='label', name='132')
    period = heard_beat(ev, 132 / 120, 'the MIDI song five tempo steps up')
    # Where the song stands: the beats heard since its start, the last one's part played at
    # the new tempo.
    left, moment = left_seconds(ev)
    heard = strikes(ev.stage.recorder.since(mark))
    frame = ev.stage.recorder.frame_at(moment) - mark // 4
    struck = [t for t in heard if t * RATE <= frame]
    if any(not 0.4 < b - a < 0.55 for a, b in zip(struck, struck[1:])):
        raise StepFailed(f'the beats heard are uneven, a note missed or doubled: {np.diff(struck).round(3)}')
    position = (len(struck) - 1) * fixtures.BEAT + (frame / RATE - struck[-1]) * 1.1
    wanted = (30 - position) / 1.1
    if abs(left - wanted) > 1:
        raise StepFailed(f'the time left reads {left} s at {position:.1f} s of the song; at the tempo '
                         f'played {wanted:.1f} s are left')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'beat after five steps up': round(period, 4), 'time left s': left,
            'time left wanted s': round(wanted, 1)}


@step
def key_and_tempo_of_an_audio_song_heard(ev):
    """An MP3 struck on every beat, two semitones up and ten tempo steps (+10 %) up: its sound
    follows the key shown, and its beat the tempo shown, in the new key still."""
    ev.open_song(fixtures.beat_song(ev.stage.home / 'Beat'))
    ev.caption_shows('Evening Beat')
    ev.heard_tone(fixtures.MP3_HZ, 'the MP3 before the key change')
    ev.stage.key('KP_Add', 'KP_Add')
    key_shown(ev, 2)
    up = fixtures.MP3_HZ * 2 ** (2 / 12)
    ev.heard_tone(up, 'the MP3 two semitones up')
    ev.stage.key(*['Prior'] * 10)
    ev.a.find('the tempo played, "110%", shown beside the transport', role='label', name='110%')
    period = heard_beat(ev, 1.1, 'the MP3 ten tempo steps up')
    ev.heard_tone(up, 'the MP3 faster, in its key still')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'beat after ten steps up': round(period, 4)}


@step
def key_of_a_video_song_heard(ev):
    """The clip two semitones up: its sound follows the key shown, and its picture goes on."""
    ev.open_song(ev.songs['mp4'])
    ev.caption_shows('Evening Clip')
    ev.heard_tone(fixtures.VIDEO_HZ, 'the clip before the key change')
    ev.stage.key('KP_Add', 'KP_Add')
    key_shown(ev, 2)
    ev.heard_tone(fixtures.VIDEO_HZ * 2 ** (2 / 12), 'the clip two semitones up')
    ev.click('STOP')
    ev.silence('silence after STOP')


def sung_pixels(image):
    """Pixels of the sung part's colour, the red of the default lyric colours."""
    a = np.asarray(image, dtype=np.int16)
    return int(((np.abs(a[..., 0] - 249) < 12) & (np.abs(a[..., 1] - 30) < 12)
                & (np.abs(a[..., 2] - 30) < 12)).sum())


def kar_in_step(ev, mark, screens, what, late=0.0):
    """The KAR, loaded since mark, sung in step on each of the screens (name -> crop box):
    its syllables of words of their own, from 2 s to 7.5 s, each red at its beat, or late
    seconds after it."""
    clock = ev.song_clock(mark, beat=fixtures.BEAT, what='the KAR')
    judges = {name: HighlightJudge(fixtures.syllables(20, 'text', start=late)) for name in screens}
    watch_the_highlight(ev, clock, {name: (lambda box: lambda image: image.crop(box))(box)
                                    for name, box in screens.items()}, judges, until=7.5)
    return {name: judge.verdict(f'{what} on {name}', least=6) for name, judge in judges.items()}


@step
def audience_monitor_shows_the_lyrics(ev):
    """The KAR in step on the monitor and, where the monitor (always on top) leaves it in
    sight, on the main window too: on a small screen it covers the main window's lyrics, which
    the steps that sing with the monitor closed judge."""
    monitor = ev.monitor_shown()
    mark = ev.stage.recorder.mark()
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    screens = {'the monitor': ev.a.extents_box(monitor)}
    mx0, my0, mx1, my1 = screens['the monitor']
    lx0, ly0, lx1, ly1 = ev.lyric_box()
    if mx1 <= lx0 or lx1 <= mx0 or my1 <= ly0 or ly1 <= my0:
        screens['the main window'] = ev.lyric_box()
    seen = kar_in_step(ev, mark, screens, 'the KAR')
    # STOP while it sings: after it the audience sees the logo, no lyrics.
    ev.click('STOP')
    ev.silence('silence after STOP')
    wait_for('the logo and no lyrics on the monitor after STOP',
             lambda: (lambda m: sung_pixels(m) == 0 and logo_pixels(m) > 500)(ev.seen(monitor)))
    ev.monitor_shown(False)
    # Ctrl+K, through the window's keys, opens the same monitor again, and it sings again.
    ev.stage.key('ctrl+k')
    monitor = ev.a.find('the audience monitor opened again by Ctrl+K', role='filler', name='Karaoke Monitor')
    ev.open_song(ev.songs['kar'])
    wait_for('the sung part highlighted on the monitor opened again',
             lambda: sung_pixels(ev.seen(monitor)) > 200)
    ev.click('STOP')
    ev.silence('silence after the second STOP')
    ev.click('KMN')
    wait_for('the monitor closed again', lambda: not ev.a.find_all(role='filler', name='Karaoke Monitor'))
    return {'syllables seen in step': seen}


def sheet_strips(ev):
    """Where the running music sheets stand: each sheet's "Settings" label sits in its
    bottom-right corner; the sheet spans its window's width, 109 pixels high by default."""
    strips = []
    for label in ev.a.find_all(role='label', name='Settings'):
        x, y, w, h = ev.a.extents(label)
        bottom = y + h + 4
        strips.append((x + w + 6, bottom))
    return strips


def staff_position(note):
    """Where the sheet writes a note, in its staff units (4 a diatonic step, smaller higher): a
    guitar's staff, an octave above the sound, E2 at 104 and the staff's top line at 42."""
    natural = {0: 104, 1: 100, 3: 96, 5: 92, 7: 88, 8: 84, 10: 80}
    k = note - 40
    return natural[k % 12] - 28 * (k // 12)


def heads_in_place(image, note, where, left):
    """The note heads of a sheet, found as short dark runs down the columns right of the clef
    from left (a head a few pixels tall, a stem long, a staff line grey): each at the staff place of the
    file's note within half a diatonic step. Returns the heads found and the staff's lines."""
    a = np.asarray(image.convert('L'), dtype=np.int16)
    lines = np.where((a < 230).mean(axis=1) > 0.5)[0]
    if len(lines) != 5:
        raise StepFailed(f'the {where} sheet shows no staff of five lines: rows {lines.tolist()}')
    unit = (lines[-1] - lines[0]) / 32  # the staff's four spaces are 32 units
    found = []
    for x in range(left, a.shape[1] - 60):
        dark = a[:, x] < 128
        y = 0
        while y < len(dark):
            if dark[y]:
                end = y
                while end < len(dark) and dark[end]:
                    end += 1
                if 3 * unit <= end - y <= 9 * unit:
                    found.append((x, (y + end - 1) / 2))
                y = end
            y += 1
    # One head a cluster of columns.
    heads, last = [], -10
    for x, y in found:
        if x - last > 3:
            heads.append([])
        heads[-1].append(y)
        last = x
    centres = [float(np.median(h)) for h in heads if len(h) >= 3]
    # The head's middle stands two units above its place, as the glyphs are drawn.
    wanted = lines[0] + (staff_position(note) - 42 - 2) * unit
    off = [round(c, 1) for c in centres if abs(c - wanted) > 2 * unit]
    if len(centres) < 2 or off:
        raise StepFailed(f'the {where} sheet has note heads at rows {[round(c, 1) for c in centres]}, '
                         f'the file\'s note at row {wanted:.1f} (staff lines {lines.tolist()})')
    return f'{len(centres)} at row {float(np.median(centres)):.1f}, lines {lines.tolist()}'


def open_options(ev, what, **control):
    """The options window from the Tools menu, and in it a control, once the window stands:
    opening, the options tell what this system lacks (no WASAPI driver, no MIDI device), and
    each notice is answered until the window stands."""
    menu_entry(ev, 'Tools', 1)

    def found():
        there = ev.a.find_all(**control)
        if not there:
            for ok in ev.a.find_all(role='push button', name='OK')[:1]:
                ev.a.click(ok)
        return there[0] if there else None
    return wait_for(what, found, timeout=60, interval=0.5)


def apply_options(ev):
    """The options' Apply and its question's "Yes"; once the window is closed."""
    apply = ev.control('Apply', role='push button')
    x, y, w, h = ev.a.extents(apply)
    if y + h <= ev.h:
        ev.a.click(apply)
    else:
        # At 1024 x 600 the options window reaches below the screen: its Apply is pressed as a
        # screen reader presses it.
        apply.queryAction().doAction(0)
    ev.a.click(wait_for('the options\' question "Yes"', lambda: next(
        (b for b in ev.a.find_all(role='push button') if (b.name or '').replace('&', '').lower() == 'yes'), None)))
    wait_for('the options closed', lambda: not ev.a.find_all(role='push button', name='Apply'))


@step
def the_music_sheet_runs_in_the_main_window_and_on_the_monitor(ev):
    # The melody area on both screens, as the options' General page sets it.
    ev.a.click(open_options(ev, "the melody area's screens in the options", role='combo box',
                            name='Melody Bar Only on Main Screen'))
    ev.a.click(ev.a.find('"Melody Bar On Both Monitors"', role='list item',
                         name='Melody Bar On Both Monitors'))
    apply_options(ev)
    monitor = ev.monitor_shown()
    ev.open_song(ev.songs['staff'])
    ev.caption_shows('Evening Staff')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song of the sheet')
    # E on the main window (a click on its status line gives it the keys): the melody area
    # shows the running sheet on both screens.
    status = ev.a.find('the main window\'s status line', role='label', name='STOP')
    ev.a.click(status)
    ev.stage.key('e')
    wait_for('a music sheet in the main window and one on the monitor', lambda: len(sheet_strips(ev)) == 2)
    mx, my, mw, mh = ev.a.extents(monitor)

    clef_shown = {'main': True, 'monitor': True}

    def sheets():
        shot = ev.stage.screenshot()
        found = {}
        for right, bottom in sheet_strips(ev):
            where = 'monitor' if mx <= right - 10 <= mx + mw and my <= bottom - 10 <= my + mh else 'main'
            left = mx if where == 'monitor' else ev.main_rect()[0]
            # On one small screen the monitor stands over the main window's sheet: what shows
            # of that sheet is right of the monitor.
            if where == 'main' and mx < right and mx + mw > left and my < bottom and my + mh > bottom - 109:
                left = max(left, mx + mw)
                clef_shown[where] = False
            found[where] = shot.crop((left, bottom - 109, right, bottom))
        return found
    first = sheets()
    if set(first) != {'main', 'monitor'}:
        raise StepFailed(f'the sheets stand in {sorted(first)}, not in the main window and on the monitor')
    heads = {}
    for where, image in first.items():
        heads[where] = heads_in_place(image, fixtures.MIDI_NOTE, where, 90 if clef_shown[where] else 0)
    # The cursor runs on with the song and the next page follows (four bars, 8 s).
    moved = set()

    def both_moved():
        now = sheets()
        moved.update(w for w in first if w in now and now[w].tobytes() != first[w].tobytes())
        return moved == set(first)
    try:
        wait_for('both sheets moving on with the song', both_moved, timeout=12, interval=0.5)
    except StepFailed:
        raise StepFailed(f'a sheet stood still while the song played: {sorted(set(first) - moved)}') from None
    # E again gives the place to the melody bar; the sheets go.
    ev.a.click(status)
    ev.stage.key('e')
    wait_for('the sheets gone', lambda: not sheet_strips(ev))
    ev.click('STOP')
    ev.silence('silence after STOP')
    ev.monitor_shown(False)
    # The melody area back on the main screen alone, as the steps after this one expect it.
    ev.a.click(open_options(ev, "the melody area's screens in the options", role='combo box',
                            name='Melody Bar On Both Monitors'))
    ev.a.click(ev.a.find('"Melody Bar Only on Main Screen"', role='list item',
                         name='Melody Bar Only on Main Screen'))
    apply_options(ev)
    return {'note heads, staff lines': heads}


@step
def stop_silences_the_song(ev):
    """STOP while a song plays, with seconds of it to come."""
    ev.open_song(ev.songs['mid'])
    ev.caption_shows('Evening Melody')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the MIDI song before STOP')
    ev.click('STOP')
    ev.silence('silence after STOP')


def heard_to_its_end(ev, path, title, hz, seconds):
    """A song opened and heard to its end: its tone for its length within 2 %, then silence."""
    mark = ev.stage.recorder.mark()
    ev.open_song(path)
    ev.caption_shows(title)
    ev.heard_tone(hz, f'"{title}"')
    ev.silence(f'silence after "{title}" ended', timeout=seconds + 5)
    played = [(round(end - start, 2)) for tone, start, end in tone_stretches(ev.stage.recorder.since(mark), [hz])]
    if len(played) != 1 or abs(played[0] / seconds - 1) > 0.02:
        raise StepFailed(f'"{title}" was heard for {played} s of its {seconds} s')
    return {'heard s': played[0]}


@step
def mp3_song_heard(ev):
    return heard_to_its_end(ev, ev.songs['mp3'], 'Evening Tone', fixtures.MP3_HZ, 8)


@step
def wav_song_heard(ev):
    ev.open_song(ev.songs['wav'])
    ev.caption_shows('Evening Chime')
    ev.heard_tone(fixtures.WAV_HZ, 'the WAV song')


@step
def a_booking_list_handed_over_fills_the_song_list(ev):
    # A saved booking list opened from the file manager: list 10 shows its songs, and they play.
    gig = ev.songs['wav'].parent / 'Gig.f10list'
    rows = [f'0,"",#FALSE#,"Booked Chime","{ev.songs["wav"]}","WAV",0',
            f'0,"",#FALSE#,"Booked Tone","{ev.songs["mp3"]}","MP3",0']
    gig.write_bytes(('\r\n'.join(rows) + '\r\n').encode())
    ev.open_song(gig)
    first = ev.a.find('the booked list\'s first song', role='table cell', name='Booked Chime')
    ev.a.find('its second song', role='table cell', name='Booked Tone')
    ev.a.click(first)
    ev.stage.key('Return')
    ev.heard_tone(fixtures.WAV_HZ, 'the first booked song')
    ev.click('STOP')
    ev.silence('silence after STOP')


@step
def a_broken_mp3_is_told(ev):
    ev.open_song(ev.songs['broken'])
    ev.a.find('the notice that the file cannot be read', role='label',
              contains='The file cannot be read.', timeout=15)
    ev.silence('nothing heard of the broken MP3', timeout=8)


def envelope_db(samples, window=0.05):
    n = int(window * RATE)
    return [rms_db(samples[i:i + n]) for i in range(0, len(samples) - n + 1, n)]


@step
def a_fade_out_event_runs_on_the_preset_it_names(ev):
    # At 1 s nothing is to follow, at 2.5 s the song fades out on preset 4, "Switch" (1 s);
    # the preset in use before, "MixStd", takes 3 s.
    path = fixtures.events_song(ev.stage.home / 'Events', [(1000, 14, 0, 0, 0, 0, ''),
                                                           (2500, 12, 4, 0, 0, 0, '')])
    if ev.a.find_all(role='label', name='Switch'):
        raise StepFailed('"Switch" is shown before the event chose it')
    m = ev.stage.recorder.mark()
    ev.open_song(path)
    ev.caption_shows('Evening Events')
    ev.heard_tone(fixtures.MP3_HZ, 'the song of the events')
    ev.a.find('the preset "Switch" shown beside the mix buttons', role='label', name='Switch',
              timeout=15)
    ev.silence('silence after the fade-out', timeout=15)
    levels = envelope_db(ev.stage.recorder.since(m))
    loud = max(levels)
    last_full = max(i for i, v in enumerate(levels) if v > loud - 1.5)
    quiet = next(i for i in range(last_full, len(levels)) if levels[i] < -60)
    fade = (quiet - last_full) * 0.05
    if not 0.5 <= fade <= 2.0:
        raise StepFailed(f'the fade-out took {fade:.2f} s, not the 1 s of "Switch"')
    return {'fade-out seconds': round(fade, 2)}


def time_labels(ev):
    """The labels that read a time (mm:ss, the time left with its minus), left to right: the
    clock left of the time slider first, the time left right of it last."""
    labels = [n for n in ev.a.find_all(role='label') if (n.name or '').count(':') == 1
              and n.name.strip('-').replace(':', '').isdigit()]
    return sorted(labels, key=lambda n: ev.a.extents(n)[0])


def time_left(ev):
    """The time label right of the slider: the time left of the song."""
    labels = time_labels(ev)
    return labels[-1].name if labels else ''


def frame_number(ev, image, box=None):
    """The clip's frame number read from its eight bars, or None where no clip is shown."""
    area = np.asarray(image.crop(box or ev.lyric_box()).convert('L'), dtype=np.int16)
    # The picture is mid-grey above and below the code band, which fills the gap between.
    grey_rows = np.where((np.abs(area - 128) < 20).mean(axis=1) > 0.3)[0]
    if grey_rows.size < 10:
        return None
    gaps = np.diff(grey_rows)
    if gaps.max() < 5:
        return None
    i = int(np.argmax(gaps))
    band = area[(grey_rows[i] + grey_rows[i + 1]) // 2]
    cols = np.where(np.abs(area[grey_rows[0] + 2] - 128) < 20)[0]
    left, right = cols[0], cols[-1]
    bits = [band[int(left + (k + 0.5) * (right - left) / 8)] > 128 for k in range(8)]
    return sum(1 << (7 - k) for k, b in enumerate(bits) if b)


def clip_in_step(ev, mark, what, seconds=2.5):
    """The clip's picture held to its sound: at each look the frame code shown (modulo 256)
    against the clip's time as heard, from the first look on: over the looks within a frame and
    a half, which a person does not see, and no look three frames off. The looks find the
    picture up to a frame and a half behind: the null sink's monitor hands its block over
    before the sink plays it, the picture box is drawn on the program's redraw tick after its
    frame is due, and a look is timed at its grab's middle; a loaded machine draws one late now
    and then. Returns the frames read and the range of their offsets in frames."""
    clock = ev.song_clock(mark, what=what)
    box = ev.lyric_box()
    seen = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        image, moment = ev.stage.grab()
        frame = frame_number(ev, image, box)
        if frame is None:
            raise StepFailed(f'no picture of {what}')
        # The frame shown at t runs from frame t*fps: half a frame on is its middle.
        wanted = clock(moment) * fixtures.VIDEO_FPS
        seen.append((frame, round((frame - wanted + 128) % 256 - 128 + 0.5, 1)))
    offsets = [o for _, o in seen]
    off = [o for o in offsets if abs(o) >= 3]
    if len(seen) < 10 or off or abs(np.median(offsets)) > 1.5:
        raise StepFailed(f'the picture of {what} leaves its sound by {np.median(offsets) if seen else None} '
                         f'frames over the looks, by {off[:8]} at the worst ({len(seen)} looks)')
    return [f for f, _ in seen], f'{min(offsets)} to {max(offsets)}'


def play_the_clip(ev, what):
    """The clip handed over, heard, and its picture held to its sound."""
    mark = ev.stage.recorder.mark()
    ev.open_song(ev.songs['mp4'])
    ev.caption_shows('Evening Clip')
    ev.heard_tone(fixtures.VIDEO_HZ, what)
    frames, ahead = clip_in_step(ev, mark, what)
    return {'frames read': f'{frames[0]}-{frames[-1]}', 'picture ahead of the sound, frames': ahead}


@step
def video_song_in_step(ev):
    """The clip in step with its sound, and the time left counting down with the clip: 12 s
    less the clip's time as heard."""
    mark = ev.stage.recorder.mark()
    ev.open_song(ev.songs['mp4'])
    ev.caption_shows('Evening Clip')
    ev.heard_tone(fixtures.VIDEO_HZ, 'the video song')
    frames, ahead = clip_in_step(ev, mark, 'the video song')
    clock = ev.song_clock(mark, what='the video song')
    lefts = []
    for _ in range(2):
        left, moment = left_seconds(ev)
        wanted = 12 - clock(moment)
        if abs(left - wanted) > 1:
            raise StepFailed(f'the time left reads {left} s, {wanted:.1f} s of the clip are left')
        lefts.append(left)
        wait_for('a second of the clip', lambda: clock(time.monotonic()) > 12 - wanted + 1.5, timeout=5)
    # STOP ends the clip with seconds of it still to come: a picture laid over the bottom bar
    # takes the click, and the clip plays on to its end.
    ev.click('STOP')
    ev.silence('silence after STOP, the clip not at its end', timeout=2)
    return {'frames read': f'{frames[0]}-{frames[-1]}', 'picture ahead of the sound, frames': ahead,
            'time left': lefts}


def logo_pixels(image):
    """Pixels of the program logo's orange."""
    a = np.asarray(image, dtype=np.int16)
    return int(((a[..., 0] > 200) & (a[..., 1] > 90) & (a[..., 1] < 170) & (a[..., 2] < 80)).sum())


@step
def music_stand_shows_a_txt_then_a_kar_sings(ev):
    ev.open_song(ev.songs['txt'])
    ev.caption_shows('Evening Words')
    def stand_with_text():
        area = ev.lyric_area(ev.stage.screenshot())
        background = ev.colours(area).most_common(1)[0][1]
        return area if background < 0.995 * area.width * area.height else None
    area = wait_for('the text on the music stand', stand_with_text)
    if logo_pixels(area) > 50:
        raise StepFailed('the logo is drawn over the text')
    # The next song takes the stand's place: its lyrics sing on the performer's screen.
    mark = ev.stage.recorder.mark()
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    seen = kar_in_step(ev, mark, {'the main window': ev.lyric_box()}, 'the KAR after the TXT')
    # The windows that name the loaded song name the KAR, not the TXT before it.
    ev.stage.key('ctrl+alt+v')
    events = ev.a.find('the events editor', role='filler', name='Events Editor', timeout=15)
    named = wait_for('the KAR named in the events editor', lambda: [
        n for n in ev.a.find_all(within=events) if 'Evening' in (n.name or '') + ev.a.text(n)])
    if not any('Evening Karaoke' in (n.name or '') + ev.a.text(n) for n in named):
        raise StepFailed(f'the events editor names {[n.name or ev.a.text(n) for n in named]}')
    ev.a.click(ev.a.find_all(within=events, role='filler', name='Exit')[0])
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'syllables seen in step': seen}


def page_lines(image):
    """The text lines of a page, by the page's own white rectangle (the largest light area of
    the image): how far each line starts below the first and how tall it is, in heights of the
    first line, so that a page fitted to any size or stretched reads the same. None where no
    page with text is shown."""
    grey = np.asarray(image.convert('L'), dtype=np.int16)
    light = grey > 200
    rows, cols = np.where(light.mean(axis=1) > 0.3)[0], np.where(light.mean(axis=0) > 0.3)[0]
    if rows.size < 50 or cols.size < 50:
        return None
    page = grey[rows[0]:rows[-1] + 1, cols[0] + 3:cols[-1] - 2]
    dark = np.where((page < 128).sum(axis=1) >= 2)[0]
    if dark.size == 0:
        return None
    bands = [[b[0], b[-1] + 1] for b in np.split(dark, np.where(np.diff(dark) > 1)[0] + 1)]
    first = bands[0][1] - bands[0][0]
    # A descender cut off by a pale row belongs to its line; a rule a pixel high is no text.
    lines = []
    for band in bands:
        if lines and band[0] - lines[-1][1] < 0.15 * first:
            lines[-1][1] = band[1]
        else:
            lines.append(band)
    lines = [b for b in lines if b[1] - b[0] >= 0.15 * first]
    return [(round((top - lines[0][0]) / first, 2), round((bottom - top) / first, 2)) for top, bottom in lines]


def same_lines(seen, wanted):
    """The page's lines as the file has them: each in its place within 15 % of the first line's
    height, as tall within 20 %."""
    return (seen is not None and len(seen) == len(wanted)
            and all(abs(a - c) < 0.15 and abs(b - d) < 0.2 for (a, b), (c, d) in zip(seen, wanted)))


@step
def a_pdf_is_readable_at_the_stands_size(ev):
    """The PDF's page on the monitor and on the stand: its own lines where an outside render of
    the file (pdftoppm) has them, and rendered no smaller than the stand shows it. The stand is
    judged once the monitor is closed: on a small screen the monitor, always on top, covers the
    main window and shows the same page."""
    import tempfile
    from PIL import Image
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(['pdftoppm', '-r', '60', '-png', '-singlefile', str(ev.songs['pdf']), f'{folder}/page'],
                       check=True)
        wanted = page_lines(Image.open(f'{folder}/page.png'))
    monitor = ev.monitor_shown()
    ev.open_song(ev.songs['pdf'])
    ev.caption_shows('Evening Sheet')

    def page_on(name, box):
        last = {}

        def shown():
            last['lines'] = page_lines(ev.stage.screenshot().crop(box))
            return same_lines(last['lines'], wanted)
        try:
            wait_for(f'the PDF\'s page on {name}', shown, timeout=15, interval=0.3)
        except StepFailed:
            raise StepFailed(f'{name} does not show the PDF\'s page: its lines {last.get("lines")} (place, height '
                             f'in heights of the first), the file\'s {wanted}') from None
        return last['lines']
    likeness = {'the monitor': page_on('the monitor', ev.a.extents_box(monitor))}
    ev.monitor_shown(False)
    likeness['the stand'] = page_on('the stand', ev.lyric_box())
    page = ev.stage.home / 'Documents' / 'TamboroPro' / 'TMP' / 'temp_pdf.tjpg'
    rendered = wait_for('the rendered page', lambda: page.exists() and Image.open(page).size)
    stand = ev.lyric_area(ev.stage.screenshot())
    if rendered[1] < stand.height:
        raise StepFailed(f'the page is rendered {rendered[0]} x {rendered[1]}, smaller than the '
                         f'stand\'s {stand.width} x {stand.height}: it is blown up')
    return {'lines shown': likeness, 'rendered': f'{rendered[0]} x {rendered[1]}'}


SYNC_LINES = ['First line of the sync', 'Second line of it', 'Third line comes', 'Fourth line here',
              'Fifth line now', 'Sixth line near', 'Seventh and last']


def menu_bar_menu(ev, menu):
    """A menu of the menu bar opened with the mouse, shown."""
    with ev.popup_opens(f'the "{menu}" menu'):
        ev.click(menu, role='menu item')


def menu_entry(ev, menu, downs):
    """A menu of the menu bar opened with the mouse, its entry chosen with the arrow keys: the
    menus are not in the accessibility tree, and the arrows pass over what is greyed."""
    menu_bar_menu(ev, menu)
    ev.stage.key(*(['Down'] * downs), 'Return')


@step
def a_lyric_sync_saved_into_a_tagged_mp3_keeps_its_tags(ev):
    from mutagen.id3 import ID3
    path = fixtures.tagged_song(ev.stage.home / 'Sync')
    ev.open_song(path)
    ev.caption_shows('Tagged Song')
    # Tools, the fourteenth entry that can be chosen: "Synchronization of lyrics / chords".
    menu_entry(ev, 'Tools', 14)
    window = ev.a.find('the sync window', role='dialog', name='Syncro Text', timeout=20)
    ev.a.click(ev.a.find('"Per row"', name='Per row', timeout=10))
    boxes = ev.a.find_all(within=window, role='text')
    ev.a.click(max(boxes, key=lambda b: ev.a.extents(b)[2] * ev.a.extents(b)[3]))
    for line in SYNC_LINES:
        ev.stage.type(line)
        ev.stage.key('Return')
    ev.click('Start the Syncro')
    ok = ev.a.find('the sync notice\'s OK', role='push button', name='OK')
    mark = ev.stage.recorder.mark()
    ev.a.click(ok)
    clock = ev.song_clock(mark, what='the song of the sync')
    # A Return about every second marks each line, at a moment of the song as heard; one
    # more after the last ends the sync. The save question is looked for until the next second
    # is due, so that no Return goes to it.
    pressed = []
    deadline = time.monotonic() + 40

    def question():
        return ev.a.find_all(role='push button', name='YES')
    while True:
        seen = wait_for('the save question or the next second of the song',
                        lambda: question() or ('due' if clock(time.monotonic()) > 1.0 + len(pressed) else None),
                        timeout=5, interval=0.01)
        if seen != 'due':
            break
        if time.monotonic() > deadline:
            raise StepFailed('no save question after a Return a second for 40 s')
        t0 = time.monotonic()
        ev.stage.x('keydown', 'Return')
        t1 = time.monotonic()
        ev.stage.x('keyup', 'Return')
        pressed.append((clock((t0 + t1) / 2), (t1 - t0) / 2))
    ev.a.click(ev.a.find('the save question\'s "YES"', role='push button', name='YES'))
    def synced():
        tags = ID3(path)
        return tags if tags.getall('SYLT') else None
    tags = wait_for('a SYLT frame in the saved MP3', synced, timeout=20)
    lost = [f for f in ('TIT2', 'TPE1', 'TALB') if not tags.getall(f)]
    covers = tags.getall('APIC')
    if lost or not covers or covers[0].data != fixtures.COVER:
        raise StepFailed(f'the sync save lost {lost or ""} {"the cover" if not covers or covers[0].data != fixtures.COVER else ""}')
    entries = [text for text, _ in tags.getall('SYLT')[0].text]
    if not all(any(line in e for e in entries) for line in SYNC_LINES):
        raise StepFailed(f'the SYLT frame lacks lines: {entries}')
    # Each line's time is the moment its Return was pressed: all by one offset, the sound's
    # latency, within 20 ms, and that offset less than a highlight's 150 ms.
    saved = [t / 1000 for text, t in tags.getall('SYLT')[0].text if any(line in text for line in SYNC_LINES)]
    if len(saved) != len(SYNC_LINES):
        raise StepFailed(f'{len(saved)} timed lines saved for {len(SYNC_LINES)}: {tags.getall("SYLT")[0].text}')
    offsets = [s - p for s, (p, _) in zip(saved, pressed)]
    latency = float(np.median(offsets))
    off = [(round(p, 3), round(s, 3)) for s, (p, spread) in zip(saved, pressed)
           if abs(s - p - latency) > 0.02 + spread]
    if off or abs(latency) > 0.15:
        raise StepFailed(f'the lines saved at other times than entered (pressed s, saved s): '
                         f'{[(round(p, 3), round(s, 3)) for s, (p, _) in zip(saved, pressed)]}')
    if not path.read_bytes()[-128:].startswith(b'TAGTagged Song'):
        raise StepFailed('the ID3v1 tag is gone')
    ev.click('STOP')
    return {'SYLT entries': len(entries), 'saved after the press, ms': round(latency * 1000)}


def tone_share(samples, hz):
    """The part of a stretch's spectrum within 15 Hz of a tone."""
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples)))) ** 2
    freqs = np.fft.rfftfreq(len(samples), 1 / RATE)
    return float(spectrum[np.abs(freqs - hz) < 15].sum() / max(spectrum.sum(), 1e-20))


@step
def an_mp3_plus_takes_the_backing_tracks_timed_lyrics(ev):
    main, vocal = fixtures.mp3_plus_tracks(ev.stage.home / 'MP3 Plus')
    ev.click('STOP')
    # Tools, the fifth entry that can be chosen: "Create MP3+ (2 tracks)".
    menu_entry(ev, 'Tools', 5)
    window = ev.a.find('the MP3+ window', role='dialog', name='Tamboro MP3+ Creation', timeout=20)
    buttons = sorted(ev.a.find_all(within=window, name='Choose'), key=lambda b: ev.a.extents(b)[1])
    if len(buttons) != 2:
        raise StepFailed(f'{len(buttons)} "Choose" buttons in the MP3+ window')
    for button, path in zip(buttons, (main, vocal)):
        ev.a.click(button)
        ev.a.find('the file chooser', role='dialog', name='Open')
        ev.stage.key('ctrl+a')
        ev.stage.type(str(path))
        ev.stage.key('Return')
        ev.a.find(f'{path.name} chosen', role='label', contains=path.name)
    title = ev.a.find_all(within=window, role='text')[0]
    ev.a.click(title)
    ev.stage.type('Evening Duet')
    ev.click('Create MP3+')
    ev.a.find('the file chooser', role='dialog', name='Save As')
    ev.stage.key('Return')
    wait_for('"File saved successfully."', lambda: ev.a.find_all(role='label', name='File saved successfully.'),
             timeout=60)
    ev.a.click(ev.a.find('the saved message\'s OK', role='push button', name='OK'))
    ev.a.click(ev.a.find_all(within=window, name='Close')[0])
    made = ev.stage.home / 'Documents' / 'TamboroPro' / 'EXPORTED SONGS' / 'Evening Duet(MP3+).mp3'
    if b'<TB5SYNCT>' not in made.read_bytes():
        raise StepFailed(f'{made.name} holds no timed lyrics')
    # The new file is the loaded song: it plays both tracks and sings the backing track's words,
    # each at its time in the SYLT frame, from the start of the sound.
    mark = ev.stage.recorder.mark()
    ev.click('PLAY')
    clock = ev.song_clock(mark, what='the MP3+')
    box = ev.lyric_box()
    judge = HighlightJudge(fixtures.syllables(24, 'text', start=0.5))
    watch_the_highlight(ev, clock, {'the main window': lambda image: image.crop(box)},
                        {'the main window': judge}, until=8.0)
    seen = judge.verdict('the MP3+', least=6)
    ev.heard_tone(fixtures.MP3_HZ, 'the backing track of the MP3+')
    share = tone_share(ev.listen(1.0), fixtures.VOCAL_HZ)
    if share < 0.1:
        raise StepFailed(f'the vocal track is not heard beside the backing: {share:.3f} of the sound')
    ev.click('STOP')
    return {'vocal share': round(share, 2), 'syllables seen in step': seen}


def flat_runs(samples, length=3):
    """Runs of at least length equal samples at full scale: where a render clipped."""
    top = np.abs(samples) >= 0.999
    runs, count = 0, 0
    for t in top:
        count = count + 1 if t else 0
        if count == length:
            runs += 1
    return runs


def decoded(path):
    """A sound file as outside tools read it: mono float samples at the evening's rate."""
    raw = subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-i', str(path), '-ac', '2', '-ar', str(RATE),
                          '-f', 'f32le', '-'], capture_output=True, check=True).stdout
    # The two channels' mean, as the recorder hears them.
    return np.frombuffer(raw, dtype='<f4').reshape(-1, 2).mean(axis=1)


def from_first_sound(samples, seconds):
    """A stretch of seconds from a sound's first strike."""
    times = strikes(samples, whole=True)
    if not times:
        raise StepFailed(f'nothing heard ({rms_db(samples):.1f} dB)')
    start = int(times[0] * RATE)
    return samples[start:start + int(seconds * RATE)]


def live_play(ev, song, title, seconds=3.0):
    """The first seconds of a song played live, as heard, from its first sound."""
    mark = ev.stage.recorder.mark()
    ev.open_song(song)
    ev.caption_shows(title)
    ev.song_clock(mark, what=title)
    wait_for(f'{seconds} s of {title} heard', lambda: len(from_first_sound(ev.stage.recorder.since(mark), seconds))
             >= seconds * RATE, timeout=seconds + 10, interval=0.1)
    live = from_first_sound(ev.stage.recorder.since(mark), seconds)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return live


def mp3_loss_db(samples, seconds):
    """What an outside MP3 encoder at 128 kb/s takes off the loudness of a sound's first
    seconds: a bright piano loses some of its top."""
    import tempfile
    import wave
    with tempfile.TemporaryDirectory() as folder:
        wav, mp3 = pathlib.Path(folder) / 'render.wav', pathlib.Path(folder) / 'render.mp3'
        with wave.open(str(wav), 'wb') as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes((np.repeat(np.clip(samples, -1, 1), 2) * 32767).astype('<i2').tobytes())
        subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-i', str(wav), '-c:a', 'libmp3lame', '-b:a', '128k',
                        str(mp3)], check=True)
        return rms_db(from_first_sound(samples, seconds)) - rms_db(from_first_sound(decoded(mp3), seconds))


def sounds_as_played(samples, live, length, hz, what, loss_db=0.0):
    """An export's sound judged against the live play: its length within 1 % of the song's,
    its first seconds as loud as the live ones within 1 dB and at the same pitch within a
    third of a semitone, and no run of three full-scale samples. Its length is what sounds,
    from its first strike until it falls below -50 dB for good: the last note's ring above
    that is heard, and no more than half a second of silence may follow."""
    n = int(0.01 * RATE)
    loud_windows = [i for i in range(0, len(samples) - n + 1, n) if rms_db(samples[i:i + n]) > -50]
    if not loud_windows:
        raise StepFailed(f'{what} is silent: {rms_db(samples):.1f} dB')
    end = (loud_windows[-1] + n) / RATE
    start = (strikes(samples, whole=True) or [0])[0]
    seconds = end - start
    if abs(seconds / length - 1) > 0.01 or len(samples) / RATE - end > 0.5:
        raise StepFailed(f'{what} sounds {seconds:.2f} s of its {len(samples) / RATE:.2f} s, the song {length} s')
    runs = flat_runs(samples)
    if runs:
        raise StepFailed(f'{what} clips: {runs} runs of three full-scale samples')
    part = from_first_sound(samples, len(live) / RATE)
    loud, heard = rms_db(part), rms_db(live)
    if abs(loud + loss_db - heard) > 1:
        raise StepFailed(f'{what} is at {loud:.1f} dB ({loss_db:.1f} dB lost to its codec), the live play at '
                         f'{heard:.1f} dB')
    tone = pitch(part)
    if abs(semitones(tone, hz)) > 0.3:
        raise StepFailed(f'{what} is at {tone:.1f} Hz, the song at {hz:.1f} Hz')
    return {'s': round(seconds, 2), 'dB': round(loud, 1), 'live dB': round(heard, 1), 'Hz': round(tone, 1)}


def save_window_export(ev, button, check=None):
    """The save window of the loaded song in its classic mode: a button, its question, and the
    file chooser's proposed name taken; returns once the window says the file is saved."""
    menu_entry(ev, 'File', 4)  # "Save File"
    ev.click('>>> Switch to classic mode and audio conversions')
    if check:
        box = ev.a.find(f'the "{check}" box', role='check box', name=check)
        if not box.getState().contains(ev.a.pyatspi.STATE_CHECKED):
            ev.a.click(box)
    ev.click(button)
    ev.a.click(ev.a.find(f'the question of "{button}"', role='push button', name='YES'))
    ev.a.find('the file chooser', role='dialog', name='Save As')
    ev.stage.key('Return')
    wait_for('"File saved successfully."', lambda: ev.a.find_all(role='label', name='File saved successfully.'),
             timeout=60)
    ev.a.click(ev.a.find('the saved message\'s OK', role='push button', name='OK'))
    for dialog in ev.a.find_all(role='dialog', name='Save File'):
        ev.a.click(ev.a.find_all(within=dialog, role='filler', name='Close')[0])


@step
def the_loaded_kar_exported_to_midi_wav_and_mp3(ev):
    """The KAR (10 s) saved as MIDI with its words, as WAV and as MP3: the words and their
    times read back by mido, the sound of each as long as the song and as loud as its live
    play, at its pitch."""
    import mido
    live = live_play(ev, ev.songs['kar'], 'Evening Karaoke')
    exported = ev.stage.home / 'Documents' / 'TamboroPro' / 'EXPORTED SONGS'
    # The words go along when "Karaoke" is ticked: its default, as the save window has it, is off.
    save_window_export(ev, 'Save in MIDI', check='Karaoke')
    song = mido.MidiFile(str(exported / 'Evening Karaoke.mid'))
    words, now = [], 0.0
    for message in song:
        now += message.time
        if message.is_meta and message.type in ('text', 'lyrics') and not message.text.startswith('@'):
            words.append((round(now, 3), message.text.strip('/\\\r\n ')))
    wanted = [(round(i * fixtures.BEAT, 3), fixtures.WORDS[i % len(fixtures.WORDS)].strip()) for i in range(20)]
    if len(words) != len(wanted) or any(w[1] != v[1] or abs(w[0] - v[0]) > 0.01 for w, v in zip(words, wanted)):
        raise StepFailed(f'the saved MIDI\'s words read {words}, the song\'s {wanted}')
    hz = note_hz(fixtures.KAR_NOTE)
    save_window_export(ev, 'Save in WAVE')
    render = decoded(exported / 'Evening Karaoke.wav')
    wav = sounds_as_played(render, live, 10, hz, 'the WAV')
    save_window_export(ev, 'Save in MP3')
    mp3 = exported / 'Evening Karaoke.mp3'
    probe = subprocess.run(['ffprobe', '-v', 'error', '-show_entries', 'format=format_name', '-of', 'default=nw=1',
                            str(mp3)], capture_output=True, text=True).stdout
    if 'format_name=mp3' not in probe:
        raise StepFailed(f'the MP3 render does not read back as an MP3: {probe!r}')
    return {'MIDI words': len(words), 'WAV': wav,
            'MP3': sounds_as_played(decoded(mp3), live, 10, hz, 'the MP3', loss_db=mp3_loss_db(render, len(live) / RATE))}


def drag_title_bar(ev, window, dx, dy):
    """A window dragged by its title bar, just above its inner area, in ten moves."""
    x, y, w, _ = ev.a.extents(window)
    start_x, start_y = x + w // 2, y - 8
    ev.stage.x('mousemove', str(start_x), str(start_y))
    ev.stage.x('mousedown', '1')
    for k in range(1, 11):
        ev.stage.x('mousemove', str(start_x + dx * k // 10), str(start_y + dy * k // 10))
        time.sleep(0.05)
    ev.stage.x('mouseup', '1')


def record_the_monitor(ev, song, title, faster=0):
    """The save window's "Save VIDEO" of a song with its defaults (MP4, 25 fps), in real time or
    as many speeds faster as asked: the song's sound rendered, the audience monitor
    recorded while the song plays, the two merged. Returns the video and ffprobe's streams of
    it, each its codec and duration."""
    ev.open_song(song)
    ev.caption_shows(title)
    ev.click('STOP')
    monitor = ev.monitor_shown()
    # On a small screen the monitor, always on top, lies over the menu bar: the performer
    # drags it aside by its title bar.
    file_menu = ev.control('File', role='menu item')
    mx, my, mw, _ = ev.a.extents(monitor)
    fx, fy, _, _ = ev.a.extents(file_menu)
    dragged = mx <= fx < mx + mw and my - 30 <= fy
    if dragged:
        drag_title_bar(ev, monitor, 300, 200)
        wait_for('the monitor dragged off the menu bar', lambda: ev.a.extents(monitor)[1] - 30 > fy + 20)
    video = ev.stage.home / 'Documents' / 'TamboroPro' / 'EXPORTED SONGS' / f'{title}.mp4'
    menu_entry(ev, 'File', 4)  # "Save File"
    if faster:
        # The video export's settings open from the ">" right of "Save VIDEO"; the speed list,
        # right of its label, runs from the fastest down to real time, its default.
        dialog = ev.a.find('the save window', role='dialog', name='Save File')
        ev.a.click(max(ev.a.find_all(within=dialog, role='filler', name='>'), key=lambda b: ev.a.extents(b)[0]))
        x, y, w, h = ev.a.extents(ev.a.find('the "Speed" label', within=dialog, role='label', name='Speed'))
        with ev.popup_opens('the speed list'):
            ev.stage.click(x + w + 50, y + h // 2)
        ev.stage.key(*(['Up'] * faster), 'Return')
    ev.click('Save VIDEO')
    ev.a.find('the file chooser', role='dialog', name='Save As')
    ev.stage.key('Return')
    wait_for('"File saved successfully." after the recording', lambda: [
        n for n in ev.a.find_all(role='label') if (n.name or '').startswith('File saved successfully.')],
        timeout=120)
    ev.a.click(ev.a.find('the saved message\'s OK', role='push button', name='OK'))
    probe = subprocess.run(['ffprobe', '-v', 'error', '-show_entries', 'stream=codec_type,codec_name,duration',
                            '-of', 'csv=p=0', str(video)], capture_output=True, text=True).stdout.split()
    streams = {fields.split(',')[1]: (fields.split(',')[0], float(fields.split(',')[2]))
               for fields in probe if fields.count(',') == 2}
    if set(streams) != {'video', 'audio'} or streams['video'][0] != 'h264' or streams['audio'][0] != 'aac':
        raise StepFailed(f'ffprobe reads other streams: {probe}')
    ev.main_window()  # shown again after the recording
    if dragged:  # back where it was: the recording put it back where the performer left it
        drag_title_bar(ev, monitor, -300, -200)
        wait_for('the monitor dragged back', lambda: ev.a.extents(monitor)[1] <= my)
    ev.monitor_shown(False)
    return video, streams


def frame_at(ev, video, seconds):
    frame = ev.out / f'{video.stem} at {seconds:.2f} s.png'
    subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-y', '-ss', str(seconds), '-i', str(video), '-frames:v', '1',
                    str(frame)], check=True)
    from PIL import Image
    return Image.open(frame).convert('RGB')


@step
def the_loaded_kar_exported_as_a_video_of_the_monitor(ev):
    live = live_play(ev, ev.songs['kar'], 'Evening Karaoke')
    video, streams = record_the_monitor(ev, ev.songs['kar'], 'Evening Karaoke')
    # The KAR lasts 10 s: the picture runs its whole seconds and one; the sound is the song's,
    # as long and as loud as its live play.
    if abs(streams['video'][1] - 10.5) > 1.5:
        raise StepFailed(f'the video does not last as the song: {streams}')
    sound = sounds_as_played(decoded(video), live, 10, note_hz(fixtures.KAR_NOTE), 'the video\'s sound')
    # Midway the audience sees the song sung: the recorded picture shows it too.
    sung = sung_pixels(frame_at(ev, video, 5))
    if sung < 200:
        raise StepFailed(f'the recorded picture at 5 s shows {sung} sung pixels: not the monitor singing')
    return {'video s': streams['video'][1], 'sound': sound, 'sung pixels at 5 s': sung}


@step
def an_mp3_exported_as_a_video_at_twice_its_speed(ev):
    """An MP3 with timed words recorded at x2: the song runs twice as fast on the monitor, so
    that the picture, re-timed to the song's length, sings each word as the sound has it."""
    song, _ = fixtures.mp3_plus_tracks(ev.stage.home / 'Video MP3')
    live = live_play(ev, song, 'Backing Lyrics')
    video, streams = record_the_monitor(ev, song, 'Backing Lyrics', faster=1)  # x2
    sound = sounds_as_played(decoded(video), live, 14, fixtures.MP3_HZ, 'the video\'s sound')
    # 14 s of song: recorded for 8 s (its half and one), the picture re-timed to 16 s, less
    # what a grabber on a busy machine starts late. The length cannot tell the speed (in real
    # time it would last 15 s): the line timings below do.
    if abs(streams['audio'][1] - 14) > 0.5 or not 14 <= streams['video'][1] < 19:
        raise StepFailed(f'the video does not last as the song: {streams}')
    # A line of four words every two seconds from 0.5 s: when the monitor's next line takes
    # over, the sung part shrinks. Its fourth, fifth and sixth lines start at 6.5, 8.5 and
    # 10.5 s of the song; in the file they must follow each other every two seconds (four,
    # had the monitor sung at the sound's own pace), and its last word (12 s) grow last.
    times = [t / 4 for t in range(1, 4 * 15)]
    sung = [sung_pixels(frame_at(ev, video, t)) for t in times]
    profile = {f'{t:.2f}': n for t, n in zip(times, sung)}
    takeovers = []
    for i in range(len(sung) - 2):
        # The new line may take two samples to be drawn over the old one: it takes over at the
        # first that has fallen by more than the few pixels a frame's coding moves.
        low = min(sung[i + 1], sung[i + 2])
        shrunk = sung[i] - sung[i + 1] > 300 and low < 0.85 * sung[i] and sung[i] - low > 1500
        if shrunk and (not takeovers or times[i + 1] - takeovers[-1] > 1):
            takeovers.append(times[i + 1])
    if len(takeovers) != 3 or any(abs(b - a - 2) > 0.3 for a, b in zip(takeovers, takeovers[1:])):
        raise StepFailed(f'the lines do not take over every two seconds: at {takeovers} s of the file, {profile}')
    last = max(t for t, a, b in zip(times[1:], sung, sung[1:]) if b - a > 300)
    lag = takeovers[0] - 6.5
    # The recorder's start is measured, not known: the picture may lag the sound by a little.
    if not 0 <= lag <= 1 or abs(last - 12 - lag) > 0.5:
        raise StepFailed(f'the words lag the sound by {lag} s, the last one at {last} s: {profile}')
    return {'video s': streams['video'][1], 'sound': sound, 'line takeovers s': takeovers,
            'last word s': last, 'picture lag s': lag}

@step
def the_channel_editor_opens_from_a_mixer_strip(ev):
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    ev.stage.key('x')
    voice = ev.a.find('the first strip\'s voice name', role='label', contains='Piano 1')
    # Each strip's quick volume bar, red, over its own outputs: the first strip's and the last's.
    shot = ev.stage.screenshot()
    vx = ev.a.extents(voice)[0]
    for number in ('1', '16'):
        strip = min((n for n in ev.a.find_all(role='label', name=number) if ev.a.extents(n)[0] < vx),
                    key=lambda n: abs(ev.a.extents(n)[0] - vx), default=None)
        if strip is None:
            raise StepFailed(f'no strip number {number} left of the voice names')
        x, y, w, h = ev.a.extents(strip)
        # The outputs column: right of the voice name and its volume.
        row = np.asarray(shot.convert('RGB').crop((vx + 160, y + h // 2, vx + 236, y + h // 2 + 1)), dtype=np.int16)[0]
        red = int(((row[:, 0] > 150) & (row[:, 1] < 40) & (row[:, 2] < 40)).sum())
        if red < 10:
            raise StepFailed(f'no quick volume bar beside strip {number}: {red} red pixels in its row')
    ev.a.click(voice, double=True)
    ev.a.find('the channel editor', role='label', name='Channel Manager')
    wait_for('the first channel\'s voice in the editor', lambda: [
        n for n in ev.a.find_all(role='label', contains='Piano 1') if ev.a.extents(n)[0] > ev.a.extents(voice)[0] + 100])
    ev.click('STOP')
    ev.stage.key('x')


@step
def a_sample_pad_loaded_and_played_from_its_key(ev):
    ev.stage.key('Escape')  # the song list hidden: S is the sampler's key
    ev.stage.key('s')
    pad = ev.a.find('the first pad', role='label', name='No file load')
    with ev.popup_opens('the pad menu'):
        ev.a.click(pad)
    ev.stage.key('Down', 'Down', 'Return')  # "Load File"
    ev.a.find('the file chooser', role='dialog', name='Open')
    ev.stage.key('ctrl+a')
    ev.stage.type(str(ev.songs['wav']))
    ev.stage.key('Return')
    # The pad's own label, on its row: the loaded song's title may read the same.
    row = ev.a.extents(pad)[1]
    named = wait_for('the pad named by its file', lambda: next(
        (n for n in ev.a.find_all(role='label', name='Evening Chime') if abs(ev.a.extents(n)[1] - row) < 4), None))
    ev.stage.key('1')
    ev.heard_tone(fixtures.WAV_HZ, 'the first pad')
    ev.click('Stop')
    ev.silence('silence after the pads\' Stop')

    def lamp_red():
        """The red pixels of the pad's lamp, right of its name on its row."""
        x, y, w, h = ev.a.extents(named)
        row = np.asarray(ev.stage.screenshot().convert('RGB').crop((x, y - 4, x + 420, y + h + 4)), dtype=np.int16)
        return int(((row[..., 0] > 200) & (row[..., 1] < 40) & (row[..., 2] < 40)).sum())
    # Played again to its end: the lamp lights while it sounds and goes out when it ends.
    ev.stage.key('1')
    lit = wait_for('the first pad\'s lamp lit', lambda: lamp_red() or None, timeout=5)
    ev.heard_tone(fixtures.WAV_HZ, 'the first pad again')
    ev.silence('the pad\'s six seconds ended', timeout=15)
    wait_for('the first pad\'s lamp out at the end of its sound', lambda: lamp_red() == 0, timeout=5)
    ev.stage.key('s')
    return {'lamp pixels lit': lit}


@step
def the_notepad_keeps_its_notes_through_a_run_that_never_opens_it(ev):
    """Notes typed in the notepad (Ctrl+N) are there at the next start but one, though the run
    between never showed the notepad, and the file on disk holds them all along."""
    def open_notepad():
        """Ctrl+N; the notepad's text, which has the keyboard, and how much of the screen changed."""
        before = {ev.a.extents(n) for n in ev.a.find_all(role='text')}
        shot = np.asarray(ev.stage.screenshot().convert('RGB'), dtype=np.int16)
        ev.stage.key('ctrl+n')
        text = wait_for('the notepad\'s text', lambda: next(
            (n for n in ev.a.find_all(role='text') if ev.a.extents(n) not in before), None))
        def drawn():
            now = np.asarray(ev.stage.screenshot().convert('RGB'), dtype=np.int16)
            changed = int((np.abs(now - shot).sum(axis=2) > 60).sum())
            # The notepad's page, some 260 x 160 pixels, drawn over the display.
            return changed if changed > 20000 else None
        return text, wait_for('the notepad drawn on the screen', drawn, timeout=10)

    def notes_file():
        found = list(ev.stage.home.rglob('tnotepad.ini'))
        return found[0].read_text(errors='replace') if found else ''

    words = 'Evening notes: second verse twice'
    pad, changed = open_notepad()
    ev.stage.key('ctrl+a', 'Delete')
    ev.stage.type(words)
    wait_for('the typed notes in the notepad', lambda: words in (ev.a.text(pad) or ''))
    ev.stage.key('ctrl+n')  # hidden again: the next start does not show it
    ev.quit_through_the_exit_question()
    if words not in notes_file():
        raise StepFailed(f'the notes were not saved at the exit: {notes_file()!r}')
    ev.ensure_program()
    ev.quit_through_the_exit_question()
    if words not in notes_file():
        raise StepFailed(f'a run that never showed the notepad lost its notes: {notes_file()!r}')
    ev.ensure_program()
    pad, changed = open_notepad()
    wait_for('the notes of two starts ago in the notepad', lambda: words in (ev.a.text(pad) or ''))
    ev.stage.key('ctrl+n')
    return {'notes file': notes_file().strip(), 'pixels the notepad changed': changed}


def style_from_group(ev, group, downs, name):
    """A style group's button on the drummer panel opens its menu of styles: the style that
    many down is chosen, its name shown."""
    with ev.popup_opens(f'the "{group}" style menu'):
        ev.click(group)
    ev.stage.key(*['Down'] * downs, 'Return')
    return ev.a.find(f'the style "{name}" chosen', role='label', name=name)


@step
def a_style_and_the_metronome_heard_from_the_drummer_panel(ev):
    ev.stage.key('ctrl+alt+b')
    style = style_from_group(ev, 'Pop', 3, 'Pop English')
    style_grey = reads_light_on_dark(ev, style, 'the style name "Pop English"')
    ev.click('Start/Stop')
    pop = ev.heard_level('the Pop style heard', -45, seconds=2.0)
    ev.click('Start/Stop')
    ev.silence('silence after the style\'s Start/Stop', timeout=8)
    chosen = style_from_group(ev, 'Metronome', 1, 'Metronome 4/4')
    # The tempo the panel shows, the number on the row of the name chosen.
    cy = ev.a.extents(chosen)[1]
    shown = min((n for n in ev.a.find_all(role='label') if (n.name or '').isdigit() and 30 <= int(n.name) <= 300),
                key=lambda n: abs(ev.a.extents(n)[1] - cy) * 10 + abs(ev.a.extents(n)[0] - ev.a.extents(chosen)[0]))
    bpm = int(shown.name)
    ev.click('Start/Stop')
    ev.heard_level('the metronome heard', -55)
    clicks = strikes(ev.listen(4.0))
    if len(clicks) < 4:
        raise StepFailed(f'{len(clicks)} metronome clicks heard in 4 s')
    period = beat_period(clicks)
    if abs(period * bpm / 60 - 1) > 0.02:
        raise StepFailed(f'the metronome clicks every {period:.3f} s; the {bpm} BPM shown give {60 / bpm:.3f} s')
    ev.click('Start/Stop')
    ev.silence('silence after the metronome\'s Start/Stop', timeout=8)
    ev.stage.key('ctrl+alt+b')
    return {'Pop dB': round(pop, 1), 'metronome period s': round(period, 3), 'BPM shown': bpm,
            'style name grey': style_grey}


def reads_light_on_dark(ev, node, what):
    """The greys drawn where a label stands: light text far from a dark back."""
    grey = np.asarray(ev.seen(node).convert('L'), dtype=np.int16)
    if grey.max() < 150 or int(grey.max()) - int(grey.min()) < 100:
        raise StepFailed(f'{what} reads at grey {grey.min()} to {grey.max()}')
    return f'{grey.min()}-{grey.max()}'


@step
def the_piano_panel_reads_light_on_dark(ev):
    ev.stage.key('ctrl+alt+w')
    caption = ev.a.find('the piano panel\'s "Voice Name"', role='label', name='Voice Name')
    grey = reads_light_on_dark(ev, caption, '"Voice Name"')
    ev.stage.key('ctrl+alt+w')
    return {'caption grey': grey}


@step
def the_pno_icon_opens_the_keyboard_view(ev):
    """PNO shows the keyboard view "Tamboro Piano" over the main window, its code dark on the
    icon's pastel face; a second press closes the view."""
    icon = ev.control('PNO')
    shot = ev.seen(icon)
    face = np.asarray(shot.crop((3, 3, shot.width - 3, shot.height - 3)).convert('L'), dtype=np.int16)
    if face.min() > 100:
        raise StepFailed(f'the PNO code does not read dark on its face: greys {face.min()} to {face.max()}')
    ev.a.click(icon)
    label = ev.a.find('the keyboard view\'s "Midi Tracks"', role='label', name='Midi Tracks')
    # On screen, not behind the main window: the view's own slate blue is where its label is.
    seen = wait_for('the keyboard view drawn over the main window', lambda: (lambda c: c if c[0][0][:3] == (40, 53, 60) else None)(
        ev.colours(ev.seen(label).convert('RGB')).most_common(1)), timeout=5)
    ev.a.click(ev.control('PNO'))
    wait_for('the keyboard view closed', lambda: not ev.a.find_all(role='label', name='Midi Tracks'), timeout=10)
    return {'view colour': seen[0][0], 'PNO code grey': int(face.min())}


def rings_on(x):
    """How long a short note rings on: the level from 0.6 s to 1.6 s after its onset against
    its first 0.2 s, in dB."""
    times = onsets(x)
    if not times:
        raise StepFailed(f'no note heard ({rms_db(x):.1f} dB)')
    at = int(times[0] * RATE)
    return rms_db(x[at + int(0.6 * RATE):at + int(1.6 * RATE)]) - rms_db(x[at:at + int(0.2 * RATE)])


@step
def a_combis_reverb_and_delay_ring_on_after_the_note(ev):
    """The piano panel's COMBI "Pad & Bells" gives its channels reverb, chorus and the synth's
    delay: a song's short piano note rings on longer than under "Grand Piano"."""
    import mido
    song = ev.stage.home / 'Combi Note.mid'
    mid = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    track.append(mido.Message('program_change', channel=0, program=0, time=0))
    track.append(mido.Message('note_on', channel=0, note=72, velocity=110, time=480))
    track.append(mido.Message('note_off', channel=0, note=72, velocity=0, time=240))
    track.append(mido.MetaMessage('end_of_track', time=2400))
    mid.save(str(song))

    def note_heard():
        mark = ev.stage.recorder.mark()
        ev.open_song(song)
        ev.caption_shows('Combi Note')
        wait_for('the note and what rings on after it',
                 lambda: len(ev.stage.recorder.since(mark)) >= 4 * RATE, timeout=20, interval=0.05)
        ev.click('STOP')
        return rings_on(ev.stage.recorder.since(mark)[:4 * RATE])

    ev.stage.key('ctrl+alt+w')
    name = ev.a.find('the COMBI "Grand Piano" on the piano panel', role='label', name='Grand Piano')
    plain = note_heard()
    nx, ny, nw, nh = ev.a.extents(name)
    up = min((n for n in ev.a.find_all(role='filler', name='>')
              if abs(ev.a.extents(n)[1] - ny) < nh and ev.a.extents(n)[0] > nx),
             key=lambda n: ev.a.extents(n)[0])
    for _ in range(4):
        ev.a.click(up)
    ev.a.find('the COMBI "Pad & Bells" on the piano panel', role='label', name='Pad & Bells')
    wet = note_heard()
    ev.stage.key('ctrl+alt+w')
    if not wet > plain + 6:
        raise StepFailed(f'"Pad & Bells" rings on at {wet:.1f} dB, "Grand Piano" at {plain:.1f} dB')
    return {'rings on, Grand Piano': f'{plain:.1f} dB', 'rings on, Pad & Bells': f'{wet:.1f} dB'}


@step
def the_size_switch_fills_the_screen_and_the_video_follows(ev):
    main = ev.main_window()
    # The size switch of the program's own title bar, left of its close label.
    close = ev.a.find('the title bar\'s close', role='label', name='x')
    cx, cy, cw, ch = ev.a.extents(close)
    ev.stage.click(cx - 16, cy + ch // 2 + 2)
    wait_for('the window as large as the screen', lambda: ev.a.extents(main)[2] >= ev.w - 4, timeout=10)
    quick = ev.control('PLY')
    qx, qy, qw, qh = ev.a.extents(quick)
    if not (qy + qh <= ev.h and qx + qw <= ev.w):
        raise StepFailed(f'the quick icons lie outside the screen: PLY at {qx},{qy}')
    frames = play_the_clip(ev, 'the video song at the new size')
    ev.click('STOP')
    large = 'x'.join(map(str, ev.a.extents(main)[2:]))
    # Back to the 1024 x 600 window: the whole of it, title bar and bottom bar, on the screen.
    close = ev.a.find('the title bar\'s close', role='label', name='x')
    cx, cy, cw, ch = ev.a.extents(close)
    ev.stage.click(cx - 16, cy + ch // 2 + 2)
    wait_for('the 1024 x 600 window', lambda: ev.a.extents(main)[2] <= 1024, timeout=10)
    def framed_inside():
        x, y, w, h = ev.a.extents(main)
        return (x, y, w, h) if y > 0 and y + h <= ev.h and x >= 0 and x + w <= ev.w else None
    small = wait_for('the small window with its title bar inside the screen', framed_inside, timeout=10)
    # The large size again for the rest of the evening.
    cx, cy, cw, ch = ev.a.extents(ev.a.find('the title bar\'s close', role='label', name='x'))
    ev.stage.click(cx - 16, cy + ch // 2 + 2)
    wait_for('the window as large as the screen again', lambda: ev.a.extents(main)[2] >= ev.w - 4, timeout=10)
    return {'window': large, 'frames read': frames, 'small window at': small}


@step
def hostile_files_leave_the_show_going(ev):
    """A video stream of a pixel format no one knows and a 1 GiB WAV that is all padding: the
    program stays, the window answers, and the next song plays."""
    source = pathlib.Path(__file__).resolve().parent.parent / 'fuzz' / 'regressions' / 'video_clip'
    hostile = ev.stage.home / 'Hostile'
    hostile.mkdir(exist_ok=True)
    video = hostile / 'Unknown Format.avi'
    video.write_bytes((source / 'unknown-pixel-format.avi').read_bytes())
    padded = hostile / 'Padded.wav'
    with open(padded, 'wb') as f:
        f.write(b'RIFF\xf0\xff\xff\xffWAVE')
        f.truncate(1 << 30)
    told = []
    for path in (video, padded):
        ev.open_song(path)
        # What the program tells of a file it refuses is read and dismissed, as a performer does.
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            ok = ev.a.find_all(role='push button', name='OK')
            if ok:
                told += [n.name for n in ev.a.find_all(role='label') if n.name and 'cannot' in n.name]
                ev.a.click(ok[0])
                break
            time.sleep(0.1)
        t0 = time.monotonic()
        # The window answers while the file is refused: its controls are read back at once.
        ev.control('PLAY', timeout=5)
        answered = time.monotonic() - t0
        if not ev.stage.program_running():
            raise StepFailed(f'the program ended on {path.name}')
        if answered > 2:
            raise StepFailed(f'the window took {answered:.1f} s to answer after {path.name}')
    ev.open_song(ev.songs['mp3'])
    ev.caption_shows('Evening Tone')
    ev.heard_tone(fixtures.MP3_HZ, 'the next song after the hostile files')
    ev.click('STOP')
    return {'told': told}
