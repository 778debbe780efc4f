#pragma once
#include <QObject>

#include "audio/view/pre_ascolto.h"
#include "audio/view/record_contol.h"

class QWidget;

namespace tb {

class KawButton;
class SongListPanel;

// The transport row of the bottom panel: each button hands its command to the program's door.
// It opens the pre-listen panel and the audio recorder panel and is the host of both.
class TransportPanel : public QObject, private PreListenHost, private RecordPanelHost {
  Q_OBJECT
 public:
  // bottom: the row's panel; window: where the recorder panel stands; preListen: the
  // pre-listen panel's place; list: the song list, over which no pre-listen opens.
  void Create(QWidget* bottom, QWidget* window, QWidget* preListen, const SongListPanel& list);
  void vbkPLAY_Click();
  void vbkPause_Click();
  void vbkSTOP_Click();
  void vbkNext_Click();
  void vbkMix_Click();
  // The pre-listen panel over the performance screen, playing the booked song on the cue
  // player; never over the song list, nor without a cue player.
  void vbkPrea_Click();
  // The cue player stopped and the pre-listen panel closed, when it shows.
  void ClosePreListen();
  bool PreListenShown() const;
  // While the pre-listen panel shows, Enter, O, F, R, J, H and Space are its keys: false, with
  // nothing done, for another key or while it is hidden.
  bool TakePreListenKey(int key, int shift);
  // Winding and fading.
  void vbkFF_Click();
  void vbkRw_Click();
  void vbkFade_Click();
  // The audio recorder panel, its file named after the song in MEDIA AND TEXT.
  void VbkRec_Click();
  // The recorder at the window's middle, top pixels down; true while it records.
  void PlaceRecorder(int windowWidth, int top);
  bool Recording() const;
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
  void MidiRecorderRequested();
  // The recorder panel was made on the window, which places it.
  void RecorderCreated();
  // The recorder panel shows: the window's other panels hide; its bars are out of reach while
  // shown, until the recording is done.
  void RecorderOpened();
  void RecorderShown(bool shown);

 private:
  void FocusMainWindow() override;
  void FocusDisplayPicture() override;
  void ClearNextSong() override;
  void PlayFromBeginning() override;
  void StopSong() override;
  void EnableBottomControls() override;

  QWidget* window_ = nullptr;
  QWidget* preListenPlace_ = nullptr;
  const SongListPanel* list_ = nullptr;
};

}  // namespace tb
