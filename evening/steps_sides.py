"""Both sides of what is heard: a stereo song's left and right each on its own side."""
import numpy as np

from fixtures import _ffmpeg
from show import step
from station import RATE, StepFailed, wait_for
from steps_performer import band_db

LEFT_HZ, RIGHT_HZ = 440, 620


def stereo_songs(folder, seconds=8):
    """A WAV and an MP3 of a tone on the left and another on the right."""
    folder.mkdir(parents=True, exist_ok=True)
    songs = []
    for name, codec in (('Evening Sides.wav', ['-c:a', 'pcm_s16le']), ('Evening Sides Coded.mp3', ['-c:a', 'libmp3lame', '-b:a', '192k'])):
        path = folder / name
        _ffmpeg('-f', 'lavfi', '-i', f"aevalsrc='0.5*sin(2*PI*{LEFT_HZ}*t)|0.5*sin(2*PI*{RIGHT_HZ}*t)':s=44100:d={seconds}",
                *codec, str(path))
        songs.append(path)
    return songs


def sides_heard(ev, what):
    """Waits until two seconds hold each side's tone on its own side, the other side's tone
    at least 30 dB under it there, and both sides within 3 dB of each other, as the file has
    them; returns the four levels, left's tones then right's."""
    last = {}

    def apart():
        m = ev.stage.recorder.mark()
        wait_for('2 s of sound', lambda: len(ev.stage.recorder.sides_since(m)) >= 2 * RATE, timeout=12, interval=0.05)
        x = ev.stage.recorder.sides_since(m)[:2 * RATE]
        (ll, lr), (rl, rr) = [(band_db(x[:, side], LEFT_HZ), band_db(x[:, side], RIGHT_HZ)) for side in (0, 1)]
        last['levels'] = [round(v, 1) for v in (ll, lr, rl, rr)]
        return ll > -40 and rr > -40 and ll - lr >= 30 and rr - rl >= 30 and abs(ll - rr) < 3
    try:
        wait_for(what, apart, timeout=12, interval=0)
    except StepFailed:
        ll, lr, rl, rr = last.get('levels', [None] * 4)
        raise StepFailed(f'{what}: the left side holds the left tone ({LEFT_HZ} Hz) at {ll} dB and the right one '
                         f'({RIGHT_HZ} Hz) at {lr} dB; the right side the left tone at {rl} dB and the right one at '
                         f'{rr} dB') from None
    return last['levels']


@step
def a_stereo_songs_left_and_right_are_heard_on_their_sides(ev):
    """A WAV and an MP3 with a tone of its own on each side: each tone heard on its own side,
    the other side at least 30 dB quieter in it, the two sides as loud as each other."""
    heard = {}
    for path in stereo_songs(ev.stage.home / 'Sides'):
        ev.open_song(path)
        ev.caption_shows(path.stem)
        heard[path.suffix[1:].upper()] = sides_heard(ev, f'"{path.stem}" on its two sides')
        ev.click('STOP')
        ev.silence('silence after STOP')
    return {f'{kind} dB (left: {LEFT_HZ}, {RIGHT_HZ} Hz; right: the same)': v for kind, v in heard.items()}
