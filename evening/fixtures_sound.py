"""The sound steps' files, made with outside tools: two short pad tones, a song asking for a
piano and the standard drum kit, and a remap file (.tmap) that replaces both."""
import pathlib

import mido

from fixtures import _ffmpeg, new_midi, saved_midi

PLAIN_PAD_HZ, LOOPED_PAD_HZ = 880, 1320
PAD_SECONDS = 4

# The song's sounds and their replacements: General MIDI programs and drum kits.
PIANO, FLUTE = 0, 73
STANDARD_KIT, TR808_KIT = 0, 25
REMAP_NOTE = 69            # A4: the piano's (or the flute's) one long note
COWBELL = 56               # rings at its own pitch, an octave higher in the TR-808 kit
COWBELL_HZ = {STANDARD_KIT: 420, TR808_KIT: 834}   # as FluidSynth plays them from TimGM6mb
NOTE_SECONDS = 3.0
COWBELLS = (4.0, 4.5, 5.0)   # half a second after the note's end


def pad_tones(folder):
    """Two WAVs of four seconds, each a tone of its own: the plain pad's and the looped pad's."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    out = []
    for name, hz in (('Pad Plain.wav', PLAIN_PAD_HZ), ('Pad Looped.wav', LOOPED_PAD_HZ)):
        _ffmpeg('-f', 'lavfi', '-i', f'sine=frequency={hz}:duration={PAD_SECONDS}:sample_rate=44100',
                '-af', 'volume=0.5', '-c:a', 'pcm_s16le', str(folder / name))
        out.append(folder / name)
    return out


def remap_song(folder):
    """Channel 1 asks for the piano and holds one note three seconds; then channel 10 asks for
    the standard kit and strikes three cowbells."""
    mid = new_midi()
    track = mid.tracks[0]
    track.append(mido.Message('program_change', channel=0, program=PIANO, time=0))
    track.append(mido.Message('program_change', channel=9, program=STANDARD_KIT, time=0))
    beat = 480 * 2  # ticks a second at 120 BPM
    track.append(mido.Message('note_on', channel=0, note=REMAP_NOTE, velocity=100, time=beat // 2))
    track.append(mido.Message('note_off', channel=0, note=REMAP_NOTE, velocity=0, time=int(NOTE_SECONDS * beat)))
    now = 0.5 + NOTE_SECONDS
    for at in COWBELLS:
        track.append(mido.Message('note_on', channel=9, note=COWBELL, velocity=110, time=int((at - now) * beat)))
        track.append(mido.Message('note_off', channel=9, note=COWBELL, velocity=0, time=0))
        now = at
    track.append(mido.MetaMessage('end_of_track', time=beat))
    return saved_midi(mid, folder, 'Sound Remap.mid')


def remap_file(folder):
    """A remap file whose first voice entry turns the piano into the flute and whose first kit
    entry turns the standard kit into the TR-808: 256 records of 128 bytes, voices and kits
    interleaved, every other entry empty (255)."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    records = bytearray()
    for n in range(256):
        entry = {0: (PIANO, 0, FLUTE, 0), 1: (STANDARD_KIT, 0, TR808_KIT, 0)}.get(n, (255, 255, 255, 255))
        records += bytes(entry) + bytes(124)
    path = folder / 'Flute and 808.tmap'
    path.write_bytes(bytes(records))
    return path
