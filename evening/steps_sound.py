"""The sound of the instruments the performer plays besides the songs: the style player's
dynamics and percussion layer, the sample pads kept in their bank, the sounds that the remap
tables put in place of those a song asks for, and the digital piano's parts played from a MIDI
keyboard."""
import time

import fixtures_sound as fs
from show import note_hz, semitones, step
from station import RATE, StepFailed, onsets, pitch, rms_db, wait_for
from steps_effects import with_options
from steps_evening import menu_bar_menu, style_from_group
from steps_performer import band_db
from steps_services import button, load_free_pad, type_path

# --- the style player ---------------------------------------------------------------------------
# The metronome style's sections strike wood blocks (velocity 120 on the bar's first beat, 90 on
# the others), its percussion layer claves (80) on every beat: the blocks sound about 850 and
# 635 Hz, the claves 2.2 kHz, where the blocks have little.
BLOCKS_HZ, BLOCKS_WIDTH = 750, 250
CLAVES_HZ, CLAVES_WIDTH = 2200, 100


def style_heard(ev):
    """Four seconds of the running style (two bars of 4/4 at 120), after half a second for a
    change to reach the notes: the level of its wood blocks and of the claves' band."""
    x = ev.listen(4.5)[RATE // 2:]
    return {'blocks dB': round(band_db(x, BLOCKS_HZ, BLOCKS_WIDTH, flat=True), 1),
            'claves dB': round(band_db(x, CLAVES_HZ, CLAVES_WIDTH, flat=True), 1)}


def set_dynamics(ev, caption, end):
    """The dynamics slider under its "Dyn" caption pressed at one end (-1 left, 1 right), or
    double-clicked back to 0 (end 0); waits for the value shown beside the caption."""
    x, y, w, h = ev.a.extents(caption)
    # The slider, 100 pixels wide, stands 20 pixels under its caption's top.
    sx, sy = x + 50 + end * 49, y + 28
    ev.stage.click(sx, sy, double=end == 0)
    value = str(64 * end)
    wait_for(f'the dynamics shown as {value}', lambda: any(
        abs(ev.a.extents(n)[1] - y) < 4 for n in ev.a.find_all(role='label', name=value)), timeout=5)


@step
def the_styles_dynamics_move_its_drums_and_its_percussion_sounds_only_when_on(ev):
    """The drummer panel's "Metronome 4/4": its dynamics at +64 make the sections' wood blocks
    louder, at -64 softer; "Perc" on adds the claves of the percussion layer, which the
    dynamics leave as they are, and off takes them away."""
    ev.stage.key('ctrl+alt+b')
    style_from_group(ev, 'Metronome', 1, 'Metronome 4/4')
    caption = ev.a.find('the dynamics caption', role='label', name='Dyn')
    heard, perc = {}, False
    ev.click('Start/Stop')
    try:
        ev.heard_level('the metronome style heard', -50)
        heard['dynamics 0'] = style_heard(ev)
        set_dynamics(ev, caption, 1)
        heard['dynamics +64'] = style_heard(ev)
        set_dynamics(ev, caption, -1)
        heard['dynamics -64'] = style_heard(ev)
        ev.click('Perc')
        perc = True
        heard['dynamics -64, Perc on'] = style_heard(ev)
        set_dynamics(ev, caption, 0)
        heard['Perc on'] = style_heard(ev)
    finally:
        if perc:
            ev.click('Perc')
        set_dynamics(ev, caption, 0)
        ev.click('Start/Stop')
        ev.silence('silence after the style\'s Start/Stop', timeout=8)
        ev.stage.key('ctrl+alt+b')
    plain = heard['dynamics 0']
    up = heard['dynamics +64']['blocks dB'] - plain['blocks dB']
    down = heard['dynamics -64']['blocks dB'] - plain['blocks dB']
    added = heard['Perc on']['claves dB'] - plain['claves dB']
    kept = heard['dynamics -64, Perc on']['claves dB'] - heard['Perc on']['claves dB']
    if up < 2.5 or down > -8:
        raise StepFailed(f'the dynamics turn the wood blocks {up:+.1f} dB at +64 and {down:+.1f} dB at -64 '
                         f'(louder by 2.5 dB and softer by 8 dB wanted): {heard}')
    if added < 8:
        raise StepFailed(f'"Perc" on adds {added:+.1f} dB in the claves\' band, 8 dB or more wanted: '
                         f'the percussion layer sounds while off, or not when on: {heard}')
    if abs(kept) > 3:
        raise StepFailed(f'the dynamics at -64 move the percussion layer by {kept:+.1f} dB: {heard}')
    return {'dynamics +64 dB': round(up, 1), 'dynamics -64 dB': round(down, 1), 'Perc on dB': round(added, 1),
            'Perc at dynamics -64 dB': round(kept, 1)}


# --- the sample pads ----------------------------------------------------------------------------
def pads_played(ev, *keys):
    """The pads of keys pressed together: the levels of the plain and the looped pad's tones
    over the second second after the press, and a second from two seconds after their files'
    end."""
    mark = ev.stage.recorder.mark()
    ev.stage.key(*keys)
    until = fs.PAD_SECONDS + 3
    wait_for(f'{until} s after the pads were pressed', lambda: len(ev.stage.recorder.since(mark)) >= until * RATE,
             timeout=until + 10, interval=0.1)
    x = ev.stage.recorder.since(mark)

    def levels(start):
        part = x[int(start * RATE):int((start + 1) * RATE)]
        return [round(band_db(part, hz, 20, flat=True), 1) for hz in (fs.PLAIN_PAD_HZ, fs.LOOPED_PAD_HZ)]
    return levels(1), levels(fs.PAD_SECONDS + 2)


@step
def a_pad_at_full_volume_comes_back_one_shot_and_a_looped_pad_looped(ev):
    """Two pads of bank 1 given a four-second tone each, at the full volume 100 they start with;
    the second's "L" pressed. The bank read back from its table (Ctrl+1) and both pads pressed:
    the first at the level it had before, 40 dB down or more two seconds after its file's end;
    the second still sounding then, within 3 dB of its start."""
    ev.stage.key('Escape')  # the song list hidden: S is the sampler's key
    ev.stage.key('s')
    plain_song, looped_song = fs.pad_tones(ev.stage.home / 'Sound Pads')
    plain = load_free_pad(ev, plain_song)
    looped = load_free_pad(ev, looped_song)
    before, _ = pads_played(ev, plain)
    row = ev.a.extents(ev.a.find('the looped pad', role='label', name=looped_song.stem))[1]
    loop = wait_for('the looped pad\'s "L"', lambda: next(
        (n for n in ev.a.find_all(name='L') if abs(ev.a.extents(n)[1] - row) < 6), None))
    ev.a.click(loop)
    ev.stage.key('ctrl+1')  # bank 1 read again from the table
    try:
        start, later = pads_played(ev, plain, looped)
    finally:
        ev.click('Stop')
        ev.silence('silence after the pads\' Stop')
        ev.a.click(loop)
    for song in (plain_song, looped_song):
        with ev.popup_opens(f'the menu of the pad "{song.stem}"'):
            ev.a.click(ev.a.find(f'the pad "{song.stem}"', role='label', name=song.stem))
        ev.stage.key('Down', 'Down', 'Down', 'Return')  # "Delete from the database"
        ev.a.click(button(ev, 'Yes'))
        wait_for(f'"{song.stem}" taken off its pad', lambda: not ev.a.find_all(role='label', name=song.stem))
    ev.stage.key('s')
    figures = {'plain pad alone before dB': before[0], 'both after, plain and looped dB': start,
               'two seconds after their end dB': later}
    if abs(start[0] - before[0]) > 1.5 or before[0] < -40:
        raise StepFailed(f'the plain pad comes back from its bank at another level: {figures}')
    if later[0] > start[0] - 40:
        raise StepFailed(f'the plain pad at full volume still sounds after its file\'s end: {figures}')
    if later[1] < start[1] - 3 or start[1] < -40:
        raise StepFailed(f'the looped pad does not sound on past its file\'s end: {figures}')
    return figures


# --- the sound remap ----------------------------------------------------------------------------
def remap_window(ev):
    """Tools, Editor, "Tamboro Sound Remapping": the remapping window."""
    menu_bar_menu(ev, 'Tools')
    ev.stage.key('Down', 'Down', 'Right', *['Down'] * 6, 'Return')
    return ev.a.find('the remapping window', name='Tamboro Sound Remapping', timeout=10)


def close_remap_window(ev):
    """Esc and "Yes": closed without writing the user's remap file."""
    ev.stage.key('Escape')
    ev.a.click(button(ev, 'Yes'))
    wait_for('the remapping window closed', lambda: not ev.a.find_all(name='Tamboro Sound Remapping'))


def remapped_heard(ev, song):
    """The song played: how far its long note keeps its level (dB from its first 0.3 s to
    1.5-2.5 s after its start) and the pitch of its cowbells."""
    mark = ev.stage.recorder.mark()
    ev.open_song(song)
    ev.caption_shows(song.stem)
    length = fs.COWBELLS[-1] + 1.5
    wait_for('the song heard to its end', lambda: len(ev.stage.recorder.since(mark)) >= (length + 1) * RATE,
             timeout=length + 15, interval=0.1)
    ev.click('STOP')
    x = ev.stage.recorder.since(mark)
    times = onsets(x, threshold_db=-50)  # the piano's note starts softly
    if not times:
        raise StepFailed(f'nothing heard of "{song.stem}"')
    at = int(times[0] * RATE)
    held = rms_db(x[at + int(1.5 * RATE):at + int(2.5 * RATE)]) - rms_db(x[at:at + int(0.3 * RATE)])
    bells = int((times[0] + fs.COWBELLS[0] - 0.5) * RATE)
    bell = x[bells:bells + int(0.4 * RATE)]
    return {'note held dB': round(held, 1), 'cowbell Hz': round(pitch(bell), 1), 'cowbell dB': round(rms_db(bell), 1)}


@step
def the_remap_tables_replace_a_songs_voice_and_its_drum_kit(ev):
    """A remap file imported in the remapping window: piano to flute for the voices, standard
    kit to TR-808 for the drum kits. A song asking for the piano holds a note as a flute holds
    it (within 6 dB after two seconds, where the piano falls 20 dB and more), and its cowbells
    ring at the TR-808's pitch (834 Hz, the standard kit's 420) within a semitone. Restore
    then empties both tables again, and the song sounds its own piano and kit."""
    song = fs.remap_song(ev.stage.home / 'Sound Remap')
    window = remap_window(ev)
    ev.a.click(ev.a.find('"Import"', name='Import', within=window))
    type_path(ev, fs.remap_file(ev.stage.home / 'Sound Remap'))
    close_remap_window(ev)
    try:
        remapped = remapped_heard(ev, song)
    finally:
        window = remap_window(ev)
        ev.a.click(ev.a.find('"Restore"', name='Restore', within=window))
        ev.a.click(button(ev, 'Yes'))
        close_remap_window(ev)
    own = remapped_heard(ev, song)
    figures = {'remapped': remapped, 'own sounds': own}
    if remapped['note held dB'] < -6 or own['note held dB'] > -12:
        raise StepFailed(f'the remapped voice does not hold its note as a flute, or the piano does: {figures}')
    for heard, kit in ((remapped, fs.TR808_KIT), (own, fs.STANDARD_KIT)):
        if heard['cowbell dB'] < -50 or abs(semitones(max(heard['cowbell Hz'], 1), fs.COWBELL_HZ[kit])) > 1:
            raise StepFailed(f'the cowbells do not ring at kit {kit}\'s {fs.COWBELL_HZ[kit]} Hz: {figures}')
    return figures


# --- the digital piano ----------------------------------------------------------------------------
# "Pad & Bells" layers a warm pad (part 1, channel 1) and tubular bells an octave up (part 2,
# channel 2) over the whole keyboard. C4 played: the pad sounds 262 Hz, where the bells have
# next to nothing, the bells a partial at 642 Hz, 30 dB over the pad there (FluidSynth's
# TimGM6mb).
PIANO_KEY = 60
BELLS_HZ = 642


def layers_heard(ev):
    """C4 played on the keyboard for two seconds: the levels at the pad's and the bells' pitch
    over its second second."""
    mark = ev.stage.recorder.mark()
    ev.stage.play_keys((0x90, PIANO_KEY, 100))
    try:
        wait_for('two seconds of the key', lambda: len(ev.stage.recorder.since(mark)) >= 2 * RATE, timeout=12,
                 interval=0.05)
    finally:
        ev.stage.play_keys((0x80, PIANO_KEY, 0))
    x = ev.stage.recorder.since(mark)[RATE:2 * RATE]
    ev.silence('the key\'s sound ended', timeout=10)
    return {'pad dB': round(band_db(x, note_hz(PIANO_KEY)), 1), 'bells dB': round(band_db(x, BELLS_HZ), 1)}


@step
def a_muted_piano_part_takes_nothing_from_the_keyboard(ev):
    """The options' MIDI input set to the stage's keyboard; the piano panel's COMBI "Pad & Bells"
    played: both layers heard. The bells' part muted ("M" on its row): the bells 12 dB or more
    down, the pad within 3 dB of what it was."""
    def judged():
        ev.stage.key('ctrl+alt+w')
        name = ev.a.find('the first COMBI on the piano panel', role='label', name='Grand Piano')
        nx, ny, nw, nh = ev.a.extents(name)
        up = min((n for n in ev.a.find_all(role='filler', name='>')
                  if abs(ev.a.extents(n)[1] - ny) < nh and ev.a.extents(n)[0] > nx),
                 key=lambda n: ev.a.extents(n)[0])
        for _ in range(4):  # the fifth COMBI of the default bank
            ev.a.click(up)
        ev.a.find('the COMBI "Pad & Bells" on the piano panel', role='label', name='Pad & Bells')
        both = layers_heard(ev)
        # The mute buttons of the parts' rows, under the COMBI's name: the second part's.
        mutes = sorted((n for n in ev.a.find_all(name='M') if ev.a.extents(n)[1] > ny), key=lambda n: ev.a.extents(n)[1])
        mute = mutes[1]
        ev.a.click(mute)
        time.sleep(0.5)  # the panel's status timer takes the mute in at its next tick, 200 ms
        try:
            muted = layers_heard(ev)
        finally:
            ev.a.click(mute)
            ev.stage.key('ctrl+alt+w')
        figures = {'both layers': both, 'bells muted': muted}
        if min(both.values()) < -50:
            raise StepFailed(f'"Pad & Bells" does not sound both its layers from the keyboard: {figures}')
        if muted['bells dB'] > both['bells dB'] - 12 or abs(muted['pad dB'] - both['pad dB']) > 3:
            raise StepFailed(f'the muted bells still sound, or the pad changed with them: {figures}')
        return figures
    return with_options(ev, {'MidiIn': '1'}, judged)

