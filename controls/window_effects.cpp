#include "controls/window_effects.h"
#include "controls/window_helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>


namespace tb {
namespace {

class WheelHook : public QObject {
 public:
  QPointer<QWidget> WheelWindow;
  MouseWheelForm* WheelForm = nullptr;

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Wheel || !WheelWindow || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != WheelWindow) return false;
    const auto* wheel = static_cast<QWheelEvent*>(e);
    int32_t keys = 0;
    if (wheel->buttons() & Qt::LeftButton) keys |= 1;
    if (wheel->buttons() & Qt::RightButton) keys |= 2;
    if (wheel->modifiers() & Qt::ShiftModifier) keys |= 4;
    if (wheel->modifiers() & Qt::ControlModifier) keys |= 8;
    if (wheel->buttons() & Qt::MiddleButton) keys |= 16;
    const QPoint at = wheel->globalPosition().toPoint();
    // A wheel turn that no widget takes is offered to each parent in turn, every time with
    // the same time stamp: the form hears it once.
    if (wheel->timestamp() != 0 && wheel->timestamp() == lastStamp_ && at == lastAt_) return false;
    lastStamp_ = wheel->timestamp();
    lastAt_ = at;
    WheelForm->MouseWheel(keys, wheel->angleDelta().y(), at.x(), at.y());
    return false;
  }

 private:
  quint64 lastStamp_ = 0;
  QPoint lastAt_;
};

WheelHook& Hook() {
  static WheelHook hook;
  return hook;
}

bool WheelHooked = false;

}  // namespace

bool WindowOpacitySupported() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int RemoveWindowLayered(QWidget* window) {
  if (!window) return 2;
  SetWindowAlpha(window, 255);
  return 0;
}

void SetWindowAlpha(QWidget* window, int alpha) {
  if (!window) return;
  // A window on the screen of a platform without opacity would only earn a warning; one not
  // made yet keeps the value for when it is.
  if (window->windowHandle() && !WindowOpacitySupported()) return;
  window->setWindowOpacity(double(alpha & 0xFF) / 255.0);
}

void ClearMainWindowExStyle() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (IsMainWindow(w)) RemoveWindowLayered(w);
  }
}

void RenderPictureScaled(const QImage& picture, QImage& box, int32_t x, int32_t y, bool refresh,
                         float heightFactor, QWidget* boxWidget) {
  if (picture.isNull() || box.isNull()) return;
  const int width = picture.width();
  const int height = int(std::lround(double(picture.height()) * double(heightFactor)));
  if (width <= 0 || height <= 0) return;
  QPainter p(&box);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(x, y, width, height), picture);
  p.end();
  if (refresh && boxWidget) boxWidget->repaint();
}

bool SetEditNumeric(QLineEdit* field) {
  if (!field) return false;
  static const QRegularExpression digits(QStringLiteral("[0-9]*"));
  field->setValidator(new QRegularExpressionValidator(digits, field));
  return true;
}

void DrawRotatedText(const QString& text, QPainter& dc, float x, float y, const QString& fontName,
                     int size, int weight, int angle, bool italic, bool underline, bool strikeOut) {
  (void)size;  // the text is always 11 pixels high
  QFont font(fontName);
  font.setPixelSize(11);
  // Weights come as 100 to 900, the way the font dialog gives them.
  font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  dc.save();
  dc.setFont(font);
  dc.setBackgroundMode(Qt::TransparentMode);
  dc.translate(double(std::lround(x)), double(std::lround(y)));
  dc.rotate(-double(angle) / 10.0);
  // (x, y) is the text's top left corner, as the text is drawn from its cell's top.
  dc.drawText(QPointF(0, QFontMetricsF(font).ascent()), text);
  dc.restore();
}

int HookMouseWheel(QWidget* window, MouseWheelForm* form) {
  if (WheelHooked) return -1;
  if (!window || !form) return -1;
  Hook().WheelWindow = window;
  Hook().WheelForm = form;
  qApp->installEventFilter(&Hook());
  WheelHooked = true;
  return 0;
}

void UnhookMouseWheel() {
  qApp->removeEventFilter(&Hook());
  Hook().WheelWindow = nullptr;
  Hook().WheelForm = nullptr;
  WheelHooked = false;
}

}  // namespace tb
