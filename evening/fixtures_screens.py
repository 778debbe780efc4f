"""The songs of the screens' steps: slash chords, a duet of two voices, lines of clearly
different lengths for the classic monitor, and clips for the video's lyric strip and its
picture delay."""
import pathlib

import mido

import fixtures
from fixtures import _ffmpeg, new_midi, saved_midi

# Three slash chords, each with its melody note; two semitones up or down each of C/E,
# Bb/D and D/Gb reads as another of them when its bass moves with its root (the program
# names F# two semitones up from E as Gb).
SLASH_CHORDS = [(2.0, 'C/E', 64), (4.0, 'D/Gb', 67), (6.0, 'Bb/D', 71), (8.0, 'A', 74)]

# The duet: the first voice's lines and the second's, "&" first, in turn.
DUET = ['One two three', '&Four five six', 'Sev en eight', '&Nine ten twelve'] * 3
DUET_LEAD = 16 * 480     # four bars of silence before the first syllable: every line unsung while judged

# Lines whose numbers of words differ from those of the lines one and two after them.
COUNTED = ['Go', 'Go up to me', 'Go up', 'Go up to my sky', 'Go up to', 'Go up to my big sky'] * 2

STRIP_HZ = 587
CLIP_SECONDS = 20
DELAY_TONE_HZ, DELAY_TONE_STEP = 300, 40     # the clip's second k sounds 300 + 40 k Hz


def kar(folder, name, lines, lead=0):
    """A KAR of the lines, a word a beat on the melody channel (4) after a lead of ticks."""
    mid = new_midi()
    track = mid.tracks[0]
    track.append(mido.MetaMessage('text', text='@KMIDI KARAOKE FILE', time=0))
    track.append(mido.MetaMessage('text', text='@T' + name, time=0))
    rest = lead
    for i, line in enumerate(lines):
        for j, word in enumerate(line.split(' ')):
            track.append(mido.MetaMessage('text', text=('/' if i and j == 0 else '') + word + ' ', time=rest))
            track.append(mido.Message('note_on', channel=3, note=fixtures.KAR_NOTE, velocity=100, time=0))
            track.append(mido.Message('note_off', channel=3, note=fixtures.KAR_NOTE, velocity=0, time=400))
            rest = 80
    track.append(mido.MetaMessage('end_of_track', time=rest))
    return saved_midi(mid, folder, name + '.kar')


def duet_kar(folder):
    return kar(folder, 'Evening Duet Voices', DUET, DUET_LEAD)


def counted_kar(folder):
    return kar(folder, 'Evening Counted Lines', COUNTED)


def strip_clip(folder, store):
    """A dark blue clip with a tone, and its side sync file in the store folder: a line of
    three words a second from its first second on."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Strip.mp4'
    _ffmpeg('-f', 'lavfi', '-i', f'color=c=0x142878:size=640x360:rate={fixtures.VIDEO_FPS}:duration={CLIP_SECONDS}',
            '-f', 'lavfi', '-i', f'sine=frequency={STRIP_HZ}:duration={CLIP_SECONDS}:sample_rate=44100',
            '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-preset', 'ultrafast', '-c:a', 'aac', '-shortest', str(path))
    fields = []
    for k in range(CLIP_SECONDS - 2):
        for j, word in enumerate(('Strip', 'line', 'here')):
            fields += [str(1000 + 1000 * k + 300 * j), ('\n' if k and j == 0 else '') + word + ' ']
    store.mkdir(parents=True, exist_ok=True)
    (store / (path.name + '.ttx')).write_bytes(('<TB5SYNCT>' + '|'.join(fields) + '|/<TB5SYNCT>').encode('cp1252'))
    return path


def delay_clip(folder):
    """A clip whose frames carry their number as eight bars in a band across grey (read by
    the evening's frame reader) and whose second k sounds a tone of 300 + 40 k Hz."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Delay.mp4'
    code = ("geq=lum='if(between(Y,H*0.35,H*0.65),if(bitand(N,pow(2,7-floor(X*8/W))),235,16),128)'"
            ":cb=128:cr=128")
    tone = f"aevalsrc='0.5*sin(2*PI*({DELAY_TONE_HZ}+{DELAY_TONE_STEP}*floor(t))*t)':s=44100:d={CLIP_SECONDS}"
    _ffmpeg('-f', 'lavfi', '-i', f'color=c=gray:size=640x360:rate={fixtures.VIDEO_FPS}:duration={CLIP_SECONDS},{code}',
            '-f', 'lavfi', '-i', tone,
            # Every frame a key frame: the picture lands on the frame a jump asks for.
            '-c:v', 'libx264', '-g', '1', '-pix_fmt', 'yuv420p', '-preset', 'ultrafast', '-c:a', 'aac', '-shortest', str(path))
    return path
