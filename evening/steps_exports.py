"""What the station writes, read back by outside tools: the converter program run on a job of
its own, and an audio song exported faster, higher and trimmed to its markers."""
import subprocess
import time

import numpy as np

from show import semitones, step
from station import RATE, StepFailed, pitch, rms_db, wait_for

# --- the converter -------------------------------------------------------------------------------
CONVERTER_HZ = (440, 660)   # the source's left tone and its right
CONVERTER_S = 6


def decoded(path):
    """A file as FFmpeg decodes it (its own header's length), stereo at the recorder's rate."""
    raw = subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-i', str(path), '-f', 's16le', '-ac', '2',
                          '-ar', str(RATE), '-'], capture_output=True, check=True, timeout=60).stdout
    return np.frombuffer(raw, dtype='<i2').astype(np.float32).reshape(-1, 2) / 32768


def probed(path):
    out = subprocess.run(['ffprobe', '-v', 'error', '-select_streams', 'a:0', '-show_entries',
                          'stream=codec_name,sample_rate,channels', '-of', 'default=nw=1', str(path)],
                         capture_output=True, text=True, timeout=30).stdout
    return dict(line.split('=', 1) for line in out.split())


def run_converter(ev, source, target, quality):
    """The program folder's converter started as the station starts it: its job file beside it,
    no arguments; it ends by itself once it has removed the job file."""
    folder = ev.stage.program.parent
    job = folder / 'tbconverter.par'
    job.write_bytes(f'{source}|{target}|{folder}|{quality}\r\n'.encode())
    env = dict(ev.stage.env, QT_QPA_PLATFORM='xcb')
    done = subprocess.run([str(folder / 'tbconverter')], env=env, cwd=folder, capture_output=True, timeout=60)
    if job.exists():
        job.unlink()
        raise StepFailed(f'the converter ended ({done.returncode}) leaving its job file')
    if done.returncode != 0 or not target.exists():
        raise StepFailed(f'the converter ended with {done.returncode} and wrote {"a" if target.exists() else "no"} '
                         f'{target.name}: {done.stderr.decode(errors="replace")[-300:]}')


@step
def the_converter_turns_a_48_khz_song_into_an_mp3_and_a_wav_as_long_and_as_high(ev):
    """The converter beside the program run on a 48 kHz stereo WAV of 6 s (440 Hz left, 660 Hz
    right), once for an MP3 at 128 kbit/s (quality 6), once for a WAV (quality 0): ffprobe and
    FFmpeg read back each as long as the source within 2 %, two channels, each side at its own
    tone within a third of a semitone."""
    tmp = ev.stage.program.parent / 'TMP'
    tmp.mkdir(exist_ok=True)
    source = tmp / 'evening_48k.wav'
    subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                    f"aevalsrc='0.4*sin(2*PI*{CONVERTER_HZ[0]}*t)|0.4*sin(2*PI*{CONVERTER_HZ[1]}*t)'"
                    f":s=48000:d={CONVERTER_S}", '-c:a', 'pcm_s16le', str(source)], check=True)
    figures, faults = {}, []
    for name, quality in (('mp3', 6), ('wav', 0)):
        target = tmp / f'evening_48k_out.{name}'
        if target.exists():
            target.unlink()
        run_converter(ev, source, target, quality)
        frames = decoded(target)
        seconds = len(frames) / RATE
        middle = frames[int(0.5 * RATE):int((seconds - 0.5) * RATE)]
        sides = [round(pitch(middle[:, k]), 1) if len(middle) >= RATE // 2 else 0 for k in (0, 1)]
        info = probed(target)
        figures[name] = {'s': round(seconds, 3), 'left, right Hz': sides, **info}
        if abs(seconds / CONVERTER_S - 1) > 0.02:
            faults.append(f'the {name} lasts {seconds:.2f} s of the source\'s {CONVERTER_S} s')
        if info.get('channels') != '2':
            faults.append(f'the {name} has {info.get("channels")} channels, not the source\'s two')
        for side, heard, hz in zip(('left', 'right'), sides, CONVERTER_HZ):
            if abs(semitones(max(heard, 1), hz)) > 0.33:
                faults.append(f'the {name}\'s {side} side sounds at {heard} Hz, the source\'s at {hz} Hz')
        target.unlink()
    source.unlink()
    if faults:
        raise StepFailed('; '.join(faults) + f': {figures}')
    return figures


# --- an audio song exported faster, higher and trimmed to its markers ----------------------------
TEMPO_STEPS, KEY_STEPS = 20, 2   # +20 %, a tone up


def chord_block(path):
    """The station's chord block of a file, as another program would read it: its entries
    (time ms, name), the leading empty one left out."""
    data = path.read_bytes()
    start, end = data.find(b'<TB5CHORD>'), data.find(b'/<TB5CHORD>')
    if start < 0 or end < start:
        return None
    parts = data[start + 10:end].decode('cp1252').split('|')
    return [(int(float(t or 0)), name) for t, name in zip(parts[0::2], parts[1::2]) if name]


def marker_digit(ev, row, digit):
    """The song editor's digit of a locator on the row of "Start from a marker" or "End to Marker"."""
    caption = ev.a.find(f'"{row}" in the song editor', role='label', name=row)
    y = ev.a.extents(caption)[1]
    found = [n for n in ev.a.find_all(role='label', name=digit) if abs(ev.a.extents(n)[1] - y) <= 4]
    if not found:
        raise StepFailed(f'no locator {digit} on the row "{row}"')
    return found[0]


def tones_along(frames, window=0.4, hop=0.25):
    """The pitch of each stretch of a mono sound from 0.1 s to 0.1 s before its end: (from s, Hz)."""
    out, t = [], 0.1
    while t + window <= len(frames) / RATE - 0.1 + 1e-9:
        part = frames[int(t * RATE):int((t + window) * RATE)]
        out.append((round(t, 2), round(pitch(part), 1) if rms_db(part) > -40 else 0))
        t += hop
    return out


@step
def an_audio_song_exported_faster_and_higher_is_trimmed_to_its_markers_with_its_chords_moved(ev):
    """A WAV of 20 s whose tone moves at 4 s and 9 s, its markers 1 and 2 there and four chords
    between them in the file: a tone up (+2) and 20 % faster, start at marker 1 and end at
    marker 2 in the song editor, saved as WAVE trimmed to the markers with its karaoke and
    chords. Read back: it lasts (9 - 4) s / 1.2 within 0.1 s, every stretch of it, its first
    and its last, sounds the middle part's tone a tone up within a third of a semitone; its
    chord block names each chord a tone up (C -> D) at its time / 1.2 less the cut start,
    within 2 ms."""
    import fixtures_exports as fx
    from steps_corpus import clear_exports, newest_export
    from steps_evening import key_shown, menu_entry
    song = fx.marked_song(ev.stage.home / 'Markers')
    clear_exports(ev, song.stem)
    ev.open_song(song)
    ev.caption_shows(song.stem)
    ev.heard_tone(fx.PARTS[0][2], 'the song from its start')
    ev.stage.key(*['KP_Add'] * KEY_STEPS)
    key_shown(ev, KEY_STEPS)
    ev.stage.key(*['Prior'] * TEMPO_STEPS)
    ev.a.find(f'the tempo played, "{100 + TEMPO_STEPS}%"', role='label', name=f'{100 + TEMPO_STEPS}%')
    ev.stage.key('ctrl+alt+e')
    ev.a.click(marker_digit(ev, 'Start from a marker', '1'))
    ev.a.click(marker_digit(ev, 'End to Marker', '2'))
    ev.stage.key('ctrl+alt+p')
    wait_for('the song editor closed', lambda: not ev.a.find_all(role='label', name='Start from a marker'), timeout=5)
    t0 = time.time()
    menu_entry(ev, 'File', 4)  # "Save File"
    for check in ('Karaoke', 'Chords'):
        box = ev.a.find(f'the "{check}" box', role='check box', name=check)
        if not box.getState().contains(ev.a.pyatspi.STATE_CHECKED):
            ev.a.click(box)
    ev.click('Save WAVE')
    ev.a.find('the file chooser', role='dialog', name='Save As')
    ev.stage.key('Return')
    yes = wait_for('the question whether to trim to the markers', lambda: next(
        (b for b in ev.a.find_all(role='push button') if (b.name or '').replace('&', '').upper() == 'YES'), None),
        timeout=60)
    ev.a.click(yes)
    wait_for('"File saved successfully."', lambda: [
        n for n in ev.a.find_all(role='label') if (n.name or '').startswith('File saved successfully.')], timeout=60)
    ev.a.click(ev.a.find('the saved message\'s OK', role='push button', name='OK'))
    ev.click('STOP')
    made = newest_export(ev, '.wav', t0)

    factor = 1 + TEMPO_STEPS / 100
    cut_ms = round(fx.START_MS / factor)
    want_s = (fx.END_MS - fx.START_MS) / factor / 1000
    want_hz = fx.PARTS[1][2] * 2 ** (KEY_STEPS / 12)
    frames = decoded(made).mean(axis=1)
    seconds = len(frames) / RATE
    tones = tones_along(frames)
    off = [(t, hz) for t, hz in tones if abs(semitones(max(hz, 1), want_hz)) > 0.33]
    chords = chord_block(made)
    want_chords = [(int(t / factor) - cut_ms, name) for t, name in
                   zip((t for t, _ in fx.CHORDS), ('D', 'G', 'Bm', 'A7'))]
    figures = {'s': round(seconds, 3), 'expected s': round(want_s, 3), 'expected Hz': round(want_hz, 1),
               'first and last stretch Hz': [tones[0][1], tones[-1][1]] if tones else [],
               'chords': chords, 'expected chords': want_chords}
    faults = []
    if abs(seconds - want_s) > 0.1:
        faults.append(f'the export lasts {seconds:.2f} s, the markers\' music {want_s:.2f} s at the tempo')
    if not tones or off:
        faults.append(f'stretches of the export sound away from the middle part a tone up: {off[:6]}')
    if chords is None or len(chords) != len(want_chords) or any(
            name != want or abs(t - at) > 2 for (t, name), (at, want) in zip(chords, want_chords)):
        faults.append('the chord block does not name the chords a tone up at their times on the cut')
    if faults:
        raise StepFailed('; '.join(faults) + f': {figures}')
    return figures
