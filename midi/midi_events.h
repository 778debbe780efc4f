#pragma once
#include <QObject>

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
};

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
  void NotifyTimerEnableRequested();            // TimerNotify
  void ActivityDisplaysResetRequested();        // ProgressControl1, ProgressControl2, LabelCountDown
  void SongEditorInitRequested();               // the song editor's InitEDIT
  void DeviceMenuItemShown(int item, const std::string& caption, bool visible);  // DeviceNo
  // The karaoke screen line slots and the sung text emptied; the current line stays.
  void LyricSlotsClearRequested();
  void DeviceOutLabelsRefreshRequested();       // the 16 channel output labels
  void ReapplySoundsFlagClearRequested();       // the channel sounds need not be applied again
  void DrumEditTableApplyRequested();           // the drum edit table into the drum arrays

  // The style player's commands and sync state.
  // Command 12: MIDI sync; skipDrumProgram keeps the song's channel-10 programs from it.
  void StyleSyncStartRequested(int variation, int intro, bool percussion, bool skipDrumProgram);
  void StyleSyncStopRequested();                // command 13
  void StyleTempoRequested(double songBpmTimesRatio);  // command 14
  void StyleSyncCountersResetRequested();
  void StyleBarFlagClearRequested();
  void StyleNewBarFlagSetRequested();

  // The mixer: channel strips, sliders, the song editor, the music sheet and the chords.
  void ChannelMuteShown(int channel, bool muted);  // PCNG, ChVol
  void MelodyMuteButtonSet(int value);             // vbkMic
  void BookedMelodyMuteButtonSet(int value);       // vbkMic2
  void AudioVolSliderSet(int value);               // SliderAudioVol
  void SecondTrackSliderSet(int value);            // Slider2ndTrk(0)
  void SecondTrackLevelResetRequested(int index);  // Slider2ndTrk_DblClick
  void CoverListFilled(const std::vector<std::string>& styles);  // ComboCover
  void ScoreRefreshRequested();                    // the song editor's REFRESH_SCORE
  void EditorVolumeSliderSet(int track, int value);  // the song editor's SET_VOLSLIDERVALUE
  void MusicSheetInitRequested(int monitor);       // Init_sheet: 0 main window, 1 audience monitor
  void YoutubePitchRequested();                    // SetYoutubePitch
  void ChordListTransposeRequested(int step);      // TransposeChordList
  void ChordTrackingRequested(int32_t eventIndex, bool force);  // TrackChordsAtEvent

  // The displays a seek resets, and the players and pictures that follow it.
  void MelodyNoteCounterClearRequested();
  void DisplayCountersClearRequested();
  void DisplayTimerIndexClearRequested();
  void KaraokeLineFlagsClearRequested();
  void MusicStandColorsResetRequested();
  void ChordLineCatchUpRequested();                // the chords a fast forward passed
  void VideoSeekRequested(int32_t ms);
  void CdgFileOpenRequested(const std::string& path);

  // The MIDI input and the digital piano.
  void MidiInputListFilled(const std::vector<std::string>& items);  // the options' input list
  void PianoProgramReceived(int program);          // the piano changes its combination from it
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
