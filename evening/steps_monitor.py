"""The audience monitor on a small second screen: its lines whole above the subtitle strip,
the count-down bar clear of them."""
import numpy as np

from fixtures_monitor import lines_kar
from show import step
from station import StepFailed, wait_for
from steps_effects import with_options
from steps_evening import countdown_pixels, sung_pixels

# The options file's number of the monitor's scrolling mode.
MONITOR_SCROLLING_MODE = 1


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
    """The lyric colours: white letters not sung yet, red ones sung."""
    white = (a > 240).all(axis=2)
    red = (np.abs(a[..., 0] - 249) < 12) & (np.abs(a[..., 1] - 30) < 12) & (np.abs(a[..., 2] - 30) < 12)
    return white | red


def judge_monitor(shot, size):
    """The lines above the strip, each whole, none cut by the strip or by the window's bottom,
    and the count-down bar's rows apart from theirs."""
    a = np.asarray(shot.convert('RGB'), dtype=np.int16)
    top = strip_top(a)
    if top >= a.shape[0] - 4:
        raise StepFailed(f'no subtitle strip seen along the bottom of the monitor at {size}')
    bar = (np.abs(a[..., 0] - 118) < 10) & (np.abs(a[..., 1] - 134) < 10) & (np.abs(a[..., 2] - 124) < 10)
    bar_rows = bands(bar.sum(axis=1) > 40)
    if not bar_rows:
        raise StepFailed(f'no count-down bar on the monitor at {size}')
    bar_top, bar_bottom = max(bar_rows, key=lambda b: b[1] - b[0])
    # The bar's own box, its red run and its ground, is left out of the lines' ink: a line
    # under it still shows beside it, above it or below it.
    ink = lyric_ink(a)
    middle = (bar_top + bar_bottom) // 2
    row = bar[middle] | ink[middle]
    left = right = int(np.nonzero(bar[middle])[0][0])
    while left > 0 and row[left - 1]:
        left -= 1
    while right < row.size - 1 and row[right + 1]:
        right += 1
    ink[bar_top:bar_bottom + 1, left:right + 1] = False
    lines = [b for b in bands(ink[:top].sum(axis=1) > 2) if b[1] - b[0] >= 3]
    if len(lines) < 3:
        raise StepFailed(f'{len(lines)} lyric lines seen on the monitor at {size}')
    tallest = max(last - first for first, last in lines)
    # A line that reaches the strip, or is much lower than the others, is cut.
    if any(last >= top - 2 or last - first < tallest * 0.75 for first, last in lines):
        raise StepFailed(f'at {size} a line is cut by the strip from row {top}: lines at rows '
                         + ', '.join(f'{f}-{l}' for f, l in lines))
    met = [f'{first}-{last}' for first, last in lines if first <= bar_bottom + 2 and bar_top - 2 <= last]
    if met:
        raise StepFailed(f'at {size} the count-down bar (rows {bar_top}-{bar_bottom}) meets the lines of rows '
                         + ', '.join(met))
    return {'lines': len(lines), 'strip from row': top, 'bar rows': f'{bar_top}-{bar_bottom}'}


def bar_shown(ev, monitor):
    """The monitor once its count-down bar has run down a part of the rest."""
    def look():
        shot = ev.seen(monitor)
        return shot if countdown_pixels(shot) > 1000 else None
    return look


@step
def a_small_audience_monitor_shows_whole_lines_and_the_count_down_clear_of_them(ev):
    """The monitor, in its first start's mode, "Scrolling multi-line karaoke", made 880 x 506
    and 640 x 380 while a KAR of many lines rests: each lyric line stands whole above the
    subtitle strip, none cut by it or by the window's bottom, and the count-down bar of the
    rest stands clear of every line."""
    # An earlier step may have left the monitor in another mode.
    return with_options(ev, {'KaraokeMonitorMode': MONITOR_SCROLLING_MODE}, lambda: small_monitor_lines(ev))


def small_monitor_lines(ev):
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
        shot = wait_for(f'the count-down bar of the rest on the monitor at {size}', bar_shown(ev, monitor),
                        timeout=20, interval=0.2)
        shot.save(ev.out / f'the monitor at {w}x{h}.png')
        ev.click('STOP')
        ev.silence('silence after STOP')
        seen[size] = judge_monitor(shot, size)
    ev.monitor_shown(False)
    return seen
