#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// What the transport and the song load need of the players, displays and windows around a
// song. Each owner registers its implementation; until then the defaults stand in: nothing
// plays, nothing is open, nothing is shown. Everything here runs on the UI thread.

enum class FocusTarget { MSfilesgrid, Picture1, MediaExplorer };

// The main window: its flags, panels, labels, focus and pictures, and the song list the
// song came from.
struct PlayerWindowLink {
  virtual ~PlayerWindowLink() = default;
  virtual bool Visible() { return false; }
  virtual bool FadeOutRunning() { return false; }
  virtual void DisableFadeOutTimer() {}
  // The song was loaded by the automatic advance to the next song in the list.
  virtual bool LoadedByAutoAdvance() { return false; }
  // A picture chosen in the sample player is on show.
  virtual bool SamplerPictureShown() { return false; }
  virtual bool MediaExplorerIsView() { return false; }  // the media explorer is the song view
  virtual bool FrameListVisible() { return false; }
  virtual int CheckLockList() { return 0; }             // 1: the song list is locked
  virtual bool FrameMixerVisible() { return false; }
  virtual bool MelodyBarVisible() { return false; }     // MelodyBarPICALL
  // The song list and the panels.
  virtual bool ListStopsAfterSong() { return false; }
  virtual bool ListMelodyOff() { return false; }
  // A one-shot melody-off of the song loaders; reading it clears it.
  virtual bool TakeMelodyOffRequest() { return false; }
  virtual bool DjPanelShown() { return false; }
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
  virtual void SetFocus(FocusTarget target) { (void)target; }
  virtual void ShowNotification(const std::string& text) { (void)text; }  // LabelSave, TimerNotify
  virtual void StopDisplayTimer() {}   // TimerLed
  virtual void StartDisplayTimer() {}
  // LabelSave, the second-track button and frame.
  virtual void HideLoadNotices() {}
  virtual void HideCdgPicture() {}     // ImageCDG
  virtual void ClearDebugBox() {}      // LABELdebug
  // LeggioRTF hidden, then its auto-scroll timer TimerAutoLeggio disabled.
  virtual void HideMusicStand() {}
  virtual void ScrollMusicStandToTop() {}
  virtual void HideCommandTablet() {}
  virtual void HidePictureLogVid() {}
  virtual void HideImageLogo() {}
  virtual void ShowImageCDG() {}
  virtual void MoveCircleText(int top, int left) { (void)top, (void)left; }
  virtual void ShowBarBeat(const std::string& caption) { (void)caption; }  // LabelTsig(1)
  virtual void HideFrameList() {}
  virtual void Move_barraAccordi() {}
  // The audio, video, web-video, linked-media and level-display flags of the last song.
  virtual void ClearSongFlags() {}
  enum class Label { LabelTitle, LabelAuthor, LabelInterpreter, LabelCurrent, TotMillsc };
  virtual void SetCaption(Label label, const std::string& text) { (void)label, (void)text; }
  virtual void RefreshLocatorButtons() {}
  virtual void ShowQuantizeMode() {}
  virtual void HideChannelDetail() {}   // ChannelDetailInterface
  virtual void EnableSaveButton() {}    // CmdSaveVirtually
  virtual void ShowEventsLabel() {}     // LabelEvents
  virtual void ShowZoomPicture() {}     // Imagezoom
  virtual void InitNewSong() {}         // FormMidiTracks
  // Background: the picture becomes the default background, the current background and
  // the setting "ImageKar".
  virtual void LoadDefaultBackground(const std::string& path) { (void)path; }
  virtual std::string CurrentBackground() { return {}; }
  // The default background scaled by ResizePicture to the window less the height its layout
  // reserves at the bottom (crop from ImageCropTable, margin 251 beside the mixer), and made
  // the window's Picture.
  virtual void ShowBackground(int crop, int margin) { (void)crop, (void)margin; }
  // The song's own picture, marked as shown, scaled and made the Picture in the same way.
  virtual void ShowSongPicture(const std::string& path, int crop, int margin) {
    (void)path, (void)crop, (void)margin;
  }
  virtual void SetMainBackground(bool force) { (void)force; }
  virtual void SetDxView1Running(bool on) { (void)on; }                      // SET_RUN_ONOFF
  virtual void SetDxView1Background(const std::string& path) { (void)path; }  // SET_BK_IMAGE
  // A window-size command asked for the background to be refitted; asking clears it.
  virtual bool TakeRefitRequest() { return false; }
  virtual void RefitMainBackground() {}
  virtual void SetVbkRecValue(bool value) { (void)value; }  // dispatch member 0x6803001E
};

enum class LyricView { DxView1, DxViewK };

// The karaoke engine with its lyrics and chords, the karaoke monitor, the chord bar and the
// songbook.
struct KaraokeDisplayLink {
  virtual ~KaraokeDisplayLink() = default;
  virtual void ClearAudioLyricsSyncArmed() {}
  virtual void ClearLyricLines() {}
  virtual void ClearDxViewLyrics() {}
  // The per-song display counters of the karaoke screen, the monitor and the chord bar.
  virtual void ResetSongDisplayCounters() {}
  virtual void SetSongbookMode() {}
  virtual void SetBallHidden(bool hidden) { (void)hidden; }
  virtual void FireKaraokeAnimation(LyricView view, int mode, int speed) {
    (void)view, (void)mode, (void)speed;
  }
  virtual void PrepareMelodyBar() {}
  // Lyrics and chords of a loaded song.
  virtual void ResetLyrics() {}
  virtual void PrepareMidiLyrics() {}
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
  // Karaoke monitor.
  virtual bool KarMonitorOpen() { return false; }
  virtual void SetSongDisplayMark(bool inUse) { (void)inUse; }
  virtual void HideMonitorMusicStand() {}
  virtual void HideMonitorPictureLogVid() {}
  virtual void HideMonitorLogo2() {}
  virtual void ClearMonitorScreen(int32_t bgr) { (void)bgr; }  // DxViewK CLEARSCREEN
  virtual void SetKarMonitorBackground(bool keep) { (void)keep; }
};

// The audio player and the audio control.
struct AudioPlayerLink {
  virtual ~AudioPlayerLink() = default;
  virtual void StopAudioPlayers() {}
  virtual void StopAudioSong() {}
  virtual bool PlayerPlaying(int player) { return (void)player, false; }
  virtual void PlayPlayer(int player) { (void)player; }
  // False when the song's second track could not be loaded.
  virtual bool LoadSecondTrack() { return true; }
  // The second track's pending start delay, ms.
  virtual int32_t SecondTrackDelay() { return 0; }
  virtual void SetSecondTrackDelay(int32_t ms) { (void)ms; }
  virtual void ShowSongTextFile() {}
  // Member 64 of the MIDI object: closes a SoundFont stream player.
  virtual void CloseSoundFontPlayer(int player) { (void)player; }
};

// Video playback, its lyric overlay window and the web monitor with its frame pipes.
struct VideoLink {
  virtual ~VideoLink() = default;
  virtual void StopVideo(bool keep) { (void)keep; }
  virtual void LoadSongVideo(const std::string& path, bool sync) { (void)path, (void)sync; }
  virtual void PlayVideo(bool loop) { (void)loop; }
  virtual void UnloadOverlayForm() {}
  virtual bool WebMonitorOn() { return false; }
  virtual void CheckInitSongWebMonitor(int number) { (void)number; }
  virtual void CloseCdgFramePipe() {}
  virtual void DestroyVideoFramePipe() {}
};

// The current song's stored parameters and companions in the song database, its locators
// and the played-songs log.
struct CurrentSongLink {
  virtual ~CurrentSongLink() = default;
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
  virtual uint8_t StyleByte() { return 0; }
  virtual int32_t ChordTransposition() { return 0; }
  virtual std::string MediaPath() { return {}; }
  virtual void SetMediaPath(const std::string& path) { (void)path; }
  virtual bool SongMediaFlag() { return false; }
  virtual std::string SongTextFile() { return {}; }
  virtual void ForgetSongTextFile() {}
  virtual int StartLocator() { return 0; }  // 1 to 10, 0 none
  virtual bool HasLocators() { return false; }
  virtual void ClearCurrentLocator() {}
  virtual void ClearReachedLocatorMarks() {}
  virtual int32_t SongDatabaseId() { return 0; }
  virtual bool RoyaltyLogOff() { return false; }
  virtual void LogPlayedSong(const std::string& title, const std::string& author,
                             const std::string& extra) {
    (void)title, (void)author, (void)extra;
  }
};

// nullptr puts the default back.
void SetPlayerWindowLink(PlayerWindowLink* link);
void SetKaraokeDisplayLink(KaraokeDisplayLink* link);
void SetAudioPlayerLink(AudioPlayerLink* link);
void SetVideoLink(VideoLink* link);
void SetCurrentSongLink(CurrentSongLink* link);
PlayerWindowLink& PlayerWindow();
KaraokeDisplayLink& KaraokeDisplay();
AudioPlayerLink& AudioPlayer();
VideoLink& Video();
CurrentSongLink& CurrentSong();

}  // namespace tb
