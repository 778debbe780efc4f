"""The songs of the evening, made here with outside tools: each kind a performer brings."""
import os
import pathlib
import subprocess

import mido
from mutagen.id3 import APIC, ID3, SYLT, TALB, TIT2, TPE1, Encoding

# Each song's tone, so that what is heard tells which song plays.
MIDI_NOTE = 69            # A4, 440 Hz
KAR_NOTE = 72             # C5, 523 Hz
MP3_HZ = 330
WAV_HZ = 660
VIDEO_HZ = 550
VIDEO_FPS = 25
VOCAL_HZ = 880
BEAT = 0.5                # seconds a quarter at 120 BPM

WORDS = ['Hel', 'lo ', 'eve', 'ning ', 'sing ', 'a ', 'long ', 'with ', 'me ', 'now ',
         'one ', 'more ', 'time ', 'for ', 'the ', 'road ']


def syllables(count, lyric_type, start=0.0):
    """What the songs below sing, for a judge of the highlight: each syllable's time, its place
    in its line of four, the line's size, and whether the line's syllables are words of their
    own ('lyrics' events end each with a space; the text events and the SYLT frame join
    "Hel" and "lo")."""
    out = []
    for i in range(count):
        line = range(i - i % 4, min(i - i % 4 + 4, count))
        own = lyric_type == 'lyrics' or all(WORDS[j % len(WORDS)].endswith(' ') for j in list(line)[:-1])
        out.append((start + i * BEAT, i % 4, len(line), own))
    return out


def new_midi(tracks=1):
    """A MIDI file of that many tracks at 120 BPM, 480 ticks a beat, its first track holding
    the tempo."""
    mid = mido.MidiFile(ticks_per_beat=480)
    mid.tracks += [mido.MidiTrack() for _ in range(tracks)]
    mid.tracks[0].append(mido.MetaMessage('set_tempo', tempo=500000, time=0))
    return mid


def saved_midi(mid, folder, name):
    """The file saved as name in folder, made where it is missing; its path."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    mid.save(folder / name)
    return folder / name


def _song(note, seconds, lyric_type, channel=0):
    """One track of a melody that strikes its note on every beat, a syllable each."""
    mid = new_midi()
    track = mid.tracks[0]
    if lyric_type == 'text':
        track.append(mido.MetaMessage('text', text='@KMIDI KARAOKE FILE', time=0))
        track.append(mido.MetaMessage('text', text='@TEvening song', time=0))
    track.append(mido.Message('program_change', channel=channel, program=0, time=0))
    beats = int(seconds / BEAT)
    for i in range(beats):
        word = WORDS[i % len(WORDS)]
        if lyric_type == 'lyrics':
            # A line ends with a carriage return, as lyric events mark it.
            end = '\r' if i % 4 == 3 else ''
            track.append(mido.MetaMessage('lyrics', text=word.strip() + (' ' if not end else '') + end, time=0))
        else:
            track.append(mido.MetaMessage('text', text=('/' if i and i % 4 == 0 else '') + word,
                                          time=0))
        track.append(mido.Message('note_on', channel=channel, note=note, velocity=100, time=0))
        track.append(mido.Message('note_off', channel=channel, note=note, velocity=0, time=400))
        track.append(mido.Message('note_on', channel=channel, note=note, velocity=0, time=80))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return mid


def _ffmpeg(*argv):
    subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', *argv], check=True)


def tone_file(folder, name, hz, seconds, *encoding):
    """A file of one tone at half scale in folder, made the first time it is asked for."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / name
    if not path.exists():
        _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={hz}:duration={seconds}:sample_rate=44100',
                '-af', 'volume=0.5', *encoding, str(path))
    return path


def make(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    songs = {}
    songs['mid'] = folder / 'Evening Melody.mid'
    _song(MIDI_NOTE, 12, 'lyrics').save(songs['mid'])
    songs['kar'] = folder / 'Evening Karaoke.kar'
    _song(KAR_NOTE, 10, 'text').save(songs['kar'])
    # The melody on channel 4, where a karaoke file has it and the music sheet looks first.
    songs['staff'] = folder / 'Evening Staff.mid'
    _song(MIDI_NOTE, 30, 'lyrics', channel=3).save(songs['staff'])

    songs['mp3'] = folder / 'Evening Tone.mp3'
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={MP3_HZ}:duration=8:sample_rate=44100',
            '-af', 'volume=0.5', '-c:a', 'libmp3lame', '-b:a', '128k', str(songs['mp3']))
    tags = ID3()
    tags.add(TIT2(encoding=3, text='Evening Tone'))
    tags.add(TPE1(encoding=3, text='The Testers'))
    tags.add(TALB(encoding=3, text='One Evening'))
    tags.save(songs['mp3'])

    songs['wav'] = folder / 'Evening Chime.wav'
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={WAV_HZ}:duration=6:sample_rate=44100',
            '-af', 'volume=0.5', '-c:a', 'pcm_s16le', str(songs['wav']))

    # A clip whose picture carries its own time: the frame number as eight bars, white for
    # a one, in a band across grey, readable however the picture is scaled.
    songs['mp4'] = folder / 'Evening Clip.mp4'
    code = ("geq=lum='if(between(Y,H*0.35,H*0.65),if(bitand(N,pow(2,7-floor(X*8/W))),235,16),128)'"
            ":cb=128:cr=128")
    _ffmpeg('-f', 'lavfi', '-i', f'color=c=gray:size=640x360:rate={VIDEO_FPS}:duration=12,{code}',
            '-f', 'lavfi', '-i', f'sine=frequency={VIDEO_HZ}:duration=12:sample_rate=44100',
            '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-preset', 'ultrafast', '-c:a', 'aac',
            '-shortest', str(songs['mp4']))

    songs['txt'] = folder / 'Evening Words.txt'
    songs['txt'].write_text('EVENING WORDS\n\nThe first verse of the evening\n'
                            'is read from the music stand\n\nAnd the chorus comes after\n')
    songs['pdf'] = folder / 'Evening Sheet.pdf'
    songs['pdf'].write_bytes(_pdf(['EVENING SHEET', 'Read at the stand',
                                   'Body text small but sharp']))
    songs['broken'] = folder / 'Broken Song.mp3'
    songs['broken'].write_bytes(os.urandom(20000))
    return songs


def _pdf(lines):
    """A one-page PDF in Helvetica: a large heading and body lines of 12 points."""
    content = ['BT /F1 36 Tf 72 720 Td (%s) Tj ET' % lines[0]]
    y = 660
    for line in lines[1:]:
        content.append('BT /F1 12 Tf 72 %d Td (%s) Tj ET' % (y, line))
        y -= 18
    stream = '\n'.join(content).encode()
    objects = [
        b'<< /Type /Catalog /Pages 2 0 R >>',
        b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R '
        b'/Resources << /Font << /F1 5 0 R >> >> >>',
        b'<< /Length %d >>\nstream\n' % len(stream) + stream + b'\nendstream',
        b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
    ]
    out, offsets = bytearray(b'%PDF-1.4\n'), []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b'%d 0 obj\n' % i + body + b'\nendobj\n'
    xref = len(out)
    out += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    for o in offsets:
        out += b'%010d 00000 n \n' % o
    out += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, xref)
    return bytes(out)


def beat_song(folder, seconds=20):
    """An MP3 of the evening's MP3 tone struck on every beat, 0.3 s of each 0.5 s: its tempo
    and its key are heard."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Beat.mp3'
    _ffmpeg('-f', 'lavfi', '-i', f"aevalsrc='0.5*sin(2*PI*{MP3_HZ}*t)*lt(mod(t\\,{BEAT})\\,0.3)'"
            f':s=44100:d={seconds}', '-c:a', 'libmp3lame', '-b:a', '128k', str(path))
    return path


def tagged_song(folder):
    """A 30 s MP3 as a shop sells it: title, artist, album, a cover and an ID3v1 tag."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Tagged Song.mp3'
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={MP3_HZ}:duration=30:sample_rate=44100',
            '-af', 'volume=0.5', '-c:a', 'libmp3lame', '-b:a', '128k', str(path))
    tags = ID3()
    tags.add(TIT2(encoding=3, text='Tagged Song'))
    tags.add(TPE1(encoding=3, text='The Testers'))
    tags.add(TALB(encoding=3, text='One Evening'))
    tags.add(APIC(encoding=3, mime='image/png', type=3, desc='Cover', data=COVER))
    tags.save(path, v1=2)
    return path


def events_song(folder, events):
    """The evening's tone as a song of its own with an events file beside it: one line per
    event, its time in ms, its type, p1 to p4 and its text, as the events editor saves them."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Events.mp3'
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={MP3_HZ}:duration=12:sample_rate=44100',
            '-af', 'volume=0.5', '-c:a', 'libmp3lame', '-b:a', '128k', str(path))
    lines = ''.join('%d,%d,%d,%d,%d,%d,"%s"\r\n' % e for e in events)
    pathlib.Path(str(path) + '.tevn').write_bytes(lines.encode('cp1252'))
    return path


def mp3_plus_tracks(folder):
    """A backing track whose words are timed in its SYLT frame, a syllable a beat, and a
    vocal track at a tone of its own, for an MP3+ of the two."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    main, vocal = folder / 'Backing Lyrics.mp3', folder / 'Solo Voice.mp3'
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={MP3_HZ}:duration=14:sample_rate=44100',
            '-af', 'volume=0.4', '-c:a', 'libmp3lame', '-b:a', '128k', str(main))
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={VOCAL_HZ}:duration=14:sample_rate=44100',
            '-af', 'volume=0.4', '-c:a', 'libmp3lame', '-b:a', '128k', str(vocal))
    words = [('\n' if i and i % 4 == 0 else '') + WORDS[i % len(WORDS)] for i in range(24)]
    tags = ID3()
    tags.add(TIT2(encoding=3, text='Backing Lyrics'))
    tags.add(SYLT(encoding=Encoding.UTF8, lang='eng', format=2, type=1,
                  text=[(w, 500 + int(i * BEAT * 1000)) for i, w in enumerate(words)]))
    tags.save(main, v1=2)
    return main, vocal


# A 1 x 1 PNG: the cover's bytes only need to come back unchanged.
COVER = bytes.fromhex('89504e470d0a1a0a0000000d4948445200000001000000010806000000'
                      '1f15c4890000000d49444154789c6360f8cf000003010100c9fe92ef0000'
                      '000049454e44ae426082')


def pause_song(folder):
    """A KAR sung on its melody channel (4), a line, a rest of six beats, and lines again."""
    mid = new_midi()
    track = mid.tracks[0]
    track.append(mido.MetaMessage('text', text='@KMIDI KARAOKE FILE', time=0))
    track.append(mido.MetaMessage('text', text='@TEvening Pause', time=0))
    for i in range(16):
        track.append(mido.MetaMessage('text', text=('/' if i and i % 4 == 0 else '') + 'la ',
                                      time=480 * 6 if i == 4 else 0))
        track.append(mido.Message('note_on', channel=3, note=67, velocity=100, time=0))
        track.append(mido.Message('note_off', channel=3, note=67, velocity=0, time=480))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return saved_midi(mid, folder, 'Evening Pause.kar')
