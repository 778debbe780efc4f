#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

#include "controls/ex_progress_bar.h"

namespace tb {

// Sixteen small volume bars over the mixer's output labels: the faders of the MIDI channels,
// or the volumes of a multitrack song's tracks, in percent of the base volume.
class QuickVolumes : public QWidget {
  Q_OBJECT
 public:
  static constexpr uint32_t kDefaultBackColor = 5064761;  // RGB(57, 72, 77)

  explicit QuickVolumes(QWidget* parent = nullptr);

  bool NotHidable() const { return notHidable_; }
  void setNotHidable(bool on);
  uint32_t BackColor() const { return backColor_; }
  void setBackColor(uint32_t c);
  void TimerEnable(bool on);
  // The bars stacked at the host's row pitch, each over its channel's row; 14 and 15 by design.
  void SetRowPitch(int step, int height);

  void Label2_Click();
  void Volume_SCROLLING(int index);
  void Timer1_Timer();

  std::array<ExProgressBar*, 17> Volume{};  // 1..16
  QLabel* Label2 = nullptr;
  QTimer* Timer1 = nullptr;

 signals:
  void PropertyChanged(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool notHidable_ = false;
  uint32_t backColor_ = kDefaultBackColor;
};

}  // namespace tb
