"""The export steps' song: a WAV whose tone changes at its two markers, carrying the station's
own lyric, chord and marker blocks as an earlier save would have left them in the file."""
import subprocess

# (start s, end s, Hz): the music before the start marker, between the markers, after the end.
PARTS = [(0, 4, 330.0), (4, 9, 440.0), (9, 20, 587.33)]
START_MS, END_MS = 4000, 9000
# Chords between the markers, each of which a tone up reads as a natural chord of its own.
CHORDS = [(4500, 'C'), (6000, 'F'), (7500, 'Am'), (8500, 'G7')]
SYLLABLES = [(t, text) for (t, _), text in zip(CHORDS, ('La ', 'la ', 'la ', 'laa'))]


def block(tag, entries):
    return f'<{tag}>' + ''.join(f'{t}|{text}|' for t, text in entries) + f'/<{tag}>'


def marked_song(folder):
    """Evening Markers.wav: mono, 44.1 kHz, 20 s, its tone moving at each marker; markers 1 and
    2 at the moves, the chords and syllables between them."""
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Markers.wav'
    tone = '+'.join(f'between(t,{a},{b}-1/44100)*0.4*sin(2*PI*{hz}*t)' for a, b, hz in PARTS)
    subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                    f"aevalsrc='{tone}':s=44100:d={PARTS[-1][1]}", '-c:a', 'pcm_s16le', str(path)], check=True)
    blocks = (block('TB5SYNCT', SYLLABLES) + block('TB5CHORD', [(0, '')] + CHORDS)
              + block('TB5LOCAT', [(START_MS, 'Start'), (END_MS, 'End')]))
    with open(path, 'ab') as f:
        f.write(blocks.encode('cp1252'))
    return path
