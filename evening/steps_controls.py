"""Controls a performer reaches for between songs: the picture behind the lyrics switched from
the right-click menu, the visual tracks' channel menu, songs handed over by a second start
whatever their names, an MP3 joined from pieces of other formats, a song flooded with SysEx,
and the database window's explorer after a restart and its preview, which is no performance."""
import shutil
import subprocess

import numpy as np

import fixtures
from show import note_hz, step
from station import StepFailed, rms_db, wait_for
from steps_evening import import_the_songs_folder, label_value, menu_entry
from steps_windows import frame_top, gone


def light_share(image):
    """The share of an area's pixels that are light: a menu's ground."""
    grey = np.asarray(image.convert('L'), dtype=np.int16)
    return float((grey > 200).mean())


@step
def the_visual_tracks_lane_label_opens_the_channel_menu(ev):
    """A right press held on a lane's label opens the short channel menu there, as the
    window's hint says."""
    ev.open_song(ev.songs['mid'])
    ev.caption_shows('Evening Melody')
    ev.click('STOP')
    ev.stage.key('ctrl+alt+t')
    lane = wait_for('the label of lane 1 in the visual tracks', lambda: next(
        (n for n in ev.a.find_all(role='label', contains=' : ') if n.name.startswith('1 : ')), None))
    x, y, w, h = ev.a.extents(lane)
    px, py = x + min(w, 60) // 2, y + h // 2
    area = (px, py, px + 160, py + 140)
    before = light_share(ev.stage.screenshot().crop(area))
    ev.stage.x('mousemove', str(px), str(py))
    wait_for('the pointer on the lane label', lambda: ev.stage.pointer() == (px, py), timeout=5, interval=0.02)
    ev.stage.x('mousedown', '3')
    try:
        after = wait_for('a menu at the lane label', lambda: (lambda s: s if s > before + 0.25 else None)(
            light_share(ev.stage.screenshot().crop(area))), timeout=5, interval=0.2)
    finally:
        ev.stage.x('mouseup', '3')
        ev.stage.key('Escape')
    # The window closed by its close box, at the right end of its title bar.
    window = ev.a.find('the visual tracks window', name='Visual Tracks')
    wx, wy, ww, wh = ev.a.extents(window)
    ev.stage.click(wx + ww - 10, wy - frame_top(ev, 'Visual Tracks') // 2)
    gone(ev, 'the visual tracks window', name='Visual Tracks')
    return {'light before': round(before, 2), 'with the menu': round(after, 2)}


@step
def a_song_named_with_quotes_is_handed_over_and_a_missing_one_leaves_the_type(ev):
    """A file whose name holds double quotes plays when a file manager hands it over; a file
    that is not there is told and leaves the song that plays its own type."""
    folder = ev.stage.home / 'Quoted'
    folder.mkdir(exist_ok=True)
    quoted = folder / 'Evening "Quoted" Melody.mid'
    shutil.copy(ev.songs['mid'], quoted)
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    ev.open_song(quoted)
    ev.caption_shows('"Quoted"')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song named with quotes')
    ev.a.find('the type "MID" of the song handed over', role='label', name='MID')
    ev.open_song(folder / 'Gone.mp3')
    ev.a.find('the notice that the file is not there', role='label', contains='Not found', timeout=15)
    if ev.a.find_all(role='label', name='MP3'):
        raise StepFailed('the type label reads "MP3", the missing file\'s, beside the song that plays')
    ev.a.find('the type "MID" of the song that plays', role='label', name='MID', timeout=2)
    ev.caption_shows('"Quoted"', timeout=2)
    ev.click('STOP')


# --- the picture behind the lyrics -------------------------------------------------------------

# The right-click menu's entries above "Use background image (Main screen)", each a row of
# text: the file entries, the songbook, events, tracks, folders, bars, window size, the
# karaoke mode, the two font sizes, the font and the letter case.
BACKGROUND_ENTRY = 15


def menu_rows(before, after):
    """The rows of text of a menu that opened between two screenshots: the middle of each, in
    screen pixels, top to bottom."""
    a = np.asarray(after.convert('L'), dtype=np.int16)
    changed = np.abs(a - np.asarray(before.convert('L'), dtype=np.int16)) > 30
    light = (a > 200) & changed
    cols = np.where(light.sum(axis=0) > 40)[0]
    rows = np.where(light.sum(axis=1) > 40)[0]
    if cols.size < 100 or rows.size < 100:
        return None
    left, right, top, bottom = cols.min(), cols.max(), rows.min(), rows.max()
    box = a[top:bottom, left + 4:right - 4]
    ink = (box < np.median(box) - 50).sum(axis=1) >= 2
    lines = np.where(ink)[0]
    bands = [b for b in np.split(lines, np.where(np.diff(lines) > 1)[0] + 1) if b.size and b[-1] - b[0] >= 5]
    return [(int(left) + 40, int(top + (b[0] + b[-1]) // 2)) for b in bands]


def choose_from_the_right_click_menu(ev, at, entry):
    before = ev.stage.screenshot()
    ev.stage.click(*at, button=3)
    rows = wait_for('the right-click menu', lambda: (lambda r: r if r and len(r) > entry else None)(
        menu_rows(before, ev.stage.screenshot())), timeout=10, interval=0.3)
    ev.stage.screenshot(ev.out / 'the right-click menu.png')
    ev.stage.click(*rows[entry])


def lyric_ground(ev):
    """The share of the lyric area's ground, the words' bright letters left out, in the dark
    red of the stage picture the theme brings: none of the near-black ground colour has it,
    and it is found wherever the picture stands, stretched or with bands beside or above it.
    The notices' bell at the right corner is left out."""
    x0, y0, x1, y1 = ev.lyric_box()
    area = np.asarray(ev.stage.screenshot(), dtype=np.int16)[y0:y1, x0:x1 - 80]
    ground = area.max(axis=2) < 200
    return float(((area[..., 0] - area[..., 1] > 20) & ground).sum() / max(1, ground.sum()))


def ground_when(ev, what, shown):
    """Waits until the lyric area's ground shows the picture over most of it, or only its
    near-black colour; the share of the picture seen."""
    last = {}

    def looks():
        last['share'] = share = lyric_ground(ev)
        # As text: a share of 0 is an answer too.
        return f'{share:.2f}' if (share > 0.3 if shown else share < 0.05) else None
    try:
        return wait_for(what, looks, timeout=10)
    except StepFailed as e:
        raise StepFailed(f'{e}: the picture\'s share of the ground reads {last.get("share", 0):.2f}') from None


@step
def the_background_image_switches_on_and_off_on_the_main_screen(ev):
    """"Use background image (Main screen)" of the right-click menu: with its mark the main
    screen draws the theme's picture behind the lyrics, without it the ground colour alone."""
    ev.open_song(ev.songs['mid'])
    ev.caption_shows('Evening Melody')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song under the picture')
    seen = {'on': ground_when(ev, 'the picture behind the lyrics', True)}
    x0, y0, x1, y1 = ev.lyric_box()
    at = (x0 + (x1 - x0) // 3 + 60, y0 + 50)
    for state, shown in (('off', False), ('on again', True)):
        choose_from_the_right_click_menu(ev, at, BACKGROUND_ENTRY)
        seen[state] = ground_when(ev, f'the main screen with the picture {state}', shown)
    ev.click('STOP')
    return seen


@step
def an_mp3_whose_frames_change_format_plays_to_its_end(ev):
    """An MP3 joined from pieces of other rates and channels, as some cutters leave them: its
    tone is heard from the first piece to the last."""
    song = ev.stage.home / 'Joined Tone.mp3'
    pieces = [(44100, 2), (22050, 1), (32000, 2), (48000, 1)] * 2
    with open(song, 'wb') as out:
        for rate, channels in pieces:
            piece = ev.stage.home / 'piece.mp3'
            subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-y', '-f', 'lavfi', '-i',
                            'sine=frequency=440:duration=0.5', '-ar', str(rate), '-ac', str(channels),
                            '-b:a', '64k', str(piece)], check=True)
            out.write(piece.read_bytes())
            piece.unlink()
    ev.open_song(song)
    ev.heard_tone(440, 'the joined MP3\'s first piece')
    # The next two seconds, four pieces of other formats: each sounds.
    x = ev.listen(2.0)
    quarters = [rms_db(q) for q in np.array_split(x, 8)]
    silent = [round(i * 0.25, 2) for i, level in enumerate(quarters) if level < -45]
    if silent:
        raise StepFailed(f'the joined MP3 fell silent at {silent} s after its first piece: levels '
                         f'{[round(v) for v in quarters]} dB')
    ev.click('STOP')
    return {'levels dB': [round(v) for v in quarters]}


# --- the database explorer ---------------------------------------------------------------------

def open_the_database_window(ev):
    ev.stage.key('ctrl+alt+d')

    def back():
        for no in ev.a.find_all(role='push button', name='NO')[:1]:  # an empty database is told
            ev.a.click(no)
        return (ev.a.find_all(role='filler', name='Performance') or [None])[0]
    return wait_for('the database window\'s "Performance"', back, timeout=30)


def leave_the_database_window(ev, performance):
    ev.a.click(performance)
    ev.a.click(ev.a.find('the return question\'s "YES"', role='push button', name='YES'))
    ev.main_window()


@step
def the_database_explorer_names_its_folder_after_a_restart(ev):
    """The explorer left on the songs' folder: at the next start its folder box names that
    folder, whose songs its file list shows."""
    folder = ev.songs['mid'].parent
    performance = open_the_database_window(ev)
    for item in ev.a.find_all(role='list item', name=folder.name)[:1]:
        ev.a.click(item, double=True)
    ev.a.find('the songs in the file list', role='list item', name=ev.songs['mid'].name)
    leave_the_database_window(ev, performance)
    ev.quit_through_the_exit_question()
    ev.ensure_program()
    performance = open_the_database_window(ev)
    ev.a.find('the songs in the file list after the restart', role='list item', name=ev.songs['mid'].name)
    boxes = [b.name for b in ev.a.find_all(role='combo box')]
    if str(folder) not in boxes:
        raise StepFailed(f'the folder box names none of the folder {folder} its list shows: the boxes read {boxes}')
    leave_the_database_window(ev, performance)
    return {'folder box': str(folder)}


def songs_performed(ev):
    """The lines of Tools > "Songs performed", read and the window closed again."""
    ev.click('STOP')
    menu_entry(ev, 'Tools', 11)  # "Songs performed", counted on the state a fresh start leaves
    window = ev.a.find('the songs performed', name='Song Played List (HISTORY)')
    text = wait_for('the list of the songs performed', lambda: ev.a.find_all(within=window, role='text'))[0]
    lines = [line for line in ev.a.text(text).splitlines() if line.strip()]
    ev.a.click(ev.a.find_all(within=window, role='filler', name='Close')[0])
    gone(ev, 'the songs performed', name='Song Played List (HISTORY)')
    return lines


@step
def a_song_previewed_in_the_database_is_no_performance(ev):
    """The database window's preview plays a song, then one whose file is there but is no
    song; the songs performed gain no line by them, and one for the song performed after."""
    # What earlier steps left open or greyed changes the menus: the step starts afresh.
    ev.quit_through_the_exit_question()
    ev.ensure_program()
    before = songs_performed(ev)
    performance = open_the_database_window(ev)
    # The preview plays a song of the database: the songs are taken in first if it holds none.
    if wait_for('the count of the database\'s songs', lambda: label_value(ev, 'Total')) == '0':
        import_the_songs_folder(ev)
    ev.a.click(ev.a.find('the MP3\'s row', role='table cell', name='Evening Tone'))
    ev.click('Play')
    ev.heard_tone(fixtures.MP3_HZ, 'the MP3 previewed')
    ev.click('Stop')
    melody = ev.songs['mid']
    kept = melody.read_bytes()
    melody.write_bytes(b'no song at all ' * 64)
    try:
        ev.a.click(ev.a.find('the MIDI song\'s row', role='table cell', name='Evening Melody'))
        ev.click('Play')
        # Told on the main window, behind the database window.
        wait_for('the notice that the MIDI file cannot be read', lambda: [
            n for n in ev.a.find_all(role='label', contains='cannot be read', showing=False) if melody.name in n.name],
                 timeout=10)
    finally:
        melody.write_bytes(kept)
    leave_the_database_window(ev, performance)
    after = songs_performed(ev)
    if after != before:
        raise StepFailed(f'the preview added to the songs performed: {after[len(before):] or after}')
    # A song played on the performance screen is one.
    ev.open_song(ev.songs['mp3'])
    ev.heard_tone(fixtures.MP3_HZ, 'the MP3 performed')
    performed = songs_performed(ev)
    if len(performed) != len(before) + 1 or 'Evening Tone' not in performed[-1]:
        raise StepFailed(f'the song performed after the preview is listed as {performed[len(before):]}')
    return {'lines before': len(before), 'performed': performed[-1]}


@step
def a_song_flooded_with_sysex_is_told_why_it_ends_early(ev):
    """A MIDI song that sends SysEx thirty times a millisecond holds more events than the
    player takes: it plays, and the performer is told why it will end early."""
    import mido
    path = ev.stage.home / 'SysEx Flood.mid'
    song = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    song.tracks.append(track)
    track.append(mido.MetaMessage('set_tempo', tempo=500000, time=0))
    track.append(mido.Message('program_change', program=0, time=0))
    flood = mido.Message('sysex', data=[0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F], time=0)
    for beat in range(16):  # 8 s
        track.append(mido.Message('note_on', note=fixtures.MIDI_NOTE, velocity=100, time=0))
        for tick in range(480):
            track.append(flood.copy(time=1 if tick else 0))
            track.extend([flood] * 29)
        track.append(mido.Message('note_off', note=fixtures.MIDI_NOTE, velocity=0, time=0))
    song.save(path)
    ev.open_song(path)
    # The notice shows for a few seconds as the song loads: it is read before the song is heard.
    told = ev.a.find('the notice why the song ends early', role='label', contains='Too many events', timeout=10)
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the flooded song')
    ev.click('STOP')
    return {'told': told.name}
