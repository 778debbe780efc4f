"""A small library of the evening, made with mido: six MIDI songs whose titles all hold one
word, once at their start and elsewhere further in, and among them a song that pans its one
channel hard right on every beat."""
import mido

from fixtures import new_midi, saved_midi

WORD = 'Lantern'
TITLES = ['Lantern Waltz', 'Amber Lantern', 'The Paper Lantern', 'Red Lantern Blues', 'Under The Lantern',
          'Old Lantern Road']
PAN_TITLE = 'Red Lantern Blues'
PAN_NOTE = 69             # A4, 440 Hz, on channel 1
FOLDER = 'Lantern Library'


def _beats(title, note, seconds, pan=None):
    """A song named by its track that strikes its note on channel 1 every beat, the song's
    pan controller sent before each beat when pan is given."""
    mid = new_midi()
    track = mid.tracks[0]
    track.append(mido.MetaMessage('track_name', name=title, time=0))
    track.append(mido.Message('program_change', channel=0, program=0, time=0))
    for _ in range(int(seconds / 0.5)):
        if pan is not None:
            track.append(mido.Message('control_change', channel=0, control=10, value=pan, time=0))
        track.append(mido.Message('note_on', channel=0, note=note, velocity=100, time=0))
        track.append(mido.Message('note_off', channel=0, note=note, velocity=0, time=440))
        track.append(mido.Message('note_on', channel=0, note=note, velocity=0, time=40))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return mid


def file_name(k):
    """The file of the k-th title: named apart from its title, the title in its track name,
    so that the library's files come in (and take their IDs) in an order of no title."""
    return f'Lamp {k + 1}.mid'


def library(home):
    """The library's folder in home, made once: each title a file of its own, the pan song a
    minute long, panned to the right (127) by the song itself."""
    folder = home / FOLDER
    if not folder.is_dir():
        for k, title in enumerate(TITLES):
            if title == PAN_TITLE:
                saved_midi(_beats(title, PAN_NOTE, 60, pan=127), folder, file_name(k))
            else:
                saved_midi(_beats(title, 60 + 2 * k, 4), folder, file_name(k))
    return folder
