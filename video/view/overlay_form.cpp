#include "video/view/overlay_form.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>

#include "core/ui_state.h"
#include "karaoke/video_lyric_strip.h"

namespace tb::video {
namespace {

constexpr int kStripCopyMs = 40;
constexpr int32_t kKeyBgr = 0x007F7F;  // RGB(127, 127, 0) as the surfaces take it

}  // namespace

bool OverlayOnTopLevel() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

OverlayForm::OverlayForm(QWidget* monitor, bool topLevel)
    : QWidget(topLevel ? nullptr : monitor,
              topLevel ? Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus : Qt::Widget) {
  setWindowTitle(QStringLiteral("OverlayForm1"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(QFont(monitor->font().family()));
  connect(&copy_, &QTimer::timeout, this, [this] { ShowStrip(MonitorVideoStripSurface().Image()); });
}

OverlayForm::~OverlayForm() { Ui().OverlayLoaded = false; }

void OverlayForm::Form_Load() {
  if (isWindow()) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  MonitorVideoStripSurface().SetBackColor(kKeyBgr);
  Ui().OverlayLoaded = true;
  copy_.start(kStripCopyMs);
}

void OverlayForm::ShowStrip(const QImage& strip) {
  if (strip.cacheKey() == strip_.cacheKey() && !strip_.isNull()) return;
  strip_ = strip.convertToFormat(QImage::Format_RGB32);
  if (!strip_.isNull()) {
    // The key colour is see-through: the window keeps only the other pixels.
    QRegion shape(QBitmap::fromImage(strip_.createMaskFromColor(kOverlayKeyColour, Qt::MaskInColor)));
    // An empty mask would show the whole window: a strip with no line shows nothing.
    setMask(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
  }
  update();
}

void OverlayForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgb(kOverlayKeyColour));
  p.drawImage(0, 0, strip_);
}

}  // namespace tb::video
