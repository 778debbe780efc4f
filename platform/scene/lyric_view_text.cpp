// The lyric view's two text layers: the line store the hosts fill, the drawing of a line
// into the mask (outline shapes in white) and the text layer, and the redraw on change.
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/scene/gdi_font.h"
#include "platform/scene/lyric_view.h"

namespace tb {
namespace {

constexpr int kNonAntialiased = 3;

// The settings hold red in the lowest byte, unlike the vertex colours, which hold it in the
// highest of their three.
QColor FromRgb(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Distances in pixels of the text texture; they shrink or grow with it when it is stretched over
// the view.
struct Offset {
  int dx, dy;
};

// Where the outline copies of a line lie around it.
std::vector<Offset> OutlineOffsets(int32_t mode) {
  // Modes 1 and 2 surround the letters, 3 and 4 put copies on one side like a shadow, and 5 uses
  // two opposite diagonals. Mode 0 and unknown values give no outline.
  switch (mode) {
    case 1: return {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    case 2: return {{3, 0}, {-3, 0}, {0, 3}, {0, -3}};
    case 3: return {{2, 0}};
    case 4: return {{4, 0}, {0, 4}};
    case 5: return {{2, 3}, {-2, -3}};
    default: return {};
  }
}

// A text of at most 80 characters.
void CutLine(std::string& content) {
  // Counted in UTF-16 units, not bytes, so a two-byte character such as é counts once and is never
  // split.
  const QString text = QString::fromStdString(content);
  if (text.size() > DxView::kMaxLineChars) content = text.left(DxView::kMaxLineChars).toStdString();
}

QString WithoutMarker(const std::string& text, bool* alternate) {
  *alternate = !text.empty() && text[0] == '&';
  // Only one leading marker is taken off: "&&a" is shown as "&a".
  return QString::fromStdString(*alternate ? text.substr(1) : text);
}

}  // namespace

QFont DxView::LayerFont(int averageWidth) const {
  QFont font = GdiFont(QFont(QString::fromStdString(faceName_)), fontHeight_, averageWidth, fontWeight_ >= 600,
                       italic_, fontQuality_ != kNonAntialiased);
  // GdiFont is told only bold or not, so the exact weight is set afterwards. The clamp turns a
  // weight of 0 into 100.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(fontWeight_, 100, 900)));
  font.setUnderline(underline_);
  font.setStrikeOut(strikethrough_);
  return font;
}

// content is also an output: a line that is too long is cut in the caller's string too. A bad row
// throws before anything is changed.
void DxView::SET_BACK_LINE(int16_t nLine, std::string& content) {
  if (nLine < 0 || nLine >= kBackLines) throw std::out_of_range("back line");
  CutLine(content);
  backLines_[nLine] = content;
}

void DxView::SET_KAR_LINE(int16_t nLine, std::string& content) {
  if (nLine < 0 || nLine >= kSungLines) throw std::out_of_range("sung line");
  CutLine(content);
  sungLines_[nLine] = content;
}

// Clears only the store; the layers keep their pixels until RedrawChangedLines sees the
// difference.
void DxView::ERASE_LINES() {
  backLines_.fill({});
  sungLines_.fill({});
}

// Draws one line into one layer: the mask pass stops after the outline, the text pass goes on with
// the line and its sung part. Nothing is cleared first, so old pixels stay unless OVERLAY_TEXT has
// blacked the layer.
void DxView::DrawLyricLine(QImage& layer, const std::string& text, const std::string& sung, int k, bool maskPass) {
  QFont font = LayerFont(fontWidth_);
  const QString stored = QString::fromStdString(text);
  double w = QFontMetricsF(font).horizontalAdvance(stored) + 1;
  const double ratio = w / textWidth_;
  // At a ratio of 0.85 the divisor is 1, so narrowing begins without a jump. A line of 1200 on a
  // texture of 1024 has the ratio 1.172, and a character width of 20 becomes 20 / 1.322, rounded
  // down to 15.
  if (ratio > 0.85) {
    // Too wide for the layer: the same font with narrower characters.
    font = LayerFont(static_cast<int>(std::floor(fontWidth_ / (ratio + 0.15))));
    w = QFontMetricsF(font).horizontalAdvance(stored) + 1;
  }
  bool alternate = false;
  const QString shown = WithoutMarker(text, &alternate);
  // Centres the line; if it is still too wide, x0 is negative and both ends are cut off.
  const int x0 = static_cast<int>((textWidth_ - static_cast<int>(w)) / 2);
  const int y0 = static_cast<int>(std::nearbyint(lineDistance_ * k));
  QPainter p(&layer);
  p.setFont(font);
  p.setRenderHint(QPainter::TextAntialiasing, fontQuality_ != kNonAntialiased);
  // drawText places text by its baseline while y0 is the top of the line, hence the ascent.
  const double baseline = y0 + QFontMetricsF(font).ascent();
  p.setPen(maskPass ? QColor(Qt::white) : FromRgb(outlineColour_));
  // The outline goes down first, so that the letters drawn later lie on top of it.
  for (const Offset& o : OutlineOffsets(outlineMode_)) p.drawText(QPointF(x0 + o.dx, baseline + o.dy), shown);
  if (maskPass) return;
  p.setPen(FromRgb(backColours_[alternate ? 2 : 0]));
  p.drawText(QPointF(x0, baseline), shown);
  bool sungAlternate = false;
  const QString sungShown = WithoutMarker(sung, &sungAlternate);
  p.setPen(FromRgb(sungColours_[sungAlternate ? 1 : 0]));
  // Starts at the same x0 as the whole line, so a sung text that is the beginning of the line
  // covers exactly its own letters.
  p.drawText(QPointF(x0, baseline), sungShown);
}

// Returns top and bottom in view pixels, including the sprite's present offset and the outline's
// vertical reach. It must place lines as DrawLyricLine does, or TextRows would cut in the wrong
// place.
std::pair<float, float> DxView::LineExtent(int k) const {
  const QFontMetricsF metrics(LayerFont(fontWidth_));
  float reach = 0;
  for (const Offset& o : OutlineOffsets(outlineMode_)) reach = std::max<float>(reach, std::abs(o.dy));
  // The whole text layer is stretched over the view's height and the sprite's overhang.
  const float scale = (viewHeight_ + kSpriteOverhang) / static_cast<float>(textHeight_);
  const float y0 = std::nearbyint(lineDistance_ * k);
  return {spriteY_ + (y0 - reach) * scale, spriteY_ + (y0 + static_cast<float>(metrics.height()) + reach) * scale};
}

int DxView::TextRows(int frameHeight) const {
  // A negative cover means no limit, so lines may then be cut by the bottom edge.
  if (coveredBottom_ < 0 || viewHeight_ <= 0) return frameHeight;
  const float bottom = viewHeight_ - static_cast<float>(coveredBottom_);
  for (int k = 0; k < maxLines_; ++k) {
    const auto [top, end] = LineExtent(k);
    // The first line that crosses the bottom ends the text just above its own top, converted from
    // view to frame pixels. The result is held at 0 because a scrolled line can start above the
    // view.
    if (end > bottom) return std::max(0, static_cast<int>(std::floor(top * static_cast<float>(frameHeight) / viewHeight_)));
  }
  return frameHeight;
}

void DxView::SetCoveredBottom(int32_t pixels) {
  if (pixels == coveredBottom_) return;
  coveredBottom_ = pixels;
  ++textVersion_;  // the text's area changed: the next frame lays it again
}

void DxView::DrawLayer(QImage& layer, const std::vector<std::string>& Text, const std::vector<std::string>& foretext,
                       bool maskPass) {
  static const std::string kNone;
  for (int k = 0; k < maxLines_; ++k) {
    // Missing entries count as empty lines, so shorter lists than maxLines_ are allowed.
    const std::string& text = k < static_cast<int>(Text.size()) ? Text[k] : kNone;
    const std::string& sung = k < kSungLines && k < static_cast<int>(foretext.size()) ? foretext[k] : kNone;
    DrawLyricLine(layer, text, sung, k, maskPass);
  }
}

void DxView::OVERLAY_TEXT(const std::vector<std::string>& Text, const std::vector<std::string>& foretext,
                          bool ClearH) {
  // Callers get no sign that nothing was drawn; STOP_TIMER therefore unlocks the text before it
  // refreshes.
  if (textLocked_ || !running_ || !device_) return;
  if (ClearH) {
    // The mask is made anew, not just filled, which is how it takes on a size changed by
    // SET_TextTextureDef.
    maskTexture_ = QImage(textWidth_, textHeight_, QImage::Format_RGB32);
    maskTexture_.fill(Qt::black);
    textTexture_.fill(Qt::black);
  } else {
    DrawLayer(maskTexture_, Text, foretext, true);
    DrawLayer(textTexture_, Text, foretext, false);
  }
  ++textVersion_;
}

void DxView::REFRESH() {
  OVERLAY_TEXT({backLines_.begin(), backLines_.end()}, {sungLines_.begin(), sungLines_.end()}, false);
}

void DxView::REFRESH_FORCED() { OVERLAY_TEXT({}, {}, true); }

void DxView::RedrawChangedLines() {
  bool backChanged = false;
  // Compares one line more than is shown, and the copy below takes the same maxLines_ + 1 entries;
  // the two must agree, or a change would be found again on each tick.
  for (int k = 0; k <= maxLines_ && !backChanged; ++k) backChanged = backLines_[k] != drawnBackLines_[k];
  const bool sungChanged = sungLines_ != drawnSungLines_;
  if (!backChanged && !sungChanged) return;
  // Changed lines need black layers, or old letters would show through. A sung change needs none:
  // the whole line is drawn again in its own colour before the sung part, so even a shorter one
  // comes out right.
  if (backChanged) REFRESH_FORCED();
  REFRESH();
  std::copy(backLines_.begin(), backLines_.begin() + maxLines_ + 1, drawnBackLines_.begin());
  drawnSungLines_ = sungLines_;
}

void DxView::SET_FONT(const LyricViewFont& mFont) {
  charset_ = mFont.charset;
  fontWeight_ = mFont.weight;
  // The sizes are in texture pixels: 20 points give a height of 30 and an average character width
  // of 10.
  fontHeight_ = static_cast<int32_t>(std::floor(mFont.points * 1.5));
  fontWidth_ = static_cast<int32_t>(std::floor(mFont.points * 0.5));
  italic_ = mFont.italic;
  strikethrough_ = mFont.strikethrough;
  underline_ = mFont.underline;
  faceName_ = mFont.name;
  // Letters of the old font would stay around the new ones without this clearing.
  REFRESH_FORCED();
  REFRESH();
}

void DxView::SET_OUTLINE_MODE(int32_t Mode) {
  outlineMode_ = Mode;
  REFRESH_FORCED();
  REFRESH();
}

void DxView::SET_FONTQUALITY(int32_t qL) {
  fontQuality_ = qL;
  REFRESH_FORCED();
  REFRESH();
}

void DxView::SET_TEXT_COLORS(int32_t outline, int32_t backline0, int32_t backline1, int32_t backline2nd,
                             int32_t foreline, int32_t foreline2nd) {
  const std::array<std::pair<int32_t, int32_t*>, 6> values{{{outline, &outlineColour_},
                                                           {backline0, &backColours_[0]},
                                                           {backline1, &backColours_[1]},
                                                           {backline2nd, &backColours_[2]},
                                                           {foreline, &sungColours_[0]},
                                                           {foreline2nd, &sungColours_[1]}}};
  for (const auto& [value, target] : values) {
    // -1 means keep the present colour. It cannot clash with a real one, as packed colours are not
    // negative.
    if (value != -1) *target = value;
  }
  REFRESH();
}

void DxView::SET_MAXLINES(int32_t& nLines) {
  // The count is written back, so the caller sees what was used. At least 5 also keeps the divisor
  // below from being 0.
  nLines = std::clamp(nLines, 5, 12);
  maxLines_ = nLines;
  scrollDistance_ = viewHeight_ / static_cast<float>(nLines - 1);
  lineDistance_ = static_cast<float>(textHeight_) / static_cast<float>(nLines);
  REFRESH_FORCED();
}

void DxView::SET_TextTextureDef(int32_t xqPixels, int32_t) {
  if (!device_) throw std::logic_error("no text texture without a device");
  textWidth_ = textHeight_ = xqPixels;
  textTexture_ = QImage(textWidth_, textHeight_, QImage::Format_RGB32);
  textTexture_.fill(Qt::black);
  // A copy, since SET_MAXLINES takes a reference. The count stays the same; the call is needed to
  // work out the line distance for the new texture height.
  int32_t lines = maxLines_;
  SET_MAXLINES(lines);
  REFRESH_FORCED();
  REFRESH();
}

int32_t DxView::GET_YDISTANCE() const { return static_cast<int32_t>(std::nearbyint(lineDistance_)); }

}  // namespace tb
