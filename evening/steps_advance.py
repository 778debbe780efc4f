"""The advance to the next song of a booked list: past a groove whose sound breaks, and what
the screen keeps of the song before when the next one loads."""
import fixtures_advance as fa
from show import step
from station import StepFailed, wait_for
from steps_booking import cell
from steps_effects import with_options
from steps_evening import logo_pixels

# The orange of the logo in the lyric area: the logo shows some thousands of pixels of it.
LOGO_SHOWN, LOGO_AWAY = 500, 50


def book_broken_then_follows(ev):
    """List 10: the groove whose sound breaks, booked as an AGV, and the tone after it."""
    folder = ev.stage.home / 'Advance'
    songs = [('Advance Broken', fa.broken_groove(folder), 'AGV'), ('Advance Follows', fa.follows(folder), 'WAV')]
    gig = ev.stage.home / 'Advance.f10list'
    gig.write_bytes(''.join(f'0,"",#FALSE#,"{title}","{path}","{kind}",0\r\n' for title, path, kind in songs).encode())
    ev.open_song(gig)
    for title, _, _ in songs:
        cell(ev, title)


def titles_shown(ev):
    return {n.name for n in ev.a.find_all(role='label') if (n.name or '').startswith('Advance ')}


def now_loaded(ev, title, what, timeout=10):
    """The song's title told alone: the list's cells name every song, and the next song's
    label names the one booked."""
    try:
        wait_for(what, lambda: titles_shown(ev) == {title}, timeout=timeout, interval=0.2)
    except StepFailed:
        raise StepFailed(f'{what}: the labels name {sorted(titles_shown(ev))}, not "{title}" alone') from None


def load_from_the_list(ev, title):
    if not ev.a.find_all(role='table cell', name=title):
        ev.stage.key('F10')
    ev.a.click(cell(ev, title))
    ev.stage.key('Return')
    wait_for(f'"{title}" loaded', lambda: title in titles_shown(ev), timeout=15, interval=0.2)


def logo_seen(ev):
    return logo_pixels(ev.lyric_area(ev.stage.screenshot()))


def follows_the_broken_groove(ev):
    now_loaded(ev, 'Advance Follows', 'the tone loaded within 10 s of the start of the groove whose sound breaks before it')


@step
def the_song_after_one_whose_sound_breaks_follows_in_the_list(ev):
    """A groove whose sound breaks after half a second, booked before a 660 Hz tone: it ends
    there, and the tone follows, heard, its title in the caption."""
    book_broken_then_follows(ev)
    try:
        load_from_the_list(ev, 'Advance Broken')
        follows_the_broken_groove(ev)
        heard = ev.heard_tone(fa.FOLLOWS_HZ, 'the tone after the broken groove', timeout=10)
    finally:
        ev.click('STOP')
        ev.silence('silence after STOP')
    return {'the tone after the broken groove': heard}


@step
def the_advance_keeps_the_song_screen_and_a_load_of_the_performer_shows_the_logo(ev):
    """Songs that wait for PLAY: the tone the list advances to after the broken groove keeps
    the groove's screen, the logo stays away; PLAY starts it, heard; the performer's own load
    of another song from the list, while it plays, brings the logo back."""
    def judged():
        book_broken_then_follows(ev)
        seen = {}
        try:
            load_from_the_list(ev, 'Advance Broken')
            ev.click('PLAY')
            wait_for('the logo away once the groove plays', lambda: logo_seen(ev) < LOGO_AWAY, timeout=10)
            follows_the_broken_groove(ev)
            # The screen as the tone, waiting, shows it: no logo comes, now or a second later.
            seen['logo pixels after the advance'] = [logo_seen(ev)]
            ev.listen(1.0)
            seen['logo pixels after the advance'].append(logo_seen(ev))
            if max(seen['logo pixels after the advance']) > LOGO_AWAY:
                ev.stage.screenshot(ev.out / 'the logo after the advance.png')
                raise StepFailed(f'the logo shows after the list advanced to the next song: '
                                 f'{seen["logo pixels after the advance"]} of its pixels')
            ev.click('PLAY')
            seen['the tone started'] = ev.heard_tone(fa.FOLLOWS_HZ, 'the tone started with PLAY', timeout=10)
            load_from_the_list(ev, 'Advance Broken')
            try:
                wait_for('the logo back', lambda: logo_seen(ev) > LOGO_SHOWN, timeout=10)
            except StepFailed:
                raise StepFailed(f'the performer\'s own load of a song brings no logo: {logo_seen(ev)} of its '
                                 'pixels seen') from None
            seen['logo pixels after an own load'] = logo_seen(ev)
        finally:
            ev.click('STOP')
            ev.silence('silence after STOP')
        return seen
    return with_options(ev, {'Autostart': '0'}, judged)
