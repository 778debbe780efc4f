"""The songs of the views' steps: a KAR long enough to change the display mode while it sings,
and a folder of stems long enough to be panned, saved and heard again."""
import fixtures
import fixtures_performer as fp

STEMS_FOLDER = 'Panned Stems'   # the multitrack song's title is its folder's name


def long_kar(folder):
    """A KAR of a minute, a syllable a beat, made once."""
    path = folder / 'Evening Long Karaoke.kar'
    if not path.exists():
        folder.mkdir(parents=True, exist_ok=True)
        fixtures._song(fixtures.KAR_NOTE, 60, 'text').save(path)
    return path


def panned_stems(home):
    """The multitrack's folder in home: the three stems of a tone each, a minute long."""
    folder = home / STEMS_FOLDER
    paths = sorted(folder.glob('*.wav'))
    return paths if len(paths) == len(fp.STEM_HZ) else fp.stems(folder, seconds=60)
