#pragma once

namespace tb {

// Display mode 9: six centred lines, the three sung ones in the sung colour, the current one
// with its sung part painted over it, and the two after it; the page moves up line by line.
void DrawKaraokeLineByLine();

}  // namespace tb
