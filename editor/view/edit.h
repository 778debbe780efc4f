#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "controls/kaw_button.h"
#include "controls/progress_control.h"
#include "core/numbered_kinds.h"
#include "editor/locator_edit.h"
#include "editor/lyric_timeline.h"
#include "editor/view/lyric_timeline_view.h"
#include "slider/custom_slider.h"

namespace tb {

class EditLocatorFrame;
class EditLyricFiles;
class EditMixerStrips;
class EditRefreshTimer;
class EditScoreView;
class EditSyllables;
class EditTimeline;
class EditTrackView;

// What the song editor panel asks of the main window that holds it.
struct EditHooks {
  std::function<void()> performanceView;  // back to the performance layout
  std::function<void()> fastForward, rewind;
  std::function<void()> focusMainKeys;    // the main window's key picture takes the keyboard
  std::function<QString()> songTitle;     // the title the main window shows
  std::function<void(int)> toggleChannel;  // the main window's own strip mute of a channel
  std::function<void()> pauseResume;
  std::function<int()> bottomFrameHeight;
  std::function<bool()> bankNumbersShown;  // the voice names carry "(program,MSB,LSB)"
  std::function<void()> play;             // the main window's play button
  std::function<void()> showSaveForm;
  std::function<void(bool)> logoShown;
  std::function<void()> openSyncEditor;   // the sync text window for a new synchronisation
  std::function<void(int)> stripVoiceMenu;  // the short voice menu, the channel selected first
  // The instrument chooser of a channel, its top left at a point of the screen (above: its
  // bottom left there).
  std::function<void(int channel, QPoint at, bool above)> instrumentChooser;

  void FocusMain() const {
    if (focusMainKeys) focusMainKeys();
  }
};

// The song editor panel: docked along the main window's bottom in the edit layout, or its
// mixer alone in the visual mixer layout. The locator frame edits the song's ten locators and
// detects a MIDI song's chords, the track view shows the locators, the mixer's strips mute and
// set the 16 channels, the lyric and chord time lines show the song's syllables or chords as
// they play and edit their labels; the score picture shows a MIDI song's bars and staff, an
// audio song's waveform or a video song's time scale.
class Edit : public QWidget {
  Q_OBJECT
 public:
  explicit Edit(EditHooks hooks, QWidget* parent = nullptr);

  // Public members the main window and the key commands call.
  void InitEDIT();
  void Rec_AT(int n);
  void RecLOCATOR();
  void LocDec_MouseDown(int index);
  void LocInc_MouseDown(int index);
  void SET_VOLSLIDERVALUE(int ch, int32_t v);
  void SoloMixer();
  void RestoreAllGraph();
  void TEST_KAR();
  void DEL_KAR();
  void WaveAnalysisDone();
  // InitEDIT runs.
  bool Initialising() const { return InInitEdit; }
  int32_t SongLengthMs() const { return songLengthMs_; }
  bool LocatorFrameShown() const { return FrameLoc->isVisible(); }
  // The time line's frame in the locator frame's place, the mixer's hidden, or hidden itself.
  void ShowTimelineFrame(bool shown);

  EditLocatorFrame& LocatorFrame() { return *locators_; }
  EditMixerStrips& MixerStrips() { return *strips_; }
  EditScoreView& ScoreView() { return *score_; }
  EditTrackView& Track() { return *track_; }
  EditTimeline& Timeline() { return *timeline_; }
  EditSyllables& Syllables() { return *syllables_; }
  EditLyricFiles& LyricFiles() { return *files_; }
  EditRefreshTimer& Refresh() { return *refresh_; }

  // The frames the parts build their controls in; the automatic chords in the locator frame.
  QFrame *FrameLoc = nullptr, *FrameMixer = nullptr;
  KawButton* cmdAutoChords = nullptr;
  // The column's mixer and score buttons, the close button.
  KawButton *CmdMidiMixer = nullptr, *CmdMScore = nullptr, *Discard = nullptr;
  QFrame* LineBottom = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildColumn();
  void CmdMScore_Click();
  void CmdMidiMixer_Click();
  void ShowLowerView(bool score);
  void SetUpEditPanel();
  void LayOut();
  void cmdAutoChords_Click();

  EditHooks hooks_;
  EditLocatorFrame* locators_ = nullptr;
  EditMixerStrips* strips_ = nullptr;
  EditScoreView* score_ = nullptr;
  EditTrackView* track_ = nullptr;
  EditTimeline* timeline_ = nullptr;
  EditSyllables* syllables_ = nullptr;
  EditLyricFiles* files_ = nullptr;
  EditRefreshTimer* refresh_ = nullptr;
  QFrame* FrameKar = nullptr;
  QFrame* LineUp = nullptr;
  QLabel* LabelInfo = nullptr;
  int32_t songLengthMs_ = 0;
  bool InInitEdit = false;
  bool ShownOnce = false;
};

}  // namespace tb
