#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "videolib/ffmpeg_binding.h"
#include "videolib/frame_pipe.h"
#include "videolib/video_renderer.h"

namespace tffplayer {
namespace {

QColor FromColorRef(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

int MulDiv(int a, int b, int c) { return c == 0 ? -1 : int(std::llround(double(a) * b / c)); }

// The accent stretch modes: shrinking combines every source pixel that falls on one target
// pixel, by AND (dark lines survive) or by OR (light lines survive); growing repeats pixels.
QImage AccentScaled(const FrameBuffer& frame, int width, int height, bool keepDark) {
  QImage out(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const int y0 = int(int64_t{y} * frame.height / height);
    const int y1 = std::max(y0 + 1, int(int64_t{y + 1} * frame.height / height));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int x0 = int(int64_t{x} * frame.width / width);
      const int x1 = std::max(x0 + 1, int(int64_t{x + 1} * frame.width / width));
      uint32_t acc = keepDark ? 0xFFFFFFu : 0u;
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = frame.Row(sy);
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* px = row + sx * 3;
          const uint32_t rgb = uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
          acc = keepDark ? acc & rgb : acc | rgb;
        }
      }
      dst[x] = 0xFF000000u | acc;
    }
  }
  return out;
}

// The source pixel under the centre of target pixel i of n, of a line of size pixels, in the
// 16.16 steps FFmpeg's point scaler takes, so that both draw the same picture; like it, kept
// inside the line, where a step rounded up would run past its last pixel on a wide stretch.
int PixelUnder(int i, int n, int size) {
  const int64_t step = ((int64_t{size} << 16) + n / 2) / n;
  return std::min(int((step / 2 + i * step) >> 16), size - 1);
}

// The pixel mode: each target pixel takes the source pixel its centre falls on. A loop of our
// own: FFmpeg's scaler takes a packed 24-bit picture through its planar path, several times
// slower.
QImage PointScaled(const FrameBuffer& frame, int width, int height) {
  QImage out(width, height, QImage::Format_RGB32);
  std::vector<int> column(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) column[size_t(x)] = PixelUnder(x, width, frame.width) * 3;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = frame.Row(PixelUnder(y, height, frame.height));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const uint8_t* px = row + column[size_t(x)];
      dst[x] = 0xFF000000u | uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
    }
  }
  return out;
}

}  // namespace

PictureScaler::~PictureScaler() {
  if (sws_) FF().sws_freeContext(sws_);
}

QImage PictureScaler::Scale(const FrameBuffer& frame, int width, int height, int quality) {
  if (quality >= 2) return AccentScaled(frame, width, height, quality == 2);
  if (quality == 0) return PointScaled(frame, width, height);
  const FFmpegTable& ff = FF();
  const int flags = SWS_BILINEAR;
  const int key[5] = {frame.width, frame.height, width, height, flags};
  if (!sws_ || !std::equal(key, key + 5, key_)) {
    if (sws_) ff.sws_freeContext(sws_);
    sws_ = ff.sws_getContext(frame.width, frame.height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_BGRA, flags,
                             nullptr, nullptr, nullptr);
    std::copy(key, key + 5, key_);
  }
  QImage out(width, height, QImage::Format_RGB32);
  if (!sws_) {
    out.fill(Qt::black);
    return out;
  }
  const uint8_t* src[1] = {frame.pixels.data()};
  const int srcStride[1] = {frame.stride};
  uint8_t* dst[1] = {out.bits()};
  const int dstStride[1] = {int(out.bytesPerLine())};
  ff.sws_scale(sws_, src, srcStride, 0, frame.height, dst, dstStride);
  return out;
}

void TVideoRenderer::PreparePictures(Decoded& decoded) {
  // The windows and their sizes are read under the lock, which keeps a window that is being
  // released from being asked; the scaling runs without it, on the frame this thread holds.
  struct Wanted {
    FFPlayerSink* sink = nullptr;
    QSize size;
  };
  std::array<Wanted, 2> wanted;
  int quality;
  {
    Lock lock(lock_);
    if (Overtaken()) return;
    quality = stretchQuality_;
    const FrameBuffer& frame = *decoded.buffer;
    for (size_t i = 0; i < wanted.size(); ++i) {
      FFPlayerSink* sink = i == 0 ? hwnd1_.load() : hwnd2_.load();
      if (!(i == 0 ? AutoDrawHwnd1 : AutoDrawHwnd2) || !sink || sink->magic != FFPLAYER_SINK_MAGIC) continue;
      int w = 0, h = 0;
      sink->clientSize(sink, &w, &h);
      if (w > 0 && h > 0) wanted[i] = {sink, PictureRect(w, h, frame.width, frame.height, KeepRatio).size()};
    }
  }
  for (size_t i = 0; i < wanted.size(); ++i) {
    const Wanted& w = wanted[i];
    decoded.pictures[i] = w.sink ? WindowPicture{w.sink, quality, presentScaler_.Scale(*decoded.buffer, w.size.width(),
                                                                                       w.size.height(), quality)}
                                 : WindowPicture{};
  }
}

QImage TVideoRenderer::PictureFor(FFPlayerSink* hwnd, int width, int height) {
  for (const WindowPicture& p : frontPictures_)
    if (p.sink == hwnd && p.quality == stretchQuality_ && p.picture.width() == width && p.picture.height() == height)
      return p.picture;
  return drawScaler_.Scale(*frontBuffer_, width, height, stretchQuality_);
}

void TVideoRenderer::DrawFrame(FFPlayerSink* hwnd, bool osd) {
  // The whole draw holds the lock: the frame buffer cannot be replaced or freed under it.
  Lock lock(lock_);
  if (!frontBuffer_ || !hwnd || hwnd->magic != FFPLAYER_SINK_MAGIC || frameSkip_) return;
  int w = 0, h = 0;
  hwnd->clientSize(hwnd, &w, &h);
  if (w <= 0 || h <= 0) return;
  const FrameBuffer& frame = *frontBuffer_;
  const QRect place = PictureRect(w, h, frame.width, frame.height, KeepRatio);
  const int x = place.x(), y = place.y(), dw = place.width(), dh = place.height();
  const bool capture = DoCaptureFrame || !capture_;
  // The whole window's image is made only where it is drawn or captured: at a large window its
  // fill alone would hold each picture back by milliseconds.
  QImage shown;
  if (osd || capture) {
    shown = QImage(w, h, QImage::Format_RGB32);
    shown.fill(Qt::black);
  }
  if (state_ == psStopped) {
    hwnd->present(hwnd, nullptr, 0, 0, w, h);
  } else if (osd) {
    {
      QPainter painter(&shown);
      painter.drawImage(x, y, PictureFor(hwnd, dw, dh));
      if (BgAlpha > 0) {
        QColor band = FromColorRef(BgColor);
        band.setAlpha(BgAlpha);
        painter.fillRect(x, textTop_, dw, 2 * fontSize_ + 8, band);
      }
    }
    DrawOsdTexts(shown, x, dw, textTop_);
    hwnd->present(hwnd, &shown, 0, 0, w, h);
  } else {
    const QImage picture = PictureFor(hwnd, dw, dh);
    hwnd->present(hwnd, &picture, x, y, dw, dh);
    if (capture) QPainter(&shown).drawImage(x, y, picture);
  }
  if (capture) {
    capture_ = std::make_unique<QImage>(shown);
    DoCaptureFrame = false;
  }
  WriteFrameToPipe(frame);
  newFrameReady_ = false;
}

const QImage* TVideoRenderer::GetCaptureBitmap() {
  Lock lock(lock_);
  return capture_.get();
}

void TVideoRenderer::DrawOsdTexts(QImage& picture, int left, int width, int top) {
  if (text1_.isEmpty() && text2_.isEmpty()) return;
  QPainter painter(&picture);
  QFont base(fontName_);
  base.setPixelSize(std::max(1, fontSize_));
  base.setBold(true);
  int narrowedStretch = 0;  // shared by line 1 and the overlay text, 0 = not narrowed
  int measured = 0;
  // Draws one line; stretch above 0 uses that narrowing without measuring. Returns the x used.
  auto line = [&](const QString& text, int lineY, bool noShadow, int stretch, int lineX, uint32_t colour) {
    QFont font = base;
    if (stretch <= 0) {
      const QFontMetrics metrics(font);
      measured = metrics.horizontalAdvance(text);
      if (measured > width) {
        const int average = metrics.averageCharWidth();
        const int narrowedWidth = MulDiv(average, width, measured);
        narrowedStretch = std::clamp(MulDiv(100, narrowedWidth, average), 1, 4000);
        font.setStretch(narrowedStretch);
        measured = QFontMetrics(font).horizontalAdvance(text);
      }
    } else {
      font.setStretch(stretch);
    }
    if (lineX < 0) lineX = measured < width ? left + (width - measured) / 2 : left;
    painter.setFont(font);
    const int baseline = lineY + QFontMetrics(font).ascent();
    if (!noShadow) {
      painter.setPen(FromColorRef(colorShadow_));
      painter.drawText(lineX + 2, baseline + 2, text);
    }
    painter.setPen(FromColorRef(colour));
    painter.drawText(lineX, baseline, text);
    return lineX;
  };
  const int x1 = text1_.isEmpty() ? 0 : line(text1_, top, false, 0, -1, color1_);
  if (!textOv_.isEmpty()) line(textOv_, top, true, narrowedStretch, x1, colorOv_);
  if (!text2_.isEmpty()) line(text2_, top + fontSize_ + 8, false, 0, -1, color2_);
}

}  // namespace tffplayer
