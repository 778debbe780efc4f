"""Songs as they come from outside: a KAR after a MIDI song, a PDF left behind by the next
song, the audience monitor made smaller, a karaoke file's information lines and an
arranger's texts, and PLAY after STOP late in an evening of exports."""
import time

import mido
import numpy as np

import fixtures
from show import lyric_lines, note_hz, step
from station import StepFailed, wait_for
from steps_evening import menu_entry, save_window_export, sung_pixels

# A KAR as karaoke files are made: its information lines first, then its words in text
# events, each line of them starting with a line mark.
KAR_HEADER = ['@KMIDI KARAOKE FILE', '@V0100', '@LENGL', '@TTwinkle, Twinkle, Little Star',
              '@TThe Testers', '@IMade for the evening']
KAR_WORDS = ['\\Twin', 'kle ', 'twin', 'kle ', '/lit', 'tle ', 'star ', 'how ', '/I ', 'won', 'der ',
             'what ', '/you ', 'are ', 'up ', 'a', '/bove ', 'the ', 'world ', 'so ', '/high ', 'like ',
             'a ', 'di', '/a', 'mond ', 'in ', 'the ', '/sky ', 'twin', 'kle ', 'star ']


def _track_of_notes(track, note, beats, channel=0):
    for _ in range(beats):
        track.append(mido.Message('note_on', channel=channel, note=note, velocity=100, time=0))
        track.append(mido.Message('note_off', channel=channel, note=note, velocity=0, time=480))


def header_kar(folder, title_in_track_name=False):
    """The KAR of KAR_WORDS on its note, a word a beat; its title and artist in "@T" text
    events, or in track names as some karaoke makers write them."""
    mid = fixtures.new_midi(2)
    music, words = mid.tracks
    music.append(mido.MetaMessage('track_name', name='Soft Karaoke', time=0))
    music.append(mido.Message('program_change', channel=0, program=0, time=0))
    _track_of_notes(music, fixtures.KAR_NOTE, len(KAR_WORDS) + 1)
    if title_in_track_name:
        for line in KAR_HEADER:
            words.append(mido.MetaMessage('track_name', name=line, time=0))
    else:
        words.append(mido.MetaMessage('track_name', name='Words', time=0))
        for line in KAR_HEADER:
            words.append(mido.MetaMessage('text', text=line, time=0))
    # The first line mark comes with the first note, a word on every beat after it.
    for i, word in enumerate(KAR_WORDS):
        words.append(mido.MetaMessage('text', text=word, time=480 if i else 0))
    return fixtures.saved_midi(mid, folder, 'Track Named Star.kar' if title_in_track_name else 'Twinkle Star.kar')


def arranger_tune(folder):
    """A tune as an arranger program writes it: its credits and its length in text events
    before the notes, and no words to sing."""
    mid = fixtures.new_midi()
    track = mid.tracks[0]
    track.append(mido.MetaMessage('text', text='Created by an arranger program', time=0))
    track.append(mido.MetaMessage('text', text='DURATION: 46', time=0))
    track.append(mido.Message('program_change', channel=0, program=0, time=0))
    _track_of_notes(track, fixtures.MIDI_NOTE, 16)
    return fixtures.saved_midi(mid, folder, 'Arranger Tune.mid')


def red_rows(image):
    """The median row of the sung part's red, or None while nothing is sung."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    red = (np.abs(a[..., 0] - 249) < 12) & (np.abs(a[..., 1] - 30) < 12) & (np.abs(a[..., 2] - 30) < 12)
    rows = np.nonzero(red.sum(axis=1) > 2)[0]
    return float(np.median(rows)) if red.sum() > 200 else None


def first_line_row(ev, song):
    """Where the first line is sung: the row of the red once the first word is sung."""
    ev.caption_shows(song.stem)
    return wait_for(f'the first words of {song.name} sung', lambda: red_rows(ev.lyric_area(ev.stage.screenshot())),
                    timeout=10, interval=0.1)


@step
def a_kar_after_a_midi_sings_on_its_own_line(ev):
    """The KAR's first line is sung where it stands, whether the KAR is the first song or
    follows a MIDI song that still plays."""
    kar = header_kar(ev.stage.home / 'Foreign')
    ev.click('STOP')
    ev.open_song(kar)
    alone = first_line_row(ev, kar)
    ev.click('STOP')
    ev.silence('silence after STOP')
    ev.open_song(ev.songs['mid'])
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the MIDI song before the KAR')
    time.sleep(2)  # the MIDI sings some lines of its own
    ev.open_song(kar)
    after = first_line_row(ev, kar)
    ev.click('STOP')
    ev.silence('silence after STOP')
    if abs(after - alone) > 10:
        raise StepFailed(f'after a MIDI song the KAR is sung at row {after:.0f}, on its own at row {alone:.0f}')
    return {'first line row alone': alone, 'after a MIDI song': after}


def white_share(image):
    """The share of an image in the white of a PDF page."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    return float((a > 235).all(axis=2).mean())


def keys_to_the_main_window(ev, monitor):
    """A click on the lyric area, with no song on the stand, gives the main window the keys:
    where the monitor, always on top, leaves it to be seen."""
    x, y, w, h = ev.main_rect()
    mx, my, mw, mh = ev.a.extents(monitor)
    for px in (x + w // 2, x + w - 40, x + 40):
        py = y + 100
        if not (mx - 10 <= px <= mx + mw + 10 and my - 40 <= py <= my + mh + 10):
            ev.stage.click(px, py)
            return
    raise StepFailed('the monitor covers the whole lyric area')


@step
def a_pdf_gives_way_to_the_next_song(ev):
    """After a PDF the MIDI song has the monitor's ground without the page, and its page keys
    change the tempo again instead of bringing the page back."""
    ev.click('STOP')
    monitor = ev.monitor_shown()
    keys_to_the_main_window(ev, monitor)
    ev.open_song(ev.songs['pdf'])
    ev.caption_shows('Evening Sheet')
    wait_for('the PDF page on the monitor', lambda: white_share(ev.seen(monitor)) > 0.2)
    ev.open_song(ev.songs['mid'])
    ev.caption_shows('Evening Melody')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the MIDI song after the PDF')
    wait_for('the MIDI song sung on the monitor', lambda: sung_pixels(ev.seen(monitor)) > 200)
    behind = white_share(ev.seen(monitor))
    if behind > 0.1:
        raise StepFailed(f'the PDF page stays behind the lyrics on the monitor: {behind:.0%} of it white')
    ev.stage.key('Prior', 'Prior', 'Prior', 'Prior', 'Prior')
    ev.a.find('the tempo "132" after five PageUp', role='label', name='132')
    ev.stage.key('Next')
    time.sleep(1.5)
    back = white_share(ev.lyric_area(ev.stage.screenshot()))
    ev.click('STOP')
    ev.silence('silence after STOP')
    ev.monitor_shown(False)
    if back > 0.1:
        raise StepFailed(f'PageDown brought the PDF page back over the song: {back:.0%} of the stand white')
    return {'monitor white behind the song': round(behind, 3), 'stand white after PageDown': round(back, 3)}


def text_columns(image):
    """The first and last column of the lyric text: the white of the lines and the sung red."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    white = (a > 225).all(axis=2)
    red = (np.abs(a[..., 0] - 249) < 12) & (np.abs(a[..., 1] - 30) < 12) & (np.abs(a[..., 2] - 30) < 12)
    cols = np.nonzero((white | red).sum(axis=0) > 2)[0]
    return (int(cols[0]), int(cols[-1])) if cols.size else None


@step
def the_monitor_lays_its_lines_out_again_after_a_resize(ev):
    """The audience monitor made smaller while a song sings: its lines stand inside it, as
    centred as before, none cut at the right edge."""
    ev.click('STOP')
    monitor = ev.monitor_shown()
    kar = header_kar(ev.stage.home / 'Foreign')
    ev.open_song(kar)
    ev.caption_shows(kar.stem)
    wait_for('the KAR sung on the monitor', lambda: sung_pixels(ev.seen(monitor)) > 200)
    x, y, w, h = ev.a.extents(monitor)
    window = ev.stage.x('search', '--name', 'Karaoke Monitor').split()[-1]
    ev.stage.x('windowsize', window, str(w * 2 // 3), str(h * 2 // 3))
    wait_for('the monitor made smaller', lambda: ev.a.extents(monitor)[2] < w * 3 // 4)
    time.sleep(1.5)  # a line or two sung at the new size
    shot = ev.seen(monitor)
    shot.save(ev.out / 'the monitor after the resize.png')
    # The subtitle strip at the bottom has its own text.
    columns = text_columns(shot.crop((0, 0, shot.width, shot.height * 4 // 5)))
    ev.click('STOP')
    ev.silence('silence after STOP')
    ev.monitor_shown(False)
    if columns is None:
        raise StepFailed('no lyrics on the monitor after the resize')
    left, right = columns[0], shot.width - 1 - columns[1]
    if right < 8 or abs(left - right) > shot.width // 5:
        raise StepFailed(f'the lines stand from column {columns[0]} to {columns[1]} of {shot.width}: '
                         'laid out for the old size')
    return {'monitor': f'{shot.width} x {shot.height}', 'text columns': columns}


@step
def an_arrangers_texts_are_not_sung(ev):
    """A tune whose only texts are its arranger's credits and its length: nothing is sung."""
    ev.click('STOP')
    tune = arranger_tune(ev.stage.home / 'Foreign')
    ev.open_song(tune)
    ev.caption_shows(tune.stem)
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the arranger\'s tune')
    sung = []
    for _ in range(4):
        sung.append(sung_pixels(ev.lyric_area(ev.stage.screenshot())))
        time.sleep(0.5)
    ev.click('STOP')
    ev.silence('silence after STOP')
    if max(sung) > 50:
        raise StepFailed(f'the arranger\'s texts are sung: {sung} red pixels')
    return {'sung pixels': sung}


@step
def play_after_stop_again_and_again_after_a_pdf_and_a_wav_export(ev):
    """Late in an evening, after a PDF and a WAV export, the song plays at every PLAY, though
    the performer clicks the lower part of the window between, where a PDF's next page is
    clicked."""
    tune = arranger_tune(ev.stage.home / 'Foreign')
    ev.open_song(ev.songs['kar'])
    ev.heard_tone(note_hz(fixtures.KAR_NOTE), 'the KAR before the PDF')
    ev.open_song(ev.songs['pdf'])
    ev.caption_shows('Evening Sheet')
    ev.open_song(tune)
    ev.caption_shows(tune.stem)
    ev.click('STOP')
    save_window_export(ev, 'Save in WAVE')
    x, y, w, h = ev.main_rect()
    for n in range(1, 4):
        ev.click('PLAY')
        ev.heard_tone(note_hz(fixtures.MIDI_NOTE), f'the tune at PLAY number {n}')
        ev.stage.click(x + w // 2, y + h * 7 // 10)
        ev.click('STOP')
        ev.silence(f'silence after STOP number {n}')


def import_folder(ev, folder, first_file):
    """The database window's import of a folder of home, tags read; the import's result."""
    ev.stage.key('ctrl+alt+d')
    try:  # an empty database asks first whether to import a whole folder
        ev.a.click(ev.a.find('the empty database question\'s "NO"', role='push button', name='NO', timeout=8))
    except StepFailed:
        pass
    # The window opens in the folder it showed last: the performer goes up to home first.
    up = ev.a.find('the folder list\'s ".."', role='list item', name='..', timeout=30)
    if not ev.a.find_all(role='list item', name=folder.name):
        ev.a.click(up, double=True)
    ev.a.click(ev.a.find('the song folder', role='list item', name=folder.name, timeout=30), double=True)
    ev.a.find('the songs in the file list', role='list item', name=first_file)
    ev.a.click([n for n in ev.a.find_all(role='filler', name='All')
                if ev.a.extents(n)[1] > ev.a.extents(ev.control('Import'))[1] - 5][0])
    ev.click('Import')
    quick = ev.a.find('"Quick import"', role='check box', contains='Quick import')
    if quick.getState().contains(ev.a.pyatspi.STATE_CHECKED):
        ev.a.click(quick)
    ev.a.click(ev.a.find_all(role='filler', name='Import')[-1])
    told = ev.a.find('the import\'s result', role='label', contains='Import of ', timeout=60).name
    ev.a.click(ev.a.find('the result\'s OK', role='push button', name='OK'))
    return told


@step
def a_kars_title_lines_name_it(ev):
    """A KAR whose title and artist stand in "@T" track names is imported under that title and
    artist, not under the raw information line."""
    import subprocess
    folder = ev.stage.home / 'Foreign Songs'
    kar = header_kar(folder, title_in_track_name=True)
    import_folder(ev, folder, kar.name)
    title = KAR_HEADER[3][2:]
    ev.a.find(f'"{title}" in the grid', role='table cell', name=title, timeout=20)
    database = ev.stage.program.parent / 'Database' / 'TB6.tb6pro'
    row = subprocess.run(['sqlite3', str(database), "SELECT Title, Interpreter FROM Songs WHERE Title LIKE '%Twinkle%'"],
                         capture_output=True, text=True).stdout.strip()
    if row != f'{title}|{KAR_HEADER[4][2:]}':
        raise StepFailed(f'the database holds {row!r}')
    ev.click('Performance')
    ev.a.click(ev.a.find('the return question\'s "YES"', role='push button', name='YES'))
    ev.main_window()
    # Chosen in its song list, it plays under its title.
    ev.stage.key('F1')
    ev.a.click(ev.a.find(f'"{title}" in the song list', role='table cell', name=title))
    ev.stage.key('Return')
    ev.heard_tone(note_hz(fixtures.KAR_NOTE), 'the KAR chosen in the song list')
    ev.a.find(f'"{title}" in the main window\'s title', role='label', contains=title)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'row': row}


@step
def the_save_window_names_the_kar_handed_over_after_a_pdf(ev):
    """A KAR handed over after a PDF: the save window's file line names the KAR, the file it
    saves, not the page shown before."""
    ev.click('STOP')
    ev.open_song(ev.songs['pdf'])
    ev.caption_shows('Evening Sheet')
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    ev.click('STOP')
    ev.silence('silence after STOP')
    menu_entry(ev, 'File', 4)  # "Save File"
    save = ev.a.find('the save window', role='dialog', name='Save File')
    paths = [n.name for n in ev.a.find_all(within=save, role='label') if (n.name or '').startswith('/')]
    ev.a.click(ev.a.find_all(within=save, role='filler', name='Close')[0])
    wait_for('the save window closed', lambda: not ev.a.find_all(role='dialog', name='Save File'))
    if paths != [str(ev.songs['kar'])]:
        raise StepFailed(f'the save window\'s file line reads {paths}, not {ev.songs["kar"]}')
    return {'file line': paths[0]}


def main_screen_mode(ev, downs):
    """The lyric area's context menu, "Karaoke mode (Main screen)", the mode that many items
    down its list. The menus are not in the accessibility tree: the menu is the light box
    around the pointer (moved up where the screen below is too short), the sub-menu the third
    item with an arrow at its right end, whichever items are greyed."""
    x, y, w, h = ev.main_rect()
    # Near the left edge: the sub-menu opens to the right of the menu at every size.
    px, py = x + 40, y + 80
    ev.stage.click(px, py, button=3)

    def run(light):
        """The length of the light run at the start of a line of pixels."""
        return int(np.argmin(light)) if not light.all() else len(light)

    def shot():
        return np.asarray(ev.stage.screenshot().convert('L'), dtype=np.int16)

    def menu():
        """The menu's top, width and the rows of its arrows, from its top."""
        s, column = shot(), px + 2
        top = py + 4 - run(s[py + 4::-1, column] > 200)
        width, height = run(s[top + 4, px + 2:] > 200), run(s[top + 2:, column] > 200)
        if width < 200 or height < 300:
            return None
        band = s[top + 2:top + 2 + height, px + width - 14:px + width - 2] < 120
        rows = np.where(band.any(axis=1))[0]
        groups = np.split(rows, np.where(np.diff(rows) > 2)[0] + 1) if rows.size else []
        return (top, width, [2 + int(g.mean()) for g in groups]) if len(groups) >= 3 else None
    top, width, rows = wait_for('the lyric area\'s context menu', menu, timeout=5, interval=0.2)
    ev.stage.click(px + 60, top + rows[2])
    # "Set Folder" and "Window size" stand two items apart; the sub-menu opens beside its item.
    pitch = (rows[1] - rows[0]) / 2
    item = (px + width + 60, int(top + rows[2] + downs * pitch))
    # Open, it stands as a light box right of the menu: between its items a light row wider
    # than any light of the song's picture.
    wait_for('the karaoke modes\' sub-menu', lambda: max(
        (row > 200).sum() for row in shot()[item[1] - 8:item[1] + 9, px + width + 4:px + width + 300]) >= 250,
             timeout=5, interval=0.1)
    ev.stage.click(*item)
    wait_for('the context menu closed', lambda: menu() is None, timeout=5, interval=0.2)


SCROLLING_MODE, FOUR_LINES_MODE = 0, 2


def part_sung_row(image):
    """The top row of the line being sung: the rows with both the sung red and the white."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    red = (r > 150) & (g < 110) & (b < 110)
    white = (r > 150) & (g > 150) & (b > 150)
    rows = np.where((red.sum(axis=1) >= 2) & (white.sum(axis=1) >= 2))[0]
    return int(rows.min()) if rows.size else None


@step
def the_scrolling_karaoke_mode_sings_on_the_main_window(ev):
    """"Scrolling multi-line karaoke" on the main screen: the KAR's lines on the main window,
    the lines already sung wholly red over the line being sung, the lines to come white under
    it, and the line being sung kept at its height while the text scrolls up under it."""
    ev.click('STOP')
    ev.silence('silence after STOP')
    main_screen_mode(ev, SCROLLING_MODE)
    try:
        mark = ev.stage.recorder.mark()
        ev.open_song(ev.songs['kar'])
        ev.caption_shows('Evening Karaoke')
        starts = [s[0] for s in fixtures.syllables(20, 'text') if s[1] == 0]
        # The notices' bell at the right corner is no lyric.
        x0, y0, x1, y1 = ev.lyric_box()
        box = (x0, y0, x1 - 80, y1)
        # The screen is looked at from the start and judged once the beats have told the song's
        # clock, which takes the first lines' time. Each look keeps only what it read: the
        # lyric lines and the row of the line being sung (the pictures themselves, a
        # screen each, took gigabytes).
        looks, clock = [], None
        deadline = time.monotonic() + 30 + starts[-1]
        while clock is None or clock(looks[-1][2]) <= starts[-1] + 1.0:
            image, moment = ev.stage.grab()
            area = image.crop(box)
            looks.append((lyric_lines(area), part_sung_row(area), moment))
            if clock is None:
                try:
                    clock = ev.song_clock(mark, beat=fixtures.BEAT, what='the KAR', timeout=0)
                except StepFailed:
                    if time.monotonic() > deadline:
                        raise
        heights, faults = {}, []
        for lines, row, moment in looks:
            t = clock(moment)
            line = sum(1 for s in starts if s <= t) - 1
            # Away from a change of line, where the view scrolls, and before the line's last
            # syllable (at 1.5 s), when the whole line turns red; from the second line, once
            # the view has made its first scroll from where it stands before the song.
            if line < 1 or not 0.6 <= t - starts[line] <= 1.3:
                continue
            partial = [k for k, words in enumerate(lines) if any(words) and not all(words)]
            if len(partial) != 1:
                faults.append(f'at {t:.1f} s (line {line + 1}): {len(partial)} lines part sung of {len(lines)}')
                continue
            above = len(lines[:partial[0]])
            after = len(lines) - 1 - partial[0]
            sung_above = all(all(words) for words in lines[:partial[0]])
            white_after = not any(any(words) for words in lines[partial[0] + 1:])
            left = len(starts) - 1 - line
            if not (sung_above and white_after and min(line, 1) <= above <= min(line, 3) and after >= min(left, 2)):
                faults.append(f'at {t:.1f} s (line {line + 1}): {above} lines above the one being sung '
                              f'({"all" if sung_above else "not all"} sung), {after} under it')
            heights.setdefault(line, row)
        spread = max(heights.values()) - min(heights.values()) if len(heights) >= 4 else None
        if faults or spread is None or spread > 8:
            ev.stage.screenshot(ev.out / 'the scrolling mode.png')
            raise StepFailed(f'the scrolling mode: the line being sung stands at rows {heights}; ' + '; '.join(faults[:5]))
        return {'row of the line being sung': heights}
    finally:
        ev.click('STOP')
        main_screen_mode(ev, FOUR_LINES_MODE)
