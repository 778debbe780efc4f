#pragma once
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "audio/dj/dj_effects.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace tb {

class KawButton;
class WaveScroller;

// What the DJ panel reads of the main window at each refresh.
struct DjSongLabels {
  QString currentTitle, nextTitle;  // nextTitle "STOP": nothing booked
  QColor currentColour, nextColour;
  QString currentTempo;     // the tempo label of the current song as it plays
  QString nextTempo;        // the next song's own tempo (LblTempo_2)
  QString nextShownTempo;   // the tempo it will play at (LblTempo2_2)
  QString mixCaption;       // the active crossfade preset
};

// The main window's part in the panel, given when it creates it.
struct DjControlHooks {
  std::function<bool()> mainWindowReady;
  std::function<void()> mixNow, manualMix;
  std::function<bool()> manualMixActive;
  std::function<void()> cancelNextSong;  // the next title reads "STOP", the idle deck closes
  std::function<void()> preloadNextSong;  // books the list's current cell again, which preloads it
  std::function<void()> arrangeArea;      // the lower area makes room for the panel, or takes it back
  std::function<void()> focusMain;
  std::function<DjSongLabels()> labels;
  std::function<void(const QString&)> showNextTempo;
};

// "DJ control": the current and the next song side by side with their tempi, effect indicators
// and wave scrollers, the X/Y effect pad, the deck switches, the tempo sync and the crossfade
// buttons. Showing it starts the decks' effects, hiding it puts them to rest.
class DJControl : public QWidget {
  Q_OBJECT
 public:
  DJControl(DjControlHooks hooks, QWidget* parent);

  // 0 the tempo sync; 1 and 2 the waveform of deck 0 or 1 is ready.
  void Action(int act);

  void timerdj_Timer();
  void cmdMix_Click();
  void cmdManMix_Click();
  void labelmixt_MouseDown(Qt::MouseButton button);
  void CheckNoWaveform_Click();
  void CmdSyncTempo_Click();
  void Hold_Click();

  std::array<QLabel*, 2> LabelTitle{}, LabelBPM{}, Labelwha{}, LabelPha{}, LabelRev{}, PictureScrolling{};
  std::array<WaveScroller*, 2> Scroller{};
  std::array<KawButton*, 2> CmdAutoWha{}, CmdAutoPha{};
  KawButton *CmdReverse = nullptr, *CmdSyncTempo = nullptr, *cmdMix = nullptr, *cmdManMix = nullptr,
            *Hold = nullptr, *Discard = nullptr;
  QLabel *labelmixt = nullptr, *picpad1 = nullptr, *Pointer = nullptr;
  QFrame *ShapeChScrPos = nullptr, *LineUp = nullptr;
  QCheckBox* CheckNoWaveform = nullptr;
  QTimer timerdj, Ritornapad;
  DjEffectPad Pad;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void StartDjPanel();
  void StopDjPanel();
  void StartWaveform(int deck);
  void PlacePointer();
  void FollowSpring();
  QPoint PadTwips(const QPoint& pixels) const;
  void ShowWaveState(int deck, const QString& text);
  DjControlHooks hooks_;
  bool started_ = false;
};

}  // namespace tb
