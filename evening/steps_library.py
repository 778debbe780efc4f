"""A small library of one's own in the database window: a word searched anywhere in the
titles, a column sorted both ways, the chosen songs shown alone and hidden; and a channel's
pan set in its details against a song that pans it the other way, saved with the song."""

import fixtures_library as fl
from show import note_hz, step
from station import RATE, StepFailed, wait_for
from steps_controls import leave_the_database_window, open_the_database_window
from steps_effects import keys_to_the_lyric_area
from steps_evening import import_the_files_shown, label_value
from steps_performer import band_db, channel_editor_slider, mixer_shown, strip, voice_menu
from steps_services import database_rows, play_from_list


def library_in_the_database(ev):
    """The database window opened, the library imported through its explorer when the
    database holds none of its songs: the window's "Performance"."""
    folder = fl.library(ev.stage.home)
    performance = open_the_database_window(ev)
    if database_rows(ev, f"SELECT count(*) FROM Songs WHERE instr(File, '{fl.FOLDER}') > 0") == [['0']]:
        # The explorer is where an earlier step left it: its drive box brings the home folder.
        drive = next(b for b in ev.a.find_all(role='combo box') if (b.name or '').startswith('/'))
        ev.a.click(drive)
        ev.a.click(ev.a.find('the home folder in the drive box', role='list item', name=str(ev.stage.home)))
        # Among the home's folders it may lie below the list's view: clicked, it is wheeled in.
        folders = ev.a.find('the home folder\'s list', role='list item', name='..').parent
        ev.a.click(ev.a.find(f'the folder {folder.name} in the explorer', role='list item', name=folder.name,
                             within=folders, showing=False), double=True)
        ev.a.find('the library in the file list', role='list item', name=fl.file_name(0))
        import_the_files_shown(ev)
    return performance


# --- the grid ---------------------------------------------------------------------------------
def cells_under(ev, header):
    """The cells of a grid column shown, top to bottom: those under its header."""
    heads = [n for n in ev.a.find_all(name=header) if 'header' in n.getRoleName()]
    if not heads:
        raise StepFailed(f'no column header "{header}" in the grid')
    x = ev.a.extents(heads[0])[0]
    cells = [n for n in ev.a.find_all(role='table cell') if abs(ev.a.extents(n)[0] - x) <= 2 and n.name]
    return sorted(cells, key=lambda n: ev.a.extents(n)[1])


def column(ev, header):
    return [n.name for n in cells_under(ev, header)]


def grid_shows(ev, what, wanted, ordered=False):
    """Waits until the Title column holds the titles wanted (in their order when ordered);
    failing, tells what it held."""
    seen = {}

    def shown():
        seen['titles'] = column(ev, 'Title')
        return seen['titles'] == list(wanted) if ordered else sorted(seen['titles']) == sorted(wanted)
    try:
        wait_for(what, shown, timeout=10, interval=0.3)
    except StepFailed:
        raise StepFailed(f'{what}: the grid shows {seen.get("titles")}, not {list(wanted)}') from None
    return seen['titles']


def title_cell(ev, title):
    return ev.a.find(f'"{title}" in the grid', role='table cell', name=title)


# The grid's menu (the right button on a cell) with no selection, its entries taken with the
# arrows, which pass over what is hidden or greyed (the cell entries, the multi-edit menu):
# "Select all", "Reset selection", "Edit", "Order A-> Z", "Order Z-> A", ...
ORDER_DOWNS = {False: 4, True: 5}


def sort_by(ev, cell, descending):
    with ev.popup_opens('the grid\'s menu'):
        ev.a.click(cell, button=3)
    ev.stage.key(*['Down'] * ORDER_DOWNS[descending], 'Return')


def selected(ev, titles):
    """The selection reset ("None", which also releases "Sel"), "Sel" pressed and rows
    clicked: each added to the selection, counted beside it."""
    ev.click('None')
    wait_for('"Song Select : 0"', lambda: label_value(ev, 'Song Select') == '0', timeout=5)
    ev.click('Sel')
    for title in titles:
        ev.a.click(title_cell(ev, title))
    wait_for(f'"Song Select : {len(titles)}"', lambda: label_value(ev, 'Song Select') == str(len(titles)), timeout=5)


@step
def the_database_finds_sorts_and_shows_the_songs_asked(ev):
    """The library's six titles all hold "Lantern", one at its start: a title search for
    "lantern" shows those six alone (read back from the database by sqlite3); the Title
    column ordered A to Z by the grid's menu lists them ascending, Z to A descending; three
    rows chosen and "Show" leaves those three alone, two others chosen and "Hide" every one
    of the six but those two. The search, the selection and the order by ID are put back."""
    performance = library_in_the_database(ev)
    found = [r[0] for r in database_rows(ev, f"SELECT Title FROM Songs WHERE instr(lower(Title), '{fl.WORD.lower()}') > 0")]
    if sorted(found) != sorted(fl.TITLES):
        raise StepFailed(f'the database holds the titles {found} for the library {fl.TITLES}')
    ev.click('Find')
    ev.a.click(ev.a.find('the search\'s "Title"', role='radio button', name='Title'))
    radio = ev.a.extents(ev.a.find('the search\'s "Title"', role='radio button', name='Title'))
    box = min((n for n in ev.a.find_all(role='text') if 0 < radio[1] - ev.a.extents(n)[1] < 40),
              key=lambda n: abs(ev.a.extents(n)[0] - radio[0]))
    ev.a.click(box)
    ev.stage.key('End', *['BackSpace'] * 30)
    ev.stage.type(fl.WORD.lower())
    ev.click('Field filter')
    figures = {'search': grid_shows(ev, f'the titles holding "{fl.WORD.lower()}"', found)}
    sort_by(ev, title_cell(ev, fl.TITLES[0]), descending=False)
    figures['A-Z'] = grid_shows(ev, 'the titles A to Z', sorted(found), ordered=True)
    sort_by(ev, title_cell(ev, fl.TITLES[0]), descending=True)
    figures['Z-A'] = grid_shows(ev, 'the titles Z to A', sorted(found, reverse=True), ordered=True)
    chosen = fl.TITLES[1::2]
    selected(ev, chosen)
    ev.click('Show')
    grid_shows(ev, f'"Show" with {chosen} chosen', chosen)
    ev.click('None')
    grid_shows(ev, 'the selection reset', found)
    hidden = fl.TITLES[:3:2]
    selected(ev, hidden)
    ev.click('Hide')
    figures['hidden'] = grid_shows(ev, f'"Hide" with {hidden} chosen', [t for t in found if t not in hidden])
    ev.click('None')
    grid_shows(ev, 'the selection reset again', found)
    # As found: no search, the grid in the order of its IDs.
    shown = ev.a.extents(ev.a.find('the search in force', role='label', contains='TITLE = '))
    ev.a.click(min(ev.a.find_all(role='filler', name='X'), key=lambda n: abs(ev.a.extents(n)[1] - shown[1])))
    wait_for('the search removed', lambda: not ev.a.find_all(role='label', contains='TITLE = '), timeout=10)
    sort_by(ev, cells_under(ev, 'ID')[0], descending=False)
    leave_the_database_window(ev, performance)
    return figures


# --- a channel's pan --------------------------------------------------------------------------
def sides(ev, seconds=2.0):
    """The song's tone on the left and the right side over four of its beats, in dB."""
    m = ev.stage.recorder.mark()
    wait_for(f'{seconds} s of sound', lambda: len(ev.stage.recorder.sides_since(m)) >= seconds * RATE,
             timeout=seconds + 10, interval=0.05)
    x = ev.stage.recorder.sides_since(m)[:int(seconds * RATE)]
    return tuple(band_db(x[:, side], note_hz(fl.PAN_NOTE), flat=True) for side in (0, 1))


def panned(ev, what, side, readings=1):
    """Waits until the tone stands on one side, the other side at least 15 dB under it (a
    hard pan leaves it some 25 dB under, the centre level), and holds so over more readings
    of four beats each, the song's pan messages among them: the levels heard."""
    heard = []

    def on_side():
        left, right = sides(ev)
        heard.append((round(left, 1), round(right, 1)))
        near, far = (left, right) if side == 'left' else (right, left)
        return near > -45 and near - far >= 15
    try:
        wait_for(what, on_side, timeout=10, interval=0)
        for _ in range(readings - 1):
            if not on_side():
                raise StepFailed(what)
    except StepFailed:
        raise StepFailed(f'{what}: heard (left, right) dB {heard}, not the {side} side 15 dB over the other') from None
    return heard[-readings:]


def song_keys(ev):
    """The song list hidden (Escape) and the keys given to the main window."""
    if ev.a.find_all(role='table cell', name=fl.PAN_TITLE):
        ev.stage.key('Escape')
        wait_for('the song list hidden', lambda: not ev.a.find_all(role='table cell', name=fl.PAN_TITLE), timeout=5)
    keys_to_the_lyric_area(ev)


def pan_left_in_the_channel_details(ev):
    """Channel 1's details from its voice name's menu, its "Pan :" slider pressed at its left
    end; the ear judges the pan, then the pan shown beside the slider is read, hard left, and
    the details are closed: the levels heard and the pan shown."""
    voice_menu(ev, strip(ev, 1)[0], 1)  # "Channel details"
    ev.a.find('the channel editor', role='label', name='Channel Manager')
    (sx, sy, sw, sh), pan_shown = channel_editor_slider(ev, 'Pan :')
    # One press: the thumb jumps to the pointer (two would make a double click, the centre).
    ev.stage.click(sx + 2, sy + sh // 2)
    heard = panned(ev, 'the pan set left against the song', 'left', readings=3)
    shown = {}
    try:
        wait_for('the pan shown hard left beside its slider',
                 lambda: shown.update(pan=pan_shown()) or (shown['pan'] is not None and shown['pan'] <= -60), timeout=5)
    except StepFailed:
        raise StepFailed(f'the pan beside its slider shows {shown.get("pan")}, not hard left (-64)') from None
    ev.a.click(ev.a.find_all(role='filler', name='X')[0])
    return heard, shown['pan']


@step
def a_pan_set_in_the_channel_details_holds_against_the_song_and_is_saved_with_it(ev):
    """A song of the library pans its one channel hard right on every beat: heard right, the
    left 15 dB or more under it. Channel 1's pan pulled hard left in its details: heard left,
    the right 15 dB under it, over three readings of four beats, the song's pan messages
    among them. Saved with the song (Ctrl+Q) and loaded again after another song: left again,
    held as long."""
    leave_the_database_window(ev, library_in_the_database(ev))
    figures = {}
    play_from_list(ev, fl.PAN_TITLE)
    figures['the song\'s own pan'] = panned(ev, 'the song panned right by itself', 'right')
    mixer_shown(ev, True)
    try:
        figures['pan set left'], figures['pan shown'] = pan_left_in_the_channel_details(ev)
    finally:
        mixer_shown(ev, False)
    song_keys(ev)
    ev.stage.key('ctrl+q')
    ev.a.find('the settings saved', role='label', contains='Virtually saved!', timeout=10)
    ev.click('STOP')
    play_from_list(ev, fl.TITLES[-1])
    ev.click('STOP')
    play_from_list(ev, fl.PAN_TITLE)
    figures['loaded again'] = panned(ev, 'the saved pan loaded again against the song', 'left', readings=3)
    song_keys(ev)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return figures
