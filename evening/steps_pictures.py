"""What stands behind the lyrics as one song of the list hands over to the next: a picture
linked to a song in its quick editor behind its lyrics, and gone behind the next song's."""
import numpy as np

import fixtures
import fixtures_pictures as fx
from show import note_hz, step
from station import StepFailed, wait_for
from steps_controls import lyric_ground
from steps_services import answer, database_rows, play_from_list, type_path
from steps_windows import gone

KARAOKE, MELODY = 'Evening Karaoke', 'Evening Melody'   # the song list's first two songs
QUICK_EDIT = 'Quick edit:'


# --- the quick editor ---------------------------------------------------------------------------
def quick_edit(ev, title):
    """The quick editor, opened by a click on the loaded song's title under the lyrics (the
    upper of the two titles there: the lower is the song booked next)."""
    titles = ev.a.find_all(role='label', name=title)
    if not titles:
        raise StepFailed(f'no title "{title}" under the lyrics')
    ev.a.click(min(titles, key=lambda n: ev.a.extents(n)[1]))
    return ev.a.find('the quick editor', role='filler', name=QUICK_EDIT)


def in_row_of(ev, editor, caption):
    """The quick editor's controls on the row of a caption, left to right."""
    cx, cy, cw, ch = ev.a.extents(ev.a.find(f'"{caption}" in the quick editor', within=editor, role='label',
                                            name=caption))
    middle = cy + ch // 2
    row = [n for n in ev.a.find_all(within=editor)
           if n.getRoleName() in ('label', 'filler') and n.name != caption
           and abs(ev.a.extents(n)[1] + ev.a.extents(n)[3] // 2 - middle) < 8 and ev.a.extents(n)[0] > cx]
    return sorted(row, key=lambda n: ev.a.extents(n)[0])


def song_of_the_list(ev, title):
    """The song's row in the database: (ID, its linked media)."""
    rows = [r for r in database_rows(ev, "SELECT ID, Title, ifnull(Media, '') FROM Songs") if r[1] == title]
    if len(rows) != 1:
        raise StepFailed(f'the database holds {len(rows)} songs titled "{title}"')
    return rows[0][0], rows[0][2]


def link_picture(ev, title, picture):
    """The loaded song's "PDF/IMG:" given the picture in its quick editor ("..." and the
    file chooser), or taken away (None: "X" and "Yes"), and the editor's OK: the database
    holds the link."""
    editor = quick_edit(ev, title)
    shown, browse, remove = in_row_of(ev, editor, 'PDF/IMG:')
    if picture:
        ev.a.click(browse)
        type_path(ev, picture)
    else:
        ev.a.click(remove)
        answer(ev, 'Yes')
    wait_for('the link shown in the quick editor', lambda: shown.name == (str(picture) if picture else ''), timeout=10)
    ev.a.click(ev.a.find('the quick editor\'s OK', within=editor, role='filler', name='OK'))
    gone(ev, 'the quick editor', role='filler', name=QUICK_EDIT)
    wait_for('the link in the database', lambda: song_of_the_list(ev, title)[1] == (str(picture) if picture else ''),
             timeout=10)


# --- the picture behind the lyrics ----------------------------------------------------------------
def meadow_share(image, box):
    """The share of the lyric area in the linked picture's green, the notices' bell at the
    right corner left out."""
    x0, y0, x1, y1 = box
    area = np.asarray(image, dtype=np.int16)[y0:y1, x0:x1 - 80, :3]
    return float((np.abs(area - np.array(fx.MEADOW_RGB)).max(axis=2) < 30).mean())


def backdrop_when(ev, what, judge, timeout=10):
    """Waits until the lyric area's ground passes the judge of its shares (the linked
    picture's green, the stage picture's red); the shares last seen."""
    seen = {}

    def looks():
        seen['green'] = round(meadow_share(ev.stage.screenshot(), ev.lyric_box()), 3)
        seen['red'] = round(lyric_ground(ev), 3)
        return judge(seen['green'], seen['red'])
    try:
        wait_for(what, looks, timeout=timeout)
    except StepFailed as e:
        raise StepFailed(f'{e}: the lyric area\'s ground reads {seen}') from None
    return dict(seen)


@step
def a_songs_picture_leaves_with_it_when_the_next_is_mixed_in(ev):
    """A picture of one green linked to the list's first song in its quick editor. The song
    played from the list: its lyrics stand on the green (60 % of the area or more) and none
    of the stage picture's red shows. MIX hands it over to the song booked next, which has no
    picture of its own: under 1 % green, and the default background's red on 30 % of the
    ground or more. The link taken away again after."""
    picture = fx.meadow_picture(ev.stage.home / 'Pictures')
    ev.click('STOP')
    play_from_list(ev, KARAOKE)
    ev.click('STOP')
    link_picture(ev, KARAOKE, picture)
    figures = {}
    try:
        play_from_list(ev, KARAOKE)
        ev.heard_tone(note_hz(fixtures.KAR_NOTE), 'the song with a picture')
        figures['own picture'] = backdrop_when(ev, 'the song\'s own picture behind its lyrics',
                                               lambda green, red: green >= 0.6 and red < 0.05)
        # MIX hands the song over to the one booked after it in the list.
        ev.a.find('the next song of the list booked', role='label', name=MELODY)
        ev.click('MIX')
        ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the next song mixed in', timeout=20)
        ev.caption_shows(MELODY)
        figures['next song'] = backdrop_when(ev, 'the default background behind the next song\'s lyrics',
                                             lambda green, red: green < 0.01 and red >= 0.3)
    finally:
        ev.click('STOP')
        play_from_list(ev, KARAOKE)
        ev.click('STOP')
        link_picture(ev, KARAOKE, None)
    return figures
