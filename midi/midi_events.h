#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

  // The transport, the count-in and the ports (what the main window shows or does).
  // The wait text of the count-in, the start delay and the channel reset: in the text box
  // "textsave" when inTextBox is set, else in the label "LabelSave".
  void WaitTextShown(const std::string& text, bool inTextBox);
  void WaitTextHidden(bool inTextBox);
  void MetLampRequested(int beat);              // the visual metronome's beat lamp
  void MetronomeSwitched(bool on);              // ChkMetromomo shows it
  void NotifyTimerEnableRequested();            // TimerNotify
  void ActivityDisplaysResetRequested();        // ProgressControl1, ProgressControl2, LabelCountDown
  void SongEditorInitRequested();               // the song editor's InitEDIT
  // A MIDI song loads or starts: the software synthesis, if it still waits for its sound
  // banks, starts now, so the song's first notes and its instruments reach it.
  void SoftwareSynthesisNeeded();
  void DeviceMenuItemShown(int item, const std::string& caption, bool visible);  // DeviceNo
  // The karaoke screen line slots and the sung text emptied; the current line stays.
  void LyricSlotsClearRequested();
  void DeviceOutLabelsRefreshRequested();       // the 16 channel output labels
  // Strip 1..16's output label DevOut: its caption and tool tip.
  void DeviceOutLabelShown(int strip, const std::string& caption, const std::string& toolTip);
  void ReapplySoundsFlagClearRequested();       // the channel sounds need not be applied again
  void DrumEditTableApplyRequested();           // the drum edit table into the drum arrays

  // The style player's commands and sync state.
  // Command 12: MIDI sync; skipDrumProgram keeps the song's channel-10 programs from it.
  void StyleSyncStartRequested(int variation, int intro, bool percussion, bool skipDrumProgram);
  void StyleSyncStopRequested();                // command 13
  void StyleTempoRequested(double songBpmTimesRatio);  // command 14

  // The mixer: channel strips, sliders, the song editor, the music sheet and the chords.
  void ChannelMuteShown(int channel, bool muted);  // PCNG, ChVol
  void MelodyMuteButtonSet(int value);             // vbkMic
  void BookedMelodyMuteButtonSet(int value);       // vbkMic2
  void AudioVolSliderSet(int value);               // SliderAudioVol
  void SecondTrackSliderSet(int value);            // Slider2ndTrk(0)
  void SecondTrackLevelResetRequested(int index);  // Slider2ndTrk_DblClick
  // ButtonSecondTrack shown, both Slider2ndTrk at the level; CmdDelete2ndTr for a separate file.
  void SecondTrackShown(int level, bool deletable);
  void CoverListFilled(const std::vector<std::string>& styles);  // ComboCover
  void ScoreRefreshRequested();                    // the song editor's REFRESH_SCORE
  void EditorVolumeSliderSet(int track, int value);  // the song editor's SET_VOLSLIDERVALUE
  void MusicSheetInitRequested(int monitor);       // Init_sheet: 0 main window, 1 audience monitor
  void YoutubePitchRequested();                    // SetYoutubePitch
  void ChordListTransposeRequested(int step);      // TransposeChordList
  // TrackChordsAtEvent: position is the event index of a MIDI song, the time in ms of an audio
  // or video song (also asked by the karaoke engine).
  void ChordTrackingRequested(int32_t position, bool force);

  // The displays a seek resets, and the players and pictures that follow it.
  void MelodyNoteCounterClearRequested();
  void DisplayCountersClearRequested();
  void DisplayTimerIndexClearRequested();
  void KaraokeLineFlagsClearRequested();
  void MusicStandColorsResetRequested();
  void ChordLineCatchUpRequested();                // the chords a fast forward passed
  void VideoSeekRequested(int32_t ms);
  void TimeSliderScrollEnded();                    // a seek of the picture ends the slider's drag
  void CdgFileOpenRequested(const std::string& path);
  void CdgFileCloseRequested();
  void CdgRewindRequested();                       // the CD+G picture starts again from its beginning
  void AudioLyricsSeekRequested(int32_t ms);       // the audio song's lyrics move to ms
  // The lyrics and chords of the audio file; keepAsRead leaves the syllables as read.
  void AudioLyricsLoadRequested(const std::string& path, bool keepAsRead);

  // The MIDI input and the digital piano.
  void MidiInputListFilled(const std::vector<std::string>& items);  // the options' input list
  void PianoProgramReceived(int program);          // the piano changes its combination from it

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
  void ShowCommandTabletRequested();
  void DisableRecordButtonRequested();  // VbkRec
  void HidePictureLogVidRequested();
  void HideImageLogoRequested();
  void MoveCircleTextRequested(int top, int left);
  void HideFrameListRequested();
  void MoveChordBarRequested();       // Move_barraAccordi
  // The audio, video, web-video, linked-media and level-display flags of the last song.
  void ClearSongFlagsRequested();
  void RefreshLocatorButtonsRequested();
  void ShowLocatorButtonsRequested();  // the first row's ten buttons visible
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
  // The video lyric strips PictureLogVid of the main window and of the monitor.
  void LyricStripsShown(bool mainShown, bool monitorShown);
  void HideMonitorLogo2Requested();
  // The monitor's video picture PictureVideo given up to a picture or PDF page; withLogo
  // hides its ImageLogo too.
  void HideMonitorVideoRequested(bool withLogo);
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
  void LoadOverlayFormRequested();  // loaded, placed and shown over the monitor's video
  void CheckInitSongWebMonitorRequested(int number);
  void CloseCdgFramePipeRequested();
  void DestroyVideoFramePipeRequested();

  // The transport, to the locators and the played-songs log.
  void ClearCurrentLocatorRequested();
  void ClearReachedLocatorMarksRequested();
  void LogPlayedSongRequested(const std::string& title, const std::string& author, const std::string& extra);
};

MidiEvents& Events();  // the one instance

// Holds back the events that this thread raises through Raise while it lives, and raises
// them in order when the outermost one ends. A routine declares one before it takes the
// engine mutex, so that no listener runs while the mutex is held.
class HeldEvents {
 public:
  HeldEvents();
  ~HeldEvents();
  HeldEvents(const HeldEvents&) = delete;
  HeldEvents& operator=(const HeldEvents&) = delete;
};

// Runs raise now, or when this thread's HeldEvents end: an event, or a call into another
// subsystem that must not run under the engine mutex.
void RaiseHeld(std::function<void()> raise);

// Raises the signal with these arguments now, or when this thread's HeldEvents end.
template <typename... Params, typename... Args>
void Raise(void (MidiEvents::*signal)(Params...), Args&&... args) {
  RaiseHeld([signal, ... values = std::decay_t<Args>(std::forward<Args>(args))] {
    (Events().*signal)(values...);
  });
}

}  // namespace tb::midi
