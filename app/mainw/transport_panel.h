#pragma once
#include <QObject>

#include <cstdint>
#include <functional>

#include "audio/view/pre_ascolto.h"
#include "audio/view/record_contol.h"

class QLabel;
class QWidget;

namespace tb {

class KawButton;

// The transport row of the bottom panel: each button acts on the current song by its kind, and
// pause_resume is the one toggle between pause and play that every caller shares. It opens the
// pre-listen panel and the audio recorder panel and is the host of both.
class TransportPanel : public QObject, private PreListenHost, private RecordPanelHost {
  Q_OBJECT
 public:
  // bottom: the row's panel; window: where the recorder panel stands; preListen: the
  // pre-listen panel's place; list: the song list, over which no pre-listen opens; nextTitle:
  // the booked song's title, "STOP" when nothing follows; audioPositionMs: the audio song's
  // position the refresh tick keeps; logoShown: no song stands behind the buttons.
  void Create(QWidget* bottom, QWidget* window, QWidget* preListen, const QWidget* list, const QLabel* nextTitle,
              const int32_t* audioPositionMs, std::function<bool()> logoShown);
  void pause_resume();
  void vbkPLAY_Click();
  void vbkPause_Click();
  void vbkSTOP_Click();
  void vbkNext_Click();
  void vbkMix_Click();
  void vbkPrea_Click();
  // The cue player stopped and the pre-listen panel closed, when it shows.
  void ClosePreListen();
  // Winding and fading.
  void vbkFF_Click();
  void vbkRw_Click();
  void vbkFade_Click();
  // The audio recorder panel, its file named after the song in MEDIA AND TEXT.
  void VbkRec_Click();
  // The pre-listen panel on its place, made at its first use.
  PreAscolto* PreListen = nullptr;
  RecordContol* RecordContol1 = nullptr;
  KawButton* vbkRw = nullptr;
  KawButton* vbkPlay = nullptr;
  // What the display tick keeps of the row: the pause button following the player (only
  // while it shows paused or not), the MIDI recorder's button enabled or not.
  void ShowPaused(bool paused);
  void EnableMidiRecorder(bool enabled);
  // The mix and fade buttons, while a web video plays; all the seek, pause and mix buttons
  // back once it has ended.
  void EnableMixButtons(bool enabled);
  void EnableSeekAndMixButtons();
  // The audio recorder's button off, as the engine asks.
  void DisableRecording();
  KawButton* vbkPause = nullptr;
  KawButton* vbkSTOP = nullptr;
  KawButton* vbkFF = nullptr;
  KawButton* vbkNext = nullptr;
  KawButton* vbkMix = nullptr;
  KawButton* vbkFade = nullptr;
  KawButton* vbkPrea = nullptr;
  KawButton* VbkRec = nullptr;
  KawButton* VbkMidiRec = nullptr;

 signals:
  // The keyboard goes back to the window.
  void KeyboardReturned();
  void MixRequested();
  void FadeRequested();
  void MidiRecorderRequested();
  // The recorder panel was made on the window, which places it.
  void RecorderCreated();
  // The recorder panel shows: the window's other panels hide and its bars are out of reach
  // until RecorderDone.
  void RecorderOpened();
  void RecorderDone();

 private:
  void FocusMainWindow() override;
  void FocusDisplayPicture() override;
  void ClearNextSong() override;
  void PlayFromBeginning() override;
  void StopSong() override;
  void EnableBottomControls() override;

  QWidget* window_ = nullptr;
  QWidget* preListenPlace_ = nullptr;
  const QWidget* list_ = nullptr;
  const QLabel* nextTitle_ = nullptr;
  const int32_t* audioPositionMs_ = nullptr;
  std::function<bool()> logoShown_;
};

}  // namespace tb
