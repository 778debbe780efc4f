/*
 * Answers the MIDI engine from the song database's shared state: the current song's slot, settings
 * and locators. LoadMidiSongParams comes first, as it fills the settings the other methods read
 * and hands the locators and key to the engine's tables. TakeStoredLocatorPositions later brings
 * the engine's positions back.
 */
#include "songdb/song_params_link.h"

#include <mutex>

#include "core/error_log.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "platform/dao/dao_value.h"
#include "songdb/midi_song_params.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace tb {

void SongDbLoadParams::LoadMidiSongParams() {
  try {
    // Qualified with tb:: to reach the free function; the bare name would call this method again.
    tb::LoadMidiSongParams();
  } catch (const dao::DaoError& e) {
    LogError({e.number, e.what(), "LoadMidiSongParams"}, CurrentSongSlot().File);
  }
  const SongSettings& s = CurrentSongSettings();
  // Taken after the database call, so this lock is not held while the song's row is being read.
  std::lock_guard lock(EngineMutex());
  SongParamsState& engine = SongTextData().Params;
  // Reached after a logged failure too, so the engine's table is overwritten and does not keep the
  // previous song's locators.
  engine.StoredLocatorsInUse = s.LocatorsLoaded;
  engine.LinkedMidiFlag = false;
  engine.SongKeyText = s.KeyText;
  for (int i = 1; i <= 10; ++i) {
    engine.SongLocator[i].position = Locators().Current[i].Position;
    engine.SongLocator[i].name = Locators().Current[i].Name;
  }
}

void SongDbLoadParams::ClearSongEvents() { tb::ClearSongEvents(); }
std::string SongDbLoadParams::GivenTitle() { return CurrentSongSlot().Title; }
std::string SongDbLoadParams::Author() { return CurrentSongSettings().Author; }
std::string SongDbLoadParams::Interpreter() { return CurrentSongSettings().Interpreter; }
bool SongDbLoadParams::SecondTrack() { return CurrentSongSettings().SecondTrackPresent; }
std::string SongDbLoadParams::SecondTrackPath() { return CurrentSongSettings().SecondTrackFile; }
int SongDbLoadParams::SecondTrackVolume() { return CurrentSongSettings().SecondTrackVolume; }
void SongDbLoadParams::SetSecondTrackVolume(int value) {
  // Kept as a byte, so the value must lie within 0 to 255; 300 would arrive as 44.
  CurrentSongSettings().SecondTrackVolume = static_cast<uint8_t>(value);
}
// Drops the flag alone: path and volume stay readable, so callers have to ask SecondTrack first.
void SongDbLoadParams::ClearSecondTrack() { CurrentSongSettings().SecondTrackPresent = false; }
bool SongDbLoadParams::StyleAccompaniment() { return CurrentSongSettings().StyleFlag; }
uint8_t SongDbLoadParams::StyleByte() { return CurrentSongSettings().StyleBytes[2]; }
int32_t SongDbLoadParams::ChordTransposition() { return CurrentSongSettings().ChordOffset; }
std::string SongDbLoadParams::MediaPath() { return CurrentSongSettings().LinkedMedia; }
void SongDbLoadParams::SetMediaPath(const std::string& path) { CurrentSongSettings().LinkedMedia = path; }
std::string SongDbLoadParams::SongTextFile() { return CurrentSongSettings().LinkedTextFile; }
void SongDbLoadParams::ForgetSongTextFile() { CurrentSongSettings().LinkedTextFile.clear(); }
int SongDbLoadParams::StartLocator() { return Locators().StartLocator; }
void SongDbLoadParams::TakeStoredLocatorPositions() {
  std::lock_guard lock(EngineMutex());
  const SongParamsState& engine = SongTextData().Params;
  // Without stored locators the engine's table holds the file's own markers, which must not
  // replace the database side's positions.
  if (!engine.StoredLocatorsInUse) return;
  for (size_t i = 1; i <= 10; ++i) Locators().Current[i].Position = engine.SongLocator[i].position;
}
// A MIDI song has locators when its row holds them: the load then took them.
bool SongDbLoadParams::HasLocators() { return CurrentSongSettings().LocatorsLoaded; }
int32_t SongDbLoadParams::SongDatabaseId() { return CurrentSongSlot().Id; }

}  // namespace tb
