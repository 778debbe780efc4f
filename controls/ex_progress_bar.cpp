#include "controls/ex_progress_bar.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr uint32_t kButtonFace = 0x8000000F;  // the system colour of button faces
constexpr int32_t kLongestRun = 128000;      // ms
constexpr int32_t kRunSteps = 50;

// A colour with the high bit set names a system colour; the bar's frame uses the button face.
QColor OleColour(uint32_t c) {
  if (c & 0x80000000u) return QApplication::palette().color(QPalette::Button);
  return forms::Bgr(c);
}

QVariant Int32(int32_t v) { return QVariant::fromValue<int32_t>(v); }
QVariant Colour(uint32_t c) { return Int32(static_cast<int32_t>(c)); }

}  // namespace

ExProgressBar::ExProgressBar(QWidget* parent) : QWidget(parent) {
  ValueLabel = new QLabel(this);
  // It covers the bar: placed now, a label shown before the bar's first resize is not sized to
  // its text (and its font) in vain.
  ValueLabel->setGeometry(rect());
  ValueLabel->setAlignment(Qt::AlignCenter);
  ValueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);  // its clicks are the bar's
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(9.75);
  font.setBold(true);
  ValueLabel->setFont(font);
  QPalette palette = ValueLabel->palette();
  palette.setColor(QPalette::WindowText, forms::Bgr(0xE0E0E0));
  ValueLabel->setPalette(palette);
  ValueLabel->hide();
  StepTimer = new QTimer(this);
  StepTimer->setTimerType(Qt::PreciseTimer);
  connect(StepTimer, &QTimer::timeout, this, &ExProgressBar::StepTimer_Timer);
}

void ExProgressBar::setValue(int32_t v) {
  value_ = v;
  Redraw();
}

void ExProgressBar::setMin(int32_t v) {
  if (v < max_) min_ = v;
  Redraw();
}

void ExProgressBar::setMax(int32_t v) {
  if (v > min_) max_ = v;
  Redraw();
}

void ExProgressBar::setDefault(int32_t v) {
  if (v > max_) v = max_;
  if (v < min_) v = min_;
  default_ = v;
}

void ExProgressBar::setbOrder(int32_t v) {
  border_ = v;
  update();
}

void ExProgressBar::setAdjustable(bool on) {
  adjustable_ = on;
  ValueLabel->setVisible(on);
}

void ExProgressBar::setBackColor(uint32_t c) {
  backColor_ = c;
  update();
}

void ExProgressBar::setBorderColor(uint32_t c) {
  borderColor_ = c;
  update();
}

void ExProgressBar::setFillcolor(uint32_t c) {
  fillColor_ = c;
  update();
}

void ExProgressBar::Redraw() {
  if (value_ < min_) value_ = min_;
  if (value_ > max_) value_ = max_;
  // Limits read from saved settings are not checked: an empty or upside-down range shows an
  // empty bar rather than dividing by nothing.
  const double span = double(max_) - double(min_);
  barWidth_ = span > 0 ? static_cast<int>(std::nearbyint(width() * (double(value_) - min_) / span)) : 0;
  if (adjustable_) ValueLabel->setText(QString::number(value_) + QStringLiteral(" %"));
  update();
}

void ExProgressBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ValueLabel->setGeometry(rect());
  Redraw();
}

void ExProgressBar::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Redraw();
  if (adjustable_) ValueLabel->show();
  scrolling_ = false;
}

void ExProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), forms::Bgr(backColor_));
  p.fillRect(QRect(0, 0, barWidth_, height()), forms::Bgr(fillColor_));
  // The frame's line lies inside the control's edges.
  const QColor frame = OleColour(borderColor_);
  const int b = std::min({border_, width() / 2 + 1, height() / 2 + 1});
  if (b <= 0) return;
  p.fillRect(QRect(0, 0, width(), b), frame);
  p.fillRect(QRect(0, height() - b, width(), b), frame);
  p.fillRect(QRect(0, 0, b, height()), frame);
  p.fillRect(QRect(width() - b, 0, b, height()), frame);
}

void ExProgressBar::RaiseScrolling(int16_t button) { emit SCROLLING(button); }

void ExProgressBar::MouseSets(int16_t button, double x) {
  if (!adjustable_) return;
  if (button == 1) {
    const double fraction = width() > 0 ? std::clamp(x / width(), 0.0, 1.0) : 0.0;
    value_ = static_cast<int32_t>(std::nearbyint(min_ + (double(max_) - min_) * fraction));
  } else if (button == 2) {
    value_ = default_;
  } else {
    return;
  }
  Redraw();
  RaiseScrolling(button);
  scrolling_ = true;
}

void ExProgressBar::mousePressEvent(QMouseEvent* e) {
  leftPressed_ = e->button() == Qt::LeftButton;
  MouseSets(forms::ButtonMask(e->button()), e->position().x());
}

void ExProgressBar::mouseMoveEvent(QMouseEvent* e) { MouseSets(forms::ButtonMask(e->buttons()), e->position().x()); }

void ExProgressBar::mouseReleaseEvent(QMouseEvent* e) {
  scrolling_ = false;
  const bool click = leftPressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  leftPressed_ = false;
  if (click) emit Click();
}

void ExProgressBar::mouseDoubleClickEvent(QMouseEvent*) {
  // The second press of a double click is the double click itself, not a new press.
  if (adjustable_) {
    value_ = default_;
    Redraw();
  }
  RaiseScrolling(1);
}

void ExProgressBar::AutoClear(int32_t& duration, bool upwards) {
  if (duration < 0 || duration > kLongestRun) duration = 20;
  // A run shorter than its 50 steps still steps once a millisecond, never as fast as it can.
  StepTimer->setInterval(std::max(1, duration / kRunSteps));
  value_ = upwards ? 0 : 100;
  upwards_ = upwards;
  Redraw();
  StepTimer->start();
}

void ExProgressBar::StepTimer_Timer() {
  // The run ends at the end of the range, also when that is not 0 or 100.
  if (upwards_) {
    if (value_ >= max_) {
      StepTimer->stop();
      hide();
      value_ = max_;
      return;
    }
    value_ += 2;
    Redraw();
    return;
  }
  value_ -= 2;
  Redraw();
  if (value_ <= min_) {
    StepTimer->stop();
    hide();
    value_ = min_;
  }
}

void ExProgressBar::ReadProperties(const PropertyBag& bag) {
  auto read = [&bag](const char* name, const QVariant& def) {
    return bag.ReadProperty(QLatin1String(name), def);
  };
  auto colour = [&read](const char* name, uint32_t def) {
    return static_cast<uint32_t>(read(name, Colour(def)).toLongLong());
  };
  borderColor_ = colour("BorderColor", kButtonFace);
  backColor_ = colour("BackColor", 0xFFFFFF);
  fillColor_ = colour("FillColor", 0xEE9F35);
  value_ = read("Value", 50).toInt();
  min_ = read("Min", 0).toInt();
  max_ = read("Max", 100).toInt();
  default_ = read("Default", 100).toInt();
  border_ = read("Border", 1).toInt();
  adjustable_ = read("Adjustable", false).toBool();
  ValueLabel->setVisible(adjustable_);
  Redraw();
}

void ExProgressBar::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("BorderColor"), Colour(borderColor_), Colour(kButtonFace));
  bag.WriteProperty(QStringLiteral("BackColor"), Colour(backColor_), Colour(0xFFFFFF));
  bag.WriteProperty(QStringLiteral("FillColor"), Colour(fillColor_), Colour(0xEE9F35));
  bag.WriteProperty(QStringLiteral("Value"), Int32(value_), Int32(50));
  bag.WriteProperty(QStringLiteral("Min"), Int32(min_), Int32(0));
  bag.WriteProperty(QStringLiteral("Max"), Int32(max_), Int32(100));
  bag.WriteProperty(QStringLiteral("Default"), Int32(default_), Int32(100));
  bag.WriteProperty(QStringLiteral("Border"), Int32(border_), Int32(1));
  bag.WriteProperty(QStringLiteral("Adjustable"), QVariant(adjustable_), QVariant(false));
}

}  // namespace tb
