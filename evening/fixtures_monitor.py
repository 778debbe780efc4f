"""The audience monitor's songs of the evening: a KAR of many short lines with a rest among
them, for the monitor's layout at small sizes."""
import mido

from fixtures import new_midi, saved_midi

# Two syllables a line, a beat each; the rest stands before line REST_BEFORE.
LINES = ['Jolly good', 'Happy days', 'Gypsy joy', 'Pretty boy', 'Jumping high', 'Tidy play',
         'Yummy day', 'Kindly go', 'Yearly jig', 'Holy gray', 'Judy sings', 'Lofty ping']
REST_BEFORE = 6
REST_BEATS = 8
NOTE = 67


def lines_kar(folder):
    """Twelve lines sung on the melody channel (4), whose notes the count-down waits for, a rest
    of eight beats before the seventh."""
    mid = new_midi()
    track = mid.tracks[0]
    track.append(mido.MetaMessage('text', text='@KMIDI KARAOKE FILE', time=0))
    track.append(mido.MetaMessage('text', text='@TEvening Lines', time=0))
    for i, line in enumerate(LINES):
        first, second = line.split(' ')
        for j, syllable in enumerate((first + ' ', second + ' ')):
            rest = 480 * REST_BEATS if i == REST_BEFORE and j == 0 else 0
            track.append(mido.MetaMessage('text', text=('/' if i and j == 0 else '') + syllable, time=rest))
            track.append(mido.Message('note_on', channel=3, note=NOTE, velocity=100, time=0))
            track.append(mido.Message('note_off', channel=3, note=NOTE, velocity=0, time=480))
    track.append(mido.MetaMessage('end_of_track', time=0))
    return saved_midi(mid, folder, 'Evening Lines.kar')
