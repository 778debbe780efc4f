#pragma once
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// A rectangle in window pixels; right and bottom lie just outside it.
struct KaraokeRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  bool operator==(const KaraokeRect&) const = default;
};

// A font made the way the lyric drawing asks for one: a cell height and an average
// character width in pixels (the face condensed or widened to reach that width).
QFont CreateKaraokeFont(const std::string& face, int cellHeight, int averageWidth, bool bold,
                        bool italic, bool antialiased);

// Lyric bytes as they are shown: UTF-8 when valid, else Windows-1252.
QString DisplayText(std::string_view raw);

// The main window's karaoke drawing surface: a persistent image that the window shows,
// with what the renderers draw through: the window's font and text colour, a created font
// selected over the window font, and the window background that erasing repaints.
class KaraokeSurface {
 public:
  KaraokeSurface();
  void reset() { *this = KaraokeSurface(); }
  void Resize(int width, int height);  // a new image showing the background
  // The image of a size the surface is soon to take, made and its memory written where time
  // is to spare: a resize to that size takes it instead of making its own.
  void MakeImageAhead(int width, int height);
  const QImage& Image() const { return image_; }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }

  void SetBackColor(int32_t bgr);
  // A picture behind the text (scaled to the surface); a null image leaves the colour.
  void SetBackgroundPicture(const QImage& picture);

  // The window font: a settings face in points.
  void SetWindowFont(const std::string& face, double points, bool bold, bool italic);
  void SetWindowFontPoints(double points);
  double WindowFontPoints() const { return points_; }
  const std::string& WindowFontFace() const { return face_; }
  bool WindowFontBold() const { return bold_; }
  bool WindowFontItalic() const { return italic_; }

  // Created fonts in front of the window font: the renderer font, then the fitted font.
  void SelectRendererFont(std::optional<QFont> font);
  void SelectFittedFont(std::optional<QFont> font);
  bool HasFittedFont() const { return fitted_.has_value(); }
  const QFont& SelectedFont() const;

  void SetForeColor(int32_t bgr) { foreColor_ = bgr; }
  int32_t ForeColor() const { return foreColor_; }

  // The text with its cell's top-left corner at (x, y), in the fore colour.
  void TextOut(int x, int y, const std::string& raw);
  void TextOut(int x, int y, const QString& text);
  // Centred at the top of the rectangle, clipped to it; wordBreak wraps a long text.
  void DrawTextInRect(const KaraokeRect& rect, const std::string& raw, bool wordBreak);

  // Width in the selected font. A text of 80 characters or more is not measured: it counts
  // as the surface's whole width.
  int MeasureTextWidth(const std::string& raw) const;
  int MeasureTextWidth(const QString& text) const;
  // Always measured.
  int TextExtentWidth(const std::string& raw) const;

  // Repaints the background there, which wipes the text; a surface showing its background
  // alone is left as it stands.
  void RedrawRect(const KaraokeRect& rect);

 private:
  void PaintBackground(const QRect& area);
  QFont WindowFont() const;

  QImage image_;
  QImage ahead_;
  QImage background_;
  // Nothing drawn since the whole image last showed the background it has now.
  bool bare_ = false;
  int32_t backColor_ = 0;
  std::string face_ = "Verdana";
  double points_ = 36;
  bool bold_ = true, italic_ = false;
  QFont windowFont_;
  std::optional<QFont> renderer_, fitted_;
  int32_t foreColor_ = 0;
};

KaraokeSurface& MainKaraokeSurface();  // the main window's

}  // namespace tb
