#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// What a song load writes besides the song model.
struct SongLoadState {
  // From the opening of the file to the end of the labels.
  std::atomic<bool> LoadingSong{false};
  bool StopAfterSong = false;  // stop when this song ends
  bool MelodyOff = false;      // play the song without its melody
  bool CdgFound = false;       // a CD+G file lies beside the song
  bool SongEventsLoaded = false;
  float MsPerTickFirstTempo = 1.0f;
  float MsPerTickAverageTempo = 1.0f;
  std::string CurrentSongPath;
  void reset();
};
SongLoadState& LoadState();

// What a load needs of the main window, its panels and the song list the song came from.
// UI thread. The defaults stand in until the window registers: no window, nothing shown.
struct LoadWindowLink {
  virtual ~LoadWindowLink() = default;
  // The song list and the panels.
  virtual bool ListStopsAfterSong() { return false; }
  virtual bool ListMelodyOff() { return false; }
  // A one-shot melody-off of the song loaders; reading it clears it.
  virtual bool TakeMelodyOffRequest() { return false; }
  virtual bool DjPanelShown() { return false; }
  virtual bool SamplerPictureShown() { return false; }
  virtual bool RecordingPanelShown() { return false; }  // MidiRecordingCtl1
  virtual bool KaraokeMode() { return false; }          // the karaoke mode of the menus
  virtual bool TracksWindowOpen() { return false; }
  virtual bool LinkedMediaFlag() { return false; }
  // Crossfade and cover.
  virtual int CrossfadeState() { return 0; }
  virtual void StopMixingTimer() {}
  virtual bool CoverLocked() { return false; }
  virtual int CoverSet() { return 0; }
  virtual void SetCoverSet(int set) { (void)set; }  // ComboCover, its change handler held off
  // Controls.
  virtual void ShowNotification(const std::string& text) { (void)text; }  // LabelSave, TimerNotify
  virtual void StopDisplayTimer() {}   // TimerLed
  virtual void StartDisplayTimer() {}
  // LabelSave, the second-track button and frame.
  virtual void HideLoadNotices() {}
  virtual void HideVideoLogos(bool unloadOverlay) { (void)unloadOverlay; }
  virtual void HideCdgPicture() {}     // ImageCDG
  virtual void ClearDebugBox() {}      // LABELdebug
  virtual void HideMusicStand() {}     // LeggioRTF, here and on the karaoke monitor
  // The audio, video, web-video, linked-media and level-display flags of the last song.
  virtual void ClearSongFlags() {}
  enum class Label { LabelTitle, LabelAuthor, LabelInterpreter, LabelCurrent, TotMillsc };
  virtual void SetCaption(Label label, const std::string& text) { (void)label, (void)text; }
  virtual void SetMainBackground(bool force) { (void)force; }
  virtual void RefreshLocatorButtons() {}
  virtual void ShowQuantizeMode() {}
  virtual void HideChannelDetail() {}   // ChannelDetailInterface
  virtual void EnableSaveButton() {}    // CmdSaveVirtually
  virtual void ShowEventsLabel() {}     // LabelEvents
  virtual void ShowZoomPicture() {}     // Imagezoom
  virtual void InitEDIT() {}
  virtual void InitNewSong() {}         // FormMidiTracks
};

// The song's stored settings and its companions in the song database.
struct SongParamsLink {
  virtual ~SongParamsLink() = default;
  virtual void LoadMidiSongParams() {}
  virtual void ClearSongEvents() {}
  virtual bool LoadSongEvents(const std::string& path) { return (void)path, false; }
  // The title the song lists or the database give with the song; empty when none.
  virtual std::string GivenTitle() { return {}; }
  virtual std::string Author() { return {}; }
  virtual std::string Interpreter() { return {}; }
  virtual bool SecondTrack() { return false; }
  virtual std::string SecondTrackPath() { return {}; }
  virtual void ClearSecondTrack() {}
  virtual bool StyleAccompaniment() { return false; }
  virtual int32_t ChordTransposition() { return 0; }
  virtual std::string SongTextFile() { return {}; }
  virtual void ForgetSongTextFile() {}
  virtual int StartLocator() { return 0; }  // 1 to 10, 0 none
};

// The lyrics and chords of the karaoke engine.
struct LyricsLoadLink {
  virtual ~LyricsLoadLink() = default;
  virtual void ResetLyrics() {}
  virtual void PrepareMidiLyrics() {}
  virtual int16_t ulcaseKar() { return 0; }
  virtual void SetLyricsCase(bool toLower) { (void)toLower; }
  virtual std::string FormatTimeString(int32_t value, bool inMs, bool withHours) {
    return (void)value, (void)inMs, (void)withHours, "";
  }
  virtual void MapChordsToLyricLines() {}
  virtual void DetectItalianChordNotation() {}
  virtual void NormalizeChordNotation(bool flag) { (void)flag; }
  // Runs the chord detector; its chord count, nothing when it could not run.
  virtual std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments) {
    return (void)arguments, std::nullopt;
  }
  virtual void ClearChordGrid(bool refresh) { (void)refresh; }
};

// The audio player's second track and text file, and the web monitor.
struct LoadPlayersLink {
  virtual ~LoadPlayersLink() = default;
  virtual bool LoadSecondTrack() { return true; }
  virtual void ShowSongTextFile() {}
  virtual void CheckInitSongWebMonitor(int number) { (void)number; }
};

// nullptr puts the default back.
void SetLoadWindowLink(LoadWindowLink* link);
void SetSongParamsLink(SongParamsLink* link);
void SetLyricsLoadLink(LyricsLoadLink* link);
void SetLoadPlayersLink(LoadPlayersLink* link);

// The companion file base + extension, its extension in any case of its letters (the exact
// one first); nothing when there is none.
std::optional<std::string> FindCompanionFile(const std::string& base, const std::string& extension);

// Makes the MIDI, KAR or MGV file the current song. quiet leaves out the song's stored
// settings and ends after the labels; eventsOnly neither stops the current song nor loads
// a second track and ends after the conversion. A call while a load runs is refused. UI thread.
void LoadSong(const std::string& path, bool quiet, bool eventsOnly);

}  // namespace tb
