/*
 * Takes pictures from the video library through the callbacks in sink_, or from ShowFrame, and
 * paints the latest one. Present stores the picture under mutex_ and queues a repaint; Paint reads
 * it under the same lock. The box size is mirrored in atomics so that ClientSize need not touch
 * the widget.
 */
#include "controls/video_picture.h"

#include <QMetaObject>
#include <QPainter>
#include <QRegion>
#include <QThread>

#include "video/tff_player.h"

namespace tb::video {

VideoPicture::VideoPicture(QWidget* parent) : QWidget(parent) {
  sink_.magic = FFPLAYER_SINK_MAGIC;
  sink_.host = this;
  sink_.clientSize = &VideoPicture::ClientSize;
  sink_.present = &VideoPicture::Present;
  // Qt no longer clears the background, so Paint has to cover every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Runs before the mutex and picture, which the callbacks use, are destroyed.
VideoPicture::~VideoPicture() { ReleaseVideoWindow(&sink_); }

void VideoPicture::ClientSize(FFPlayerSink* sink, int* width, int* height) {
  auto* self = static_cast<VideoPicture*>(sink->host);
  *width = self->width_;
  *height = self->height_;
}

void VideoPicture::Present(FFPlayerSink* sink, const QImage* picture, int x, int y, int width, int height) {
  auto* self = static_cast<VideoPicture*>(sink->host);
  {
    std::lock_guard lock(self->mutex_);
    // Shared, not copied: the library never writes into a picture it has handed over.
    self->picture_ = picture ? *picture : QImage();
    self->rect_ = QRect(x, y, width, height);
  }
  // QWidget::update belongs to the UI thread, hence the queued call.
  QMetaObject::invokeMethod(self, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void VideoPicture::ShowFrame(const QImage& frame) {
  {
    std::lock_guard lock(mutex_);
    picture_ = frame.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    rect_ = rect();
  }
  update();
}

void VideoPicture::Paint(QPainter& painter) {
  std::lock_guard lock(mutex_);
  // The picture is drawn unscaled, so its own size counts, not rect_'s.
  const QRect placed = picture_.isNull() ? QRect() : QRect(rect_.topLeft(), picture_.size());
  // Black only around the picture: each pixel of the box is painted once.
  for (const QRect& band : QRegion(rect()).subtracted(placed)) painter.fillRect(band, Qt::black);
  if (!placed.isEmpty()) painter.drawImage(placed.topLeft(), picture_);
}

QImage VideoPicture::Shown() {
  QImage out(size(), QImage::Format_RGB32);
  QPainter painter(&out);
  Paint(painter);
  return out;
}

void VideoPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

void VideoPicture::resizeEvent(QResizeEvent*) {
  // Stored first, so that ClientSize answers with the new size during the redraw.
  width_ = width();
  height_ = height();
  RedrawPausedVideoWindow(&sink_);
}

}  // namespace tb::video
