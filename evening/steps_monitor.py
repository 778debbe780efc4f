"""The audience monitor on a small second screen: its lines whole above the subtitle strip."""
import numpy as np

from fixtures_monitor import lines_kar
from show import step
from station import StepFailed, wait_for
from steps_evening import sung_pixels


def strip_top(a):
    """The first row of the subtitle strip along the bottom: black, with its text in white and
    the greys of its edges, where the monitor's ground has a colour."""
    plain = ((a.max(axis=2) - a.min(axis=2)) < 25).mean(axis=1) > 0.98
    top = a.shape[0]
    while top > 0 and plain[top - 1]:
        top -= 1
    return top


def bands(rows):
    """Runs of touching rows, each as (first, last)."""
    found = []
    for y in np.nonzero(rows)[0]:
        if found and found[-1][1] == y - 1:
            found[-1][1] = y
        else:
            found.append([y, y])
    return [tuple(map(int, b)) for b in found]


def lyric_ink(a):
    """The white of the letters not sung yet: the sung red is also the red of the ground's
    spotlights."""
    return (a > 240).all(axis=2)


def judge_monitor(shot, size):
    """The lines above the strip, each whole: none cut by the strip or by the window's bottom."""
    a = np.asarray(shot.convert('RGB'), dtype=np.int16)
    top = strip_top(a)
    if top >= a.shape[0] - 4:
        raise StepFailed(f'no subtitle strip seen along the bottom of the monitor at {size}')
    lines = [b for b in bands(lyric_ink(a)[:top].sum(axis=1) > 2) if b[1] - b[0] >= 3]
    if len(lines) < 3:
        raise StepFailed(f'{len(lines)} lyric lines seen on the monitor at {size}')
    tallest = max(last - first for first, last in lines)
    # A line that reaches the strip, or is much lower than the others, is cut.
    if any(last >= top - 2 or last - first < tallest * 0.75 for first, last in lines):
        raise StepFailed(f'at {size} a line is cut by the strip from row {top}: lines at rows '
                         + ', '.join(f'{f}-{l}' for f, l in lines))
    return {'lines': len(lines), 'strip from row': top, 'line rows': f'{lines[0][0]}-{lines[-1][1]}'}


def still(ev, monitor):
    """The monitor once its lines stand still above the strip, as through the song's rest."""
    last = [None]

    def look():
        shot = ev.seen(monitor)
        a = np.asarray(shot.convert('RGB'), dtype=np.int16)
        ink = lyric_ink(a[:strip_top(a)])
        same = last[0] is not None and last[0].shape == ink.shape and (last[0] ^ ink).sum() < 30
        last[0] = ink
        return shot if same and ink.sum() > 500 else None
    return look


@step
def a_small_audience_monitor_shows_only_whole_lines_above_its_strip(ev):
    """The monitor made 880 x 506 and 640 x 380 while a KAR of many lines rests: each lyric
    line stands whole above the subtitle strip, none cut by it or by the window's bottom."""
    ev.click('STOP')
    monitor = ev.monitor_shown()
    window = ev.stage.x('search', '--name', 'Karaoke Monitor').split()[-1]
    song = lines_kar(ev.stage.home / 'Monitor')
    seen = {}
    for w, h in ((880, 506), (640, 380)):
        size = f'{w} x {h}'
        ev.stage.x('windowsize', window, str(w), str(h))
        wait_for(f'the monitor at {size}', lambda: ev.a.extents(monitor)[2:] == (w, h))
        ev.open_song(song)
        ev.caption_shows('Evening Lines')
        wait_for(f'the KAR sung on the monitor at {size}', lambda: sung_pixels(ev.seen(monitor)) > 200)
        shot = wait_for(f'the lines standing still in the rest at {size}', still(ev, monitor), timeout=20, interval=0.3)
        shot.save(ev.out / f'the monitor at {w}x{h}.png')
        ev.click('STOP')
        ev.silence('silence after STOP')
        seen[size] = judge_monitor(shot, size)
    ev.monitor_shown(False)
    return seen
