"""What a performer meets through the show: the lyric area handed from one song to the next,
the times of a document, the chord bar among the views and bars, the caption and the monitor's
lines, each seen where it is drawn."""
import numpy as np

import fixtures
from show import note_hz, step
from station import StepFailed, wait_for
from steps_evening import time_labels, time_left
from steps_foreign import FOUR_LINES_MODE, SCROLLING_MODE, main_screen_mode
from steps_services import elapsed_seconds


def red_mask(image):
    """Where the sung red of the lyrics is drawn."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    return (a[..., 0] > 150) & (a[..., 1] < 110) & (a[..., 2] < 110)


def red_pixels(image):
    return int(red_mask(image).sum())


def stand_box(ev):
    """The lyric area but for the notices' bell at its right corner."""
    x0, y0, x1, y1 = ev.lyric_box()
    return x0, y0, x1 - 80, y1


@step
def a_txt_after_the_scrolling_mode_has_the_whole_stand(ev):
    """"Scrolling multi-line karaoke" sings the KAR; the TXT after it takes the whole lyric
    area: none of the KAR's red words stay on the stand, at its top or anywhere."""
    ev.click('STOP')
    ev.silence('silence after STOP')
    main_screen_mode(ev, SCROLLING_MODE)
    try:
        ev.open_song(ev.songs['kar'])
        ev.caption_shows('Evening Karaoke')
        box = stand_box(ev)
        # Sung lines stand at the view's top once three are sung.
        top = (box[0], box[1], box[2], box[1] + (box[3] - box[1]) // 4)
        sung = wait_for('the KAR\'s sung lines red at the top of the scrolling view',
                        lambda: (lambda n: n if n > 200 else None)(red_pixels(ev.stage.screenshot().crop(top))),
                        timeout=20, interval=0.2)
        # Sung to its end: the view keeps the song's last lines.
        ev.silence('the KAR at its end', timeout=15)
        ev.open_song(ev.songs['txt'])
        ev.caption_shows('Evening Words')

        def stand_with_text():
            area = ev.stage.screenshot().crop(box)
            background = ev.colours(area).most_common(1)[0][1]
            return area if background < 0.995 * area.width * area.height else None
        wait_for('the text on the music stand', stand_with_text)
        last = {}

        def no_red():
            area = ev.stage.screenshot().crop(box)
            last['area'] = area
            red = red_mask(area)
            rows = np.where(red.sum(axis=1) >= 2)[0]
            last['rows'] = (int(rows.min()), int(rows.max())) if rows.size else None
            last['count'] = int(red.sum())
            return last['count'] < 20
        try:
            wait_for('the KAR\'s red words gone from the stand', no_red, timeout=5, interval=0.3)
        except StepFailed:
            last['area'].save(ev.out / 'the stand after the scrolling mode.png')
            raise StepFailed(f'{last["count"]} pixels of the KAR\'s red stay on the TXT\'s stand, rows '
                             f'{last["rows"]} from its top') from None
        return {'red pixels of the KAR sung': sung}
    finally:
        ev.click('STOP')
        main_screen_mode(ev, FOUR_LINES_MODE)


def time_slider_filled(ev):
    """How much of the time slider's track between the two time labels is filled (its blue
    up to the thumb, the thumb's own width included), or None where no track is drawn."""
    labels = time_labels(ev)
    if len(labels) < 2:
        return None
    (lx, ly, lw, lh), (rx, ry, rw, rh) = ev.a.extents(labels[0]), ev.a.extents(labels[-1])
    box = (lx + lw, min(ly, ry) - 4, rx, max(ly + lh, ry + rh) + 4)
    a = np.asarray(ev.stage.screenshot().crop(box).convert('RGB'), dtype=np.int16)
    filled = (a[..., 2] - a[..., 0] > 80) & (a[..., 1] > 90)
    rest = np.abs(a - 90).max(axis=2) <= 6
    # The track's rows through the thumb, always drawn blue: not the panel's grey edge lines.
    row = int(np.argmax(((filled | rest).sum(axis=1)) * filled.any(axis=1)))
    f, r = int(filled[row].sum()), int(rest[row].sum())
    return f / (f + r) if f + r > 50 else None


@step
def a_document_shows_no_time_of_the_midi_before(ev):
    """A MIDI plays some seconds, then a PDF, then (after the MIDI again) a TXT is loaded: the
    clock and the time left no longer read the MIDI's, they read 00:00, and the time slider
    stands at its start, no longer at the place the MIDI reached."""
    seen = {}
    for kind, title in (('pdf', 'Evening Sheet'), ('txt', 'Evening Words')):
        ev.open_song(ev.songs['mid'])
        ev.heard_tone(note_hz(fixtures.MIDI_NOTE), f'the MIDI before the {kind.upper()}')
        wait_for('the MIDI two seconds on the clock', lambda: (elapsed_seconds(ev) or 0) >= 2, timeout=10)
        wait_for('the MIDI\'s time left', lambda: time_left(ev).startswith('-'), timeout=5)
        # The thumb alone fills some 7 % of the track.
        wait_for('the MIDI\'s slider a quarter on', lambda: (time_slider_filled(ev) or 0) >= 0.25, timeout=10)
        before = (elapsed_seconds(ev), time_left(ev), round(time_slider_filled(ev) or 0, 2))
        ev.open_song(ev.songs[kind])
        ev.caption_shows(title)
        last = {}

        def cleared():
            last.update(clock=elapsed_seconds(ev), left=time_left(ev), slider=time_slider_filled(ev))
            return (last['clock'] == 0 and last['left'].strip('-') in ('00:00', '')
                    and last['slider'] is not None and last['slider'] <= 0.12)
        try:
            wait_for(f'the clock, the time left and the slider of the {kind.upper()}', cleared, timeout=5, interval=0.2)
        except StepFailed:
            raise StepFailed(f'after the {kind.upper()} the clock reads {last["clock"]} s, the time left '
                             f'{last["left"]!r} and the slider is {last["slider"]} filled; the MIDI before read '
                             f'{before}') from None
        seen[kind] = f'{before} -> {last["clock"]} s, {last["left"]!r}, slider {round(last["slider"], 2)}'
    ev.click('STOP')
    return seen


def chord_bar_rows(image):
    """The rows of the chord bar: its grey cells and the white one of the current chord
    across most of the width; (first, last) or None where it is not drawn."""
    a = np.asarray(image.convert('RGB'), dtype=np.int16)
    grey = (np.abs(a - 223).max(axis=2) <= 3).mean(axis=1)
    white = (a.min(axis=2) >= 252).mean(axis=1)
    rows = np.where((grey > 0.3) & (grey + white > 0.6))[0]
    if rows.size < 10:
        return None
    band = np.split(rows, np.where(np.diff(rows) > 1)[0] + 1)
    band = max(band, key=len)
    return int(band[0]), int(band[-1])


def window_shot(ev):
    x, y, w, h = ev.main_rect()
    return ev.stage.screenshot().crop((x, y, x + w, y + h)), y


@step
def the_chord_bar_stands_clear_of_the_editors_mixer_after_stop(ev):
    """Edit mode while a KAR plays, then STOP: the chord bar stands above the song editor,
    not over its MIDI mixer (from the mixer's title down to the bottom panel)."""
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    ev.stage.key('ctrl+alt+e')
    try:
        title = ev.a.find('the MIDI mixer of the song editor', role='label', name='Midi Mixer')
        ev.click('STOP')
        ev.silence('silence after STOP')
        mixer_top = ev.a.extents(title)[1]
        last = {}

        def clear():
            shot, top = window_shot(ev)
            rows = chord_bar_rows(shot)
            last['rows'] = rows and (rows[0] + top, rows[1] + top)
            return rows is not None and last['rows'][1] < mixer_top
        try:
            wait_for('the chord bar above the mixer', clear, timeout=5, interval=0.3)
        except StepFailed:
            ev.stage.screenshot(ev.out / 'the chord bar in edit mode.png')
            raise StepFailed(f'the chord bar stands at rows {last.get("rows")} of the screen, the MIDI '
                             f'mixer starts at row {mixer_top}') from None
        return {'chord bar rows': last['rows'], 'mixer from row': mixer_top}
    finally:
        ev.stage.key('ctrl+alt+p')


@step
def the_bar_toggle_hides_the_chord_bar_with_the_other_bars(ev):
    """A double click on the lyric area hides the transport, the title strip and the chord bar
    with them; another brings them all back."""
    ev.click('STOP')
    shown = wait_for('the chord bar on the main window', lambda: chord_bar_rows(window_shot(ev)[0]), timeout=5)
    x0, y0, x1, y1 = ev.lyric_box()
    middle = ((x0 + x1) // 2, (y0 + y1) // 2)
    bottom = ev.main_rect()[1] + ev.main_rect()[3]

    def transport_hidden():
        return all(ev.a.extents(n)[1] >= bottom for n in ev.a.find_all(role='filler', name='PLAY'))

    def toggle(hidden):
        # A double click the window took as its activation is made again, as a person does.
        def once():
            ev.stage.click(*middle, double=True)
            return wait_for('the transport moved', lambda: transport_hidden() == hidden, timeout=2, interval=0.1)
        wait_for(f'the bars {"hidden" if hidden else "shown"} by a double click', once, timeout=8, interval=0)
    toggle(True)
    try:
        last = {}

        def gone():
            last['rows'] = chord_bar_rows(window_shot(ev)[0])
            return last['rows'] is None
        try:
            wait_for('the chord bar hidden with the bars', gone, timeout=3, interval=0.3)
        except StepFailed:
            raise StepFailed(f'the bars are hidden, the chord bar stays at rows {last["rows"]} of the '
                             f'window') from None
    finally:
        toggle(False)
    back = wait_for('the chord bar back with the bars', lambda: chord_bar_rows(window_shot(ev)[0]), timeout=5)
    return {'chord bar rows': shown, 'again': back}


def caption_labels(ev, button):
    """The labels of the top strip between the menus and the Background button's right edge,
    with text: the current song's title and the list's entry while the list has the keys."""
    bx, by, bw, bh = ev.a.extents(button)
    menus = max(x + w for x, y, w, h in map(ev.a.extents, ev.a.find_all(role='menu item')) if y < by + bh)
    found = []
    for n in ev.a.find_all(role='label'):
        x, y, w, h = ev.a.extents(n)
        if (n.name or '').strip() and y < by + bh and by < y + h and menus <= x < bx + bw:
            found.append((n.name, (x, y, w, h)))
    return found


@step
def the_top_caption_shows_one_title_clear_of_the_background_button(ev):
    """A PDF on the stand, then F1: the song list takes the keys and the top strip shows its
    entry in the current song's place, one title, not two drawn over each other, and ending
    before the Background button."""
    ev.click('STOP')
    ev.open_song(ev.songs['pdf'])
    ev.caption_shows('Evening Sheet')
    button = ev.control('Background')
    ev.stage.key('F1')
    try:
        ev.a.find('the song list', role='table cell', name='Evening Chime')
        last = {}

        def one_title():
            last['labels'] = caption_labels(ev, button)
            entry = [name for name, _ in last['labels'] if not name.startswith('Evening Sheet')]
            return entry and len(last['labels']) == 1
        try:
            wait_for('the list\'s entry alone in the top strip', one_title, timeout=5, interval=0.3)
        except StepFailed:
            raise StepFailed('the top strip shows ' + '; '.join(
                f'{name!r} at {x},{y} {w}x{h}' for name, (x, y, w, h) in last['labels'])) from None
        name, (x, y, w, h) = last['labels'][0]
        bx = ev.a.extents(button)[0]
        if x + w > bx:
            raise StepFailed(f'{name!r} runs from {x} to {x + w}, under the Background button at {bx}')
        return {'title': name, 'ends at': x + w, 'Background from': bx}
    finally:
        ev.stage.key('Escape')

