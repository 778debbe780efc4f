#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace tb {

// The transport flags of MIDI playback. Read by the clock thread, so atomics.
struct TransportState {
  // Set by every StopSong; the main window's key timer clears it after about two seconds.
  std::atomic<bool> JustStopped{false};
  std::atomic<bool> Paused{false};
  // True after ResetPlayer until PlayMidi has finished its start.
  std::atomic<bool> Stopped{true};
  // Tick count (ms) when LoadSong began; 0 once the start delay has been served.
  std::atomic<int64_t> StartLoadTick{0};
  void reset();
};
TransportState& TransportFlags();

// The played-songs log: the royalty line of the song that plays and the songs started since
// the program began. UI thread.
struct PlayedSongs {
  // One CSV line per played song, each ended by CR LF.
  std::string RoyaltyList;
  // The line of the song that plays, without its duration; LogPlayedSong opens it.
  std::string PendingRoyaltyLine;
  // Tick count when that song began; 0 while no line is open.
  int64_t RoyaltyStartTick = 0;
  // Database IDs of the songs started.
  std::unordered_set<int32_t> PlayedSongIds;
  // 255 once the song has been started, else 0.
  uint8_t PlayedSongMark(int32_t id) const { return PlayedSongIds.count(id) ? 255 : 0; }
  void reset();
};
PlayedSongs& PlayedSongLog();

// Milliseconds of a monotonic clock: the start-load tick, the start delay and the royalty
// line count in it. A test puts its own clock in; nullptr gives the monotonic clock back.
int64_t GetTickCount();
void SetTickCountSource(int64_t (*source)());

// The one stop of the whole player, safe at any time; it also drops a start that still
// waits. UI thread.
void StopSong();
// Starts the loaded MIDI song from its loop start; with noClockStart everything is
// prepared but the clock is left for the caller to start. The start delay, the pauses and
// the count-in wait on timers of the UI thread, so the start may finish after PlayMidi has
// returned (Stopped stays true until then); a new PlayMidi drops the start that waits.
void PlayMidi(bool noClockStart);
// Brings the sequencer back to rest. Stops the clock: never call it while holding
// EngineMutex().
void ResetPlayer();
// Closes the MIDI outputs, the synth's stream and the MIDI inputs (panic, exit).
void CloseMidiDevices();

// What the transport needs of the players, displays and windows around a song. Each owner
// registers its implementation; until then the defaults stand in: nothing plays, nothing
// is open, nothing is shown. Everything here runs on the UI thread.

enum class FocusTarget { MSfilesgrid, Picture1, MediaExplorer };

// The main window: its flags, panels, labels, focus and pictures.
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
  virtual void SetFocus(FocusTarget target) { (void)target; }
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
  virtual void SetDxView1Running(bool on) { (void)on; }                      // SET_RUN_ONOFF
  virtual void SetDxView1Background(const std::string& path) { (void)path; }  // SET_BK_IMAGE
  // A window-size command asked for the background to be refitted; asking clears it.
  virtual bool TakeRefitRequest() { return false; }
  virtual void RefitMainBackground() {}
  virtual void SetVbkRecValue(bool value) { (void)value; }  // dispatch member 0x6803001E
};

enum class LyricView { DxView1, DxViewK };

// The karaoke engine, the karaoke monitor, the chord bar and the songbook.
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
  virtual void ClearChordGrid(bool refresh) { (void)refresh; }
  virtual void PrepareMelodyBar() {}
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
  // The second track's pending start delay, ms.
  virtual int32_t SecondTrackDelay() { return 0; }
  virtual void SetSecondTrackDelay(int32_t ms) { (void)ms; }
  virtual void ShowSongTextFile() {}
  // Member 64 of the MIDI object: closes a SoundFont stream player.
  virtual void CloseSoundFontPlayer(int player) { (void)player; }
};

// Video playback, its lyric overlay window and the web monitor's frame pipes.
struct VideoLink {
  virtual ~VideoLink() = default;
  virtual void StopVideo(bool keep) { (void)keep; }
  virtual void LoadSongVideo(const std::string& path, bool sync) { (void)path, (void)sync; }
  virtual void PlayVideo(bool loop) { (void)loop; }
  virtual void UnloadOverlayForm() {}
  virtual bool WebMonitorOn() { return false; }
  virtual void CloseCdgFramePipe() {}
  virtual void DestroyVideoFramePipe() {}
};

// The current song's parameters, its locators and the played-songs log.
struct CurrentSongLink {
  virtual ~CurrentSongLink() = default;
  virtual bool StyleAccompaniment() { return false; }
  virtual uint8_t StyleByte() { return 0; }
  virtual std::string MediaPath() { return {}; }
  virtual void SetMediaPath(const std::string& path) { (void)path; }
  virtual bool SongMediaFlag() { return false; }
  virtual bool HasLocators() { return false; }
  virtual void ClearCurrentLocator() {}
  virtual void ClearReachedLocatorMarks() {}
  virtual int32_t SongDatabaseId() { return 0; }
  virtual std::string SongTextFile() { return {}; }
  virtual void ForgetSongTextFile() {}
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

}  // namespace tb
