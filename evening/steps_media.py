"""What a performer hears and sees of the media players: a MIDI song's tempo changes and its
export, its fade and its drums; an audio song's balance; a clip's colours, shape and tempo;
the phone's booking; subtitles; the classic karaoke mode."""
import time

import mido
import numpy as np

import fixtures
from fixtures import _ffmpeg, new_midi, saved_midi
from show import lyric_lines, note_hz, semitones, step
from station import RATE, StepFailed, pitch, rms_db, strikes, wait_for
from steps_evening import frame_number, kar_in_step, key_shown, save_window_export
from steps_foreign import FOUR_LINES_MODE, main_screen_mode
from steps_performer import mixer_shown
from steps_services import REMOTE_NOTE, _refused, answer, close_window, connect_phone, remote_song

# A song that slows down and then speeds up: (beats, BPM) of each part, a note on every beat.
TEMPO_PARTS = [(8, 120), (8, 80), (8, 160)]
TEMPO_NOTE = 64

BALANCE_HZ = 420


def tempo_song(folder):
    mid = new_midi()
    track = mid.tracks[0]
    track.append(mido.Message('program_change', channel=0, program=0, time=0))
    for k, (beats, bpm) in enumerate(TEMPO_PARTS):
        if k:
            track.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm), time=0))
        for _ in range(beats):
            track.append(mido.Message('note_on', channel=0, note=TEMPO_NOTE, velocity=100, time=0))
            track.append(mido.Message('note_off', channel=0, note=TEMPO_NOTE, velocity=0, time=360))
            track.append(mido.Message('note_on', channel=0, note=TEMPO_NOTE, velocity=0, time=120))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return saved_midi(mid, folder, 'Evening Tempo Map.mid')


@step
def a_midi_songs_tempo_changes_are_heard_and_kept_in_its_export(ev):
    """A MIDI song of 8 beats at 120 BPM, 8 at 80 and 8 at 160: each part's beat heard within
    3 % of its own tempo, the slow part slower and the fast part faster. Then two semitones and
    five tempo steps (+10 %) up and saved as MIDI: mido reads every note two semitones up and
    every tempo of the map 10 % faster, within 0.5 %."""
    path = tempo_song(ev.stage.home / 'Tempo')
    seconds = sum(beats * 60 / bpm for beats, bpm in TEMPO_PARTS)
    mark = ev.stage.recorder.mark()
    ev.open_song(path)
    ev.caption_shows('Evening Tempo')
    wait_for('the whole song heard', lambda: len(strikes(ev.stage.recorder.since(mark))) >= sum(
        b for b, _ in TEMPO_PARTS), timeout=seconds + 15, interval=0.5)
    heard = strikes(ev.stage.recorder.since(mark))[:sum(b for b, _ in TEMPO_PARTS)]
    gaps, first, beats = np.diff(heard), 0, {}
    for beats_in_part, bpm in TEMPO_PARTS:
        # The gaps inside the part; the one into the next part is that part's first.
        inside = gaps[first:first + beats_in_part - 1]
        beats[bpm] = round(float(np.median(inside)), 3)
        first += beats_in_part
        if abs(beats[bpm] / (60 / bpm) - 1) > 0.03:
            raise StepFailed(f'the part at {bpm} BPM is heard with a beat of {beats[bpm]} s, its tempo '
                             f'gives {60 / bpm:.3f} s (beats of the parts: {beats})')
    # Saved in another key and tempo: the export writes the song as it is put to play.
    ev.open_song(path)
    ev.caption_shows('Evening Tempo')
    ev.stage.key('KP_Add', 'KP_Add')
    key_shown(ev, 2)
    ev.stage.key(*['Prior'] * 5)
    ev.a.find('the tempo played, "132", shown beside the transport', role='label', name='132')
    ev.click('STOP')
    exported = ev.stage.home / 'Documents' / 'TamboroPro' / 'EXPORTED SONGS' / 'Evening Tempo Map.mid'
    if exported.exists():
        exported.unlink()
    save_window_export(ev, 'Save in MIDI')
    song = mido.MidiFile(str(exported))
    notes = sorted({m.note for t in song.tracks for m in t if m.type == 'note_on' and m.velocity})
    tempos = [mido.tempo2bpm(m.tempo) for t in song.tracks for m in t if m.type == 'set_tempo']
    if notes != [TEMPO_NOTE + 2]:
        raise StepFailed(f'the saved song\'s notes are {notes}, two semitones up is {TEMPO_NOTE + 2}')
    wanted = [bpm * 1.1 for _, bpm in TEMPO_PARTS]
    if len(tempos) != len(wanted) or any(abs(t / w - 1) > 0.005 for t, w in zip(tempos, wanted)):
        raise StepFailed(f'the saved song\'s tempo map reads {[round(t, 1) for t in tempos]} BPM, the song '
                         f'at +10 % plays {[round(w, 1) for w in wanted]}')
    return {'beat of each part s': beats, 'saved tempos BPM': [round(t, 1) for t in tempos]}


# --- both sides of an audio song -------------------------------------------------------------
def sides_db(ev, seconds=1.0):
    """The level of the left and the right side heard over some seconds, in dB."""
    m = ev.stage.recorder.mark()
    wait_for(f'{seconds} s of sound', lambda: len(ev.stage.recorder.since(m)) >= seconds * RATE,
             timeout=seconds + 10, interval=0.05)
    stereo = np.frombuffer(ev.stage.recorder._bytes_since(m), dtype='<i2').astype(np.float32) / 32768.0
    left, right = stereo.reshape(-1, 2)[:int(seconds * RATE)].T
    return rms_db(left), rms_db(right)


def balance_slider(ev):
    """The mixer's balance: the wide slider at the top of the column that ends with the MPX
    buttons."""
    mpx = ev.a.extents(ev.control('Mpx-R'))
    column = [e for e in (ev.a.extents(n) for n in ev.a.find_all(role='filler', name=''))
              if abs(e[0] - mpx[0]) <= 3 and e[1] < mpx[1] and e[2] > 1.5 * mpx[2] and e[3] < 30]
    if not column:
        raise StepFailed('no balance slider above the MPX buttons')
    return min(column, key=lambda e: e[1])


@step
def an_audio_songs_balance_lowers_the_side_away_from_it(ev):
    """A mono MP3 heard alike on both sides (within 1 dB); the mixer's balance pressed near its
    right end keeps the right side within 1 dB of before and lowers the left by 10 dB or more,
    near its left end the other way round; a double click brings both sides back level."""
    path = ev.stage.home / 'Balance' / 'Evening Balance.mp3'
    path.parent.mkdir(exist_ok=True)
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={BALANCE_HZ}:duration=40:sample_rate=44100',
            '-af', 'volume=0.5', '-ac', '1', '-c:a', 'libmp3lame', '-b:a', '128k', str(path))
    ev.open_song(path)
    ev.caption_shows('Evening Balance')
    ev.heard_level('the balance song', -45)
    left, right = sides_db(ev)
    if abs(left - right) > 1:
        raise StepFailed(f'a mono song is heard at {left:.1f} dB left and {right:.1f} dB right')
    figures = {'level dB': [round(left, 1), round(right, 1)]}
    mixer_shown(ev, True)
    try:
        x, y, w, h = balance_slider(ev)
        for side, fraction in (('right', 0.9), ('left', 0.1)):
            ev.stage.x('mousemove', str(int(x + w * fraction)), str(y + h // 2))
            ev.stage.x('click', '1')

            def turned():
                levels = sides_db(ev, 0.5)
                near, away = levels if side == 'left' else levels[::-1]
                return levels if near > (left if side == 'left' else right) - 1 and away < near - 10 else None
            try:
                figures[f'balance {side} dB'] = [round(v, 1) for v in wait_for(
                    f'the balance turned {side}', turned, timeout=5, interval=0)]
            except StepFailed:
                heard = sides_db(ev, 0.5)
                raise StepFailed(f'the balance pressed near its {side} end: heard {heard[0]:.1f} dB left, '
                                 f'{heard[1]:.1f} dB right, from {left:.1f} / {right:.1f}') from None
        ev.stage.x('mousemove', str(x + w // 2), str(y + h // 2))
        ev.stage.x('click', '--repeat', '2', '1')
        wait_for('both sides level again after a double click', lambda: abs(np.subtract(*sides_db(ev, 0.5))) < 1,
                 timeout=5, interval=0)
    finally:
        mixer_shown(ev, False)
    ev.click('STOP')
    ev.silence('silence after STOP')
    return figures


# --- a video without sound -------------------------------------------------------------------
def silent_video(folder):
    """A 4:3 clip without sound: a red patch left and a blue one right across its top, its
    frame number as eight bars in a band across grey (as the evening's clip carries it)."""
    path = folder / 'Evening Silent.mp4'
    folder.mkdir(parents=True, exist_ok=True)
    band = 'between(Y,H*0.35,H*0.65)'
    bit = 'bitand(N,pow(2,7-floor(X*8/W)))'
    top = 'lt(Y,H*0.2)'
    left = 'lt(X,W/2)'
    _ffmpeg('-f', 'lavfi', '-i', f'color=c=gray:size=640x480:rate={fixtures.VIDEO_FPS}:duration=20,format=rgb24,'
            f"geq=r='if({top},if({left},220,30),if({band},if({bit},235,16),128))'"
            f":g='if({top},30,if({band},if({bit},235,16),128))'"
            f":b='if({top},if({left},30,220),if({band},if({bit},235,16),128))'",
            '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-preset', 'ultrafast', '-an', str(path))
    return path


def frame_rate(ev, seconds=3.0):
    """Frames a second the picture shows, fitted over the frame numbers read for some seconds."""
    box = ev.lyric_box()
    looks = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        image, moment = ev.stage.grab()
        frame = frame_number(ev, image, box)
        if frame is None:
            raise StepFailed('no picture of the silent clip')
        looks.append((moment, frame))
    frames = np.unwrap(np.array([f for _, f in looks]) * 2 * np.pi / 256) * 256 / (2 * np.pi)
    return float(np.polyfit([m for m, _ in looks], frames, 1)[0])


@step
def a_silent_video_shows_its_colours_whole_and_follows_the_tempo(ev):
    """A 4:3 clip without sound: its red patch drawn red on the left and its blue one blue on
    the right, the picture's shape 4:3 within 8 % (bars beside it, nothing cut); its frames at
    25 a second within 3 %, and ten tempo steps up (110 %) at 27.5 within 3 %."""
    ev.open_song(silent_video(ev.stage.home / 'Silent'))
    ev.caption_shows('Evening Silent')
    wait_for('the silent clip\'s picture', lambda: frame_number(ev, ev.stage.grab()[0]) is not None, timeout=15)
    a = np.asarray(ev.lyric_area(ev.stage.screenshot()).convert('RGB'), dtype=np.int16)
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    red, blue = (r > 150) & (g < 90) & (b < 90), (b > 150) & (r < 90) & (g < 90)
    if red.sum() < 0.01 * red.size or blue.sum() < 0.01 * blue.size:
        raise StepFailed(f'the clip\'s red and blue patches are not seen: {red.sum()} red, {blue.sum()} blue pixels')
    # The picture: as wide as its patches; its height from its top to the end of its code band,
    # which ends at 65 % of it: the chord bar along the bottom of the picture box covers the
    # picture's lowest rows.
    patch = np.where(red | blue)
    left, right, top = patch[1].min(), patch[1].max(), patch[0].min()
    middle = a[:, (left + right) // 2]
    grey = (np.abs(middle - 128) < 20).all(axis=1)
    below = top + int(np.argmax(grey[top:]))
    band = below + int(np.argmax(~grey[below:]))
    band_end = band + int(np.argmax(grey[band:]))
    rows, cols = (band_end - top) / 0.65, right - left + 1
    figures = {'picture px': f'{cols}x{rows:.0f}'}
    if not np.where(red)[1].mean() < np.where(blue)[1].mean():
        raise StepFailed('the clip\'s red patch is drawn right of its blue one: red and blue traded')
    if abs(cols / rows / (4 / 3) - 1) > 0.02:
        raise StepFailed(f'the 4:3 clip is drawn {cols} x {rows:.0f} px, a shape of {cols / rows:.3f}')
    before = frame_rate(ev)
    ev.stage.key(*['Prior'] * 10)
    ev.a.find('the tempo played, "110%", shown beside the transport', role='label', name='110%')
    after = frame_rate(ev)
    figures.update({'frames a second': round(before, 2), 'at 110 %': round(after, 2)})
    ev.click('STOP')
    for rate, wanted in ((before, fixtures.VIDEO_FPS), (after, fixtures.VIDEO_FPS * 1.1)):
        if abs(rate / wanted - 1) > 0.03:
            raise StepFailed(f'the silent clip shows {rate:.2f} frames a second, {wanted:.1f} wanted ({figures})')
    return figures


# --- the phone's song lists ------------------------------------------------------------------
@step
def the_phone_books_a_song_of_a_list_of_one_without_stopping_the_one_that_plays(ev):
    """Booking list 10 holds one song. While a MIDI song plays, a master phone asks for list
    10: its one title comes on a page of one; the phone books it: it is told as the next song,
    and the song that plays goes on in its own key for two seconds more."""
    gig = ev.songs['wav'].parent / 'Phone.f10list'
    gig.write_bytes(f'0,"",#FALSE#,"Phone Chime","{ev.songs["wav"]}","WAV",0\r\n'.encode())
    ev.open_song(gig)
    ev.a.find('the booked list\'s one song', role='table cell', name='Phone Chime')
    remote_song(ev, 40)
    playing = note_hz(REMOTE_NOTE)
    ev.click('WM')
    window = ev.a.find('the remote control window', contains='Tamboro Web Monitor & Remote Control')
    ev.a.click(ev.a.find_all(within=window, role='filler', name='Remote Control')[0])
    phone = connect_phone(ev)
    try:
        phone.send('800|10')
        page = phone.wait_line('SNGL', 'the page of list 10', lambda v: 'Phone Chime' in v)[0]
        phone.send('SNGL|91|0')
        phone.wait_line('3000', 'the booked song as the next', lambda v: 'Phone Chime' in v)
        heard = [pitch(x) for x in (ev.listen(1.0), ev.listen(1.0))]
        if any(abs(semitones(h, playing)) > 0.3 for h in heard):
            raise StepFailed(f'after the phone booked a song {[round(h) for h in heard]} Hz were heard, '
                             f'the song that plays is at {playing:.0f} Hz')
    finally:
        phone.close()
    ev.a.click(ev.a.find_all(within=window, role='filler', name='Remote Control')[0])
    wait_for('the port 3003 closed after the switch is off', _refused, timeout=10)
    close_window(ev, 'Tamboro Web Monitor & Remote Control')
    answer(ev, 'Close service')
    ev.click('STOP')
    ev.silence('silence after STOP')
    return {'page': page}


# --- subtitles beside an audio song ----------------------------------------------------------
@step
def an_srt_subtitle_due_after_a_minute_waits_for_its_minute(ev):
    """An MP3 of 80 s with an SRT beside it: a subtitle at 0:01 and the next at 1:05. The
    first is drawn from its second on; from 3 s to 20 s the lyric lines drawn stay as they
    are, the next one's minute not yet come."""
    folder = ev.stage.home / 'Subtitles'
    folder.mkdir(exist_ok=True)
    path = folder / 'Evening Subtitles.mp3'
    _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={BALANCE_HZ}:duration=80:sample_rate=44100',
            '-af', 'volume=0.5', '-c:a', 'libmp3lame', '-b:a', '64k', str(path))
    path.with_suffix('.srt').write_text('1\r\n00:00:01,000 --> 00:00:30,000\r\nFIRST LINE HERE\r\n\r\n'
                                        '2\r\n00:01:05,000 --> 00:01:15,000\r\nSECOND ONE NOW\r\n\r\n')
    mark = ev.stage.recorder.mark()
    ev.open_song(path)
    ev.caption_shows('Evening Subtitles')
    clock = ev.song_clock(mark, what='the subtitled song')

    def lines_at(t):
        wait_for(f'{t} s of the song', lambda: clock(time.monotonic()) >= t, timeout=t + 10, interval=0.05)
        return lyric_lines(ev.lyric_area(ev.stage.screenshot()))
    first = lines_at(3)
    if not first:
        raise StepFailed('no subtitle drawn at 3 s of the song, the first is due at 1 s')
    changed = None
    while clock(time.monotonic()) < 20 and changed is None:
        now = lyric_lines(ev.lyric_area(ev.stage.screenshot()))
        if now != first:
            changed = (round(clock(time.monotonic()), 1), now)
    ev.click('STOP')
    ev.silence('silence after STOP')
    if changed:
        raise StepFailed(f'the subtitles drawn changed at {changed[0]} s of the song, from {first} to '
                         f'{changed[1]}; the next is due at 65 s')
    return {'lines drawn': first}


# --- a MIDI song faded out -------------------------------------------------------------------
@step
def fade_lowers_a_midi_song_step_by_step_to_silence(ev):
    """FADE on a MIDI song struck every beat: the beats after it fall, two or more of them
    between 2 and 25 dB under the song's level before it, none once the fall has begun louder
    than the one before it by more than 1 dB, and the song silent within 8 s."""
    song = ev.stage.home / 'Fade' / 'Evening Fade.mid'
    song.parent.mkdir(exist_ok=True)
    fixtures._song(fixtures.MIDI_NOTE, 40, 'lyrics').save(song)
    ev.open_song(song)
    ev.caption_shows('Evening Fade')
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the song before FADE')
    loud = max(beat_peaks(ev.listen(2.0)))
    m = ev.stage.recorder.mark()
    ev.click('FADE')
    ev.silence('silence after FADE', timeout=8)
    peaks = beat_peaks(ev.stage.recorder.since(m))
    ev.click('STOP')
    between = [p for p in peaks if loud - 25 < p < loud - 2]
    # Until the fade bites the song's own beats vary by a dB or so, under load by more.
    fading = peaks[next((i for i, p in enumerate(peaks) if p < loud - 2), len(peaks)):]
    rises = [round(b - a, 1) for a, b in zip(fading, fading[1:]) if b > a + 1 and b > -60]
    figures = {'beats after FADE dB': [round(p - loud, 1) for p in peaks if p > -70]}
    if len(between) < 2 or rises:
        raise StepFailed(f'the MIDI song under FADE: its beats at {figures["beats after FADE dB"]} dB from its '
                         f'level; a fade passes two or more beats between -2 and -25 dB, each under the one before')
    return figures


def beat_peaks(samples):
    """The loudest 50 ms of each half second (a beat of the song) of a sound, in dB."""
    n, beat = int(0.05 * RATE), int(fixtures.BEAT * RATE)
    return [max(rms_db(samples[i + j:i + j + n]) for j in range(0, beat - n + 1, n))
            for i in range(0, len(samples) - beat + 1, beat)]


# --- the drums' channel ----------------------------------------------------------------------
DRUM_HAT, NINE_NOTE = 42, 76      # a closed hi-hat on channel 10; E5, 659 Hz, a piano on channel 9


def drums_and_nine(folder):
    """4 s of a closed hi-hat on every beat on channel 10 alone, then 4 s of a piano note on
    every beat on channel 9 alone."""
    mid = new_midi()
    track = mid.tracks[0]
    track.append(mido.Message('program_change', channel=8, program=0, time=0))
    for channel, note in ((9, DRUM_HAT), (8, NINE_NOTE)):
        for _ in range(8):
            track.append(mido.Message('note_on', channel=channel, note=note, velocity=110, time=0))
            track.append(mido.Message('note_off', channel=channel, note=note, velocity=0, time=400))
            track.append(mido.Message('note_on', channel=channel, note=note, velocity=0, time=80))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return saved_midi(mid, folder, 'Evening Drums.mid')


@step
def the_drums_channel_plays_the_kit_and_channel_nine_its_voice(ev):
    """Channel 10's hi-hat is heard as a cymbal: over its 4 s the sound above 6 kHz at least
    10 dB over that under 2 kHz. Channel 9's piano then is heard at its note, within a third of
    a semitone."""
    mark = ev.stage.recorder.mark()
    ev.open_song(drums_and_nine(ev.stage.home / 'Drums'))
    ev.caption_shows('Evening Drums')
    clock = ev.song_clock(mark, what='the drums song')
    wait_for('8 s of the drums song', lambda: clock(time.monotonic()) >= 8.2, timeout=20, interval=0.1)
    ev.click('STOP')
    x = ev.stage.recorder.since(mark)
    start = int(strikes(x)[0] * RATE)   # the song's first sound, as its clock took it
    hat, nine = x[start + int(0.2 * RATE):start + int(3.8 * RATE)], x[start + int(4.2 * RATE):start + int(7.8 * RATE)]
    spectrum = np.abs(np.fft.rfft(hat)) ** 2
    freqs = np.fft.rfftfreq(len(hat), 1 / RATE)
    high = 10 * np.log10(spectrum[freqs > 6000].sum() + 1e-20)
    low = 10 * np.log10(spectrum[(freqs > 40) & (freqs < 2000)].sum() + 1e-20)
    heard = pitch(nine)
    figures = {'hi-hat above 6 kHz over under 2 kHz dB': round(high - low, 1), 'channel 9 Hz': round(heard, 1)}
    if high - low < 10:
        raise StepFailed(f'channel 10\'s hi-hat is not heard as a cymbal: {figures}')
    if abs(semitones(heard, note_hz(NINE_NOTE))) > 0.3:
        raise StepFailed(f'channel 9\'s piano is heard at {heard:.1f} Hz, its note is {note_hz(NINE_NOTE):.1f} Hz')
    return figures


# --- the classic karaoke mode on the main window ------------------------------------------
CLASSIC_MODE = 1     # "Tamboro Classic", second in the main screen's mode list


@step
def the_classic_mode_sings_the_kar_in_step_on_the_main_window(ev):
    """The main window in "Tamboro Classic": the KAR's syllables, words of their own, turn red
    each at its beat within 150 ms, from 2 s to 7.5 s of the song; the 4-line mode back after."""
    main_screen_mode(ev, CLASSIC_MODE)
    try:
        mark = ev.stage.recorder.mark()
        ev.open_song(ev.songs['kar'])
        ev.caption_shows('Evening Karaoke')
        seen = kar_in_step(ev, mark, {'the main window': ev.lyric_box()}, 'the KAR in the classic mode')
        ev.click('STOP')
        ev.silence('silence after STOP')
    finally:
        main_screen_mode(ev, FOUR_LINES_MODE)
    return {'syllables seen in step': seen}
