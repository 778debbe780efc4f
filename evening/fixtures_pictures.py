"""The files of the pictures' steps: a picture of one colour to link to a song, and an audio
groove whose sound turns midway into a form no converter folds to stereo."""
import pathlib

from fixtures import _ffmpeg

# The linked picture's green: the theme's stage picture and the ground colour have none of it.
MEADOW_RGB = (40, 200, 60)
GROOVE_HZ = 494           # the groove's first part, B4
GROOVE_PART_S = 4.0       # each part's length


def meadow_picture(folder):
    """A JPG of one green, 800 x 600."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Meadow.jpg'
    r, g, b = MEADOW_RGB
    _ffmpeg('-f', 'lavfi', '-i', f'color=c=0x{r:02x}{g:02x}{b:02x}:size=800x600:duration=1',
            '-frames:v', '1', '-q:v', '2', str(path))
    return path


def dead_groove(folder):
    """A chained Ogg Vorbis in a folder of its own, named as a WMA the import takes: a stereo
    tone, then as long a part of nine channels (a tone a fifth up on each)."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Dead Groove.wma'
    if path.exists():
        return path
    chained = b''
    for channels, hz in ((2, GROOVE_HZ), (9, GROOVE_HZ * 1.5)):
        copies = ''.join(f'[a{c}]' for c in range(channels))
        piece = folder / 'piece.ogg'
        _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={hz}:duration={GROOVE_PART_S}:sample_rate=44100',
                '-filter_complex', f'asplit={channels}{copies};{copies}amerge=inputs={channels}',
                '-c:a', 'libvorbis', str(piece))
        chained += piece.read_bytes()
        piece.unlink()
    path.write_bytes(chained)
    return path
