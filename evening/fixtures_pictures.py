"""The files of the pictures' steps: a picture of one colour to link to a song."""
import pathlib

from fixtures import _ffmpeg

# The linked picture's green: the theme's stage picture and the ground colour have none of it.
MEADOW_RGB = (40, 200, 60)


def meadow_picture(folder):
    """A JPG of one green, 800 x 600."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / 'Evening Meadow.jpg'
    r, g, b = MEADOW_RGB
    _ffmpeg('-f', 'lavfi', '-i', f'color=c=0x{r:02x}{g:02x}{b:02x}:size=800x600:duration=1',
            '-frames:v', '1', '-q:v', '2', str(path))
    return path
