#pragma once
#include <string>

namespace tb {

// An audio song's timed syllables from its SYLT frame or from the program's own sync block
// ("syltPry" picks which comes first), with the lyric lines and count-down times built from
// them. keepAsRead: take every syllable, also those past the song's length. The model's
// CurrentLine ends at the last line built.
void ReadMp3SyltLyrics(const std::string& path, bool keepAsRead);
// The own sync block's syllables with their lines; false when the file has none.
bool LoadLinesFromSyncBlock(const std::string& path);
// Turns each line break into an entry of its own before the line's first syllable, which is
// placed 85 % of the way from the break to the syllable after it.
void SplitSyllableLineBreaks();

}  // namespace tb
