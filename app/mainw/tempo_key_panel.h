#pragma once
#include <QObject>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace tb {

class KawButton;
class TimeLinePanel;

// Tempo and key of the playing song and of the booked one, and the master transposition panel
// that sets the key every song loads with.
class TempoKeyPanel : public QObject {
  Q_OBJECT
 public:
  // bottom: the playing song's tempo and key, in sight whether the mixer shows or not; mixer:
  // the booked song's; window: the master transposition panel; timeLine: the song's own tempo,
  // which a MIDI song's played tempo is reckoned from.
  void Create(QWidget* bottom, QWidget* mixer, QWidget* window, const TimeLinePanel& timeLine);
  void TempoDown_Click();
  void TempoUp_Click();
  // One step of tempo down (-1) or up (1), within the song kind's bounds.
  void StepTempo(int step);
  // The booked song's tempo one step down or up.
  void TempoDown2_Click();
  void TempoUp2_Click();
  void ResetTempo();
  void ResetTone();
  void ButtonToneM_Click();
  void ButtonToneP_Click();
  // The booked song's key one half tone down (-1) or up (1).
  void StepBookedKey(int step);
  void MasterToneM_Click();
  void MasterToneP_Click();
  void MasterToneExit_Click();
  void ExtendedIntf_Show();
  KawButton *TempoDown = nullptr, *TempoUp = nullptr, *TempoDown2 = nullptr, *TempoUp2 = nullptr;
  KawButton *ButtonToneM = nullptr, *ButtonToneP = nullptr, *ButtonToneM2 = nullptr, *ButtonToneP2 = nullptr;
  // The tempo texts the DJ panel shows: the played song's tempo (its changed one, or the
  // song's own while unchanged), the next song's and the one shown for it, which the DJ panel
  // may set.
  QString PlayedTempoText() const;
  // The playing song's key, as its label shows it.
  QString KeyText() const;
  QString NextTempoText() const;
  QString NextShownTempoText() const;
  // The booked song's key name, as its label on the mixer shows it.
  QString BookedKeyText() const;
  void ShowNextTempo(const QString& text);
  QLabel *LbLtempo2 = nullptr, *labelTonalita = nullptr, *Labeltonalita2 = nullptr, *LabelKey2 = nullptr;
  QLabel *LblTempo_2 = nullptr, *LblTempo2_2 = nullptr;
  // The master transposition panel.
  QFrame* ExtendedIntf1 = nullptr;
  KawButton *MasterToneM = nullptr, *MasterToneP = nullptr, *MasterToneExit = nullptr;
  QLabel* labelMasterTonalita = nullptr;

 signals:
  // The keyboard goes back to the window.
  void KeyboardReturned();
  // A transient notice on the notice line.
  void NoticeRequested(const QString& text);

 private:
  // The booked song's tempo one step down (-1) or up (1), within its kind's bounds.
  void StepBookedTempo(int step);
  const TimeLinePanel* timeLine_ = nullptr;
};

}  // namespace tb
