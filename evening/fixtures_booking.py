"""The booking steps' song: a tone long enough to outlast a step, so that the booked song
never starts while the step still judges it."""
import pathlib

from fixtures import _ffmpeg

LONG_HZ = 523
LONG_SECONDS = 40


def long_tone(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Booking Long.mp3'
    if not path.exists():
        _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={LONG_HZ}:duration={LONG_SECONDS}:sample_rate=44100',
                '-af', 'volume=0.5', '-c:a', 'libmp3lame', '-b:a', '128k', str(path))
    return path
