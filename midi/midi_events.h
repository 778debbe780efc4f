#pragma once
#include <QObject>

#include <cstdint>
#include <string>

namespace tb::midi {

// The captions of the main window that the engines set, named as the window names them.
enum class Caption {
  // The current song.
  LabelTitle, LabelAuthor, LabelInterpreter, LabelCurrent, TotMillsc,
  Tonalita, LbLtempo2, LabelPrecount, LblTempo, LabelCurrentMidiPos, LabelSignature,
  // The next-song line.
  Author2, Interpreter2, Key2, TitleNext, Tonalita2, LblTempo_2, LblTempo2_2,
  // Bar and beat of the playing song.
  LabelTsig1,
};

// Where the main window puts the focus back after a stop.
enum class FocusTarget { MSfilesgrid, Picture1, MediaExplorer };

// The two lyric views: the main window's and the karaoke monitor's.
enum class LyricView { DxView1, DxViewK };

// What the MIDI engine tells: any number of windows connect, always with a context object
// of theirs, so that a signal raised on the clock or MIDI-input thread reaches them queued
// on the UI thread and one raised on the UI thread reaches them at once.
class MidiEvents : public QObject {
  Q_OBJECT
 public:
  MidiEvents();

 signals:
  void CaptionChanged(tb::midi::Caption caption, const std::string& text);
  // A line for the main window's debug box (the debug option is on).
  void DebugTraced(const std::string& line);

  // The transport and the song load, to the main window. The notice label LabelSave shows
  // a text until its timer hides it (the karaoke engine tells its notices here too).
  void NotificationShown(const std::string& text);
  void DisableFadeOutTimerRequested();
  void StopMixingTimerRequested();
  void CoverSetRequested(int set);  // ComboCover shows the set, its change handler held off
  void FocusRequested(tb::midi::FocusTarget target);
  void StopDisplayTimerRequested();   // TimerLed
  void StartDisplayTimerRequested();
  void HideLoadNoticesRequested();    // LabelSave, the second-track button and frame
  void HideCdgPictureRequested();     // ImageCDG
  void ShowImageCdgRequested();
  void ClearDebugBoxRequested();      // LABELdebug
  // LeggioRTF hidden, then its auto-scroll timer TimerAutoLeggio disabled.
  void HideMusicStandRequested();
  void ScrollMusicStandToTopRequested();
  void HideCommandTabletRequested();
  void HidePictureLogVidRequested();
  void HideImageLogoRequested();
  void MoveCircleTextRequested(int top, int left);
  void HideFrameListRequested();
  void MoveChordBarRequested();       // Move_barraAccordi
  // The audio, video, web-video, linked-media and level-display flags of the last song.
  void ClearSongFlagsRequested();
  void RefreshLocatorButtonsRequested();
  void ShowQuantizeModeRequested();
  void HideChannelDetailRequested();  // ChannelDetailInterface
  void EnableSaveButtonRequested();   // CmdSaveVirtually
  void ShowEventsLabelRequested();    // LabelEvents
  void ShowZoomPictureRequested();    // Imagezoom
  void InitNewSongRequested();        // FormMidiTracks
  // The picture becomes the default background, the current background and the setting
  // "ImageKar".
  void LoadDefaultBackgroundRequested(const std::string& path);
  // The default background scaled by ResizePicture to the window less the height its layout
  // reserves at the bottom (crop from ImageCropTable, margin 251 beside the mixer), and made
  // the window's Picture.
  void ShowBackgroundRequested(int crop, int margin);
  // The song's own picture, marked as shown, scaled and made the Picture in the same way.
  void ShowSongPictureRequested(const std::string& path, int crop, int margin);
  void SetMainBackgroundRequested(bool force);  // also asked by the karaoke engine
  void RefitMainBackgroundRequested();
  void SetDxView1RunningRequested(bool on);                      // SET_RUN_ONOFF
  void SetDxView1BackgroundRequested(const std::string& path);   // SET_BK_IMAGE
  void SetVbkRecValueRequested(bool value);  // dispatch member 0x6803001E

  // The transport and the song load, to the karaoke display, the monitor and the chords.
  void ClearAudioLyricsSyncArmedRequested();
  void ClearDxViewLyricsRequested();
  // The per-song display counters of the karaoke screen, the monitor and the chord bar.
  void ResetSongDisplayCountersRequested();
  void SetSongbookModeRequested();
  void FireKaraokeAnimationRequested(tb::midi::LyricView view, int mode, int speed);
  void PrepareMelodyBarRequested();
  void MapChordsToLyricLinesRequested();
  void DetectItalianChordNotationRequested();
  void NormalizeChordNotationRequested(bool flag);
  void ClearChordGridRequested(bool refresh);
  void SetSongDisplayMarkRequested(bool inUse);
  void HideMonitorMusicStandRequested();
  void HideMonitorPictureLogVidRequested();
  void HideMonitorLogo2Requested();
  void ClearMonitorScreenRequested(int bgr);  // DxViewK CLEARSCREEN
  void SetKarMonitorBackgroundRequested(bool keep);  // also asked by the karaoke engine

  // The transport and the song load, to the audio player, the video and the web monitor.
  void StopAudioPlayersRequested();
  void StopAudioSongRequested();
  void ShowSongTextFileRequested();
  void StopVideoRequested(bool keep);
  void LoadSongVideoRequested(const std::string& path, bool sync);
  void PlayVideoRequested(bool loop);
  void UnloadOverlayFormRequested();
  void CheckInitSongWebMonitorRequested(int number);
  void CloseCdgFramePipeRequested();
  void DestroyVideoFramePipeRequested();

  // The transport, to the locators and the played-songs log.
  void ClearCurrentLocatorRequested();
  void ClearReachedLocatorMarksRequested();
  void LogPlayedSongRequested(const std::string& title, const std::string& author, const std::string& extra);
};

MidiEvents& Events();  // the one instance

}  // namespace tb::midi
