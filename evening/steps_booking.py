"""The booking list as a performer keeps it: a booking deleted with the Delete key, the list
sorted from its menu, auto-next down a column and over to the next, the booked song's tempo
from the keys; and a text song on the stands the options name."""
import numpy as np

import fixtures_booking as fb
from show import step
from station import StepFailed, wait_for
from steps_controls import menu_rows
from steps_effects import with_options
from steps_performer import mixer_shown


def write_list(ev, name, titles, song):
    """A booking list file of the titles, each the same song, handed over: list 10 shows it."""
    gig = ev.stage.home / f'{name}.f10list'
    rows = [f'0,"",#FALSE#,"{title}","{song}","{song.suffix[1:].upper()}",0' for title in titles]
    gig.write_bytes(('\r\n'.join(rows) + '\r\n').encode())
    ev.open_song(gig)
    for title in titles:
        ev.a.find(f'"{title}" in the booking list', role='table cell', name=title)


def listed(ev, prefix):
    """The booking list's titles that begin with prefix, in the grid's order: down each column,
    the columns left to right."""
    cells = [(ev.a.extents(n), n.name) for n in ev.a.find_all(role='table cell')
             if (n.name or '').startswith(prefix)]
    return [name for _, name in sorted(cells, key=lambda c: (c[0][0], c[0][1]))]


def listed_as(ev, prefix, wanted, what):
    try:
        wait_for(what, lambda: listed(ev, prefix) == wanted, timeout=10, interval=0.3)
    except StepFailed:
        raise StepFailed(f'{what}: the list shows {listed(ev, prefix)}, not {wanted}') from None


def cell(ev, title):
    return ev.a.find(f'"{title}" in the booking list', role='table cell', name=title)


# The list menu's entries that are not greyed while list 10 shows with nothing taken, top to
# bottom: "Book a Song:", "Quick edit:", "Take :", then "Order A-> Z" and "Order Z-> A"; the
# arrow keys pass over the greyed "Release:".
ORDER_DOWNS = {True: 4, False: 5}


def order_from_the_list_menu(ev, title, ascending):
    """The list menu opened with a right click on a booking, its order entry chosen with the
    arrow keys."""
    x, y, w, h = ev.a.extents(cell(ev, title))
    before = ev.stage.screenshot()
    ev.stage.click(x + w // 2, y + h // 2, button=3)
    wait_for('the list menu', lambda: menu_rows(before, ev.stage.screenshot()), timeout=10, interval=0.3)
    ev.stage.screenshot(ev.out / 'the list menu.png')
    ev.stage.key(*(['Down'] * ORDER_DOWNS[ascending]), 'Return')


ORDER = ['Order Charlie', 'Order Alpha', 'Order Delta', 'Order Bravo']


@step
def a_booking_deleted_with_the_delete_key_and_the_list_sorted_from_its_menu(ev):
    """Four bookings: Delete on the third takes out that one alone, the others keep their order;
    the list menu's "Order A-> Z" then sorts the rest by title, "Order Z-> A" backwards."""
    write_list(ev, 'Order', ORDER, ev.songs['wav'])
    ev.a.click(cell(ev, 'Order Delta'))
    ev.stage.key('Delete')
    listed_as(ev, 'Order ', ['Order Charlie', 'Order Alpha', 'Order Bravo'], 'Delete on "Order Delta"')
    order_from_the_list_menu(ev, 'Order Charlie', True)
    listed_as(ev, 'Order ', ['Order Alpha', 'Order Bravo', 'Order Charlie'], '"Order A-> Z" of the list menu')
    order_from_the_list_menu(ev, 'Order Alpha', False)
    listed_as(ev, 'Order ', ['Order Charlie', 'Order Bravo', 'Order Alpha'], '"Order Z-> A" of the list menu')
    return {'after Delete, A-> Z and Z-> A': listed(ev, 'Order ')}


# --- auto-next at the end of a column ------------------------------------------------------------
def booked_label(ev, title, what):
    try:
        ev.a.find(what, role='label', name=title, timeout=10)
    except StepFailed:
        shown = [n.name for n in ev.a.find_all(role='label')
                 if (n.name or '').startswith('Column ') or n.name == 'STOP']
        raise StepFailed(f'{what}: "{title}" is not told as the next song; the labels show {shown}') from None


def start_from_the_list(ev, title, song):
    """The booking list shown (F10) and the song started from it."""
    if not ev.a.find_all(role='table cell', name=title):
        ev.stage.key('F10')
    ev.a.click(cell(ev, title))
    ev.stage.key('Return')
    ev.caption_shows(song.stem)


@step
def auto_next_books_the_last_row_of_a_column_then_the_top_of_the_next(ev):
    """Eight bookings in columns: the song before a column's last row books that last row, the
    last row books the top of the next column."""
    titles = [f'Column Song {i}' for i in range(1, 9)]
    song = fb.long_tone(ev.stage.home / 'Booking')
    write_list(ev, 'Columns', titles, song)
    xs = {}
    for n in ev.a.find_all(role='table cell'):
        if (n.name or '').startswith('Column Song'):
            xs.setdefault(ev.a.extents(n)[0], []).append(n.name)
    order = listed(ev, 'Column Song')
    columns = [sorted(xs[x], key=order.index) for x in sorted(xs)]
    if len(columns) < 2 or len(columns[0]) < 2:
        raise StepFailed(f'the booking list is not in columns: {columns}')
    first = columns[0]
    try:
        start_from_the_list(ev, first[-2], song)
        booked_label(ev, first[-1], f'"{first[-1]}", the last row of the column, booked after "{first[-2]}"')
        start_from_the_list(ev, first[-1], song)
        booked_label(ev, columns[1][0], f'"{columns[1][0]}", the top of the next column, booked after "{first[-1]}"')
    finally:
        ev.click('STOP')
        ev.silence('silence after STOP')
    return {'rows per column': len(first)}


# --- the booked song's tempo from the keys ---------------------------------------------------------
def tempo_row(ev, booked=True):
    """The T- and T+ of the booked song's tempo in the mixer, or of the playing song's on the
    bottom bar below it."""
    def row(name):
        return sorted(ev.a.find_all(role='filler', name=name), key=lambda n: ev.a.extents(n)[1])
    downs, ups = row('T-'), row('T+')
    if len(ups) < 2 or len(downs) < 2:
        raise StepFailed(f'{len(downs)} T- and {len(ups)} T+ buttons shown, not the playing and the booked song\'s')
    return ev.a.extents(downs[0 if booked else -1]), ev.a.extents(ups[0 if booked else -1])


def tempo_beside(ev, booked=True):
    """The tempo shown between a T- and its T+, the label nearest the T+."""
    (dx, _, dw, _), (ux, uy, _, uh) = tempo_row(ev, booked)
    labels = []
    for n in ev.a.find_all(role='label'):
        x, y, w, h = ev.a.extents(n)
        if abs(y + h / 2 - uy - uh / 2) < 6 and dx + dw <= x + 2 and x + w <= ux + 2:
            labels.append((x, n.name))
    if not labels:
        raise StepFailed(f'no label between the {"booked" if booked else "playing"} song\'s T- and T+')
    return max(labels)[1]


def focused(ev):
    """The control that has the keys, by its role and name, for a failure's message."""
    nodes = [n for n in ev.a.find_all() if n.getState().contains(ev.a.pyatspi.STATE_FOCUSED)]
    return [(n.getRoleName(), n.name) for n in nodes]


def booked_tempo_reads(ev, wanted, what):
    try:
        wait_for(what, lambda: tempo_beside(ev) == wanted, timeout=5, interval=0.2)
    except StepFailed:
        raise StepFailed(f'{what}: the booked tempo reads {tempo_beside(ev)!r}, not {wanted!r}; the keys are '
                         f'with {focused(ev)}') from None


@step
def ctrl_page_up_and_down_step_the_booked_songs_tempo(ev):
    """Two audio songs booked, the first (40 s) started from the list: Ctrl+Page Up three times
    puts the booked song's tempo up to 103 %, Ctrl+Page Down three times back to 100 %; the
    playing song's tempo stays as it was."""
    song = fb.long_tone(ev.stage.home / 'Booking')
    write_list(ev, 'Tempo', ['Tempo First', 'Tempo Booked'], song)
    ev.a.click(cell(ev, 'Tempo First'))
    ev.stage.key('Return')
    ev.caption_shows(song.stem)
    ev.a.find('the second song booked', role='label', name='Tempo Booked')
    ev.heard_level('the first song heard', -40)
    mixer_shown(ev, True)
    try:
        start, playing = tempo_beside(ev), tempo_beside(ev, booked=False)
        rows = [tempo_row(ev, booked)[1][:2] for booked in (True, False)]
        ev.stage.key('ctrl+Prior', 'ctrl+Prior', 'ctrl+Prior')
        booked_tempo_reads(ev, '103%', f'Ctrl+Page Up three times from {start!r}')
        ev.stage.key('ctrl+Next', 'ctrl+Next', 'ctrl+Next')
        booked_tempo_reads(ev, '100%', 'Ctrl+Page Down three times after')
        if tempo_beside(ev, booked=False) != playing:
            raise StepFailed(f'the playing song\'s tempo went from {playing!r} to {tempo_beside(ev, booked=False)!r} '
                             'with the booked song\'s keys')
    finally:
        ev.click('STOP')
        ev.silence('silence after STOP')
        mixer_shown(ev, False)
    return {'booked tempo before': start, 'playing song tempo': playing,
            'booked and playing T+ at': rows}


# --- the stand's text on the screens the options name -------------------------------------------
WORDS = 'The first verse of the evening'


def stand_look(area, covered=None):
    """How much of an area the stand's white box takes where it is seen, and the rows of the
    song's near-black text in it (the list's titles are red, the lyric ground dark). covered:
    a part of the area (left, top, right, bottom) another window hides, left out."""
    a = np.asarray(area.convert('RGB'), dtype=np.int16)
    seen = np.ones(a.shape[:2], dtype=bool)
    if covered:
        left, top, right, bottom = covered
        seen[max(top, 0):max(bottom, 0), max(left, 0):max(right, 0)] = False
    white = (a > 235).all(axis=2) & seen
    ink = (a < 60).all(axis=2) & seen
    rows = seen.sum(axis=1) >= 20
    white_rows = rows & (white.sum(axis=1) > 0.5 * seen.sum(axis=1))
    share = float(white_rows.sum() / max(int(rows.sum()), 1))
    return round(share, 2), int((white_rows & (ink.sum(axis=1) >= 3)).sum())


def stand_seen(ev, monitor):
    """Each screen's stand: (the share of the screen its white box takes, the rows of text
    drawn in it, whether its box holds the song's words). The monitor's whole window; the main
    window's lyric area where the monitor does not cover it."""
    shot = ev.stage.screenshot()
    mx, my, mw, mh = ev.a.extents(monitor)
    x0, y0, x1, y1 = ev.lyric_box()

    def holds(window):
        return any(WORDS in ev.a.text(n) for n in ev.a.find_all(within=window, role='text'))
    main = stand_look(shot.crop((x0, y0, x1, y1)), (mx - x0, my - y0, mx + mw - x0, my + mh - y0))
    return {'the main window': main + (holds(ev.main_window()),),
            'the monitor': stand_look(shot.crop((mx, my, mx + mw, my + mh))) + (holds(monitor),)}


def stand_on(ev, where):
    """The text song opened with the monitor shown: the stand on the screens named, and not on
    the other, within seconds. The monitor is seen whole: its stand shows the song's lines; the
    monitor may cover the main window's, whose box is then told by the words it holds."""
    ev.monitor_shown()
    ev.open_song(ev.songs['txt'])
    ev.caption_shows('Evening Words')
    wanted = {'the main window': where in ('both', 'main window'), 'the monitor': where in ('both', 'monitor')}
    last = {}

    def as_wanted():
        last.update(stand_seen(ev, ev.a.find('the audience monitor', role='filler', name='Karaoke Monitor')))
        return all((white >= 0.5 and words and (rows >= 8 or name == 'the main window')) == wanted[name]
                   for name, (white, rows, words) in last.items())
    try:
        wait_for(f'the stand text on {where}', as_wanted, timeout=10, interval=0.5)
    except StepFailed:
        ev.stage.screenshot(ev.out / f'the stand on {where}.png')
        raise StepFailed(f'"txtKmon" {where}: (white share, rows of text, the words in its box) seen {last}; '
                         f'the stand is wanted {wanted}') from None
    finally:
        ev.click('STOP')
        ev.monitor_shown(False)
    return last


@step
def the_stand_text_shows_on_both_screens_the_monitor_or_the_main_window_as_the_options_say(ev):
    """A text song with "txtKmon" 0, 1 and 2: its stand on the main window and the monitor, on
    the monitor alone, on the main window alone."""
    figures = {'both': stand_on(ev, 'both')}
    for value, where in ((1, 'monitor'), (2, 'main window')):
        figures[where] = with_options(ev, {'txtKmon': str(value)}, lambda: stand_on(ev, where))
    return figures
