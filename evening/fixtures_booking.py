"""The booking steps' song: a tone long enough to outlast a step, so that the booked song
never starts while the step still judges it."""
from fixtures import tone_file

LONG_HZ = 523
LONG_SECONDS = 40


def long_tone(folder):
    return tone_file(folder, 'Booking Long.mp3', LONG_HZ, LONG_SECONDS, '-c:a', 'libmp3lame', '-b:a', '128k')
