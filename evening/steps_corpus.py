"""Songs no one here wrote: General MIDI game music, an MP3 and a WAV loop, an MPEG clip
without sound, text and PDF documents from Debian packages (scripts/fetch-corpus), booked, played, seen and
exported as a performer would, each heard against an outside render of the same file."""
import os
import pathlib
import subprocess
import time
import wave

import numpy as np

from show import step
from station import RATE, StepFailed, peak_db, rms_db, wait_for
from steps_evening import save_window_export

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOUNDFONT = '/usr/share/sounds/sf2/TimGM6mb.sf2'  # the synth's own when no sound set is chosen
# Where the save window writes a MIDI song's exports, and an audio song's.
EXPORTED = [('Documents', 'TamboroPro', 'EXPORTED SONGS'), ('Documents', 'TamboroPro', 'EXPORTED AUDIO')]
# What a notice of a failure says: none of it may stand on the screen while a song plays.
ERROR_WORDS = ('rror', 'cannot', 'not a song', 'nvalid', 'ot found', 'failed', 'Warning')
# A title read in the wrong encoding (UTF-8 read as Windows-1252 begins its letters so), and
# the KAR convention's title mark shown raw.
MOJIBAKE = ('\ufffd', 'Ã', 'Â', 'ì', 'ë', '@T')


def corpus(ev):
    """The fetched files, copied into the performer's home once a stage: kind and path by name.
    The evening fetched them before its stage left the network; here only the cache is read."""
    if not hasattr(ev, 'corpus'):
        cache = pathlib.Path(os.environ.get('TAMBORO_CORPUS', ''))
        if not os.environ.get('TAMBORO_CORPUS') or not (cache / 'corpus.tsv').is_file():
            raise StepFailed(f'the real-song corpus is not in its cache ({cache}): the evening fetches it first')
        folder = ev.stage.home / 'Corpus'
        folder.mkdir(exist_ok=True)
        ev.corpus = {}
        for line in (cache / 'corpus.tsv').read_text(encoding='utf-8').splitlines()[1:]:
            kind, package, path, name, size = line.split('\t')
            (folder / name).write_bytes((cache / name).read_bytes())
            ev.corpus[name] = {'kind': kind, 'package': package, 'path': folder / name, 'bytes': int(size)}
    return ev.corpus


# --- the outside renders ------------------------------------------------------------------
def wav_samples(path):
    """A 16-bit WAV as float frames x channels."""
    with wave.open(str(path)) as w:
        pcm = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.float32) / 32768
        return pcm.reshape(-1, w.getnchannels()), w.getframerate()


def outside_render(ev, path):
    """The file as FluidSynth (MIDI, at its own gain, with the synth's SoundFont) or FFmpeg
    (audio) sounds it: mono float samples at the recorder's rate."""
    target = ev.out / f'outside {path.stem}.wav'
    if path.suffix.lower() == '.mid':
        subprocess.run(['fluidsynth', '-q', '-n', '-i', '-F', str(target), '-r', str(RATE), SOUNDFONT, str(path)],
                       check=True, capture_output=True, timeout=120)
    else:
        subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-y', '-i', str(path), '-ar', str(RATE), '-ac', '2',
                        '-c:a', 'pcm_s16le', str(target)], check=True, timeout=60)
    frames, _ = wav_samples(target)
    return frames.mean(axis=1)


def onset_strength(x, hop=441, n=2048):
    """How much the spectrum rises in each 10 ms, above a floor 60 dB under its loudest (an
    8-bit file's noise is no onset): where notes and beats start."""
    frames = np.array([np.abs(np.fft.rfft(x[i:i + n] * np.hanning(n))) for i in range(0, len(x) - n, hop)])
    return np.maximum(np.diff(np.log(frames + 1e-3 * frames.max() + 1e-9), axis=0), 0).sum(axis=1)


def aligned(heard, reference, within=5):
    """Where in the reference's first seconds the stretch heard starts (in samples; a song's
    later repeats are not its start), and how well the two onset curves agree there: the song
    heard in step with the outside render."""
    hop = 441
    h, r = onset_strength(heard, hop), onset_strength(reference[:int(within * RATE) + len(heard)], hop)
    best, where = -2.0, 0
    with np.errstate(invalid='ignore', divide='ignore'):
        for k in range(0, max(1, len(r) - len(h) + 1)):
            c = np.corrcoef(h, r[k:k + len(h)])[0, 1] if len(r[k:k + len(h)]) == len(h) else -2
            if c > best:
                best, where = c, k
    return where * hop, float(best)


def bands_db(x):
    """The level of each octave from 125 Hz to 8 kHz, against the whole: the tone's colour."""
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x)))) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    total = spectrum.sum() + 1e-20
    return np.array([10 * np.log10(spectrum[(freqs >= f / 1.414) & (freqs < f * 1.414)].sum() / total + 1e-12)
                     for f in (125, 250, 500, 1000, 2000, 4000, 8000)])


def against_outside(heard, reference, what):
    """The stretch heard beside the same stretch of the outside render: level difference (dB),
    the envelopes' correlation and the largest octave's difference of colour."""
    # After its end a song is silence: a short one is heard to its end and beyond.
    reference = np.concatenate([reference, np.zeros(len(heard), dtype=reference.dtype)])
    start, step_corr = aligned(heard, reference)
    same = reference[start:start + len(heard)]
    level = rms_db(heard) - rms_db(same)
    colour = float(np.max(np.abs(bands_db(heard) - bands_db(same))))
    return {f'{what} vs outside dB': round(level, 2), f'{what} in step': round(step_corr, 3),
            f'{what} colour dB': round(colour, 1), 'start s': round(start / RATE, 2)}


def save_mono(samples, path):
    with wave.open(str(path), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((np.clip(samples, -1, 32767 / 32768) * 32768).astype('<i2').tobytes())


def full_scale_runs(frames, length=3):
    """Runs of at least length samples of one channel at full scale: where a render clipped."""
    runs = 0
    for channel in np.atleast_2d(frames.T):
        top = np.abs(channel) >= 32767 / 32768
        edges = np.diff(np.concatenate(([0], top.astype(np.int8), [0])))
        starts, ends = np.where(edges == 1)[0], np.where(edges == -1)[0]
        runs += int(((ends - starts) >= length).sum())
    return runs


# --- the performer's side -------------------------------------------------------------------
def shown_errors(ev):
    """The texts of notices and labels that tell a failure, as they stand on the screen."""
    found = []
    for node in ev.a.find_all(role='label') + ev.a.find_all(role='dialog') + ev.a.find_all(role='alert'):
        name = node.name or ''
        if any(w in name for w in ERROR_WORDS):
            found.append(name)
    return found


def title_shown(ev, path):
    """The song's title where the main window shows it: the file's name without its kind,
    readable (no raw "@T", no wrongly decoded letters)."""
    stem = path.stem
    try:
        node = ev.caption_shows(stem)
    except StepFailed as e:
        raise StepFailed(f'{e}; shown instead: {shown_errors(ev)}') from None
    bad = [m for m in MOJIBAKE if m in (node.name or '')]
    if bad:
        raise StepFailed(f'the title of {path.name} reads {node.name!r}')
    return node.name


def hear(ev, seconds, what):
    """Waits for the song to be heard, then listens without a gap as long as asked, or until
    half a second of silence tells it ended."""
    ev.heard_level(f'{what} heard', -50, seconds=0.5, timeout=20)
    mark = ev.stage.recorder.mark()

    def heard():
        x = ev.stage.recorder.since(mark)
        ended = len(x) > RATE and rms_db(x[-RATE // 2:]) < -70
        return [x] if len(x) >= seconds * RATE or ended else None
    return wait_for(f'{seconds} s of {what}', heard, timeout=seconds + 10, interval=0.2)[0][:int(seconds * RATE)]


def stand_shows_a_page(ev):
    area = ev.lyric_area(ev.stage.screenshot())
    background = ev.colours(area).most_common(1)[0][1]
    return area if background < 0.99 * area.width * area.height else None


def clear_exports(ev, stem):
    """The exports an earlier step left of a song: the save window would ask to overwrite them."""
    for folder in EXPORTED:
        for old in ev.stage.home.joinpath(*folder).glob(f'{stem}.*'):
            old.unlink()


def newest_export(ev, suffix, after):
    found = [p for folder in EXPORTED for p in ev.stage.home.joinpath(*folder).glob(f'*{suffix}')
             if p.stat().st_mtime >= after]
    if not found:
        raise StepFailed(f'no {suffix} exported after the export')
    return max(found, key=lambda p: p.stat().st_mtime)


def read_back(path):
    """An exported file decoded by FFmpeg: its frames and length in seconds."""
    if path.suffix.lower() == '.wav':
        frames, rate = wav_samples(path)
    else:
        raw = subprocess.run(['ffmpeg', '-nostdin', '-v', 'error', '-i', str(path), '-f', 's16le', '-ac', '2',
                              '-ar', str(RATE), '-'], capture_output=True, check=True, timeout=60).stdout
        frames, rate = np.frombuffer(raw, dtype='<i2').astype(np.float32).reshape(-1, 2) / 32768, RATE
    return frames, len(frames) / rate


def audio_song_export(ev, button):
    """The save window of a playing audio song: "Save WAVE" or "Save MP3", the proposed name
    taken, and the notice of the saved file answered."""
    from steps_evening import menu_entry
    menu_entry(ev, 'File', 4)  # "Save File"
    ev.click(button)
    ev.a.find('the file chooser', role='dialog', name='Save As')
    ev.stage.key('Return')
    wait_for('"File saved successfully."', lambda: [
        n for n in ev.a.find_all(role='label') if (n.name or '').startswith('File saved successfully.')], timeout=60)
    ev.a.click(ev.a.find('the saved message\'s OK', role='push button', name='OK'))


def judge_song(ev, info, seconds):
    """One corpus song handed over, played for at most seconds, heard against its outside
    render, its title read and the screen free of error texts; STOP after."""
    path = info['path']
    ev.open_song(path)
    title = title_shown(ev, path)
    heard = hear(ev, seconds, path.name)
    errors = shown_errors(ev)
    ev.click('STOP')
    ev.silence(f'silence after STOP of {path.name}', timeout=8)
    result = {'title': title, 'heard dB': round(rms_db(heard), 1), 'peak dBFS': round(peak_db(heard), 1)}
    result.update(against_outside(heard, outside_render(ev, path), 'live'))
    faults = []
    if errors:
        faults.append(f'error texts shown while it plays: {errors}')
    if result['peak dBFS'] > -0.1:
        faults.append('clipped live')
    if result['live in step'] < 0.8:
        faults.append('not heard in step with the outside render')
    if abs(result['live vs outside dB']) > 1.5 or result['live colour dB'] > 6:
        faults.append('not at the outside render\'s level or tone')
    if faults:
        save_mono(heard, ev.out / f'heard {path.stem}.wav')
        raise StepFailed(f'{path.name}: {", ".join(faults)}: {result}')
    return result


@step
def real_songs_from_debian_booked_played_and_judged(ev):
    songs = corpus(ev)
    # Booked as a set list handed over from a file manager: every file a row.
    gig = ev.stage.home / 'Corpus' / 'Corpus.f10list'
    rows = [f'0,"",#FALSE#,"{p["path"].stem}","{p["path"]}","{p["path"].suffix[1:].upper()}",0'
            for p in songs.values()]
    gig.write_bytes(('\r\n'.join(rows) + '\r\n').encode('utf-8'))
    ev.open_song(gig)
    for info in songs.values():
        ev.a.find(f'{info["path"].name} booked in the list', role='table cell', name=info['path'].stem)
    ev.stage.key('Escape')
    judged, faults = {}, []
    for name, info in songs.items():
        try:
            judged[name] = judge_corpus_file(ev, info)
        except StepFailed as e:
            faults.append(str(e))
            judged[name] = 'failed'
            ev.stage.key('Escape')
            ev.click('STOP')
    if faults:
        raise StepFailed(' | '.join(faults) + f' | judged: {judged}')
    return judged


def judge_corpus_file(ev, info):
    """One file of the corpus as its kind is judged: a song heard, a clip taken, a document on
    the stand, each under its readable title and without an error text."""
    kind, path = info['kind'], info['path']
    if kind == 'mid':
        return judge_song(ev, info, 12)
    if kind in ('mp3', 'wav'):
        return judge_song(ev, info, 10)  # a loop of 7 s: to its end
    ev.open_song(path)
    title = title_shown(ev, path)
    # A clip without sound is taken as a video: its picture lasts less than a second, shorter
    # than a screenshot can be sure to see. A document stands on the music stand.
    if kind != 'mpg':
        wait_for(f'the page of {path.name} on the stand', lambda: stand_shows_a_page(ev), timeout=20)
    result = {'title': title}
    errors = shown_errors(ev)
    if errors:
        raise StepFailed(f'{path.name}: error texts shown: {errors}')
    return result


def midi_export_against_live(ev, path, live, reference):
    """The loaded MIDI song's WAV export read back: as long as the song, never clipped, at the
    level of the live play and of the outside render over the same stretch."""
    t0 = time.time()
    save_window_export(ev, 'Save in WAVE')
    wav = newest_export(ev, '.wav', t0)
    frames, seconds = read_back(wav)
    mono = frames.mean(axis=1)
    start, _ = aligned(live, mono)
    same = mono[start:start + len(live)]
    result = {'export s': round(seconds, 1), 'export peak dBFS': round(peak_db(frames.ravel()), 2),
              'export full-scale runs': full_scale_runs(frames),
              'export vs live dB': round(rms_db(same) - rms_db(live), 2),
              'export vs outside dB': round(rms_db(same) - rms_db(reference[start:start + len(live)]), 2)}
    return wav, result


@step
def a_loud_midi_exported_late_in_the_evening_sounds_as_it_plays(ev):
    """After a PDF on the stand, another song saved as MIDI and exported as MP3, a loud General
    MIDI song whose volumes change as it plays: heard live, exported to WAV and MP3, each at
    the level FluidSynth renders the same song with the same SoundFont, within 1 dB, and never
    a run of three full-scale samples."""
    songs = corpus(ev)
    ev.open_song(songs['default-testpage.pdf']['path'])
    wait_for('the PDF on the stand', lambda: stand_shows_a_page(ev), timeout=20)
    # The evening's KAR saved as MIDI with the save window's defaults, then exported as MP3.
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    ev.click('STOP')
    clear_exports(ev, 'Evening Karaoke')
    save_window_export(ev, 'Save in MIDI')
    save_window_export(ev, 'Save in MP3')
    path = songs['keep_on_rolling.mid']['path']
    clear_exports(ev, path.stem)
    ev.open_song(path)
    title_shown(ev, path)
    live = hear(ev, 16, path.name)
    ev.click('STOP')
    ev.silence('silence after STOP', timeout=8)
    reference = outside_render(ev, path)
    result = against_outside(live, reference, 'live')
    result['live peak dBFS'] = round(peak_db(live), 2)
    wav, exported = midi_export_against_live(ev, path, live, reference)
    result.update(exported)
    t0 = time.time()
    save_window_export(ev, 'Save in MP3')
    frames, seconds = read_back(newest_export(ev, '.mp3', t0))
    wav_frames, _ = read_back(wav)
    result['mp3 s'] = round(seconds, 1)
    result['mp3 vs wav dB'] = round(rms_db(frames.ravel()) - rms_db(wav_frames.ravel()), 2)
    song_s = float(subprocess.run(['/usr/bin/python3', '-c', f'import mido; print(mido.MidiFile({str(path)!r}).length)'],
                                  capture_output=True, text=True, check=True).stdout)
    problems = []
    if result['live in step'] < 0.8:
        problems.append('the live play is not in step with the outside render')
    if abs(result['live vs outside dB']) > 1:
        problems.append('the live play is not at the outside render\'s level')
    if abs(result['export vs live dB']) > 1 or abs(result['export vs outside dB']) > 1:
        problems.append('the WAV export is not at the live play\'s level')
    if result['export full-scale runs'] or result['live peak dBFS'] > -0.1:
        problems.append('clipped')
    if not song_s - 1 <= result['export s'] <= song_s + 11 or abs(result['mp3 s'] - result['export s']) > 1:
        problems.append(f'the exports do not last as the song ({song_s:.1f} s)')
    if abs(result['mp3 vs wav dB']) > 1:
        problems.append('the MP3 export is not at the WAV export\'s level')
    if problems:
        raise StepFailed(f'{"; ".join(problems)}: {result}')
    return result


@step
def a_real_mp3_exported_to_wave_reads_back_as_it_plays(ev):
    songs = corpus(ev)
    path = songs['house_lo.mp3']['path']
    clear_exports(ev, path.stem)
    ev.open_song(path)
    title_shown(ev, path)
    live = hear(ev, 6, path.name)
    reference = outside_render(ev, path)
    t0 = time.time()
    audio_song_export(ev, 'Save WAVE')
    frames, seconds = read_back(newest_export(ev, '.wav', t0))
    ev.click('STOP')
    mono = frames.mean(axis=1)
    start, _ = aligned(live, mono)
    result = {'export s': round(seconds, 2), 'song s': round(len(reference) / RATE, 2),
              'export vs live dB': round(rms_db(mono[start:start + len(live)]) - rms_db(live), 2),
              'export vs outside dB': round(rms_db(mono) - rms_db(reference[:len(mono)]), 2),
              'export full-scale runs': full_scale_runs(frames)}
    if abs(seconds - len(reference) / RATE) > 0.5 or abs(result['export vs live dB']) > 1 \
            or abs(result['export vs outside dB']) > 1 or result['export full-scale runs']:
        raise StepFailed(f'the WAV export of {path.name} does not read back as the song: {result}')
    return result

