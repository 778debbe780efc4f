"""The songs of steps_web.py, made by ffmpeg and written as the program's MP3+ files are."""
import pathlib
import struct
import subprocess
import tempfile

# The song and its second track each hold a tone of their own, far apart enough that two
# semitones up or down neither reaches the other's band.
SONG_HZ, SECOND_HZ = 300.0, 1000.0


def _tone_mp3(path, hz, seconds):
    subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                    f'sine=frequency={hz}:sample_rate=44100:duration={seconds}', '-af', 'volume=0.4',
                    '-c:a', 'libmp3lame', '-b:a', '128k', '-id3v2_version', '0', str(path)], check=True)


def _syncsafe(n):
    return bytes((n >> s) & 0x7F for s in (21, 14, 7, 0))


def second_track_song(folder, seconds=60):
    """An MP3+ song: the song's tone, and its second track's tone in the GEOB frame of its
    ID3v2.3 tag behind the owner "TAIMP3", its version and 256 zero bytes."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Two Tracks.mp3'
    with tempfile.TemporaryDirectory() as tmp:
        main, second = pathlib.Path(tmp) / 'main.mp3', pathlib.Path(tmp) / 'second.mp3'
        _tone_mp3(main, SONG_HZ, seconds)
        _tone_mp3(second, SECOND_HZ, seconds)
        track = second.read_bytes()
        body = b'\0' * 4 + b'TAIMP3' + b'1000001' + b'\0' * 256 + track + b'\0' * 256
        frame = b'GEOB' + struct.pack('>I', len(body)) + b'\0\0' + body
        path.write_bytes(b'ID3\x03\x00\x00' + _syncsafe(len(frame)) + frame + main.read_bytes())
    return path


PICTURE_RGB = (30, 160, 40)


def random_pictures(folder):
    """A folder of two JPG pictures of one green, for the random backgrounds."""
    from PIL import Image
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name in ('Meadow One.jpg', 'Meadow Two.jpg'):
        Image.new('RGB', (640, 360), PICTURE_RGB).save(folder / name, quality=95)
    return folder
