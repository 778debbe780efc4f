"""The evening's services around the songs: the phone remote on this machine's loopback, the
medley made and heard, the songbook read back by its peers, the DJ decks' crossfade, the media
explorer, the song editor's locators and the database's backup, in the order a performer
meets them. Their songs are made here with outside tools."""
import pathlib
import re
import socket
import struct
import subprocess
import threading
import time
import wave

import mido
import numpy as np

import fixtures
from show import note_hz, step
from station import RATE, StepFailed, rms_db, wait_for
from steps_evening import key_shown, menu_entry
from steps_performer import band_db, clock_labels, held_while_paused, play_booked, seconds_of, steady_level

# Each song of these steps at a tone of its own, apart from the evening's.
REMOTE_NOTE = 74          # D5, 587 Hz: the remote's MIDI song
MEDLEY_HZ = (392, 587)    # G4 and D5: the medley's two songs
DECK_HZ = (440, 698)      # A4 and F5: the outgoing and the incoming deck


def _tone(path, hz, seconds, volume=0.5):
    subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                    f'sine=frequency={hz}:duration={seconds}:sample_rate=44100', '-af', f'volume={volume}',
                    '-ac', '2', '-c:a', 'pcm_s16le', str(path)], check=True)
    return path


def _read_wav(path):
    with wave.open(str(path)) as w:
        frames = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.float32) / 32768
        return frames.reshape(-1, w.getnchannels()).mean(axis=1), w.getframerate(), w.getnchannels()


def band_level(samples, hz, rate=RATE):
    """The amplitude of one tone in a stretch of sound, from its spectrum within 20 Hz."""
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples))))
    freqs = np.fft.rfftfreq(len(samples), 1 / rate)
    return float(np.sqrt((spectrum[np.abs(freqs - hz) < 20] ** 2).sum())) * 2 / np.hanning(len(samples)).sum()


def button(ev, name, timeout=15, within=None):
    """A push button of a question, found by its caption in any case and without its '&'."""
    def find():
        return next((b for b in ev.a.find_all(role='push button', within=within)
                     if (b.name or '').replace('&', '').lower() == name.lower()), None)
    return wait_for(f'the button "{name}"', find, timeout=timeout)


def answer(ev, name, timeout=15):
    ev.a.click(button(ev, name, timeout))


def type_path(ev, path, dialog='Open'):
    ev.a.find('the file chooser', role='dialog', name=dialog)
    ev.stage.key('ctrl+a')
    ev.stage.type(str(path))
    ev.stage.key('Return')


def load_free_pad(ev, song):
    """The first pad without a file given the song from its menu's "Load File"; its key, the
    number on its row."""
    pad = min(ev.a.find_all(role='label', name='No file load'), key=lambda n: ev.a.extents(n)[1], default=None)
    if pad is None:
        raise StepFailed('no pad without a file')
    row = ev.a.extents(pad)[1]
    number = next((n.name[0] for n in ev.a.find_all(role='label') if re.fullmatch(r'\d\.', n.name or '')
                   and abs(ev.a.extents(n)[1] - row) < 4), None)
    with ev.popup_opens('the pad menu'):
        ev.a.click(pad)
    ev.stage.key('Down', 'Down', 'Return')  # "Load File"
    type_path(ev, song)
    wait_for(f'the pad named by {song.name}', lambda: any(
        abs(ev.a.extents(n)[1] - row) < 4 for n in ev.a.find_all(role='label', name=song.stem)))
    return number


# --- the phone remote ------------------------------------------------------------------------

class Phone:
    """A phone on the loopback: the remote's TCP line protocol on port 3003, what it is sent
    kept line by line."""

    def __init__(self):
        self.sock = socket.create_connection(('127.0.0.1', 3003), timeout=5)
        self.lines, self.lock = [], threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        rest, payload = b'', 0
        while True:
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                return
            if not chunk:
                return
            rest += chunk
            while True:
                # A payload's header carries its byte count: its bytes follow without a line end,
                # maybe over several arrivals.
                skipped = min(payload, len(rest))
                rest, payload = rest[skipped:], payload - skipped
                line, sep, after = rest.partition(b'\n')
                if payload or not sep:
                    break
                head, _, count = line.partition(b'|')
                rest = after
                if head in (b'600096', b'600097', b'600098', b'600099') and count.isdigit():
                    payload = int(count)
                with self.lock:
                    self.lines.append(line.decode('cp1252', errors='replace'))

    def send(self, command, apart=0.3):
        # One command per write, and apart from the next: the station reads whatever arrives at
        # once as one command, as the phone's application expects.
        self.sock.sendall(command.encode() + b'\n')
        time.sleep(apart)

    def received(self, code):
        with self.lock:
            return [l[len(code) + 1:] for l in self.lines if l.startswith(code + '|')]

    def wait_line(self, code, what, expected=None, timeout=10):
        def found():
            values = self.received(code)
            if expected is None:
                return values or None
            return [v for v in values if expected(v)] or None
        try:
            return wait_for(what, found, timeout=timeout)
        except StepFailed:
            raise StepFailed(f'the phone was not sent {what}: "{code}|" lines {self.received(code)}') from None

    def close(self):
        self.sock.close()


def connect_phone(ev, master=True):
    """A phone connects; the performer accepts it, as master or as a guest."""
    phone = wait_for('the remote listening on port 3003', lambda: Phone(), timeout=10)
    ev.a.find('the question of the connection', role='label', contains='Accpet connection from:127.0.0.1')
    answer(ev, 'Yes')
    ev.a.find('the question of the master connection', role='label',
              contains='Accept master connection (full control) from:')
    answer(ev, 'Yes' if master else 'No')
    phone.wait_line('RSPN', 'its grant', lambda v: v == ('1' if master else '2'))
    return phone


def remote_window_on(ev):
    """The remote window opened from WM, its "Remote Control" switch on; the window."""
    ev.click('WM')
    window = ev.a.find('the remote control window', contains='Tamboro Web Monitor & Remote Control')
    ev.a.click(ev.a.find_all(within=window, role='filler', name='Remote Control')[0])
    return window


def remote_window_off(ev, window):
    """The switch off, the port is closed; the window closed with its service."""
    ev.a.click(ev.a.find_all(within=window, role='filler', name='Remote Control')[0])
    wait_for('the port 3003 closed after the switch is off', _refused, timeout=10)
    close_window(ev, 'Tamboro Web Monitor & Remote Control')
    answer(ev, 'Close service')
    wait_for('the remote window closed', lambda: not ev.a.find_all(
        contains='Tamboro Web Monitor & Remote Control'), timeout=10)


def remote_song(ev, seconds):
    """The remote's MIDI song of so many seconds, opened and heard: its path."""
    song = ev.stage.home / 'Remote' / 'Remote Song.mid'
    song.parent.mkdir(exist_ok=True)
    fixtures._song(REMOTE_NOTE, seconds, 'lyrics').save(song)
    ev.open_song(song)
    ev.caption_shows('Remote Song')
    ev.heard_tone(note_hz(REMOTE_NOTE), 'the remote\'s song loaded')
    return song


@step
def the_phone_remote_drives_the_show_over_the_loopback(ev):
    """The remote window's switch on, a master phone starts the song, puts it up a semitone and
    stops it, and is told the title and the key; a guest's PLAY does nothing."""
    base = note_hz(REMOTE_NOTE)
    # The song loaded and stopped: PLAY from the phone is what starts it.
    remote_song(ev, 30)
    ev.click('STOP')
    ev.silence('silence before the phone\'s PLAY')
    window = remote_window_on(ev)
    phone = connect_phone(ev)
    guest = None
    try:
        phone.send('100')
        ev.heard_tone(base, 'the song started by the phone\'s PLAY')
        phone.wait_line('2000', 'the title', lambda v: 'Remote Song' in v)
        phone.send('5200')
        ev.heard_tone(base * 2 ** (1 / 12), 'the song a semitone up from the phone')
        phone.wait_line('2400', 'the key "1"', lambda v: v.strip() == '1')
        phone.send('300')
        ev.silence('silence after the phone\'s STOP', timeout=8)
        # A guest may chat, not play.
        guest = connect_phone(ev, master=False)
        guest.send('100')
        heard = rms_db(ev.listen(2.0))
        if heard > -60:
            raise StepFailed(f'a guest\'s PLAY started the song: {heard:.1f} dB heard')
        guest.send('700|one more song')
        wait_for('the guest\'s chat line in the window\'s status box', lambda: any(
            'one more song' in ev.a.text(t) for t in ev.a.find_all(within=window, role='text')), timeout=5)
    finally:
        phone.close()
        if guest:
            guest.close()
    remote_window_off(ev, window)
    return {'lines sent to the phone': len(phone.lines), 'key lines': phone.received('2400')}


def close_window(ev, title):
    """Alt+F4 on a window of the program, given the keys by the window manager."""
    ids = ev.stage.x('search', '--name', title).split()
    if not ids:
        raise StepFailed(f'no window "{title}" on the display')
    ev.stage.x('windowactivate', '--sync', ids[-1])
    ev.stage.key('alt+F4')


def _refused():
    try:
        socket.create_connection(('127.0.0.1', 3003), timeout=1).close()
        return False
    except OSError:
        return True


# --- each code of the phone remote -----------------------------------------------------------

# A band of three channels and drums, and five songs after it in the booked list, a tone each.
BAND = {1: 68, 2: 43, 4: 76}      # G#4 415 Hz, G2 98 Hz (a bass), E5 659 Hz (the melody): no harmonic near another
AFTER_HZ = {'Remote One': 880, 'Remote Two': 1250, 'Remote Three': 1500, 'Remote Four': 990, 'Remote Five': 1100}


def band_song(folder, seconds=150):
    """A MIDI song of channels 1, 2 (a fingered bass) and 4, a note each on every beat, and a
    closed hi-hat on the drums' channel 10."""
    mid = fixtures.new_midi()
    track = mid.tracks[0]
    for ch, program in ((0, 0), (1, 33), (3, 0)):
        track.append(mido.Message('program_change', channel=ch, program=program, time=0))
    for _ in range(int(seconds / fixtures.BEAT)):
        for ch, note in BAND.items():
            track.append(mido.Message('note_on', channel=ch - 1, note=note, velocity=100, time=0))
        track.append(mido.Message('note_on', channel=9, note=42, velocity=110, time=0))
        for k, (ch, note) in enumerate(BAND.items()):
            track.append(mido.Message('note_off', channel=ch - 1, note=note, velocity=0, time=0 if k else 440))
        track.append(mido.Message('note_off', channel=9, note=42, velocity=0, time=40))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return fixtures.saved_midi(mid, folder, 'Remote Band.mid')


def band_levels(ev, seconds=2.0):
    """The level of each band channel's tone over four beats, every sample alike, and of the
    drums (10): what sounds above 6 kHz, where the piano and the bass have next to nothing."""
    x = ev.listen(seconds)
    spectrum = np.abs(np.fft.rfft(x)) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    drums = float(10 * np.log10(spectrum[freqs > 6000].sum() / len(x) + 1e-20))
    return {**{ch: band_db(x, note_hz(note), flat=True) for ch, note in BAND.items()}, 10: drums}


def channels_heard(ev, what, silent, reference, levels):
    """Waits until the channels of silent stand at least 20 dB under their level in reference
    and the others within 4 dB of it; levels[what] keeps the last reading."""
    def ok():
        now = band_levels(ev)
        levels[what] = {ch: round(v, 1) for ch, v in now.items()}
        return all((reference[ch] - v >= 20) if ch in silent else abs(reference[ch] - v) < 4 for ch, v in now.items())
    try:
        wait_for(what, ok, timeout=10, interval=0)
    except StepFailed:
        raise StepFailed(f'{what}: the channels (10 the drums) at {levels[what]} dB, all on at '
                         f'{ {ch: round(v, 1) for ch, v in reference.items()} }; silent wanted: {sorted(silent)}') from None


def melody_at(ev, key, before, level, levels, what):
    """Waits until the band's melody sounds key semitones from its own pitch: its tone there
    within 4 dB of its level at the song's key. Where the key stayed, or went the other way, the
    band holds only the bass's high partials there, 12 dB or more under it."""
    hz = note_hz(BAND[4])

    def ok():
        x = ev.listen(2.0)
        now, was = band_db(x, hz * 2 ** (key / 12), flat=True), band_db(x, hz * 2 ** (before / 12), flat=True)
        levels[what] = [round(now, 1), round(was, 1)]
        return abs(now - level) < 4
    try:
        wait_for(what, ok, timeout=10, interval=0)
    except StepFailed:
        raise StepFailed(f'{what}: the melody\'s tone at key {key} at {levels[what][0]} dB, at key {before} at '
                         f'{levels[what][1]} dB; at the song\'s key it was at {level:.1f} dB') from None


def clock_tick(ev):
    """The elapsed time at its next tick, and the moment of it: the song's place to a poll."""
    label = clock_labels(ev)[0]
    was = label.name
    name = wait_for('the next tick of the elapsed time', lambda: (lambda n: n if n != was else None)(label.name),
                    timeout=3, interval=0.02)
    return seconds_of(name), time.monotonic()


def clock_moved(ev, phone, code):
    """The elapsed time's move by a wind code, less the time that passed, in seconds: the
    clock's ticks before and after it tell the song's place within a poll. The move itself
    comes between two ticks: the tick after the one that shows it is read."""
    before, t0 = clock_tick(ev)
    phone.send(code, apart=0)

    def moved():
        shown, t = clock_tick(ev)
        return abs(shown - before - (t - t0)) > 1
    wait_for(f'the elapsed time moved by the code {code}', moved, timeout=6, interval=0)
    after, t1 = clock_tick(ev)
    return after - before - (t1 - t0)


@step
def each_phone_remote_code_does_what_it_names(ev):
    """A master phone sends each code of the remote, one by one, and each does what it names,
    seen or heard from where the code before left the show: STOP and PLAY, PAUSE and resume,
    the wind forward and back by four beats, the key and the tempo up and down, the song volume
    down and up by 5 %, the melody button (the melody channel 4 off and on), the drums alone,
    the bass and drums alone, all channels on, the mix into the next song, the next song, and
    stop after the current song."""
    folder = ev.stage.home / 'Remote Codes'
    songs = [('Remote Band', band_song(folder))] + [(title, _tone(folder / f'{title}.wav', hz, 20))
                                                   for title, hz in AFTER_HZ.items()]
    play_booked(ev, songs)
    ev.heard_level('the band playing', -45)
    everything = band_levels(ev)
    window = remote_window_on(ev)
    phone = connect_phone(ev)
    seen, levels = {}, {}
    try:
        phone.send('300')
        ev.silence('silence after the phone\'s STOP (300)', timeout=8)
        phone.send('100')
        ev.heard_level('the band started by the phone\'s PLAY (100)', -45)
        # PAUSE holds the song and its clock; the second PAUSE goes on from there.
        time.sleep(1.5)
        phone.send('200')
        held = held_while_paused(ev, 'the phone\'s PAUSE (200)')
        phone.send('200')
        ev.heard_level('the band resumed by the second PAUSE (200)', -45)
        resumed = seconds_of(clock_labels(ev)[0].name)
        if not 0 <= resumed - seconds_of(held) <= 2:
            raise StepFailed(f'the second PAUSE (200) went on at {resumed} s, the song was held at {held}')
        seen['paused at'] = held
        time.sleep(2)
        # A MIDI song winds by four quarters: 2 s at 120 BPM.
        for code, want in (('720', 2), ('710', -2)):
            moved = clock_moved(ev, phone, code)
            seen[f'{code} moved s'] = round(moved, 2)
            if abs(moved - want) > 0.75:
                raise StepFailed(f'the wind code {code} moved the song by {moved:+.2f} s, not {want:+d} s')
        # The key: heard a semitone up, then back; the key shown beside the transport.
        for code, key, before in (('5200', 1, 0), ('5201', 0, 1)):
            phone.send(code)
            melody_at(ev, key, before, everything[4], levels, f'the melody at key {key} after {code}')
            key_shown(ev, key)
        # The tempo played, shown between the transport's T- and T+: up by a step, then back.
        def tempo_played():
            (low, y, _, _), high = ev.a.extents(ev.control('T-')), ev.a.extents(ev.control('T+'))[0]
            return next((n.name for n in ev.a.find_all(role='label')
                         if low < ev.a.extents(n)[0] < high and abs(ev.a.extents(n)[1] - y) < 6), None)
        for code, wanted, told in (('5100', lambda t: t.isdigit() and 121 <= int(t) <= 126, 'faster than 120'),
                                   ('5101', lambda t: t in ('120', '-'), 'back at 120')):
            phone.send(code)
            try:
                seen[f'tempo after {code}'] = wait_for(f'the tempo shown {told} after {code}', lambda: (
                    lambda t: t if t and wanted(t) else None)(tempo_played()), timeout=5)
            except StepFailed:
                raise StepFailed(f'the tempo played reads {tempo_played()!r} after {code}, not {told}') from None
        # The song volume: "Song volume set: N%".
        def volume_told(code):
            phone.send(code, apart=0)
            text = wait_for(f'the song volume told after {code}', lambda: next(
                (n.name for n in ev.a.find_all(role='label', contains='Song volume set:')), None), timeout=3, interval=0.05)
            wait_for(f'the song volume notice of {code} gone', lambda: not ev.a.find_all(
                role='label', contains='Song volume set:'), timeout=8, interval=0.2)
            return int(text.split(':')[1].strip().rstrip('%'))
        # Down twice first: at its top the volume cannot go up.
        told = [(code, volume_told(code)) for code in ('5001', '5001', '5000')]
        seen['song volume after 5001, 5001, 5000'] = [v for _, v in told]
        if [b - a for (_, a), (_, b) in zip(told, told[1:])] != [-5, 5]:
            raise StepFailed(f'the song volume was set to {told} (5001 down by 5, 5000 up by 5)')
        # The channels: the melody button, the solos, all on.
        levels['all on'] = {ch: round(v, 1) for ch, v in everything.items()}
        for code, silent, what in (('4000', {4}, 'the melody channel off by the melody button (4000)'),
                                   ('4000', set(), 'the melody channel on again by the melody button (4000)'),
                                   ('4200', {1, 2, 4}, 'the drums alone (4200)'),
                                   ('4400', set(), 'all channels on (4400)'),
                                   ('4300', {1, 4}, 'the bass and the drums alone (4300)'),
                                   ('4400', set(), 'all channels on again (4400)')):
            phone.send(code)
            channels_heard(ev, what, silent, everything, levels)
        # The mix: the next song, as its title shows, comes in and the band goes; then NEXT starts
        # the one shown next after it; then stop after the current song: the next title "STOP".
        def next_title(current):
            return wait_for('the next song\'s title', lambda: next(
                (n.name for n in ev.a.find_all(role='label') if n.name in AFTER_HZ and n.name != current), None), timeout=5)
        mixed = next_title('Remote Band')
        phone.send('500')
        ev.heard_tone(AFTER_HZ[mixed], f'the next song, "{mixed}", mixed in by 500', timeout=20)
        ev.caption_shows(mixed)
        wait_for('the band gone after the mix (500)', lambda: band_levels(ev)[4] < levels['all on'][4] - 30, timeout=15)
        # NEXT once the crossfade is over: the song mixed in no longer rising.
        levels['mixed in'] = round(steady_level(ev, AFTER_HZ[mixed], 1.0), 1)
        following = next_title(mixed)
        phone.send('400')
        ev.heard_tone(AFTER_HZ[following], f'the song shown next, "{following}", started by NEXT (400)', timeout=5)
        last = next_title(following)
        stops = len(ev.a.find_all(role='label', name='STOP'))
        phone.send('600')
        wait_for(f'the next title "STOP" after 600, "{last}" gone', lambda: not ev.a.find_all(role='label', name=last)
                 and len(ev.a.find_all(role='label', name='STOP')) > stops, timeout=5)
        ev.heard_tone(AFTER_HZ[following], 'the current song playing on after 600')
        seen['mixed, next, stopped before'] = [mixed, following, last]
        phone.send('300')
        ev.silence('silence after the last STOP (300)', timeout=8)
    finally:
        phone.close()
    remote_window_off(ev, window)
    return seen | {'levels dB (channel: dB, 10 the drums)': levels}


# --- the medley --------------------------------------------------------------------------------

MEDLEY_PARTS = ((1000, 4000), (500, 3500))   # each song's part in ms: three seconds each


def medley_project(folder, fades=((0, 0), (0, 0))):
    """Two songs, each a tone of its own, and a medley project that takes three seconds of each,
    each part with its fade-in and fade-out in ms, written as the medley editor's project file:
    11 slots of 2048 bytes, the path padded with blanks to 1024 bytes, then fade-in, fade-out,
    start, end, length, gain and pitch."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    songs = [_tone(folder / f'Medley Part {i + 1}.wav', hz, 5) for i, hz in enumerate(MEDLEY_HZ)]
    data = bytearray()
    for slot in range(11):
        record = bytearray(2048)
        path = str(songs[slot]) if slot < len(songs) else ''
        record[:1024] = path.encode('cp1252').ljust(1024, b' ')
        if slot < len(songs):
            start, end = MEDLEY_PARTS[slot]
            record[1024:1052] = struct.pack('<7i', *fades[slot], start, end, end - start, 0, 0)
        data += record
    project = folder / 'Evening Medley.tmpj'
    project.write_bytes(bytes(data))
    return project


def tone_changes(samples, tones, hop=0.05):
    """For each stretch of hop seconds, which of the tones it holds most of (None when quiet)."""
    n = int(hop * RATE)
    out = []
    for i in range(0, len(samples) - n + 1, n):
        x = samples[i:i + n]
        if rms_db(x) < -45:
            out.append(None)
            continue
        levels = [band_level(x, hz) for hz in tones]
        out.append(int(np.argmax(levels)))
    return out


def first_run(labels, value, hop=0.05, length=4):
    """The time the labels first hold value for length stretches in a row."""
    for i in range(len(labels) - length + 1):
        if all(l == value for l in labels[i:i + length]):
            return i * hop
    return None


def open_medley(ev, project):
    """The medley window opened from the Tools menu with a project loaded into it."""
    ev.click('STOP')
    menu_entry(ev, 'Tools', 9)  # "Medley Creator"
    window = ev.a.find('the medley window', role='dialog', name='Medley creator', timeout=20)
    with ev.popup_opens('the medley\'s "File" menu'):
        ev.a.click(ev.a.find('the medley\'s "File" menu', within=window, role='menu item', name='File'))
    ev.stage.key('Down', 'Return')  # "Load Medley Project"
    type_path(ev, project)
    ev.a.find('the project loaded', role='label', contains=f'Loaded :{project.name}', timeout=30)
    answer(ev, 'OK')
    return window


def save_medley_wave(ev, window, name):
    """The medley saved as a WAV of that name among the exported songs, which becomes the
    current song: stopped once it starts. The file's path."""
    ev.a.click(ev.a.find('"Save in WAVE"', within=window, role='filler', name='Save in WAVE'))
    ev.a.find('the question to finalize', role='label', contains='Close and finalize this song mix?')
    answer(ev, 'Yes')
    made = ev.stage.home / 'Documents' / 'TamboroPro' / 'EXPORTED SONGS' / f'{name}.wav'
    type_path(ev, made, dialog='Save As')
    ev.a.find('the medley\'s success', role='label', contains='Mixing has been successufully created!', timeout=60)
    answer(ev, 'OK')
    # The export is loaded as the current song and starts: stopped, PLAY starts it again.
    ev.caption_shows(name)
    ev.click('STOP')
    ev.silence('silence after the medley\'s STOP')
    return made


@step
def a_medley_exported_and_heard(ev):
    """A medley project of two songs loaded in the medley editor and saved as WAV: the file
    lasts the two parts, three seconds of the first song's tone and then three of the second's,
    each as loud as its song; the export becomes the current song and plays them in order."""
    project = medley_project(ev.stage.home / 'Medley')
    made = save_medley_wave(ev, open_medley(ev, project), 'Medley1')
    samples, rate, channels = _read_wav(made)
    seconds = len(samples) / rate
    expected = sum(end - start for start, end in MEDLEY_PARTS) / 1000
    if rate != 44100 or channels != 2 or abs(seconds - expected) > 0.01 * expected:
        raise StepFailed(f'the medley lasts {seconds:.2f} s at {rate} Hz, {channels} channels; '
                         f'expected {expected:.2f} s at 44100 Hz, 2 channels')
    labels = tone_changes(samples, MEDLEY_HZ)
    switch = first_run(labels, 1)
    if first_run(labels, 0) != 0 or switch is None or abs(switch - 3.0) > 0.1:
        raise StepFailed(f'the medley\'s tones: the first from {first_run(labels, 0)} s, the second from {switch} s; '
                         'expected the first from 0 s and the second from 3.0 s')
    # Each part as loud as its song.
    parts = [rms_db(samples[int(0.2 * rate):int(2.8 * rate)]), rms_db(samples[int(3.2 * rate):int(5.8 * rate)])]
    songs = [rms_db(_read_wav(project.parent / f'Medley Part {i + 1}.wav')[0]) for i in range(2)]
    if any(abs(p - s) > 1 for p, s in zip(parts, songs)):
        raise StepFailed(f'the medley\'s parts are at {parts[0]:.1f} and {parts[1]:.1f} dB, their songs at '
                         f'{songs[0]:.1f} and {songs[1]:.1f} dB')
    m = ev.stage.recorder.mark()
    ev.click('PLAY')
    ev.heard_tone(MEDLEY_HZ[0], 'the medley\'s first part')
    ev.heard_tone(MEDLEY_HZ[1], 'the medley\'s second part', timeout=10)
    heard = tone_changes(ev.stage.recorder.since(m), MEDLEY_HZ)
    ev.click('STOP')
    start, then = first_run(heard, 0), first_run(heard, 1)
    if start is None or then is None or abs(then - start - 3.0) > 0.15:
        raise StepFailed(f'the medley played its first part from {start} s and its second from {then} s of the recording')
    return {'medley s': round(seconds, 3), 'second part at s': switch, 'parts dB': [round(p, 1) for p in parts],
            'heard second part after s': round(then - start, 2)}


# --- the songbook --------------------------------------------------------------------------------

# Two sung lines with a chord after each syllable it belongs to, as lyric events carry them.
SONGBOOK_EVENTS = ['Hel', '%C', 'lo ', 'world', '%G', '\r', 'sing', '%F', ' a ', 'song', '%C', '\r']
SONGBOOK_LINES = [('Hello world', {0: 'C', 6: 'G'}), ('sing a song', {0: 'F', 7: 'C'})]


def songbook_song(folder):
    mid = fixtures.new_midi()
    track = mid.tracks[0]
    for text in SONGBOOK_EVENTS:
        track.append(mido.MetaMessage('lyrics', text=text, time=0))
        if not text.startswith(('%', '\r')):
            track.append(mido.Message('note_on', note=67, velocity=90, time=0))
            track.append(mido.Message('note_off', note=67, velocity=0, time=480))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return fixtures.saved_midi(mid, folder, 'Evening Songbook.mid')


@step
def the_songbook_read_back_by_an_rtf_reader_and_a_chordpro_typesetter(ev):
    """The songbook of a MIDI song with chords, saved as RTF and as ChordPro: unrtf reads the
    title and each chord line above its lyric line in their colours, the ChordPro text has each
    chord before its syllable, and chordii typesets it with its title, chords and words."""
    song = songbook_song(ev.stage.home / 'Songbook')
    ev.open_song(song)
    ev.caption_shows('Evening Songbook')
    ev.click('STOP')
    menu_entry(ev, 'File', 5)  # "Generate Songbook (lyrics and chords)", the TMT entry greyed
    window = ev.a.find('the songbook window', contains='Generate Songbook (lyrics and chords)', timeout=20)
    exported = ev.stage.home / 'Documents' / 'TamboroPro' / 'EXPORTED SONGS'
    saved = {}
    for caption, name in (('RTF', 'Evening Songbook.rtf'), ('ChordPro', 'Evening Songbook.pro')):
        ev.a.click(ev.a.find_all(within=window, role='filler', name=caption)[0])
        type_path(ev, exported / name, dialog='Save As')
        ev.a.find('"File saved successfully."', role='label', name='File saved successfully.')
        answer(ev, 'OK')
        saved[caption] = exported / name
    ev.a.click(ev.a.find_all(within=window, role='filler', name='X')[0])
    # unrtf keeps the colours and the lines but folds runs of blanks: the chords' columns are
    # read from the ChordPro text, where each stands before its syllable.
    html = subprocess.run(['unrtf', '--html', str(saved['RTF'])], capture_output=True, text=True,
                          check=True).stdout
    runs = [(colour.lower(), re.sub(r'<[^>]+>', '', text).strip())
            for colour, text in re.findall(r'<font color="(#[0-9a-fA-F]{6})">(.*?)<br>', html, re.S)]
    read = [r for r in runs if r[1]]
    title, chord, lyric = '#0c395b', '#880015', '#010101'   # the songbook's default colours
    expected = [(title, 'Evening Songbook ()')]
    for words, chords in SONGBOOK_LINES:
        expected += [(chord, ' '.join(chords.values())), (lyric, words)]
    if read != expected:
        raise StepFailed(f'unrtf reads the RTF songbook as {read}; expected {expected}')
    chordpro = saved['ChordPro'].read_bytes().decode('cp1252')
    for part in ('{title:Evening Songbook}', 'Hel[C]lo world[G]', 'sing[F] a song[C]'):
        if part not in chordpro:
            raise StepFailed(f'the ChordPro file lacks {part!r}: {chordpro!r}')
    # chordii 4.5 ends on a segmentation fault at an empty "{subtitle:}" (a song without an
    # interpreter): that directive alone is left out of what it is given.
    peer = ev.out / 'songbook.pro'
    peer.write_bytes(saved['ChordPro'].read_bytes().replace(b'{subtitle:} ', b''))
    typeset = subprocess.run(['chordii', str(peer)], capture_output=True)
    printed = subprocess.run(['ps2ascii'], input=typeset.stdout, capture_output=True).stdout.decode(errors='replace')
    words = printed.split()
    wanted = ['Evening', 'Songbook', 'C', 'G', 'Hello', 'world', 'F', 'C', 'sing', 'a', 'song']
    if typeset.returncode != 0 or words[:len(wanted)] != wanted:
        raise StepFailed(f'chordii typeset the ChordPro file as {words} (exit {typeset.returncode}); expected {wanted}')
    return {'RTF lines read': len(read), 'chordii words': words[:len(wanted)]}


# --- the DJ decks' crossfade -------------------------------------------------------------------

PRESETS = ('MixStd', 'Quick', 'Slow', 'Switch', 'Dj mix')


def deck_songs(folder):
    """Two long tones and a booking list of them: the first plays, the second is booked."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    songs = [_tone(folder / f'Deck {name}.wav', hz, 14) for name, hz in zip(('Out', 'In'), DECK_HZ)]
    gig = folder / 'Decks.f10list'
    gig.write_bytes(''.join(f'0,"",#FALSE#,"{p.stem}","{p}","WAV",0\r\n' for p in songs).encode())
    return gig


@step
def the_dj_decks_crossfade_heard_along_its_curve(ev):
    """"MixStd" chosen by its label, MIX hands the playing song over to the booked one in 3 s: the incoming song starts silent, the two are equally loud half-way, and the outgoing
    one is gone at the end while the incoming plays on at its full level."""
    # Played from the list, the next entry is booked; the decks are the two song players.
    ev.open_song(deck_songs(ev.stage.home / 'Decks'))
    ev.a.click(ev.a.find('the outgoing song in the list', role='table cell', name='Deck Out'))
    ev.stage.key('Return')
    ev.heard_tone(DECK_HZ[0], 'the outgoing song')
    ev.a.find('the incoming song booked', role='label', name='Deck In')
    mix = ev.control('MIX')
    # The preset a song event chose earlier may still be on: its label steps to the next.
    for _ in range(len(PRESETS)):
        shown = next((l for l in ev.a.find_all(role='label') if l.name in PRESETS), None)
        if shown is None:
            raise StepFailed('no crossfade preset shown')
        name = shown.name
        if name == 'MixStd':
            break
        ev.a.click(shown)
        wait_for(f'the preset after "{name}" shown', lambda: not ev.a.find_all(role='label', name=name), timeout=5)
    before = ev.listen(1.0)
    out_full = band_level(before, DECK_HZ[0])
    m = ev.stage.recorder.mark()
    ev.a.click(mix)
    wait_for('5 s after the Mix', lambda: len(ev.stage.recorder.since(m)) >= 5 * RATE, timeout=15, interval=0.1)
    x = ev.stage.recorder.since(m)[:5 * RATE]
    hop = int(0.1 * RATE)
    out = [band_level(x[i:i + hop], DECK_HZ[0]) / out_full for i in range(0, len(x) - hop + 1, hop)]
    in_full = band_level(x[4 * RATE:5 * RATE], DECK_HZ[1])
    inc = [band_level(x[i:i + hop], DECK_HZ[1]) / in_full for i in range(0, len(x) - hop + 1, hop)]
    # A STOP while the crossfade settles is ignored: the performer stops once "Mixed!" shows.
    ev.a.find('"Mixed!" after the settle', role='label', name='Mixed!', timeout=8)
    ev.click('STOP')
    ev.silence('silence after STOP')
    db = lambda v: 20 * np.log10(max(v, 1e-6))
    profile = {f'{i / 10:.1f}': (round(db(o), 1), round(db(n), 1)) for i, (o, n) in enumerate(zip(out, inc))}
    cross = next((i / 10 for i, (o, n) in enumerate(zip(out, inc)) if n >= o), None)
    gone = next((i / 10 for i, o in enumerate(out) if db(o) < -40), None)
    # The mix starts at the mixing timer's first tick after the click.
    if gone is None or not 2.8 <= gone <= 3.5:
        raise StepFailed(f'the outgoing song is gone {gone} s after MIX, not at the end of the 3 s mix: {profile}')
    start = int(round((gone - 3.0) * 10))
    if db(max(inc[:start + 3])) > -10:
        raise StepFailed(f'the incoming song starts at {db(max(inc[:start + 3])):.1f} dB of its level: {profile}')
    if cross is None or abs(cross - (gone - 3.0) - 1.5) > 0.25:
        raise StepFailed(f'the songs are equally loud at {cross} s, not half-way through the mix that ended at '
                         f'{gone} s: {profile}')
    if abs(db(inc[-1])) > 1 or band_level(before, DECK_HZ[1]) > 0.01 * out_full:
        raise StepFailed(f'the incoming song does not play on at its level: {profile}')
    return {'equally loud at s': cross, 'outgoing gone at s': gone,
            'incoming at 0.5 / 1.5 / 2.5 s dB': [profile[k][1] for k in ('0.5', '1.5', '2.5')]}


# --- the media explorer ---------------------------------------------------------------------------

@step
def the_media_explorer_plays_songs_from_the_disk(ev):
    """The explorer opened on the songs' folder: a double click plays a row, with nothing booked
    after it; a key shift typed in a row's key column plays that song transposed; a MIDI song
    handed over by a second start then plays at its own key."""
    ev.click('STOP')
    ev.silence('silence before the explorer plays')
    ev.stage.key('ctrl+alt+m')
    ev.a.click(ev.a.find('the songs\' folder in the explorer', role='list item', name=ev.songs['wav'].parent.name),
               double=True)
    ev.a.click(ev.a.find('the WAV\'s row', role='table cell', name=ev.songs['wav'].name), double=True)
    ev.caption_shows('Evening Chime')
    ev.heard_tone(fixtures.WAV_HZ, 'the WAV played from the explorer')
    next_title = ev.a.find('the next title "STOP"', role='label', name='STOP')
    tone = ev.a.find('the MP3\'s row', role='table cell', name=ev.songs['mp3'].name)
    row = ev.a.extents(tone)[1]
    key = next(c for c in ev.a.find_all(role='table cell') if ev.a.extents(c)[1] == row and c.name == '0')
    ev.a.click(key)
    ev.stage.type('2')
    ev.stage.key('Return')
    wait_for('the key shift 2 in the MP3\'s row', lambda: any(
        c.name == '2' for c in ev.a.find_all(role='table cell') if ev.a.extents(c)[1] == row), timeout=5)
    ev.a.click(tone, double=True)
    ev.caption_shows('Evening Tone')
    heard = ev.heard_tone(fixtures.MP3_HZ * 2 ** (2 / 12), 'the MP3 two semitones up from its key column')
    # A song a file manager hands over here is the song, at its own key and of its own type.
    ev.open_song(ev.songs['mid'])
    ev.caption_shows('Evening Melody')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the MIDI song handed over in the explorer\'s layout')
    ev.a.find('the type "MID" of the song handed over', role='label', name='MID')
    ev.click('STOP')
    ev.silence('silence after STOP')
    # Back to the performance layout: Ctrl+Alt+M only ever opens the explorer's.
    ev.stage.key('ctrl+alt+p')
    wait_for('the performance layout without the explorer', lambda: not ev.a.find_all(contains='Media Explorer'),
             timeout=10)
    return {'transposed MP3 Hz': round(heard['hz'], 1), 'next title': next_title.name}


# --- the installed package -------------------------------------------------------------------------

def desktop_exec(entry):
    for line in entry.read_text().splitlines():
        if line.startswith('Exec='):
            return line[len('Exec='):].split()
    raise StepFailed(f'{entry.name} has no Exec line')


def code_of(program):
    """The bytes of a program's code: what stripping and an install's run path leave alone."""
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / 'text'
        subprocess.run(['objcopy', '-O', 'binary', '--only-section=.text', str(program), str(out)], check=True)
        return out.read_bytes()


@step
def the_package_starts_from_its_desktop_entry(ev):
    """The Debian package (what `make package` makes) of the build of the program the evening
    was given, unpacked into the stage: it holds that program's code; its desktop entry's Exec
    line, given a song as a file manager gives it, starts the packaged program, which shows its
    main window and plays the song."""
    build = ev.stage.given.parent.parent
    if not (build / 'CPackConfig.cmake').exists():
        raise StepFailed(f'{ev.stage.given} lies in no build folder with a package configuration')
    folder = ev.stage.root / 'package'
    subprocess.run(['rm', '-rf', str(folder)], check=True)
    folder.mkdir()
    made = subprocess.run(['cpack', '-G', 'DEB', '--config', str(build / 'CPackConfig.cmake'), '-B', str(folder)],
                          capture_output=True, text=True)
    debs = list(folder.glob('*.deb'))
    if made.returncode != 0 or len(debs) != 1:
        raise StepFailed(f'cpack made {debs}: {made.stdout[-500:]} {made.stderr[-500:]}')
    root = folder / 'root'
    subprocess.run(['dpkg-deb', '-x', str(debs[0]), str(root)], check=True)
    entries = list((root / 'usr' / 'share' / 'applications').glob('*.desktop'))
    if len(entries) != 1:
        raise StepFailed(f'the package holds the desktop entries {entries}')
    argv = [str(ev.songs['mid']) if a in ('%f', '%F', '%u', '%U') else a for a in desktop_exec(entries[0])]
    # The running program ends first: the packaged one is the first start, not a second one.
    ev.quit_through_the_exit_question()
    env = dict(ev.stage.env, PATH=f'{root / "usr" / "bin"}:{ev.stage.env.get("PATH", "/usr/bin:/bin")}',
               XDG_DATA_DIRS=f'{root / "usr" / "share"}:/usr/share', QT_QPA_PLATFORM='xcb',
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1', NO_AT_BRIDGE='0')
    log = open(ev.stage.root / 'package.log', 'ab')
    try:
        ev.stage.app = subprocess.Popen(argv, env=env, stdout=log, stderr=log, start_new_session=True,
                                        cwd=ev.stage.home)
    except OSError as error:
        raise StepFailed(f'the desktop entry\'s Exec line {argv} does not start: {error}') from None
    try:
        ev.main_window()
        ev.caption_shows('Evening Melody')
        ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song opened through the desktop entry')
        program = pathlib.Path(f'/proc/{ev.stage.app.pid}/exe').resolve()
        if root not in program.parents:
            raise StepFailed(f'the desktop entry started {program}, not the packaged program')
        if code_of(program) != code_of(ev.stage.given):
            raise StepFailed(f'the packaged {program.relative_to(root)} is not the program given, {ev.stage.given}')
        ev.click('STOP')
        ev.quit_through_the_exit_question()
    finally:
        ev.stage.quit_program(kill=True)
    return {'package': debs[0].name, 'Exec': ' '.join(desktop_exec(entries[0])), 'started': str(program.relative_to(root))}


# --- the song editor's locator ---------------------------------------------------------------------

def elapsed_seconds(ev):
    """The elapsed time left of the slider, in seconds."""
    labels = [n for n in ev.a.find_all(role='label') if (n.name or '').count(':') == 1
              and n.name.replace(':', '').isdigit()]
    if not labels:
        return None
    m, s = min(labels, key=lambda n: ev.a.extents(n)[0]).name.split(':')
    return int(m) * 60 + int(s)


def database_rows(ev, sql):
    database = ev.stage.program.parent / 'Database' / 'TB6.tb6pro'
    out = subprocess.run(['sqlite3', '-separator', '|', str(database), sql], capture_output=True, text=True, check=True)
    return [line.split('|') for line in out.stdout.splitlines()]


def play_from_list(ev, title):
    ev.stage.key('F1')
    ev.a.click(ev.a.find(f'"{title}" in the song list', role='table cell', name=title))
    ev.stage.key('Return')
    ev.caption_shows(title)


def song_editor_at(ev, song, hz, seconds):
    """A song of the list played and heard, the song editor opened on it and so many seconds
    played: the editor's Rec button."""
    play_from_list(ev, song)
    ev.heard_tone(hz, f'the song {song}')
    ev.stage.key('ctrl+alt+e')
    rec = ev.control('Rec')
    wait_for(f'{seconds} s of the song played', lambda: (elapsed_seconds(ev) or 0) >= seconds, timeout=10)
    return rec


@step
def a_locator_saved_in_the_song_editor_is_found_at_the_next_load(ev):
    """A locator recorded in the song editor 5 s into the song and saved: the database holds
    it, and when the song is loaded again its locator button shows it and jumps there at once."""
    song = 'Evening Tone'
    rec = song_editor_at(ev, song, fixtures.MP3_HZ, 5)
    ev.a.click(rec)
    cell = wait_for('the recorded locator in the markers grid', lambda: next(
        (c for c in ev.a.find_all(role='table cell') if (c.name or '').isdigit() and int(c.name) > 0), None))
    recorded = int(cell.name)
    if not 5000 <= recorded <= 6500:
        raise StepFailed(f'the locator was recorded at {recorded} ms, 5 s into the song')
    # Stopped before it ends: the song of 8 s stays the one loaded while its locator is saved.
    ev.click('STOP')
    rx, ry = ev.a.extents(rec)[:2]
    ev.a.click(min(ev.a.find_all(role='filler', name='Save'),
                   key=lambda b: abs(ev.a.extents(b)[0] - rx) + abs(ev.a.extents(b)[1] - ry)))
    ev.a.find('the saved notice', role='label', contains='Markers saved in the database', timeout=10)
    # The titles compare by the program's own collation, which sqlite3 lacks: Python picks the row.
    rows = [r[1:] for r in database_rows(ev, 'SELECT s.Title, l.Loc1, l.Name1, s.Locators FROM Locatori l '
                                             'JOIN Songs s ON s.ID = l.ID_Song') if r[0] == song]
    if len(rows) != 1 or round(float(rows[0][0])) != recorded or rows[0][1] != 'Mkr1' or rows[0][2] not in ('1', '-1'):
        raise StepFailed(f'the database holds {rows} for the song, not its locator at {recorded} ms')
    ev.stage.key('ctrl+alt+p')  # the performance view again
    wait_for('the song editor closed', lambda: not ev.a.find_all(role='filler', name='Rec'), timeout=5)
    # Another song, then this one again: its locator comes back with it.
    play_from_list(ev, 'Evening Chime')
    ev.heard_tone(fixtures.WAV_HZ, 'another song between')
    play_from_list(ev, song)
    ev.heard_tone(fixtures.MP3_HZ, 'the song loaded again')
    # The first locator button of the current song shows the locator's name again.
    button = ev.a.find('the locator button named after the locator', role='filler', name='1.Mkr1')
    start = elapsed_seconds(ev)
    if start is None or start > 2:
        raise StepFailed(f'the song is at {start} s before the jump, not at its start')
    ev.a.click(button)
    # At once, not by playing on: the elapsed time leaps to the locator.
    jumped = wait_for('the song at its locator at once after the locator button', lambda: (
        lambda t: t if t is not None and 5 <= t <= 6 else None)(elapsed_seconds(ev)), timeout=1.5, interval=0.05)
    ev.heard_tone(fixtures.MP3_HZ, 'the song playing on from its locator')
    ev.click('STOP')
    return {'recorded ms': recorded, 'database': rows[0], 'before the jump s': start, 'after s': jumped}


# --- the database backup ---------------------------------------------------------------------------

def database_menu(ev, downs):
    """The database window's "Database - Menu", its entry chosen with the arrow keys."""
    with ev.popup_opens('the "Database - Menu"'):
        ev.a.click(ev.a.find('"Database - Menu"', role='label', name='Database - Menu', timeout=30))
    ev.stage.key(*(['Down'] * downs), 'Return')


def edit_cell(ev, row_title, column_value, text):
    """An in-grid edit of the cell holding column_value on the row of row_title."""
    ev.a.click(ev.a.find('"Edit"', role='radio button', name='Edit'))
    title = ev.a.find(f'the row of "{row_title}"', role='table cell', name=row_title)
    y = ev.a.extents(title)[1]
    cell = next(c for c in ev.a.find_all(role='table cell') if ev.a.extents(c)[1] == y and c.name == column_value)
    ev.a.click(cell, double=True)
    ev.stage.type(text)
    ev.stage.key('Return')


@step
def a_database_backup_restored_brings_the_library_back_whole(ev):
    """The library backed up from the database menu, an artist changed after it, then the
    backup restored: every row of the songs reads back as the backup file holds it, the
    change undone."""
    songs_sql = 'SELECT * FROM Songs ORDER BY ID'
    ev.stage.key('ctrl+alt+d')
    database_menu(ev, 6)  # "Back Up of the database"
    ev.a.find('the backup question', role='label', name='Do you want to backup now?')
    answer(ev, 'Yes')
    ev.a.find('the backup done', role='label', name='BackUp done successfully.', timeout=30)
    answer(ev, 'OK')
    backup = ev.stage.program.parent / 'backupDB.tb60bk'
    database = ev.stage.program.parent / 'Database' / 'TB6.tb6pro'
    # The rows as bytes: the byte-coded columns are BLOBs.
    rows = lambda path: subprocess.run(['sqlite3', str(path), songs_sql], capture_output=True,
                                       check=True).stdout.splitlines()
    kept = rows(backup)
    if kept != rows(database) or len(kept) < 5:
        raise StepFailed(f'the backup holds {len(kept)} songs, the library {len(rows(database))}')
    # The library changes after the backup: the change reaches the working copy.
    edit_cell(ev, 'Evening Tone', 'The Testers', 'Changed Band')
    wait_for('the changed artist in the database file', lambda: rows(database) != kept)
    database_menu(ev, 7)  # "Restore to previous Back Up"
    ev.a.find('the restore question', role='label', contains='Warning the current database will be lost.')
    answer(ev, 'Yes')
    ev.a.find('"Restored."', role='label', name='Restored.', timeout=30)
    answer(ev, 'OK')
    restored = rows(database)
    if restored != kept:
        lost = [r for r in kept if r not in restored]
        raise StepFailed(f'the restored library has {len(restored)} songs, the backup {len(kept)}; '
                         f'differing rows: {lost[:3]}')
    # The window shows the library restored.
    ev.a.find('the restored artist in the grid', role='table cell', name='The Testers')
    ev.a.find('the restored count', role='label', contains=f'Total  : {len(kept)}')
    ev.click('Performance')
    answer(ev, 'YES')
    ev.main_window()
    return {'songs restored': len(restored)}


# --- a set list across a restart ---------------------------------------------------------------------

def move_to_set_list(ev, song, number):
    """The database window's Move of one song into set list number (1 or 2), back to the show."""
    ev.stage.key('ctrl+alt+d')
    ev.a.click(ev.a.find(f'"{song}" in the database grid', role='table cell', name=song, timeout=30))
    ev.click('Move')
    chooser = ev.a.find('the move frame\'s list', role='label', name='F1 - 1 : SongList 1')
    if number == 2:
        with ev.popup_opens('the move frame\'s list of set lists'):
            ev.a.click(chooser)
        ev.stage.key('Down', 'Return')
        ev.a.find('set list 2 chosen', role='label', name='F2 - 2 : SongList 2')
    ev.a.click(ev.a.find_all(role='filler', name='OK')[-1])
    wait_for(f'"{song}" in list {number} in the database file', lambda: any(
        r == [song, str(number)] for r in database_rows(ev, 'SELECT Title, SongList FROM Songs')))
    ev.click('Performance')
    answer(ev, 'YES')
    ev.main_window()


@step
def a_set_list_survives_a_restart(ev):
    """A song moved into set list 2 in the database window is in that list, and only there,
    after the program is quit through its exit question and started again, and it plays."""
    song = 'Evening Tone'
    move_to_set_list(ev, song, 2)

    def list_two():
        ev.stage.key('F2')
        ev.a.find(f'"{song}" in set list 2', role='table cell', name=song)
        return sorted(c.name for c in ev.a.find_all(role='table cell') if (c.name or '').startswith('Evening'))
    before = list_two()
    ev.stage.key('Escape')
    seconds = ev.quit_through_the_exit_question()
    ev.ensure_program()
    after = list_two()
    if after != before or after != [song]:
        raise StepFailed(f'set list 2 holds {after} after the restart, {before} before it; expected [{song!r}]')
    ev.a.click(ev.a.find(f'"{song}" in set list 2', role='table cell', name=song))
    ev.stage.key('Return')
    ev.caption_shows(song)
    ev.heard_tone(fixtures.MP3_HZ, 'the set list\'s song after the restart')
    ev.click('STOP')
    move_to_set_list(ev, song, 1)  # back where the later steps look for it
    return {'set list 2': after, 'seconds to end': seconds}
