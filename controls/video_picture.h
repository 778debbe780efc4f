#pragma once
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>
#include <atomic>
#include <mutex>

#include "videolib/ffplayer.h"

namespace tb::video {

// A picture box the video engines draw into: it hands the video library its window (Sink())
// and paints the last picture it was given, black around it and when the library paints
// black. Pictures handed on the decoding thread are painted by the UI thread's next event.
class VideoPicture : public QWidget {
  Q_OBJECT
 public:
  explicit VideoPicture(QWidget* parent = nullptr);
  ~VideoPicture() override;
  FFPlayerSink* Sink() { return &sink_; }
  // A frame of an engine that hands frames rather than drawing: stretched over the whole box.
  void ShowFrame(const QImage& frame);
  // The picture shown now, at the size of the box.
  QImage Shown();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  static void ClientSize(FFPlayerSink* sink, int* width, int* height);
  static void Present(FFPlayerSink* sink, const QImage* picture, int x, int y, int width, int height);
  // The box's black and its picture.
  void Paint(QPainter& painter);

  FFPlayerSink sink_{};
  std::atomic<int> width_{0}, height_{0};
  std::mutex mutex_;  // the picture, written on whichever thread draws
  QImage picture_;
  QRect rect_;
};

}  // namespace tb::video
