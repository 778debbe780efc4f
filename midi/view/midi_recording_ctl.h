#pragma once
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace tb {

// The small floating panel on the main window that shows a MIDI recording runs and ends it.
// It is a child of its host window, hidden until the recording starts; the one who starts the
// recording shows it, and it hides itself when one of its buttons ends the recording.
class MidiRecordingCtl : public QWidget {
  Q_OBJECT
 public:
  explicit MidiRecordingCtl(QWidget* host);

  QLabel* LabelTitle = nullptr;
  QPushButton* CmdRecordFinish = nullptr;
  QPushButton* cmdAbort = nullptr;
  QTimer* RSTimer1 = nullptr;

  void RSTimer1_Timer();
  void LabelTitle_MouseDown(Qt::MouseButton button, QPoint cursor);
  void LabelTitle_MouseMove(Qt::MouseButtons buttons, QPoint cursor);
  void LabelTitle_DblClick();
  void CmdRecordFinish_Click();
  void cmdAbort_Click();

  // The text colour of CmdRecordFinish (BGR), which the timer blinks.
  uint32_t RecordFinishForeColor() const { return recordFinishForeColor_; }
  // Where the panel first appeared in this run, in pixels of the host.
  QPoint PanelHome() const { return panelHome_; }

 protected:
  // The recorder's finish; true when a recorded file exists afterwards.
  virtual bool FinishRecording(bool save);

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeepOnMainWindow();
  void SetRecordFinishForeColor(uint32_t bgr);
  // Finishes (save) or abandons the recording, hides the panel and tells what came of it.
  void EndRecording(bool save);

  uint32_t recordFinishForeColor_ = 0;
  QPoint dragCursor_;  // screen pixels at the press
  QPoint dragPanel_;   // the panel's left and top at the press
  QPoint panelHome_;
  bool shownOnce_ = false;
};

}  // namespace tb
