/*
 * Runs one line of text from right to left in a child widget of the monitor window. SendSubtitle
 * passes a text to the current bar or, without one, only stores it. SetScrollingBar sets timer,
 * font, size and colours and then calls relayout; from there the timer moves ScrollX and
 * paintEvent draws at that position. A text that is not temporary is read from the settings at
 * each paint.
 */
#include "karaoke/view/monitor_scroll_bar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "karaoke/view/subtitles_panel.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/output_router.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// A text that has run this far to the left starts again, shown to its end or not.
constexpr float kLongestRun = 24000;

QColor Colour(int32_t bgr) { return forms::Bgr(static_cast<uint32_t>(bgr)); }

MonitorScrollBar* current = nullptr;

}  // namespace

// The quotes are replaced in the caller's string even for a temporary text, and the on/off state
// is stored in both cases.
void StoreScrollingBarState(QString& text, bool show, bool isTemp) {
  ProgramSettings& o = Settings();
  o.scroen = show;
  text.replace(QLatin1Char('"'), QLatin1Char('\''));
  if (!isTemp) o.scroStr = text.toStdString();
}

void SendSubtitle(QString text, bool show) {
  const ProgramSettings& o = Settings();
  if (MonitorScrollBar* bar = MonitorScrollBar::Current()) {
    bar->SetScrollingBar(text, show, &ScrollBarFont(), o.scroBk, o.scroFo, o.scroSp, false);
  } else {
    // No audience window yet: the bar's state waits in the settings for its load.
    StoreScrollingBarState(text, show, false);
  }
}

MonitorScrollBar* MonitorScrollBar::Current() { return current; }

MonitorScrollBar::~MonitorScrollBar() {
  // If a newer bar has already taken over, its pointer must survive the end of the older one.
  if (current == this) current = nullptr;
}

MonitorScrollBar::MonitorScrollBar(QWidget* monitor) : QWidget(monitor) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  ImageClose = new QLabel(this);
  ImageClose->resize(12, 12);
  ImageClose->setText(QStringLiteral("x"));
  ImageClose->setAlignment(Qt::AlignCenter);
  ImageClose->installEventFilter(this);
  BLITTIMER.setInterval(10);
  connect(&BLITTIMER, &QTimer::timeout, this, &MonitorScrollBar::BLITTIMER_Timer);
  hide();
  current = this;
}

void MonitorScrollBar::SetScrollingBar(QString& text, bool show, const QFont* font, int32_t backColor,
                                       int32_t foreColor, int32_t speed, bool isTemp) {
  if (font) setFont(*font);
  if (show) BLITTIMER.start();
  else BLITTIMER.stop();
  SetSpeed(speed);
  // Has to come before the measuring below, because it replaces quotes and so can change the
  // text's width.
  StoreScrollingBarState(text, show, isTemp);
  ScrollBarHeight = show ? MeasureTextHeight(text, this) : 0;
  ScrollTextIsTemporary = isTemp;
  if (isTemp) ScrollBarTempText = text;
  ScrollBarTextWidth = QFontMetrics(font ? *font : this->font()).horizontalAdvance(text);
  setVisible(show);
  if (parentWidget()) resize(parentWidget()->width(), ScrollBarHeight);
  back_ = Colour(backColor);
  fore_ = Colour(foreColor);
  if (relayout) relayout();
}

QString MonitorScrollBar::ShownText() const {
  return ScrollTextIsTemporary ? ScrollBarTempText : QString::fromStdString(Settings().scroStr);
}

void MonitorScrollBar::BLITTIMER_Timer() {
  // A monitor recording runs the monitor that many times faster.
  const float step = RunFlags().VideoCaptureRunning.load() ? ScrollStep * float(Ui().VideoCaptureSpeed) : ScrollStep;
  // While the monitor or the bar is hidden the position stands still, and the text goes on from
  // there later.
  if (!(monitorShown && monitorShown()) || isHidden()) return;
  // A text 500 pixels wide runs until ScrollX reaches -500 or less, then starts again at the
  // window's right edge.
  if (ScrollX > -ScrollBarTextWidth && ScrollX > -kLongestRun) {
    ScrollX -= step;
  } else {
    ScrollX = static_cast<float>(window()->frameGeometry().width());
  }
  update();
}

void MonitorScrollBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), back_);
  p.setPen(fore_);
  p.setFont(font());
  const int left = static_cast<int>(std::floor(ScrollX));
  // The width is kept at 1 or more for a start beyond the right edge; TextDontClip lets the text
  // run past this rectangle.
  p.drawText(QRect(left, 0, std::max(width() - left, 1), height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
             ShownText());
}

void MonitorScrollBar::ImageClose_Click() {
  const ProgramSettings& o = Settings();
  // A copy is needed because SetScrollingBar changes its argument and writes the setting. Passing
  // it as not temporary also ends a temporary text.
  QString stored = QString::fromStdString(o.scroStr);
  SetScrollingBar(stored, false, &ScrollBarFont(), o.scroBk, o.scroFo, o.scroSp, false);
  hide();
  if (ctrSottotitoli* panel = ctrSottotitoli::Instance()) panel->hide();
}

void MonitorScrollBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::RightButton) return;
  QMenu menu(this);
  QAction* panel = menu.addAction(
      QString::fromStdString(InterfaceTexts().GetOr("subtitles_karaoke_monitors", "Subtitles / Karaoke monitors")));
  QAction* disable =
      menu.addAction(QString::fromStdString(InterfaceTexts().GetOr("disable_subtitles", "Disable subtitles")));
  QAction* chosen = menu.exec(e->globalPosition().toPoint());
  // A dismissed menu returns null, which matches neither action.
  if (chosen == disable) ImageClose_Click();
  else if (chosen == panel && ctrSottotitoli::Instance()) ctrSottotitoli::Instance()->popSubtitle_Click();
}

bool MonitorScrollBar::eventFilter(QObject* watched, QEvent* e) {
  // A QLabel has no click signal, so the mouse release is caught here.
  if (watched == ImageClose && e->type() == QEvent::MouseButtonRelease) {
    ImageClose_Click();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
