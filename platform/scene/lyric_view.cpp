// The lyric view's device: its resources, the composition of one frame, pictures made
// into textures, and the re-arm after a lost device.
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>

#include "platform/scene/lyric_view.h"

namespace tb {
namespace {

constexpr int kSceneMs = 40;

// Red sits in the low byte here, the reverse of the vertex colours: 0x0000FF is pure red for this
// function and pure blue for a vertex.
QColor FromRgb(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// A texture multiplied channel by channel by a vertex colour (0x00RRGGBB).
QImage Modulated(const QImage& texture, uint32_t colour) {
  // White changes nothing, so the shared image goes back without a pixel copy. Otherwise each
  // product is divided by 255 and rounded down: a channel of 200 under a factor of 128 becomes
  // 100.
  if ((colour & 0xFFFFFF) == 0xFFFFFF) return texture;
  QImage out = texture.convertToFormat(QImage::Format_RGB32);
  const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgb(qRed(p) * r / 255, qGreen(p) * g / 255, qBlue(p) * b / 255);
    }
  }
  return out;
}

// The affine map of one triangle: texture corners to frame corners.
QTransform TriangleMap(const LyricVertex* v, const QImage& texture) {
  const double w = texture.width(), h = texture.height();
  const double u0 = v[0].tu * w, t0 = v[0].tv * h;
  const double su1 = v[1].tu * w - u0, sv1 = v[1].tv * h - t0;
  const double su2 = v[2].tu * w - u0, sv2 = v[2].tv * h - t0;
  const double dx1 = v[1].x - v[0].x, dy1 = v[1].y - v[0].y;
  const double dx2 = v[2].x - v[0].x, dy2 = v[2].y - v[0].y;
  const double det = su1 * sv2 - su2 * sv1;
  // A triangle without area in the texture has no inverse; the zero matrix collapses it onto its
  // first corner instead of dividing by 0.
  if (det == 0) return QTransform(0, 0, 0, 0, v[0].x, v[0].y);
  // Inverse of the texture basis, then the frame basis.
  const double i11 = sv2 / det, i12 = -su2 / det, i21 = -sv1 / det, i22 = su1 / det;
  const double m11 = dx1 * i11 + dx2 * i21, m21 = dx1 * i12 + dx2 * i22;
  const double m12 = dy1 * i11 + dy2 * i21, m22 = dy1 * i12 + dy2 * i22;
  // The offset makes the first texel corner land exactly on the first frame corner. With a texture
  // 100 wide, u from 0 to 1 and x from 10 to 210, m11 is 2 and the offset is 10.
  return QTransform(m11, m12, m21, m22, v[0].x - m11 * u0 - m21 * t0, v[0].y - m12 * u0 - m22 * t0);
}

// A quad of six vertices (two triangles) textured with the whole texture; an upright
// rectangle in one draw, any other shape triangle by triangle.
void DrawQuad(QPainter& p, const QImage& texture, const LyricVertex* v) {
  if (texture.isNull()) return;
  // Corners 0 and 1 share one horizontal edge, 2 and 4 the other. The comparison is exact, so the
  // slightest rotation takes the triangle path. The upright draw stretches the whole texture over
  // the rectangle and does not look at tu and tv.
  const bool upright = v[0].y == v[1].y && v[0].x == v[4].x && v[1].x == v[2].x && v[2].y == v[4].y;
  if (upright) {
    p.drawImage(QRectF(QPointF(v[0].x, v[0].y), QPointF(v[2].x, v[2].y)), texture);
    return;
  }
  for (int t = 0; t < 2; ++t) {
    const LyricVertex* tri = v + 3 * t;
    QPainterPath path;
    path.moveTo(tri[0].x, tri[0].y);
    path.lineTo(tri[1].x, tri[1].y);
    path.lineTo(tri[2].x, tri[2].y);
    path.closeSubpath();
    p.save();
    // The clip is set before the transform because its path is in frame coordinates; set
    // afterwards, it would be mapped as if it were in texels. The restore drops both before the
    // second triangle.
    p.setClipPath(path);
    p.setTransform(TriangleMap(tri, texture));
    p.drawImage(0, 0, texture);
    p.restore();
  }
}

// The whole pixels an upright quad certainly covers; none for any other shape.
QRect QuadInside(const LyricVertex* v) {
  const bool upright = v[0].y == v[1].y && v[0].x == v[4].x && v[1].x == v[2].x && v[2].y == v[4].y;
  if (!upright) return {};
  // Rounding goes inwards, so a pixel the quad covers in part is not counted: a span from 10.3 to
  // 20.7 yields 11 to 20. A mirrored quad ends up with r below l and yields no rectangle.
  const int l = static_cast<int>(std::ceil(v[0].x)), t = static_cast<int>(std::ceil(v[0].y));
  const int r = static_cast<int>(std::floor(v[2].x)), b = static_cast<int>(std::floor(v[2].y));
  return r > l && b > t ? QRect(l, t, r - l, b - t) : QRect();
}

// One row of the frame, byte by byte: outside the background's span the mask or clear
// colour under it, inside it the background (tinted) minus what lies under it, never below
// 0; then the brighter of that and the text. The alpha bytes of the text layer are 255.
void ComposeRow(const uint8_t* under, const uint8_t* back, const uint8_t* top, uint8_t* out, int width, int left,
                int right, uint32_t tint) {
  // left and right are pixel columns and a pixel has four bytes, hence the factor of 4. The three
  // loops together write each byte of the row once, which needs 0 <= left <= right <= width.
  for (int i = 0; i < 4 * left; ++i) out[i] = std::max(under[i], top[i]);
  if (tint == 0xFFFFFF) {
    for (int i = 4 * left; i < 4 * right; ++i) {
      // The subtraction is done in int so that it can go below 0. With a background of 200, 50
      // under it and text of 90 the result is 150; with 180 under it the difference is 20 and the
      // text's 90 wins.
      const int d = back[i] - under[i];
      out[i] = std::max(static_cast<uint8_t>(d > 0 ? d : 0), top[i]);
    }
  } else {
    // Bytes of a pixel are blue, green, red, alpha; (v * (f + 1)) >> 8 scales v by f / 255.
    const int fb = static_cast<int>(tint & 0xFF) + 1, fg = static_cast<int>((tint >> 8) & 0xFF) + 1,
              fr = static_cast<int>((tint >> 16) & 0xFF) + 1;
    // A tint byte of 128 arrives as f = 129, and a texel of 200 becomes 100. A full byte of 255
    // arrives as 256 and leaves the texel as it was, which is also why the alpha byte is passed
    // 256.
    auto channel = [](int texel, int f, uint8_t below, uint8_t text) {
      const int d = ((texel * f) >> 8) - below;
      return std::max(static_cast<uint8_t>(d > 0 ? d : 0), text);
    };
    for (int i = 4 * left; i < 4 * right; i += 4) {
      out[i] = channel(back[i], fb, under[i], top[i]);
      out[i + 1] = channel(back[i + 1], fg, under[i + 1], top[i + 1]);
      out[i + 2] = channel(back[i + 2], fr, under[i + 2], top[i + 2]);
      out[i + 3] = channel(back[i + 3], 256, under[i + 3], top[i + 3]);
    }
  }
  for (int i = 4 * right; i < 4 * width; ++i) out[i] = std::max(under[i], top[i]);
}

}  // namespace

DxView::DxView() {
  timerCheckTimer1_.setInterval(1000);
  timerAnimation_.setInterval(16);
  timerRearm_.setInterval(2000);
  timerAnimation_.setTimerType(Qt::PreciseTimer);
  connect(&timerCheckTimer1_, &QTimer::timeout, this, [this] {
    // This one-second check carries visibility over to the scene timer, so hiding or showing the
    // view can take up to a second to reach it. It does nothing until Start has made that timer.
    if (!running_ || !timerRunning_) return;
    if (visible_ != timerRunning_->Enabled()) timerRunning_->SetEnabled(visible_);
  });
  connect(&timerAnimation_, &QTimer::timeout, this, &DxView::TimerAnimation_Timer);
  connect(&timerRearm_, &QTimer::timeout, this, [this] { REARM_VIEW(false); });
  timerCheckTimer1_.start();
}

DxView::~DxView() {
  if (timerRunning_) timerRunning_->SetEnabled(false);
  STOP_TIMER(0);
  ReleaseDeviceObjects();
}

void DxView::SetShowTamboroLogo(bool value) {
  showLogo_ = value;
  propertiesChanged_ = true;
}

void DxView::SetDXFilter(int32_t value) {
  // ComposeFrame smooths from 2 upwards. The filter is part of both layer keys, so a new value
  // redraws the cached layers with the next frame.
  filter_ = value;
  propertiesChanged_ = true;
}

void DxView::ReadProperties(const std::map<std::string, int32_t>& bag) {
  const auto logo = bag.find("ShowTamboroLogo");
  const auto filter = bag.find("DxFilter");
  // The fallbacks, true and 2, are the values WriteProperties leaves out. They must stay the same
  // in both methods, or a property left out on saving would come back as something else.
  showLogo_ = logo == bag.end() ? true : logo->second != 0;
  filter_ = filter == bag.end() ? 2 : filter->second;
}

void DxView::WriteProperties(std::map<std::string, int32_t>& bag) const {
  if (!showLogo_) bag["ShowTamboroLogo"] = 0;
  if (filter_ != 2) bag["DxFilter"] = filter_;
}

void DxView::Resize(int width, int height) {
  controlWidth_ = width;
  controlHeight_ = height;
  // Once a frame has been presented, a resize moves just the logo here; the control sizes are
  // taken again when Start runs as a re-arm.
  if (!presented_) TakeControlSizes();
  SetLogoQuad();
}

void DxView::SetVisible(bool visible) {
  // Setting the same state twice emits nothing. Hiding stops the animation timer at once, and
  // showing does not start it again.
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    if (!shownOnce_) {
      shownOnce_ = true;
      TakeControlSizes();
    }
    emit OnShow();
  } else {
    timerAnimation_.stop();
    emit OnHide();
  }
}

// The picture is just stored; LoadLogoTexture, called from Start, makes the texture that is drawn.
void DxView::SetLogoPicture(const QImage& picture) { logoPicture_ = picture; }

void DxView::Click() { emit OnClick(); }
void DxView::DoubleClick() { emit OnDoubleClick(); }
void DxView::MouseUp(int button) {
  if (button == 2) emit OnRightClick();
}

bool DxView::OpenDevice(bool) {
  // Painting into images needs no device of the system: it always opens.
  device_ = true;
  return true;
}

void DxView::Start(const std::string& sImagefile, int32_t sBackcolor, bool isReArm, bool NOTIMERSTART) {
  if (!OpenDevice(isReArm)) return;
  if (isReArm) TakeControlSizes();
  // The textures start black, which is neutral in the composition: a black mask subtracts nothing
  // and black text never beats what lies below it. Without an image file the background stays
  // black too, whatever sBackcolor is.
  backgroundTexture_ = QImage(backWidth_, backHeight_, QImage::Format_RGB32);
  backgroundTexture_.fill(Qt::black);
  // Layer keys compare these counters, not pixels, so whoever replaces a texture must raise its
  // counter or ComposeFrame goes on showing the old layer.
  ++backTextureVersion_;
  textTexture_ = QImage(textWidth_, textHeight_, QImage::Format_RGB32);
  textTexture_.fill(Qt::black);
  maskTexture_ = QImage(textWidth_, textHeight_, QImage::Format_RGB32);
  maskTexture_.fill(Qt::black);
  ++textVersion_;
  LoadLogoTexture();
  vertices_ = {};
  SetLogoQuad();
  SetBackgroundQuad(0, 0, 1, 1, 0xFFFFFF, false);
  // The sprite is laid at its origin although the view only now starts running.
  spriteX_ = spriteY_ = 0;
  LaySprite();
  imageFile_ = sImagefile;
  backColour_ = sBackcolor;
  // The load is forced because imageFile_ already holds this name, and an unforced call would
  // return early. The colour is stored before it, since a picture that fails to load falls back to
  // a fill with backColour_.
  if (!sImagefile.empty()) SET_BK_IMAGE(sImagefile, true);
  running_ = true;
  // Assigning a new timer destroys the one from an earlier Start along with its connection, so a
  // re-arm does not leave two timers ticking.
  timerRunning_ = std::make_unique<SelfTimer>();
  connect(timerRunning_.get(), &SelfTimer::Timer, this, &DxView::TimerRunning_Timer);
  if (NOTIMERSTART) timerRunning_->SetEnabled(false);
  timerRunning_->SetInterval(kSceneMs);
  startedOnce_ = true;
}

void DxView::SET_RUN_ONOFF(bool setRun) {
  // Before the first Start the request is ignored, so the view cannot count as running without its
  // textures and timer.
  if (startedOnce_) running_ = setRun;
}

void DxView::ReleaseDeviceObjects() {
  // The layers and their keys go together: a key left behind could match later and let
  // ComposeFrame read a null layer. frame_ is kept, so the host still has the last picture to
  // show.
  backgroundTexture_ = textTexture_ = logoTexture_ = maskTexture_ = QImage();
  underLayer_ = backLayer_ = topLayer_ = QImage();
  textLayerKey_.reset();
  backLayerKey_.reset();
  device_ = false;
}

void DxView::STOP_() {
  STOP_TIMER(0);
  ReleaseDeviceObjects();
}

void DxView::REARM_VIEW(bool rForce) {
  // The pending flag is not cleared here. The timer therefore tries again every two seconds until
  // RenderFrame gets a frame through and clears it.
  if (!rForce && !rearmPending_) return;
  Start(imageFile_, 1, true, false);
}

void DxView::REARM_ACT() {
  rearmPending_ = true;
  timerRearm_.start();
}

QImage DxView::PictureToTexture(const std::string& file, bool keepSize, const QImage* picture) const {
  QImage image;
  if (picture) {
    image = *picture;
  } else {
    QImageReader reader(QString::fromStdString(file));
    image = reader.read();
  }
  // The background setters catch this and fill with the plain colour instead. LoadLogoTexture
  // checks for a null picture first and does not get here with one.
  if (image.isNull()) throw std::runtime_error("not a picture");
  // The aspect ratio is dropped on purpose of the quad: a 1920 by 1080 picture becomes 1024 by
  // 1024 at the default sizes, and the quad's shape on the frame decides how it looks.
  if (!keepSize) image = image.scaled(backWidth_, backHeight_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image.convertToFormat(QImage::Format_RGB32);
}

void DxView::FillBackgroundTexture() {
  if (!device_) return;
  backgroundTexture_ = QImage(backWidth_, backHeight_, QImage::Format_RGB32);
  backgroundTexture_.fill(FromRgb(backColour_));
  ++backTextureVersion_;
}

void DxView::LoadLogoTexture() {
  logoTexture_ = logoPicture_.isNull() ? QImage() : PictureToTexture("", false, &logoPicture_);
  ++logoVersion_;
}

void DxView::SET_BK_IMAGE(const std::string& imagefile, bool FORCE) {
  if (!FORCE && (imagefile == imageFile_ || !running_)) return;
  if (!device_) return;
  try {
    backgroundTexture_ = PictureToTexture(imagefile, false, nullptr);
    ++backTextureVersion_;
    // The name is stored after the load succeeded, so an unforced call with a file that failed
    // tries again, unless imageFile_ held that name already.
    imageFile_ = imagefile;
  } catch (const std::exception&) {
    FillBackgroundTexture();
  }
}

void DxView::SET_BK_STDPICTURE(const QImage& imagepicture) {
  // imageFile_ is left alone, so a re-arm loads the last named file and not this picture.
  if (!running_ || !device_) return;
  try {
    backgroundTexture_ = PictureToTexture("", false, &imagepicture);
    ++backTextureVersion_;
  } catch (const std::exception&) {
    FillBackgroundTexture();
  }
}

void DxView::SET_BACKFILLCOLOR(int32_t sBackcolor) {
  // The colour is stored even while the device is closed; just the fill is skipped then.
  backColour_ = sBackcolor;
  FillBackgroundTexture();
}

void DxView::CLEARSCREEN(int32_t sColor) {
  // -1 keeps the current colour. Any other value stays in backColour_ and so also changes the text
  // layer key, which makes the next composed frame redraw the layer under the background.
  if (sColor != -1) backColour_ = sColor;
  if (controlWidth_ <= 0 || controlHeight_ <= 0) return;
  frame_ = QImage(controlWidth_, controlHeight_, QImage::Format_RGB32);
  frame_.fill(FromRgb(backColour_));
}

void DxView::RenderFrame() {
  try {
    // A control without an area is treated like a lost device, because no frame image can be made
    // for it.
    if (!device_ || controlWidth_ <= 0 || controlHeight_ <= 0) throw std::runtime_error("device lost");
    ComposeFrame();
  } catch (const std::exception&) {
    // The view stops running and frees its textures before the signal goes out, so directly
    // connected slots see it already stopped. The retry timer starts after they return.
    running_ = false;
    STOP_();
    emit DeviceLostError(0, 3);
    rearmPending_ = true;
    timerRearm_.start();
    return;
  }
  // From here on Resize no longer takes the control sizes by itself. A re-arm timer still ticking
  // is stopped below, since this frame proves the device is back.
  presented_ = true;
  if (timerRearm_.isActive()) {
    timerRearm_.stop();
    rearmPending_ = false;
  }
}

// The frame: the mask subtracted from the background (the background turns black under
// the outlines), then the logo and the text, each keeping the brighter of itself and what
// lies below, channel by channel.
void DxView::ComposeFrame() {
  const int W = controlWidth_, H = controlHeight_;
  const bool smooth = filter_ >= 2;
  const uint32_t spriteColour = vertices_[6].diffuse;
  TextLayerKey textKey{QSize(W, H), textVersion_, logoVersion_, showLogo_, backColour_, filter_, {}};
  // Vertices 0 to 5 are the background quad, 6 to 11 the text sprite and 12 to 17 the logo. The
  // key copies the last two, so moving or recolouring either redraws the layers.
  std::copy(vertices_.begin() + 6, vertices_.begin() + 18, textKey.quads.begin());
  if (textLayerKey_ != textKey) {
    topLayer_ = QImage(W, H, QImage::Format_RGB32);
    topLayer_.fill(Qt::black);
    QPainter top(&topLayer_);
    top.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    top.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect textArea(0, 0, W, TextRows(H));
    top.setClipRect(textArea);
    DrawQuad(top, Modulated(textTexture_, spriteColour), &vertices_[6]);
    // The clip keeps text out of the covered bottom rows; the logo is not text and is drawn
    // without it.
    top.setClipping(false);
    if (showLogo_ && !logoTexture_.isNull()) {
      top.setCompositionMode(QPainter::CompositionMode_Lighten);
      DrawQuad(top, logoTexture_, &vertices_[12]);
    }
    top.end();
    underLayer_ = QImage(W, H, QImage::Format_RGB32);
    // The clear colour remains wherever the mask quad does not reach, and is subtracted from the
    // background there just like the mask.
    underLayer_.fill(FromRgb(backColour_));
    QPainter under(&underLayer_);
    under.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    under.setCompositionMode(QPainter::CompositionMode_Source);
    // The mask takes the same clip as the text, so no outline shows in rows where its letters are
    // cut off.
    under.setClipRect(textArea);
    DrawQuad(under, Modulated(maskTexture_, spriteColour), &vertices_[6]);
    under.end();
    textLayerKey_ = textKey;
  }
  BackLayerKey backKey{QSize(W, H), backTextureVersion_, filter_, {}};
  std::copy(vertices_.begin(), vertices_.begin() + 6, backKey.quad.begin());
  // The quad's colour is applied while composing, so a tint alone draws nothing again.
  for (LyricVertex& v : backKey.quad) v.diffuse = 0;
  if (backLayerKey_ != backKey) {
    // This layer has an alpha channel because alpha 0 marks the pixels the quad leaves bare, which
    // the span search below relies on. Its image is reused while the size stays, so old pixels
    // remain until overwritten.
    if (backLayer_.size() != QSize(W, H)) backLayer_ = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter back(&backLayer_);
    back.setCompositionMode(QPainter::CompositionMode_Source);
    // Only what the quad leaves bare is cleared: the quad overwrites the rest.
    const QRegion bare = QRegion(0, 0, W, H) - QRegion(QuadInside(vertices_.data()));
    for (const QRect& r : bare) back.fillRect(r, Qt::transparent);
    back.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    DrawQuad(back, backgroundTexture_, vertices_.data());
    back.end();
    backLayerKey_ = backKey;
  }
  // If the host still holds a copy of the last frame, writing would first duplicate its pixels. A
  // fresh image avoids that, and its undefined content does no harm because ComposeRow fills every
  // byte.
  if (frame_.size() != QSize(W, H) || !frame_.isDetached()) frame_ = QImage(W, H, QImage::Format_RGB32);
  const uint32_t tint = vertices_[0].diffuse & 0xFFFFFF;
  for (int y = 0; y < H; ++y) {
    const auto* back = reinterpret_cast<const QRgb*>(backLayer_.constScanLine(y));
    // The background covers one span of each row.
    int left = 0, right = W;
    while (left < W && qAlpha(back[left]) == 0) ++left;
    while (right > left && qAlpha(back[right - 1]) == 0) --right;
    // In a row the background misses, left and right both end at W, so the first loop of
    // ComposeRow fills the whole row and the other two do nothing.
    ComposeRow(reinterpret_cast<const uint8_t*>(underLayer_.constScanLine(y)),
               reinterpret_cast<const uint8_t*>(back), reinterpret_cast<const uint8_t*>(topLayer_.constScanLine(y)),
               frame_.scanLine(y), W, left, right, tint);
  }
}

}  // namespace tb
