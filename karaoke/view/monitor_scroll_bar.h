#pragma once
#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;

namespace tb {

// What the bar keeps in the settings: on or off and, unless temporary, its text with double
// quotes turned into apostrophes (text changes too).
void StoreScrollingBarState(QString& text, bool show, bool isTemp);
// A subtitle for the audience window's bar in the look of the options, or stored for the
// bar's load while there is no audience window.
void SendSubtitle(QString text, bool show);

// The karaoke monitor's text bar: one line of subtitles or messages running from right to
// left along the bottom edge, with a close picture at its right end.
class MonitorScrollBar : public QWidget {
  Q_OBJECT
 public:
  explicit MonitorScrollBar(QWidget* monitor);
  ~MonitorScrollBar() override;
  // The audience window's bar, if the window exists.
  static MonitorScrollBar* Current();

  // Text, on or off, font (none keeps the bar's), colours, speed, and whether the text only
  // stands in for the stored one. Double quotes in text become apostrophes.
  void SetScrollingBar(QString& text, bool show, const QFont* font, int32_t backColor, int32_t foreColor,
                       int32_t speed, bool isTemp);
  void SetSpeed(int32_t speed) { ScrollStep = static_cast<float>(speed) / 10.0f; }
  void BLITTIMER_Timer();  // the marquee tick
  // The close picture: the bar off with the stored text.
  void ImageClose_Click();
  // Whether the monitor is on show, so that the marquee runs.
  std::function<bool()> monitorShown;
  // The monitor lays itself out again after a change of the bar's height.
  std::function<void()> relayout;

  QLabel* ImageClose = nullptr;
  QTimer BLITTIMER;
  float ScrollStep = 0;
  float ScrollX = 0;
  bool ScrollTextIsTemporary = false;
  QString ScrollBarTempText;
  int32_t ScrollBarHeight = 0;
  int32_t ScrollBarTextWidth = 0;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString ShownText() const;
  QColor back_, fore_;
};

}  // namespace tb
