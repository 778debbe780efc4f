#include "controls/video_picture.h"

#include <QMetaObject>
#include <QPainter>
#include <QThread>

#include "video/tff_player.h"

namespace tb::video {

VideoPicture::VideoPicture(QWidget* parent) : QWidget(parent) {
  sink_.magic = FFPLAYER_SINK_MAGIC;
  sink_.host = this;
  sink_.clientSize = &VideoPicture::ClientSize;
  sink_.present = &VideoPicture::Present;
  setAttribute(Qt::WA_OpaquePaintEvent);
}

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
    self->picture_ = picture ? picture->copy() : QImage();
    self->rect_ = QRect(x, y, width, height);
  }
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

QImage VideoPicture::Shown() {
  QImage out(size(), QImage::Format_RGB32);
  QPainter painter(&out);
  std::lock_guard lock(mutex_);
  painter.fillRect(out.rect(), Qt::black);
  if (!picture_.isNull()) painter.drawImage(rect_.topLeft(), picture_);
  return out;
}

void VideoPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Shown());
}

void VideoPicture::resizeEvent(QResizeEvent*) {
  width_ = width();
  height_ = height();
  RedrawPausedVideoWindow(&sink_);
}

}  // namespace tb::video
