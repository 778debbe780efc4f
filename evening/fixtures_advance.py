"""The advance steps' songs, made with FFmpeg: a groove whose sound breaks, a chained Ogg whose
second part has nine channels, which no converter folds to stereo (listed as an AGV under a
name the song list takes), and the tone that follows it in the list."""
import pathlib

from fixtures import _ffmpeg, tone_file

BROKEN_HZ = 440
FOLLOWS_HZ = 660
FOLLOWS_SECONDS = 30


def _part(path, channels, seconds):
    copies = ''.join(f'[a{c}]' for c in range(channels))
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={BROKEN_HZ}:duration={seconds}:sample_rate=44100',
            '-filter_complex', f'asplit={channels}{copies};{copies}amerge=inputs={channels}',
            '-c:a', 'libvorbis', str(path))


def broken_groove(folder):
    """Half a second of stereo, then half a second of nine channels: the stage's FFmpeg reaches
    the nine channels only with parts this short."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Advance Broken.wma'
    if not path.exists():
        parts = [folder / 'part-stereo.ogg', folder / 'part-nine.ogg']
        _part(parts[0], 2, 0.5)
        _part(parts[1], 9, 0.5)
        path.write_bytes(b''.join(p.read_bytes() for p in parts))
        for p in parts:
            p.unlink()
    return path


def follows(folder):
    return tone_file(folder, 'Advance Follows.wav', FOLLOWS_HZ, FOLLOWS_SECONDS, '-ac', '2')
