"""Windows a person sees: each fits the screen with its buttons in reach, stands where it
belongs and shows what its menu item says."""
import subprocess

import numpy as np

import fixtures
from show import note_hz, step
from station import StepFailed, wait_for
from steps_evening import menu_entry


def on_screen(ev, node, what):
    """The control wholly on the screen, where a person can click it."""
    x, y, w, h = ev.a.extents(node)
    if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > ev.w or y + h > ev.h:
        raise StepFailed(f'{what} stands at {x},{y} {w}x{h}, off the {ev.w}x{ev.h} screen')
    return node


def frame_top(ev, name):
    """The height of the title bar the window manager puts above the window of that name."""
    wid = ev.stage.x('search', '--onlyvisible', '--name', f'^{name}$').split()[0]
    extents = subprocess.run(['xprop', '-id', wid, '_NET_FRAME_EXTENTS'], env=ev.stage.env,
                             capture_output=True, text=True).stdout
    return int(extents.split('=')[1].split(',')[2])


def focus_main_window(ev):
    """The keys to the main window, as a click on its task bar entry gives them."""
    wid = ev.stage.x('search', '--onlyvisible', '--name', 'Tamboro Pro 16.0').split()[0]
    ev.stage.x('windowactivate', '--sync', wid)


def gone(ev, what, **kw):
    wait_for(f'{what} closed', lambda: not ev.a.find_all(**kw))


def answer_notices(ev):
    """The options tell what this system lacks (no WASAPI driver, no MIDI device) as they open."""
    for ok in ev.a.find_all(role='push button', name='OK')[:1]:
        ev.a.click(ok)


@step
def every_main_window_fits_the_screen_with_its_buttons_in_reach(ev):
    ev.open_song(ev.songs['kar'])
    ev.caption_shows('Evening Karaoke')
    # The save window: Abort and Close on the screen; Close closes it.
    menu_entry(ev, 'File', 4)  # "Save File"
    save = ev.a.find('the save window', role='dialog', name='Save File')
    on_screen(ev, save, 'the save window')
    on_screen(ev, ev.a.find_all(within=save, role='filler', name='Abort')[0], 'the save window\'s Abort')
    ev.a.click(on_screen(ev, ev.a.find_all(within=save, role='filler', name='Close')[0], 'the save window\'s Close'))
    gone(ev, 'the save window', role='dialog', name='Save File')
    # The options: Apply and Cancel on the screen; Cancel closes them.
    ev.click('STOP')
    menu_entry(ev, 'Tools', 1)  # "Options"

    def cancel():
        found = ev.a.find_all(role='push button', name='Cancel [ESC]')
        if not found:
            answer_notices(ev)
        return found[0] if found else None
    cancel_button = wait_for('the options window', cancel, timeout=60, interval=0.5)
    on_screen(ev, ev.control('Apply', role='push button'), 'the options\' Apply')
    ev.a.click(on_screen(ev, cancel_button, 'the options\' Cancel'))
    gone(ev, 'the options window', role='push button', name='Cancel [ESC]')
    # The database window: framed on the screen, its title bar and close box in reach, and its
    # own way back to the performance works.
    ev.stage.key('ctrl+alt+d')

    def back():
        for no in ev.a.find_all(role='push button', name='NO')[:1]:  # an empty database is told
            ev.a.click(no)
        found = ev.a.find_all(role='filler', name='Performance')
        return found[0] if found else None
    button = wait_for('the database window\'s "Performance"', back, timeout=30)
    window = on_screen(ev, ev.a.find('the database window', role='filler', name='Database'), 'the database window')
    title = frame_top(ev, 'Database')
    if ev.a.extents(window)[1] - title < 0:
        raise StepFailed(f'the database window\'s title bar ({title} px) stands above the screen')
    ev.a.click(on_screen(ev, button, 'the database window\'s "Performance"'))
    ev.a.click(ev.a.find('the return question\'s "YES"', role='push button', name='YES'))
    ev.main_window()



@step
def the_exit_questions_no_stands_above_the_audience_monitor(ev):
    ev.monitor_shown()
    ev.open_song(ev.songs['mid'])
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song under the question')
    # Alt+F4 on the main window: a click on its status line gives it the keys.
    ev.a.click(ev.a.find('the main window\'s status line', role='label', name='STOP'))
    ev.stage.key('alt+F4')
    # Clicked where it is drawn: over the monitor the click would land on the monitor instead.
    no = ev.a.find('the exit question\'s "No"', role='push button', name='No', timeout=15)
    ev.a.click(on_screen(ev, no, 'the exit question\'s "No"'))
    gone(ev, 'the exit question', role='push button', name='No')
    if not ev.stage.program_running():
        raise StepFailed('"No" ended the program')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song after "No"')
    ev.click('STOP')
    ev.monitor_shown(False)




@step
def the_drummer_and_subtitles_panels_open_clear_of_the_menus(ev):
    x0, y0, w0, h0 = ev.main_rect()
    # The menu bar and the status bar above the karaoke area; the bottom panel under it.
    bars = ev.a.extents(ev.control('File', role='menu item'))
    bottom_panel = ev.a.extents(ev.control('1'))[1]
    ev.stage.key('ctrl+alt+b')
    title = ev.a.find('the drummer panel', role='label', name='Vuduruziduzu')
    x, y, w, h = ev.a.extents(title)
    ev.stage.key('ctrl+alt+b')
    gone(ev, 'the drummer panel', role='label', name='Vuduruziduzu')
    # Its title bar spans the panel but for the minimise and close boxes at its right end.
    right = x + w + 40
    if abs(right - (x0 + w0)) > 2 or y <= bars[1] + bars[3] or y + 270 > bottom_panel + 2:
        raise StepFailed(f'the drummer panel stands at {x},{y} (right edge {right}); the window\'s right '
                         f'edge is {x0 + w0}, the menus end at {bars[1] + bars[3]}, the bottom panel '
                         f'starts at {bottom_panel}')
    menu_entry(ev, 'View mode', 9)  # "Other controls"
    ev.stage.key(*['Down'] * 9, 'Return')  # "Subtitles / Karaoke monitors"
    panel = ev.a.find('the subtitles panel', role='label', name='Subtitles / Karaoke monitors')
    sx, sy, sw, sh = ev.a.extents(panel)
    ev.a.click(ev.a.find_all(role='label', name='x', within=panel.parent)[0])
    gone(ev, 'the subtitles panel', role='label', name='Subtitles / Karaoke monitors')
    if sy <= bars[1] + bars[3]:
        raise StepFailed(f'the subtitles panel opened at {sx},{sy}, over the menus that end at {bars[1] + bars[3]}')
    return {'drummer panel': f'{x},{y}', 'subtitles panel': f'{sx},{sy}'}


def changed_rows(before, after):
    """Rows of the picture where something else is drawn now."""
    if before.shape != after.shape:
        return before.shape[0]
    return int((np.abs(after - before).sum(axis=2).max(axis=1) > 60).sum())


@step
def shift_c_shows_and_hides_the_chord_bar_on_the_audience_monitor(ev):
    monitor = ev.monitor_shown()
    focus_main_window(ev)
    # Above the scrolling text strip along the monitor's bottom, which moves by itself.
    def look():
        shot = np.asarray(ev.seen(monitor), dtype=np.int16)
        return shot[shot.shape[0] // 2:-45]
    before = look()
    ev.stage.key('shift+c')
    # A bar of cells across the monitor, some rows tall.
    rows = wait_for('a chord bar on the monitor', lambda: (lambda r: r if r >= 12 else None)(changed_rows(before, look())))
    ev.stage.key('shift+c')
    wait_for('the chord bar gone again', lambda: changed_rows(before, look()) < 3)
    ev.monitor_shown(False)
    return {'rows of the chord bar': rows}


def overlaps(a, b):
    (ax, ay, aw, ah), (bx, by, bw, bh) = a, b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


@step
def the_song_lines_and_the_locator_rows_of_the_bottom_panel_stand_apart(ev):
    """A song chosen in its list with the next one booked: the loaded song's title, the booked
    song's title and the two rows of locator buttons each stand on their own in the bottom
    panel, none drawn over another."""
    ev.click('STOP')
    ev.stage.key('F1')
    ev.a.click(ev.a.find('the song list', role='table cell', name='Evening Chime'))
    ev.stage.key('Return')
    ev.caption_shows('Evening Chime')
    ev.click('STOP')
    # The bottom panel is the frame that holds the locator buttons: the status bar along the
    # top is a frame too, and may come first.
    x, y, w, h = ev.a.extents(ev.control('1'))
    panel = wait_for('the bottom panel', lambda: next(
        (f for f in map(ev.a.extents, ev.a.find_all(role='frame')) if overlaps(f, (x + w // 2, y + h // 2, 1, 1))), None),
        timeout=5)
    shown = {}
    for title, what in (('Evening Chime', 'the loaded song\'s title'), ('Evening Clip', 'the booked song\'s title')):
        labels = [n for n in ev.a.find_all(role='label', name=title) if overlaps(ev.a.extents(n), panel)]
        if len(labels) != 1:
            raise StepFailed(f'{len(labels)} labels read "{title}" in the bottom panel')
        shown[what] = ev.a.extents(labels[0])
    for n in ev.a.find_all(role='filler'):
        x, y, w, h = ev.a.extents(n)
        if n.name in {str(k) for k in range(1, 11)} and w > 0 and overlaps((x, y, w, h), panel):
            shown[f'locator button {n.name} at {x},{y}'] = (x, y, w, h)
    fused = [f'{a} and {b}' for i, (a, ra) in enumerate(shown.items()) for b, rb in list(shown.items())[i + 1:]
             if overlaps(ra, rb)]
    outside = [what for what, (x, y, w, h) in shown.items()
               if x < panel[0] or y < panel[1] or x + w > panel[0] + panel[2] or y + h > panel[1] + panel[3]]
    if fused or outside:
        raise StepFailed('drawn over each other: ' + '; '.join(fused[:6]) + (' outside the panel: ' + ', '.join(outside) if outside else ''))
    return {what: f'{r[0]},{r[1]}' for what, r in shown.items() if 'title' in what}


def item_inks(image):
    """The rows of a menu drawn on a light ground, top to bottom: each its darkest grey, the ink
    of its text (a greyed item's is pale)."""
    g = np.asarray(image.convert('L'), dtype=np.int16)
    ink = g < np.median(g) - 50
    rows = np.where(ink.sum(axis=1) >= 2)[0]
    if rows.size == 0:
        return []
    return [int(g[band[0]:band[-1] + 1].min()) for band in np.split(rows, np.where(np.diff(rows) > 1)[0] + 1)
            if band[-1] - band[0] >= 5]


@step
def the_keyboard_shortcuts_item_is_greyed(ev):
    """Extra/Help: "Keyboard shortcuts", whose sheets the program does not have, is greyed as
    "Screen Sharing" is."""
    ev.click('STOP')
    item = ev.control('Extra/Help', role='menu item')
    mx, my, mw, mh = ev.a.extents(item)
    with ev.popup_opens('the Extra/Help menu'):
        ev.a.click(item)

    def opened():
        """The menu: the light box that opens under its title."""
        shot = ev.stage.screenshot()
        area = shot.crop((max(mx - 10, 0), my + mh, mx + 400, my + mh + 240))
        grey = np.asarray(area.convert('L'), dtype=np.int16)
        light = grey > 200
        cols = np.where(light.sum(axis=0) > 60)[0]
        if cols.size < 100:
            return None
        # From its top left corner: its left edge and its top row, above the first item's text,
        # are light to its other corners.
        left = int(cols.min()) + 2
        top = int(np.argmax(light[:, left]))

        def run(line):
            return int(np.argmin(line)) if not line.all() else len(line)
        # Its separators are grey lines across it, a shade darker than its ground.
        height, width = run(grey[top:, left] > 100), run(light[top + 1, left:])
        return area.crop((left + 1, top + 2, left + width - 3, top + height - 2))
    looks = [None]

    def drawn():
        """The menu drawn whole: two looks alike."""
        look = opened()
        last = looks[-1]
        looks.append(look)
        return look if look and last and look.size == last.size and look.tobytes() == last.tobytes() else None
    menu = wait_for('the Extra/Help menu drawn', drawn, timeout=5, interval=0.2)
    ev.stage.key('Escape')
    menu.save(ev.out / 'the Extra-Help menu.png')
    # The guide, the shortcuts, the mobile and social pages, Screen Sharing.
    inks = item_inks(menu)
    if len(inks) != 5:
        raise StepFailed(f'{len(inks)} items seen in the Extra/Help menu, not 5: inks {inks}')
    shortcuts, sharing = inks[1], inks[4]
    if sharing < 90 or abs(shortcuts - sharing) > 30:
        raise StepFailed(f'"Keyboard shortcuts" is drawn in grey {shortcuts}, the greyed "Screen Sharing" in {sharing}')
    return {'ink of the item': shortcuts, 'of Screen Sharing': sharing}
