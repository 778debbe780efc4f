"""The web monitor's messages, the second track's key, the melody bar placed at a start and
the random background pictures."""
import http.server
import json
import re
import threading

import mido
import numpy as np

import fixtures
import fixtures_web as fw
from fixtures_monitor import lines_kar
from show import semitones, step
from station import RATE, StepFailed, wait_for
from steps_effects import keys_to_the_song, options_row, with_options
from steps_evening import key_shown, menu_entry
from steps_services import answer, close_window


def tone_in_band(samples, hz):
    """The strongest frequency within four semitones of hz and its level (dB of a full-scale
    sine), by FFT with parabolic refinement."""
    n = len(samples)
    window = np.hanning(n)
    spectrum = np.abs(np.fft.rfft(samples * window))
    lo, hi = (int(hz * 2 ** (s / 12) * n / RATE) for s in (-4, 4))
    k = lo + int(np.argmax(spectrum[lo:hi]))
    a, b, c = np.log(spectrum[k - 1:k + 2] + 1e-12)
    found = k + 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c != 0 else k
    return found * RATE / n, 20 * np.log10(2 * spectrum[k] / window.sum() + 1e-12)


def heard_tones(ev, tones, what, timeout=15, tolerance=0.3):
    """Waits until a second of sound holds each tone (name -> Hz) within a third of a
    semitone, each above -40 dB; failing, it tells what the last seconds held."""
    heard = []

    def all_there():
        x = ev.listen(1.0)
        heard.append({name: tone_in_band(x, hz) for name, hz in tones.items()})
        return all(level > -40 and abs(semitones(found, tones[name])) < tolerance
                   for name, (found, level) in heard[-1].items())
    try:
        wait_for(what, all_there, timeout=timeout, interval=0)
    except StepFailed as e:
        told = '; '.join(', '.join(f'{name} {found:.1f} Hz ({semitones(found, tones[name]):+.2f} st, {level:.0f} dB)'
                                   for name, (found, level) in second.items()) for second in heard[-4:])
        raise StepFailed(f'{e}: the last seconds held {told}') from None
    return {name: round(found, 1) for name, (found, level) in heard[-1].items()}


def song_up(semis):
    return fw.SONG_HZ * 2 ** (semis / 12)


def second_up(semis):
    return fw.SECOND_HZ * 2 ** (semis / 12)


def master_key_panel(ev):
    """Tools > "Global transpose": the master key's panel; its "+", "-" and "X" buttons."""
    menu_entry(ev, 'Tools', 15)
    label = ev.a.find('the master key\'s panel', role='label', name='Master Key')
    lx, ly, lw, lh = ev.a.extents(label)

    def button(name):
        return next(b for b in ev.a.find_all(name=name)
                    if lx - 5 <= ev.a.extents(b)[0] <= lx + lw and ly < ev.a.extents(b)[1] <= ly + 40)
    return button


def loaded_with_the_master_key_two_up(ev, path, second, judged):
    """The master key two semitones up (Tools > "Global transpose"), the song loaded: its
    tone and its second track's (two up, or in its own key) heard, then judged(); the master
    key removed again and the song stopped."""
    button = master_key_panel(ev)
    ev.a.click(button('+'))
    ev.a.click(button('+'))
    ev.a.find('the master key "2"', role='label', name='2')
    try:
        ev.open_song(path)
        ev.caption_shows('Evening Two Tracks')
        key_shown(ev, 2)
        heard = heard_tones(ev, {'song': song_up(2), 'second track': second_up(second)},
                            f'the song loaded two semitones up, its second track {second:+d}')
        figures = judged()
    finally:
        ev.a.click(button('X'))
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'loaded two up': heard, **figures}


@step
def the_second_track_keeps_its_key_when_told_and_follows_the_song_when_not(ev):
    """An MP3+ song (a tone of its own, its second track another), loaded with the master key
    two semitones up. The second track's no-transpose option set: the song's tone sounds two
    up, the second track's in its own key; the key moved two down, both in their own key; two
    up again, the second track's stays. The option off: both two up; two down, both back.
    Each tone within a third of a semitone."""
    path = fw.second_track_song(ev.stage.home / 'Two Tracks')

    def key_moved(keys, now, second):
        keys_to_the_song(ev)
        ev.stage.key(*keys)
        key_shown(ev, now)
        return heard_tones(ev, {'song': song_up(now), 'second track': second_up(second)},
                           f'the song at {now:+d}, its second track at {second:+d}')
    down, up = ['KP_Subtract'] * 2, ['KP_Add'] * 2
    told_not_to = with_options(ev, {'2ndnotrn': '#TRUE#'}, lambda: loaded_with_the_master_key_two_up(
        ev, path, 0, lambda: {'key moved down': key_moved(down, 0, 0), 'key moved up again': key_moved(up, 2, 0)}))
    followed = loaded_with_the_master_key_two_up(ev, path, 2, lambda: {'key moved down': key_moved(down, 0, 0)})
    return {'kept': told_not_to, 'followed': followed}


def options_open_from_the_tools_menu(ev):
    """Tools > Options opens (each notice of what this system lacks answered) and closes
    again with its Cancel."""
    menu_entry(ev, 'Tools', 1)

    def cancel():
        found = ev.a.find_all(role='push button', name='Cancel [ESC]')
        if not found:
            for ok in ev.a.find_all(role='push button', name='OK')[:1]:
                ev.a.click(ok)
        return found[0] if found else None
    ev.a.click(wait_for('the options window opened from the Tools menu', cancel, timeout=30, interval=0.5))
    wait_for('the options closed', lambda: not ev.a.find_all(role='push button', name='Cancel [ESC]'))


def melody_bar_mode_stepped(ev):
    """E on the main window, the keys given to it."""
    keys_to_the_song(ev)
    ev.stage.key('e')


@step
def the_melody_bar_shown_from_the_start_leaves_the_menus_in_reach(ev):
    """The melody bar on both screens and E pressed twice (the sheet, then the bar); the
    program started again shows the bar from its start: the Tools menu still opens the
    options. E once more hides the bar again."""
    def judged():
        melody_bar_mode_stepped(ev)
        melody_bar_mode_stepped(ev)
        ev.quit_through_the_exit_question()
        if options_row(ev, 'Mel_mode') != '2':
            raise StepFailed(f'E twice leaves the melody area in mode {options_row(ev, "Mel_mode")}, not the bar\'s 2')
        ev.ensure_program()
        options_open_from_the_tools_menu(ev)
        melody_bar_mode_stepped(ev)
    return with_options(ev, {'MelodyBarMON': 2}, judged)


@step
def a_random_background_picture_shows_behind_a_song_without_one(ev):
    """Random background pictures on, from a folder of two green pictures: an MP3 without a
    picture of its own plays with the green behind it (a third of the lyric area or more
    within 12 of the picture's colour), which it lacked before."""
    folder = fw.random_pictures(ev.stage.home / 'Random Pictures')

    def green_share():
        a = np.asarray(ev.lyric_area(ev.stage.screenshot()).convert('RGB'), dtype=np.int16)
        near = (np.abs(a - np.array(fw.PICTURE_RGB)) < 12).all(axis=2)
        return float(near.mean())
    before = green_share()

    def judged():
        ev.open_song(ev.songs['mp3'])
        ev.caption_shows('Evening Tone')
        ev.heard_tone(fixtures.MP3_HZ, 'the MP3 with its random background')
        shares = []
        try:
            wait_for('the random picture behind the song', lambda: shares.append(green_share()) or shares[-1] > 0.33,
                     timeout=10, interval=0.5)
        except StepFailed:
            raise StepFailed(f'the lyric area shows {max(shares):.0%} of the random picture\'s green at most') from None
        ev.click('STOP')
        ev.silence('silence after STOP')
        return {'green before': round(before, 3), 'green while playing': round(shares[-1], 3)}
    return with_options(ev, {'randomimg': '#TRUE#', 'rndimgfldr': f'"{folder}"',
                             'ImageKar': options_row(ev, 'ImageKar')}, judged)


# --- the web monitor ------------------------------------------------------------------------------
class WebMonitorService:
    """The vendor's web monitor script on this stage's loopback: every form the program posts
    to /wm101.php kept as its JSON, each poll answered with no messages."""
    def __init__(self):
        self.posts = []
        service = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get('Content-Length', 0))).decode('cp1252')
                found = re.search(r'name="json"\r\n\r\n(.*)\r\n--', body, re.S)
                if self.path.startswith('/wm101.php') and found:
                    service.posts.append(json.loads(found.group(1)))
                reply = b'{"messages":[]}'
                self.send_response(200)
                self.send_header('Content-Length', str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.address = f'http://127.0.0.1:{self.server.server_address[1]}'
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def posted(self, ev, action, what, check=lambda post: True):
        return wait_for(what, lambda: next((p for p in self.posts if p.get('action') == action and check(p)), None),
                        timeout=20, interval=0.2)


def html_colour(row):
    """An options file colour (a BGR number) as the web monitor names it, "#RRGGBB"."""
    v = int(row)
    return f'#{v & 0xFF:02X}{(v >> 8) & 0xFF:02X}{(v >> 16) & 0xFF:02X}'


def text_lines(text):
    """The lines of a lyric text, a new one at each "/", "\\" or line break, spaces dropped."""
    return [line.strip() for line in re.split(r'[/\\\r\n]+', text) if line.strip()]


def kar_lines(path):
    """The sung lines of a KAR file, read back by mido: its text events past the @ headers."""
    return text_lines(''.join(m.text for track in mido.MidiFile(path).tracks for m in track
                              if m.type == 'text' and not m.text.startswith('@')))


@step
def the_web_monitor_is_sent_the_colours_and_every_lyric_line(ev):
    """The vendor's host pointed at a web monitor service on the loopback (online.ini), a KAR
    of twelve lines loaded and Tools > "Web Monitor & Remote Control" opened: the service is
    sent the settings with the options' lyric text colour as "fore-color" and their sung colour
    as "active-color", and the song with every lyric line of the file, in order, its last one
    among them."""
    service = WebMonitorService()
    addresses = ev.stage.program.parent / 'online.ini'
    addresses.write_text(f'VendorHost={service.address}\n')
    song = lines_kar(ev.stage.home / 'Web Monitor')
    expected_lines = kar_lines(song)

    def judged():
        try:
            colours = {'fore-color': html_colour(options_row(ev, 'BackText')),
                       'active-color': html_colour(options_row(ev, 'ColoreKaraoke'))}
            ev.open_song(song)
            ev.caption_shows('Evening Lines')
            menu_entry(ev, 'Tools', 10)  # "Web Monitor & Remote Control"
            ev.a.find('the web monitor window', name='Tamboro Web Monitor & Remote Control', timeout=20)
            settings = service.posted(ev, 'settings', 'the web monitor\'s settings posted')['settings']
            sent = {name: settings.get(name) for name in colours}
            if sent != colours:
                raise StepFailed(f'the web monitor is sent the colours {sent}, not the options\' {colours}')
            posted = service.posted(ev, 'song', 'the song posted with its lyrics',
                                    lambda p: p['song'].get('lyrics'))['song']
            lines = text_lines(''.join(entry['text'] for entry in posted['lyrics']))
            if lines != expected_lines:
                raise StepFailed(f'the web monitor is sent the lines {lines}, the song holds {expected_lines}')
            # The window closed first: on a small screen it stands over the transport's STOP.
            close_window(ev, 'Tamboro Web Monitor & Remote Control')
            answer(ev, 'Close service')
            wait_for('the web monitor window closed',
                     lambda: not ev.a.find_all(name='Tamboro Web Monitor & Remote Control'))
            ev.click('STOP')
            ev.silence('silence after STOP')
            return {'colours': sent, 'lines': len(lines), 'last line': lines[-1]}
        finally:
            addresses.unlink()
            service.close()
    return with_options(ev, {}, judged)
