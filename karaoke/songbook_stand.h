#pragma once
#include <cstdint>

class QTextDocument;

namespace tb {

// The music stand in songbook mode follows the singing on the songbook the last generation
// loaded into it: the lines sung and the sung part of the current one in the highlight
// colour, by the lyric ranges the generation recorded (so with or without spacer lines).

// A new songbook on the stand: nothing is coloured yet.
void StartSongbookStand();
// Puts each line break of the songbook loaded into the view in a block of its own, with the
// same positions: a colour change then lays out its line, not the whole songbook.
void SplitSongbookLines(QTextDocument& view);
// One display tick: colours what was sung since the last one. firstVisibleLine is the view's
// top line; true when the caller is to scroll the stand down by one line.
bool FollowLyricsInMusicStand(QTextDocument& view, int32_t firstVisibleLine);
// Every lyric line back in the lyrics colour, after a jump of the song; the caller scrolls
// to the top. The coloured progress is kept.
void ResetMusicStandColors(QTextDocument& view);
// The line of the document that holds the character at position (line breaks counted).
int32_t DocumentLineAt(const QTextDocument& view, int position);

}  // namespace tb
