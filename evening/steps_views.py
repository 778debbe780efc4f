"""What a performer sees change on the main screen and hears move in the mix: the scrolling
lyric view giving the area back to another display mode, a multitrack track's pan kept with
its song, and a clip on the FFmpeg engine at the tempo it is played at."""
import time

import numpy as np

import fixtures
import fixtures_performer as fp
import fixtures_views as fv
from show import step
from station import RATE, StepFailed, wait_for
from steps_controls import leave_the_database_window, open_the_database_window
from steps_effects import keys_to_the_lyric_area, with_options
from steps_evening import frame_number
from steps_foreign import FOUR_LINES_MODE, SCROLLING_MODE, main_screen_mode
from steps_media import frame_rate, silent_video
from steps_performer import band_db, channel_editor_slider, mixer_shown, strip, voice_menu
from steps_services import database_rows, play_from_list


# --- the scrolling view and another display mode ----------------------------------------------
def lyric_look(ev):
    """The share of the lyric area that is black and the share in the unsung white, the
    notices' bell at its right corner left out: the scrolling view draws its lines on black,
    the window's own modes on the karaoke background."""
    x0, y0, x1, y1 = ev.lyric_box()
    a = np.asarray(ev.stage.grab()[0].crop((x0, y0, x1 - 80, y1)).convert('RGB'), dtype=np.int16)
    return round(float((a.max(axis=2) < 30).mean()), 3), round(float((a > 150).all(axis=2).mean()), 4)


def looks_held(ev, what, judge, seconds=3.0, timeout=12):
    """Waits until a look at the lyric area passes the judge, then looks for some seconds
    more: every look must pass. The looks of the last try, (black, white) each."""
    looks = []

    def held():
        looks[:] = [lyric_look(ev)]
        if not judge(*looks[0]):
            return False
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            looks.append(lyric_look(ev))
            if not judge(*looks[-1]):
                return False
        return True
    try:
        wait_for(what, held, timeout=timeout + seconds, interval=0)
    except StepFailed:
        raise StepFailed(f'{what}: the lyric area\'s looks (black share, white share) ended {looks[-5:]}') from None
    return [min(v) for v in zip(*looks)], [max(v) for v in zip(*looks)]


@step
def another_display_mode_takes_the_lyric_area_back_from_the_scrolling_view(ev):
    """A KAR sung in "Scrolling multi-line karaoke": its lines in white and red on the view's
    black, 80 % of the lyric area or more, for three seconds. "Modern Style - 4 lines" chosen
    from the lyric area's menu while it sings: for three seconds every look shows the karaoke
    background (30 % of the area black at most, the letters' outlines and the band above the
    picture) with the words to come in white: the view is gone and the lines are the window's
    own."""
    ev.click('STOP')
    ev.silence('silence after STOP')
    figures = {}
    main_screen_mode(ev, SCROLLING_MODE)
    try:
        ev.open_song(fv.long_kar(ev.stage.home / 'Views'))
        ev.caption_shows('Evening Long Karaoke')
        figures['scrolling (black, white) from, to'] = looks_held(
            ev, 'the scrolling view\'s lines on its black', lambda black, white: black >= 0.8 and white >= 0.003)
        main_screen_mode(ev, FOUR_LINES_MODE)
        figures['four lines (black, white) from, to'] = looks_held(
            ev, 'the four lines of the window\'s own on the karaoke background after the mode was chosen',
            lambda black, white: black <= 0.3 and white >= 0.003)
    finally:
        ev.click('STOP')
        main_screen_mode(ev, FOUR_LINES_MODE)
    ev.silence('silence after STOP')
    return figures


# --- a multitrack track's pan -------------------------------------------------------------------
def import_the_multitrack(ev, main):
    """The database window's "ADD", its "Import song 'AUDIO MULTITRACK'", the main file chosen
    and imported: one song of its folder's name, "TMT"."""
    performance = open_the_database_window(ev)
    with ev.popup_opens('the "ADD" menu'):
        ev.click('ADD')
    ev.stage.key('Down', 'Down', 'Return')
    ev.a.click(ev.a.find('the multitrack import\'s notice OK', role='push button', name='OK'))
    ev.a.find('the file chooser', role='dialog', name='Open')
    ev.stage.key('ctrl+a')
    ev.stage.type(str(main))
    ev.stage.key('Return')
    ev.a.click(ev.a.find_all(role='filler', name='Import')[-1])
    told = ev.a.find('the import\'s result', role='label', contains='Song imported', timeout=60).name
    ev.a.click(ev.a.find('the result\'s OK', role='push button', name='OK'))
    leave_the_database_window(ev, performance)
    rows = wait_for('the multitrack\'s row in the database', lambda: database_rows(
        ev, f"SELECT Type, Title, File FROM Songs WHERE instr(File, '{fv.STEMS_FOLDER}') > 0") or None, timeout=10)
    if rows != [['TMT', fv.STEMS_FOLDER, str(main)]]:
        raise StepFailed(f'{told}: the database holds {rows} for the stems\' folder, not one TMT of {main}')


def stem_sides(ev, seconds=2.0):
    """Each stem's tone on the left and the right side, in dB: name -> (left, right)."""
    m = ev.stage.recorder.mark()
    wait_for(f'{seconds} s of sound', lambda: len(ev.stage.recorder.sides_since(m)) >= seconds * RATE,
             timeout=seconds + 10, interval=0.05)
    x = ev.stage.recorder.sides_since(m)[:int(seconds * RATE)]
    return {name: tuple(round(band_db(x[:, side], hz), 1) for side in (0, 1)) for name, hz in fp.STEM_HZ.items()}


def stems_placed(ev, what, left=None, readings=1, centred=None):
    """Waits until every stem stands in the middle (its sides within 3 dB), but the one panned
    left: there, the right side 15 dB or more under the left, and the left within 3 dB of its
    middle level (centred: name -> (left, right) heard before); so over that many readings in a
    row. The last reading."""
    heard = []

    def placed():
        levels = stem_sides(ev)
        heard.append(levels)
        for name, (l, r) in levels.items():
            if max(l, r) < -45:  # not heard at all
                return False
            if name == left:
                if l - r < 15 or (centred and abs(l - centred[name][0]) > 3):
                    return False
            elif abs(l - r) > 3 or (centred and abs(l - centred[name][0]) > 3):
                return False
        return True
    try:
        wait_for(what, lambda: all(placed() for _ in range(readings)), timeout=12 + 2 * readings, interval=0)
    except StepFailed:
        raise StepFailed(f'{what}: the stems heard (left, right) dB {heard[-3:]}; wanted '
                         + (f'{left} on the left, the right 15 dB under it, ' if left else '')
                         + 'the others alike on both sides') from None
    return heard[-1]


def pan_track_left(ev, track):
    """The track's details from its strip's voice name, its "Pan :" pressed at its left end, the
    pan shown read (a track shows its balance, -50 hard left), the details closed: the pan
    shown."""
    mixer_shown(ev, True)
    try:
        strips = {}
        for k in range(1, len(fp.STEM_HZ) + 1):
            voice, _ = strip(ev, k)
            strips[voice.name.strip()] = voice
        if f'{track}.wav' not in strips:
            raise StepFailed(f'the strips name the tracks {sorted(strips)}, not {track}.wav')
        voice_menu(ev, strips[f'{track}.wav'], 1)  # "Channel details"
        ev.a.find('the channel editor', role='label', name='Channel Manager')
        (sx, sy, sw, sh), pan_shown = channel_editor_slider(ev, 'Pan :')
        # One press: the thumb jumps to the pointer (two would make a double click, the centre).
        ev.stage.click(sx + 2, sy + sh // 2)
        shown = {}
        try:
            wait_for('the pan shown hard left beside its slider',
                     lambda: shown.update(pan=pan_shown()) or shown['pan'] == -50,
                     timeout=5)
        except StepFailed:
            raise StepFailed(f'the pan beside its slider shows {shown.get("pan")}, not the track\'s hard left (-50)') from None
        ev.a.click(ev.a.find_all(role='filler', name='X')[0])
    finally:
        mixer_shown(ev, False)
    keys_to_the_lyric_area(ev)
    return shown['pan']


@step
def a_multitrack_tracks_pan_is_heard_on_its_side_and_loaded_again_with_the_song(ev):
    """A multitrack of three stems imported into the database and played from the song list:
    each stem alike on both sides. The Keys stem's pan pulled hard left in its details: Keys
    on the left, the right side 15 dB or more under it, the left as loud as in the middle; Bass
    and Voice still alike on both sides. Saved with the song (Ctrl+Q), and the song played
    again after another: Keys on the left again, the others in the middle, over three readings."""
    paths = fv.panned_stems(ev.stage.home)
    import_the_multitrack(ev, paths[0])
    figures = {}
    play_from_list(ev, fv.STEMS_FOLDER)
    centred = stems_placed(ev, 'the three stems in the middle')
    figures['in the middle'] = centred
    figures['pan shown'] = pan_track_left(ev, 'Keys')
    figures['Keys panned left'] = stems_placed(ev, 'Keys panned left in its details', left='Keys', centred=centred)
    ev.stage.key('ctrl+q')
    ev.a.find('the settings saved', role='label', contains='Virtually saved!', timeout=10)
    ev.click('STOP')
    ev.open_song(ev.songs['wav'])
    ev.caption_shows('Evening Chime')
    ev.click('STOP')
    play_from_list(ev, fv.STEMS_FOLDER)
    figures['loaded again'] = stems_placed(ev, 'the saved pan loaded again with the song', left='Keys',
                                           readings=3, centred=centred)
    keys_to_the_lyric_area(ev)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return figures


# --- a silent video on the FFmpeg control -----------------------------------------------------
def rate_when_played_again(ev, keys, shown):
    """The tempo keys pressed, the tempo shown, STOP and PLAY: the frames a second of the
    picture once it is back, the tempo still shown."""
    ev.stage.key(*keys)
    ev.a.find(f'the tempo "{shown}" shown beside the transport', role='label', name=shown)
    ev.click('STOP')
    ev.click('PLAY')
    wait_for('the clip\'s picture played again', lambda: frame_number(ev, ev.stage.grab()[0]) is not None, timeout=15)
    ev.a.find(f'the tempo "{shown}" still shown after PLAY', role='label', name=shown, timeout=5)
    return frame_rate(ev)


@step
def a_silent_video_on_the_ffmpeg_engine_shows_the_tempo_it_plays_at(ev):
    """"OSX-FF Video Engine" off in the options: the FFmpeg control shows a video, its picture
    on its own clock, taking the tempo when it starts. A clip without sound: 25 frames a
    second; ten tempo steps up (110 %), STOP and PLAY: 27.5 a second; twenty steps down from
    there (90 %), STOP and PLAY: 22.5 a second; each within 3 %, the tempo still shown."""
    def judged():
        ev.open_song(silent_video(ev.stage.home / 'Silent'))
        ev.caption_shows('Evening Silent')
        wait_for('the silent clip\'s picture', lambda: frame_number(ev, ev.stage.grab()[0]) is not None, timeout=15)
        rates = {'100 %': frame_rate(ev)}
        try:
            rates['110 %'] = rate_when_played_again(ev, ['Prior'] * 10, '110%')
            rates['90 %'] = rate_when_played_again(ev, ['Next'] * 20, '90%')
        finally:
            ev.click('STOP')
        figures = {k: round(v, 2) for k, v in rates.items()}
        for tempo, ratio in (('100 %', 1.0), ('110 %', 1.1), ('90 %', 0.9)):
            wanted = fixtures.VIDEO_FPS * ratio
            if abs(rates[tempo] / wanted - 1) > 0.03:
                raise StepFailed(f'at {tempo} the clip shows {rates[tempo]:.2f} frames a second, {wanted:.1f} wanted '
                                 f'({figures})')
        return {'frames a second': figures}
    return with_options(ev, {'Tbffmode': '#FALSE#'}, judged)
