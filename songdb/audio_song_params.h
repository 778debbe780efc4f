#pragma once

namespace tb {

// Reads the stored settings of the current song (CurrentSongSlot().Id) when it is not a MIDI
// song: audio, multitrack, video, web-video, text, picture and PDF songs. The values go into
// the song settings, the audio players and the main window's mixer; a song without a row
// (or a database that cannot be read) gets the defaults. A value missing from a row (Null,
// empty, short or not convertible) keeps its reset value and never stops the rest of the row.
// WebVideo: the song plays in the web-video page, so its sound never passes the audio players.
void LoadAudioSongParams(bool WebVideo);

}  // namespace tb
