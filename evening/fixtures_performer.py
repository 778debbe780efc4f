"""The performer's songs of the evening, made with outside tools: a CD+G pair written packet
by packet, a song whose pitch tells its place, stems of a multitrack, a MIDI song of two
channels, a song with chords and the documents of the stand."""
import pathlib
import subprocess

import mido

from fixtures import _ffmpeg, new_midi, saved_midi

# The CD+G song: four parts of two seconds, each with a tone and a screen colour of its own.
CDG_PART = 2.0
CDG_HZ = [400, 500, 630, 800]
CDG_RGB = [(15, 0, 0), (0, 15, 0), (0, 0, 15), (15, 15, 0)]   # 4-bit red, green, blue, yellow

# The sweep: its pitch rises by SWEEP_RATE Hz a second from SWEEP_HZ, so a second of it heard
# tells where in the song the player stands.
SWEEP_HZ = 300.0
SWEEP_RATE = 40.0
SWEEP_SECONDS = 16
NEXT_HZ = 1250

# Three MIDI channels, apart in pitch: no harmonic of one within 40 Hz of another's.
LOW_NOTE, HIGH_NOTE, MID_NOTE = 57, 78, 65   # A3 220 Hz on channel 1, F#5 740 Hz on 2, F4 349 Hz on 3

# The stems: one tone each.
STEM_HZ = {'Bass': 220, 'Keys': 550, 'Voice': 990}

# Four chords, each with a melody note of its own, so that the heard pitch tells when each
# chord begins; no chord in the first and the last part. B and E a semitone under C and F: the
# chords transposed by a semitone read as others of the song.
CHORD_PART = 2.0
CHORDS = [(2.0, 'B', 69), (4.0, 'C', 65), (6.0, 'E', 62), (8.0, 'F', 76)]
CHORD_FREE_NOTE = 60


def _cdg_packet(instruction=None, data=()):
    """One 24-byte subcode packet: TV graphics (command 9) with its instruction, or empty."""
    if instruction is None:
        return bytes(24)
    d = list(data) + [0] * (16 - len(data))
    return bytes([9, instruction, 0, 0] + [b & 63 for b in d] + [0, 0, 0, 0])


def cdg_bytes():
    """Packets at 300 a second: the colour table at the start, then a memory preset of the
    whole screen to colour k + 1 at the start of part k."""
    table = []
    for r, g, b in [(0, 0, 0)] + CDG_RGB + [(0, 0, 0)] * 3:
        table += [(r << 2) | (g >> 2), ((g & 3) << 4) | b]
    per_part = int(CDG_PART * 300)
    packets = []
    for k in range(len(CDG_RGB)):
        part = [_cdg_packet()] * per_part
        if k == 0:
            part[0] = _cdg_packet(30, table)
        # A preset is sent more than once on a disc; only the first (repeat 0) is drawn.
        part[1] = _cdg_packet(1, [k + 1, 0])
        part[2] = _cdg_packet(1, [k + 1, 1])
        packets += part
    return b''.join(packets)


# A CD+G screen of sixteen stripes, each in a colour of its own: the low table (0 to 7) and
# the high one (8 to 15) both loaded. Any two differ by 5 of 15 in some component.
STRIPE_RGB = [(15, 0, 0), (0, 15, 0), (0, 0, 15), (15, 15, 0), (15, 0, 15), (0, 15, 15), (15, 10, 0), (10, 0, 15),
              (0, 10, 5), (5, 0, 10), (10, 15, 5), (15, 5, 10), (5, 10, 15), (10, 5, 0), (0, 5, 10), (15, 10, 10)]


def _colour_table(colours):
    data = []
    for r, g, b in colours:
        data += [(r << 2) | (g >> 2), ((g & 3) << 4) | b]
    return data


def cdg_stripes_bytes(seconds=8):
    """Both colour tables, then stripe k of three tile columns (from the border's column on)
    over the screen's 16 inner rows in colour k: tile blocks of one colour."""
    packets = [_cdg_packet(1, [0, 0]), _cdg_packet(30, _colour_table(STRIPE_RGB[:8])),
               _cdg_packet(31, _colour_table(STRIPE_RGB[8:]))]
    for k in range(16):
        for column in range(1 + 3 * k, 4 + 3 * k):
            for row in range(1, 17):
                packets.append(_cdg_packet(6, [k, k, row, column]))
    packets += [_cdg_packet()] * (int(seconds * 300) - len(packets))
    return b''.join(packets)


def cdg_stripes_pair(folder, seconds=8):
    """An MP3+G pair of the sixteen stripes over a tone."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    mp3 = folder / 'Evening Stripes.mp3'
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={CDG_HZ[0]}:duration={seconds}:sample_rate=44100',
            '-af', 'volume=0.5', '-c:a', 'libmp3lame', '-b:a', '128k', str(mp3))
    mp3.with_suffix('.cdg').write_bytes(cdg_stripes_bytes(seconds))
    return mp3


def cdg_tone_mp3(path):
    parts = len(CDG_HZ)
    expr = '+'.join(f'between(t,{k * CDG_PART},{(k + 1) * CDG_PART - 1e-6})*sin(2*PI*{hz}*t)'
                    for k, hz in enumerate(CDG_HZ))
    _ffmpeg('-f', 'lavfi', '-i', f"aevalsrc='0.5*({expr})':s=44100:d={parts * CDG_PART + 1}",
            '-c:a', 'libmp3lame', '-b:a', '128k', str(path))


def cdg_pair(folder):
    """An MP3+G pair, and a ZIP holding another pair of the same song."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    mp3 = folder / 'Evening Graphics.mp3'
    cdg_tone_mp3(mp3)
    mp3.with_suffix('.cdg').write_bytes(cdg_bytes())
    packed = folder / 'packed'
    packed.mkdir(exist_ok=True)
    inner = packed / 'Zipped Graphics.mp3'
    inner.write_bytes(mp3.read_bytes())
    inner.with_suffix('.cdg').write_bytes(cdg_bytes())
    zipped = folder / 'Zipped Graphics.zip'
    zipped.unlink(missing_ok=True)
    subprocess.run(['zip', '-q', '-j', str(zipped), str(inner), str(inner.with_suffix('.cdg'))],
                   check=True)
    return mp3, zipped


def sweep_songs(folder):
    """A WAV whose pitch rises steadily, and a WAV of one high tone to follow it in a list."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    sweep, after = folder / 'Evening Sweep.wav', folder / 'Evening After.wav'
    _ffmpeg('-f', 'lavfi', '-i',
            f"aevalsrc='0.5*sin(2*PI*({SWEEP_HZ}*t+{SWEEP_RATE / 2}*t*t))':s=44100:d={SWEEP_SECONDS}",
            '-c:a', 'pcm_s16le', str(sweep))
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={NEXT_HZ}:duration=6:sample_rate=44100',
            '-af', 'volume=0.5', '-c:a', 'pcm_s16le', str(after))
    return sweep, after


def sweep_place(hz):
    """Seconds into the sweep where it sounds at hz."""
    return (hz - SWEEP_HZ) / SWEEP_RATE


def three_channel_song(folder, seconds=40):
    """A MIDI song holding one long note a beat on channel 1 (low), 2 (high) and 3 (between)."""
    mid = new_midi()
    track = mid.tracks[0]
    notes = ((0, LOW_NOTE), (1, HIGH_NOTE), (2, MID_NOTE))
    for ch, _ in notes:
        track.append(mido.Message('program_change', channel=ch, program=0, time=0))
    for _ in range(int(seconds / 0.5)):
        for ch, note in notes:
            track.append(mido.Message('note_on', channel=ch, note=note, velocity=100, time=0))
        for k, (ch, note) in enumerate(notes):
            track.append(mido.Message('note_off', channel=ch, note=note, velocity=0, time=0 if k else 460))
        track.append(mido.Message('note_on', channel=0, note=LOW_NOTE, velocity=0, time=20))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return saved_midi(mid, folder, 'Evening Three Channels.mid')


def chord_song(folder, chords=CHORDS, name='Evening Chords.mid'):
    """A MIDI song sung a syllable a beat on channel 4, its chords in lyric events beginning
    with "%", its note changing with each chord."""
    mid = new_midi()
    track = mid.tracks[0]
    beats = int((chords[-1][0] + 2 * CHORD_PART) / 0.5)
    rest = 0
    for i in range(beats):
        t = i * 0.5
        note = next((n for at, _, n in reversed(chords) if at <= t < at + CHORD_PART), CHORD_FREE_NOTE)
        for at, chord, _ in chords:
            if at == t:
                track.append(mido.MetaMessage('lyrics', text='%' + chord, time=rest))
                rest = 0
        track.append(mido.MetaMessage('lyrics', text='la ' if i % 4 != 3 else 'la\r', time=rest))
        track.append(mido.Message('note_on', channel=3, note=note, velocity=100, time=0))
        track.append(mido.Message('note_off', channel=3, note=note, velocity=0, time=400))
        rest = 80
    track.append(mido.MetaMessage('end_of_track', time=rest))
    return saved_midi(mid, folder, name)


def stems(folder, seconds=10):
    """A folder of three WAV stems, a tone each; the first is the main file."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    paths = []
    for name, hz in STEM_HZ.items():
        path = folder / f'{name}.wav'
        _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={hz}:duration={seconds}:sample_rate=44100',
                '-af', 'volume=0.3', '-c:a', 'pcm_s16le', str(path))
        paths.append(path)
    return paths


def rtf_document(folder):
    """An RTF of a red heading in large bold letters and black body lines."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Verse.rtf'
    path.write_text(r'{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\colortbl;\red220\green0\blue0;}'
                    r'\f0\fs96\b\cf1 RED HEADING\b0\cf0\par\fs48 The verse is read here\par'
                    r' And the chorus after\par}')
    return path


def quadrant_picture(folder):
    """A JPG of four coloured quarters: red top left, green top right, blue bottom left,
    yellow bottom right."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Quarters.jpg'
    expr = ("r='if(lt(Y,H/2),if(lt(X,W/2),230,20),if(lt(X,W/2),20,230))':"
            "g='if(lt(Y,H/2),if(lt(X,W/2),20,230),if(lt(X,W/2),20,230))':"
            "b='if(lt(Y,H/2),20,if(lt(X,W/2),230,20))'")
    _ffmpeg('-f', 'lavfi', '-i', 'color=c=black:size=800x600:duration=1', '-vf', f'geq={expr}',
            '-frames:v', '1', '-q:v', '2', str(path))
    return path
