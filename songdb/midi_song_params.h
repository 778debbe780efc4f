#pragma once

namespace tb {

// Reads the current song's stored settings (CurrentSongSlot().Id) into the channel state,
// the song settings and the main window, before a MIDI file is opened. A song without a
// row gets the reset values. A value missing from a row (Null, empty or short) counts as
// not stored and never stops the rest of the row from loading; a database that cannot be
// read raises dao::DaoError after the reset.
void LoadMidiSongParams();
// The per-channel song parameters and the song-level mixer values back to their defaults:
// every channel with allChannels, else the unlocked ones.
void ResetChannelParams(bool allChannels);

}  // namespace tb
