// Draws the interface pictures of res/: the song-grid marks, the title-bar and notice icons,
// the logo, the bars, the music-sheet signs, the chord grids and the theme backgrounds.
// Usage: picture_generator OUT_FOLDER [--contact-sheet FILE.png]
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "options/karaoke_themes.h"
#include "scripts/picture_generator/gif_writer.h"

namespace tb::pictures {
namespace {

// The colours the pictures are shown on, for the soft edges of the GIF files.
const QColor kGridBack(255, 255, 255);   // song grids, quick edit, database preview
const QColor kBarBack(36, 37, 40);       // the status bar
const QColor kSheetBack(255, 255, 255);  // the music sheet
const QColor kHeaderBack(224, 224, 224); // grid header cells

struct Written {
  QString name;
  // Decoded again from the encoded bytes, so it shows what the palette or the compression did to
  // the drawing.
  QImage image;
  QColor back;  // what the picture is shown on
};

// Encodes a picture, writes it into the folder and remembers it in the order of writing, which is
// the order on the contact sheet. A file that cannot be written ends the program, so the drawing
// functions have nothing to check.
class Output {
 public:
  explicit Output(QString folder) : folder_(std::move(folder)) {}

  // The matte serves twice: soft edges are mixed with it in the file, and the contact sheet shows
  // the picture on it.
  void Gif(const QString& name, const QImage& image, QColor matte) {
    Write(name, EncodeGif(image, matte), matte);
  }
  // A PNG keeps its alpha, so back does not touch the file and matters on the contact sheet alone.
  void Png(const QString& name, const QImage& image, QColor back = kBarBack) {
    Write(name, Encoded(image, "PNG", -1), back);
  }
  void Jpeg(const QString& name, const QImage& image, int quality) {
    Write(name, Encoded(image, "JPEG", quality), kBarBack);
  }
  const std::vector<Written>& All() const { return written_; }

 private:
  // A quality of -1 leaves the choice to Qt.
  static QByteArray Encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
  }
  void Write(const QString& name, const QByteArray& bytes, QColor back) {
    QFile file(folder_ + QLatin1Char('/') + name);
    // A short write counts as a failure too, not just a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      std::exit(1);
    }
    written_.push_back({name, QImage::fromData(bytes), back});
  }
  QString folder_;
  std::vector<Written> written_;
};

// Premultiplied alpha is the format QPainter blends fastest in; EncodeGif converts it back before
// it mixes colours.
QImage Canvas(int w, int h, QColor fill = Qt::transparent) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

// Paints on a fresh canvas with antialiasing on.
QImage Draw(int w, int h, const std::function<void(QPainter&)>& paint,
            QColor fill = Qt::transparent) {
  QImage image = Canvas(w, h, fill);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  paint(p);
  // The painter has to let go of the image before the image is handed on.
  p.end();
  return image;
}

// Pixel sizes, not points, keep the text independent of the screen's resolution. Without hinting
// the letters keep their outline shapes at these small sizes.
QFont Font(const QString& family, double pixels, int weight = QFont::Normal, bool italic = false) {
  QFont font(family);
  font.setPixelSize(int(std::lround(pixels)));
  font.setWeight(QFont::Weight(weight));
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QPen Pen(QColor colour, double width, Qt::PenCapStyle cap = Qt::RoundCap) {
  return QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin);
}

// A smooth curve through the points (Catmull-Rom as cubic Bezier pieces).
QPainterPath Spline(const std::vector<QPointF>& pts) {
  // Needs at least one point, as the path starts at the first.
  QPainterPath path(pts.front());
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    // The curve's direction at a point follows from its two neighbours. At either end the missing
    // neighbour is replaced by the end point itself, so two points alone give a straight line.
    const QPointF p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1];
    const QPointF p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
    path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
  }
  return path;
}

// Ten corners 36 degrees apart, outer and inner in turn. The angle starts at -90 degrees, which is
// straight up because y grows downwards.
QPainterPath Star(QPointF centre, double outer, double inner) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? inner : outer;
    const double a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

// ---------------------------------------------------------------- song grid marks

// A hand microphone standing upright, its head at (cx, top + 4 * s).
void Microphone(QPainter& p, double cx, double top, double s, bool lit) {
  const QColor headLight = lit ? QColor(235, 235, 240) : QColor(225, 225, 225);
  const QColor headDark = lit ? QColor(110, 112, 120) : QColor(165, 165, 165);
  const QColor handle = lit ? QColor(214, 40, 40) : QColor(170, 170, 170);
  const QColor handleEdge = lit ? QColor(110, 14, 14) : QColor(125, 125, 125);
  // Everything is a multiple of s: the shapes reach from 0.3 * s to 15.2 * s below top, so s = 1
  // fills a 16-pixel mark.
  const QPointF head(cx, top + 4.2 * s);
  QPainterPath body;
  body.moveTo(cx - 2.6 * s, top + 7.2 * s);
  body.lineTo(cx + 2.6 * s, top + 7.2 * s);
  body.lineTo(cx + 1.1 * s, top + 15.2 * s);
  body.lineTo(cx - 1.1 * s, top + 15.2 * s);
  body.closeSubpath();
  p.setPen(Pen(handleEdge, 0.9 * s));
  p.setBrush(handle);
  p.drawPath(body);
  // The gradient's centre is up and left of the head's, which makes the head look round and lit
  // from there. The head is drawn after the handle and covers its upper end.
  QRadialGradient shine(head - QPointF(1.2 * s, 1.2 * s), 4.6 * s);
  shine.setColorAt(0, headLight);
  shine.setColorAt(1, headDark);
  p.setBrush(shine);
  p.setPen(Pen(lit ? QColor(60, 60, 66) : QColor(140, 140, 140), 0.9 * s));
  p.drawEllipse(head, 3.9 * s, 3.9 * s);
  p.setPen(Pen(lit ? QColor(90, 90, 98, 170) : QColor(150, 150, 150, 150), 0.6 * s));
  p.drawLine(QPointF(cx - 3.3 * s, head.y()), QPointF(cx + 3.3 * s, head.y()));
  p.drawLine(QPointF(cx, head.y() - 3.3 * s), QPointF(cx, head.y() + 3.3 * s));
}

void PlayButton(QPainter& p, QRectF box) {
  QLinearGradient red(box.topLeft(), box.bottomLeft());
  red.setColorAt(0, QColor(250, 60, 50));
  red.setColorAt(1, QColor(196, 18, 18));
  p.setPen(Pen(QColor(140, 10, 10), 0.8));
  p.setBrush(red);
  p.drawRoundedRect(box, box.height() * 0.28, box.height() * 0.28);
  const QPointF c = box.center();
  const double r = box.height() * 0.3;
  QPainterPath play;
  play.moveTo(c.x() - r * 0.75, c.y() - r);
  play.lineTo(c.x() + r * 1.05, c.y());
  play.lineTo(c.x() - r * 0.75, c.y() + r);
  play.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(play);
}

// As with the microphone, lit changes the colours and not the shape, so a mark does not shift when
// its state changes.
void GoldStar(QPainter& p, QPointF centre, double r, bool lit) {
  QRadialGradient gold(centre - QPointF(r * 0.3, r * 0.4), r * 1.3);
  gold.setColorAt(0, lit ? QColor(255, 240, 140) : QColor(245, 245, 245));
  gold.setColorAt(1, lit ? QColor(240, 170, 10) : QColor(200, 200, 200));
  p.setBrush(gold);
  p.setPen(Pen(lit ? QColor(160, 100, 0) : QColor(150, 150, 150), 0.9));
  p.drawPath(Star(centre, r, r * 0.45));
}

void GridMarks(Output& out) {
  out.Gif("kar.gif", Draw(16, 16, [](QPainter& p) { Microphone(p, 8, 0, 1.0, true); }), kGridBack);
  out.Gif("Nokar.gif", Draw(16, 16, [](QPainter& p) {
            Microphone(p, 8, 0, 1.0, false);
            // The stroke comes after the microphone, so that it crosses over it.
            p.setPen(Pen(QColor(120, 120, 120), 1.4));
            p.drawLine(QPointF(2.5, 14.5), QPointF(13.5, 1.5));
          }), kGridBack);
  out.Gif("ytb.gif", Draw(16, 16, [](QPainter& p) { PlayButton(p, QRectF(0.8, 3, 14.4, 10)); }),
          kGridBack);
  out.Gif("fav.gif", Draw(16, 16, [](QPainter& p) { GoldStar(p, {8, 8.6}, 7.4, true); }), kGridBack);
  out.Gif("fav_off.gif", Draw(16, 16, [](QPainter& p) { GoldStar(p, {8, 8.6}, 7.4, false); }),
          kGridBack);
  // Both signs are made smaller, and the star is painted last so that it stays whole where they
  // overlap.
  out.Gif("fav_and_kar.gif", Draw(16, 16, [](QPainter& p) {
            Microphone(p, 5.2, 0.4, 0.95, true);
            GoldStar(p, {11.4, 11.2}, 4.6, true);
          }), kGridBack);
  out.Gif("fav_and_ytb.gif", Draw(16, 16, [](QPainter& p) {
            PlayButton(p, QRectF(0.6, 1.2, 12.4, 8.8));
            GoldStar(p, {11.4, 11.2}, 4.6, true);
          }), kGridBack);
}

// ---------------------------------------------------------------- window and notice icons

void WindowToggles(Output& out) {
  // A light line for the dark bar. Soft edge pixels are mixed with kBarBack, so on another
  // background they would show as a dark fringe.
  const QColor line(214, 216, 222);
  out.Gif("maximized.gif", Draw(18, 18, [&](QPainter& p) {
            p.setPen(Pen(line, 1.2, Qt::SquareCap));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(4.5, 4.5, 9, 9));
            p.fillRect(QRectF(4, 4, 10, 2.2), line);
          }), kBarBack);
  out.Gif("windowed.gif", Draw(18, 18, [&](QPainter& p) {
            p.setPen(Pen(line, 1.2, Qt::SquareCap));
            p.setBrush(Qt::NoBrush);
            // Only the top and right edges of the rear window are drawn; the front window hides
            // the rest.
            p.drawLine(QPointF(6.5, 3.5), QPointF(14.5, 3.5));
            p.drawLine(QPointF(14.5, 3.5), QPointF(14.5, 11.5));
            p.fillRect(QRectF(6, 3, 9, 1.8), line);
            // Filled with the bar's own colour instead of left clear, so that the front window
            // covers the rear one's lines.
            p.setBrush(kBarBack);
            p.drawRect(QRectF(3.5, 6.5, 8, 8));
            p.fillRect(QRectF(3, 6, 9, 1.8), line);
          }), kBarBack);
}

// A bell; dot draws a round badge at its upper right.
QImage Bell(int size, QColor body, QColor edge, QColor dot) {
  return Draw(size, size, [&](QPainter& p) {
    const double s = size / 20.0;
    p.scale(s, s);
    QPainterPath bell;
    bell.moveTo(10, 2.4);
    bell.cubicTo(14.6, 2.4, 15.4, 6.5, 15.4, 9.5);
    bell.lineTo(15.6, 12.6);
    bell.lineTo(17.6, 15.2);
    bell.lineTo(2.4, 15.2);
    bell.lineTo(4.4, 12.6);
    bell.lineTo(4.6, 9.5);
    bell.cubicTo(4.6, 6.5, 5.4, 2.4, 10, 2.4);
    bell.closeSubpath();
    QLinearGradient fill(0, 2, 0, 15);
    fill.setColorAt(0, body.lighter(125));
    fill.setColorAt(1, body);
    p.setBrush(fill);
    p.setPen(Pen(edge, 1.1));
    p.drawPath(bell);
    p.setBrush(body);
    p.drawEllipse(QPointF(10, 17), 2.0, 1.8);
    p.drawEllipse(QPointF(10, 1.9), 1.1, 1.1);
    // A fully transparent dot means no badge. Without the test its dark outline would still be
    // drawn.
    if (dot.alpha() > 0) {
      p.setPen(Pen(QColor(30, 30, 30), 1.0));
      p.setBrush(dot);
      p.drawEllipse(QPointF(15.4, 4.6), 3.8, 3.8);
    }
  });
}

void NoticeIcons(Output& out) {
  out.Png("notify2.rsc", Bell(24, QColor(246, 190, 40), QColor(120, 80, 0), QColor(232, 36, 36)));
  out.Png("notify3.rsc", Bell(20, QColor(186, 190, 198), QColor(70, 72, 78), Qt::transparent));
  out.Png("notify4.rsc", Bell(20, QColor(186, 190, 198), QColor(70, 72, 78), QColor(255, 140, 20)));
}

void PdfIcon(Output& out) {
  out.Gif("pdfico.gif", Draw(32, 32, [](QPainter& p) {
            QPainterPath page;
            page.moveTo(6.5, 1.5);
            page.lineTo(20.5, 1.5);
            page.lineTo(26.5, 7.5);
            page.lineTo(26.5, 30.5);
            page.lineTo(6.5, 30.5);
            page.closeSubpath();
            p.setPen(Pen(QColor(120, 120, 120), 1.0, Qt::SquareCap));
            p.setBrush(QColor(252, 252, 252));
            p.drawPath(page);
            QPainterPath fold;
            fold.moveTo(20.5, 1.5);
            fold.lineTo(20.5, 7.5);
            fold.lineTo(26.5, 7.5);
            p.setBrush(QColor(218, 218, 218));
            p.drawPath(fold);
            p.setPen(Pen(QColor(200, 200, 200), 1.0, Qt::FlatCap));
            // The added 0.5 puts a line of width 1 exactly on one pixel row, so it stays sharp.
            for (int y : {22, 25, 28}) p.drawLine(QPointF(9, y + 0.5), QPointF(24, y + 0.5));
            // Painted after the page and wider than it on the left, so the band lies over the
            // page's edge.
            p.fillRect(QRectF(3, 10, 21, 9), QColor(204, 26, 26));
            p.setPen(Qt::white);
            p.setFont(Font("DejaVu Sans", 8, QFont::Bold));
            p.drawText(QRectF(3, 10, 21, 9), Qt::AlignCenter, "PDF");
          }), kGridBack);
}

void SortIcon(Output& out) {
  out.Gif("az.gif", Draw(16, 16, [](QPainter& p) {
            p.setPen(QColor(40, 40, 40));
            p.setFont(Font("DejaVu Sans", 7, QFont::Bold));
            p.drawText(QRectF(0, -0.5, 9, 8), Qt::AlignCenter, "A");
            p.drawText(QRectF(0, 7.5, 9, 8), Qt::AlignCenter, "Z");
            // The arrow takes x 10 to 15; the letters keep to the 9 pixels left of it.
            p.setPen(Pen(QColor(30, 90, 200), 1.4));
            p.drawLine(QPointF(12.5, 2), QPointF(12.5, 13));
            p.drawLine(QPointF(10, 10.5), QPointF(12.5, 13.5));
            p.drawLine(QPointF(15, 10.5), QPointF(12.5, 13.5));
          }), kHeaderBack);
}

// ---------------------------------------------------------------- logo and bars

// A tambourine seen from the front: a rim with five pairs of jingles.
void Tambourine(QPainter& p, QPointF c, double r) {
  QRadialGradient skin(c - QPointF(r * 0.3, r * 0.35), r);
  skin.setColorAt(0, QColor(255, 236, 200));
  skin.setColorAt(1, QColor(226, 186, 120));
  p.setPen(Qt::NoPen);
  p.setBrush(skin);
  // The skin reaches 0.8 * r and the rim covers 0.76 * r to 0.96 * r, so the two overlap and leave
  // no gap between them.
  p.drawEllipse(c, r * 0.8, r * 0.8);
  QPen rim(QColor(214, 52, 28), r * 0.2);
  p.setPen(rim);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.86, r * 0.86);
  for (int i = 0; i < 5; ++i) {
    // The first jingle is 36 degrees past the top and the others follow every 72, which leaves the
    // top of the rim free.
    const double a = -M_PI / 2 + i * 2 * M_PI / 5 + M_PI / 5;
    const QPointF j(c.x() + r * 0.86 * std::cos(a), c.y() + r * 0.86 * std::sin(a));
    QRadialGradient metal(j - QPointF(r * 0.05, r * 0.06), r * 0.2);
    metal.setColorAt(0, QColor(255, 255, 240));
    metal.setColorAt(1, QColor(180, 170, 130));
    p.setPen(Pen(QColor(110, 100, 70), r * 0.03));
    p.setBrush(metal);
    p.drawEllipse(j, r * 0.17, r * 0.17);
  }
}

// The name, as large as fits the box.
void Wordmark(QPainter& p, QRectF box, double pixels) {
  const QString word = QStringLiteral("Tamboro");
  QFont font = Font("URW Gothic", pixels, QFont::DemiBold);
  // Shrinks one pixel at a time until the word fits, and gives up at 6 so that the loop ends for a
  // very narrow box. pixels then holds the size in use, which the outline's width below is taken
  // from.
  while (QFontMetricsF(font).horizontalAdvance(word) > box.width() && pixels > 6)
    font = Font("URW Gothic", --pixels, QFont::DemiBold);
  // Text as a path can take both a gradient filling and an outline.
  QPainterPath text;
  const QFontMetricsF m(font);
  const double x = box.left() + (box.width() - m.horizontalAdvance(word)) / 2;
  // y is the baseline. Half the capital height below the box's middle centres the capitals; the
  // tail of a letter would hang lower.
  const double y = box.top() + (box.height() + m.capHeight()) / 2;
  text.addText(QPointF(x, y), font, word);
  QLinearGradient warm(0, box.top(), 0, box.bottom());
  warm.setColorAt(0, QColor(255, 200, 70));
  warm.setColorAt(1, QColor(236, 68, 30));
  // At 84 pixels the outline is 3 wide, half of it inside the letter.
  p.setPen(QPen(QColor(70, 14, 4, 200), pixels / 28));
  p.setBrush(warm);
  p.drawPath(text);
}

void Logo(Output& out) {
  out.Png("logSynth.rsc", Draw(440, 140, [](QPainter& p) {
            Tambourine(p, {66, 64}, 54);
            Wordmark(p, QRectF(120, 0, 310, 112), 84);
            p.setPen(QColor(208, 212, 220));
            QFont sub = Font("DejaVu Sans", 17, QFont::Bold);
            sub.setLetterSpacing(QFont::AbsoluteSpacing, 5);
            p.setFont(sub);
            p.drawText(QRectF(120, 104, 310, 30), Qt::AlignHCenter | Qt::AlignTop, "PRO  VIVOD");
          }));
  // Drawn on solid black with black as the matte, so no pixel is transparent and the file is an
  // opaque picture.
  out.Gif("SmallLogo.gif", Draw(300, 216, [](QPainter& p) {
            Tambourine(p, {92, 108}, 26);
            Wordmark(p, QRectF(122, 80, 110, 56), 34);
          }, Qt::black), Qt::black);
}

void Bars(Output& out) {
  out.Jpeg("BottomBar.jpg", Draw(1600, 53, [](QPainter& p) {
             QLinearGradient shade(0, 0, 0, 53);
             shade.setColorAt(0, QColor(58, 61, 68));
             shade.setColorAt(0.45, QColor(40, 42, 47));
             shade.setColorAt(1, QColor(24, 25, 28));
             // Covers the whole canvas, which starts transparent; JPEG cannot store transparency.
             p.fillRect(QRect(0, 0, 1600, 53), shade);
             p.fillRect(QRect(0, 23, 1600, 1), QColor(78, 82, 90));
             // The accent fades to nothing at both ends, so the stripe melts into the bar.
             QLinearGradient accent(0, 0, 1600, 0);
             accent.setColorAt(0, QColor(236, 68, 30, 0));
             accent.setColorAt(0.5, QColor(246, 130, 40));
             accent.setColorAt(1, QColor(236, 68, 30, 0));
             p.fillRect(QRect(0, 51, 1600, 2), accent);
           }), 90);
  out.Png("mbkv.rsc", Draw(56, 80, [](QPainter& p) {
            // The gradient runs from the bottom up: green at row 80, yellow at 60 percent of the
            // height and red at the top.
            QLinearGradient level(0, 80, 0, 0);
            level.setColorAt(0, QColor(30, 180, 60));
            level.setColorAt(0.6, QColor(250, 220, 20));
            level.setColorAt(1, QColor(240, 40, 30));
            p.fillRect(QRect(0, 0, 56, 80), level);
            // A darker row in every four, 20 in all from row 3 to row 79, divides the column into
            // steps.
            for (int y = 3; y < 80; y += 4) p.fillRect(QRect(0, y, 56, 1), QColor(0, 0, 0, 60));
          }));
}

// ---------------------------------------------------------------- music sheet
// The sheet's staff lines are 8 pixels apart, at 42, 50, 58, 66 and 74 below its top; a
// note's staff place y (a multiple of 4) has its head centred 2 pixels above it, on a line or
// in a space. A note picture of the "up" set stands 5 above the place, so its head is centred
// on row 3 and its stem goes down; the "dw" set stands 25 above, its head on row 23 and its
// stem going up. Heads are centred at x 4.5 (the ledger lines run from 2 left of the picture
// to 10 right of it).

const QColor kInk(0, 0, 0);
// These three place the head inside each note picture. StaffPreview's offsets of 5 and 25 depend
// on them, so they have to change together.
constexpr double kHeadX = 4.5;
constexpr double kUpHeadRow = 3;
constexpr double kDownHeadRow = 23;

enum class Head { Filled, Hollow, Whole, Cross };

void NoteHead(QPainter& p, QPointF c, Head kind) {
  // Saved and restored so that the shift and the turn do not reach the stem drawn afterwards.
  p.save();
  p.translate(c);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  if (kind == Head::Cross) {
    p.setPen(Pen(kInk, 1.5));
    p.drawLine(QPointF(-3.2, -3), QPointF(3.2, 3));
    p.drawLine(QPointF(-3.2, 3), QPointF(3.2, -3));
  } else if (kind == Head::Whole) {
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 4.6, 3.4);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 1.6, 2.6);
    // The ring stays level and only its hole is tilted; a half note below is tilted as a whole,
    // with a flat hole.
    p.drawPath(ring.subtracted(QTransform().rotate(-35).map(hole)));
  } else {
    p.rotate(-22);
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 4.6, 3.2);
    if (kind == Head::Hollow) {
      // The hole is 3.4 by 1.5 inside 4.6 by 3.2, which leaves the wall thicker above and below
      // than at the ends.
      QPainterPath hole;
      hole.addEllipse(QPointF(0, 0), 3.4, 1.5);
      head = head.subtracted(hole);
    }
    p.drawPath(head);
  }
  p.restore();
}

// One flag per beam, hanging from the stem's end towards the head, bending right.
void Flags(QPainter& p, double x, double end, bool stemUp, int count) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  for (int i = 0; i < count; ++i) {
    // d turns the same flag shape over: 1 goes down from the end of a rising stem, -1 up from the
    // end of a falling one. Further flags sit 5 pixels nearer the head.
    const double d = stemUp ? 1 : -1;
    const double y = end + d * i * 5.0;
    QPainterPath flag;
    flag.moveTo(x, y);
    flag.cubicTo(x + 0.5, y + d * 3.5, x + 6.5, y + d * 5, x + 5.2, y + d * 11);
    flag.cubicTo(x + 5.4, y + d * 6.5, x + 2, y + d * 5.2, x, y + d * 4.4);
    flag.closeSubpath();
    p.drawPath(flag);
  }
}

// value 1 whole, 2 half, 4 quarter, 8 eighth, 16 sixteenth, 0 without a duration.
QImage Note(int value, bool headAtTop) {
  return Draw(16, 30, [&](QPainter& p) {
    // The picture is 30 high for both directions: the stem runs from row 3 down to 28.5, or from
    // row 23 up to 0.
    const double headY = headAtTop ? kUpHeadRow : kDownHeadRow;
    const Head kind = value == 0   ? Head::Cross
                      : value == 1 ? Head::Whole
                      : value == 2 ? Head::Hollow
                                   : Head::Filled;
    NoteHead(p, {kHeadX, headY}, kind);
    // A whole note has no stem, and so nothing to hang flags on either.
    if (value == 1) return;
    // The stem stands on the head's right when it goes up, on its left when it goes down.
    const double stemX = headAtTop ? 0.5 : 8.5;  // pixel centres, for crisp stems
    const double stemEnd = headAtTop ? 28.5 : 0;
    p.setPen(Pen(kInk, 1.0, Qt::FlatCap));
    p.drawLine(QPointF(stemX, headY), QPointF(stemX, stemEnd));
    // Value 0 gets a stem without flags under its cross, like a quarter note.
    const int flags = value == 8 ? 1 : value == 16 ? 2 : 0;
    Flags(p, stemX + 0.3, stemEnd, !headAtTop, flags);
  });
}

void Notes(Output& out) {
  // The second part goes into the file name, so 8 gives notecrup.gif and notecrdw.gif.
  // StaffPreview looks the pictures up by these names and stops the program when one is missing.
  const std::pair<int, const char*> names[] = {
      {1, "semibr"}, {2, "min"}, {4, "semi"}, {8, "cr"}, {16, "semicr"}, {0, "nodur"}};
  for (const auto& [value, stem] : names) {
    out.Gif(QStringLiteral("note%1up.gif").arg(stem), Note(value, true), kSheetBack);
    out.Gif(QStringLiteral("note%1dw.gif").arg(stem), Note(value, false), kSheetBack);
  }
  // The dot stands 9 above the note's place: row 6 is a little over the head's middle.
  out.Gif("notedot.gif", Draw(5, 10, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(2.5, 5.6), 1.6, 1.6);
          }), kSheetBack);
}

// The accidentals stand 9 above the note's place, so the head's middle is their row 7.
void Accidentals(Output& out) {
  out.Gif("diesis.gif", Draw(7, 17, [](QPainter& p) {
            p.setPen(Pen(kInk, 1.0, Qt::FlatCap));
            p.drawLine(QPointF(1.5, 1), QPointF(1.5, 16.5));
            p.drawLine(QPointF(4.5, 0), QPointF(4.5, 15));
            // Two thick bars rising to the right cross the two thin uprights; their middles, at
            // 4.6 and 9.6, lie on either side of row 7.
            p.setPen(Pen(kInk, 2.0, Qt::FlatCap));
            p.drawLine(QPointF(0.4, 5.6), QPointF(6.6, 3.6));
            p.drawLine(QPointF(0.4, 10.6), QPointF(6.6, 8.6));
          }), kSheetBack);
  out.Gif("bemolle.gif", Draw(7, 17, [](QPainter& p) {
            p.setPen(Pen(kInk, 1.1, Qt::FlatCap));
            p.drawLine(QPointF(1.5, 0), QPointF(1.5, 10.6));
            QPainterPath bulb;
            // The outer edge goes out and down to a point at the foot of the stem, then the inner
            // edge comes back, so the filled area between them is the curved stroke.
            bulb.moveTo(1.4, 6.4);
            bulb.cubicTo(3.4, 4.2, 6.8, 4.4, 6.2, 6.6);
            bulb.cubicTo(5.8, 8.2, 3.6, 9.6, 1.4, 10.8);
            bulb.lineTo(1.4, 9.4);
            bulb.cubicTo(3.2, 8.4, 4.8, 7.4, 4.8, 6.6);
            bulb.cubicTo(4.8, 5.6, 3, 5.8, 1.4, 7.6);
            bulb.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawPath(bulb);
          }), kSheetBack);
  out.Gif("bequadro.gif", Draw(6, 17, [](QPainter& p) {
            p.setPen(Pen(kInk, 1.0, Qt::FlatCap));
            // The uprights are shifted against each other, the left one reaching higher and the
            // right one lower, and the two thick bars join them.
            p.drawLine(QPointF(1.5, 0.5), QPointF(1.5, 11.5));
            p.drawLine(QPointF(4.5, 2.5), QPointF(4.5, 14.5));
            p.setPen(Pen(kInk, 1.9, Qt::FlatCap));
            p.drawLine(QPointF(1.5, 5.4), QPointF(4.5, 4.4));
            p.drawLine(QPointF(1.5, 10.0), QPointF(4.5, 9.0));
          }), kSheetBack);
}

// The clefs stand with their top 5 pixels above the staff: the staff lines are rows 5, 13, 21,
// 29 and 37 of the treble clef (29 is the G line its spiral winds round), 5 to 45 of the
// tablature clef.
void Clefs(Output& out) {
  out.Gif("trebleclef.gif", Draw(24, 50, [](QPainter& p) {
            // One line through all the points, starting inside the spiral, going up round the loop
            // at the top and down the long stem to its hook.
            const QPainterPath stroke = Spline({
                {12.6, 30.0}, {10.2, 28.2}, {10.9, 25.0}, {14.4, 24.2}, {17.6, 27.4},
                {17.0, 32.6}, {12.0, 35.6}, {6.6, 33.0}, {5.2, 27.0}, {8.0, 20.4},
                {12.8, 13.6}, {15.4, 6.4}, {14.0, 1.2}, {11.2, 2.4}, {10.0, 7.6},
                {10.8, 20.0}, {11.8, 34.0}, {12.6, 41.6}, {11.2, 46.4}, {7.8, 46.4},
                {6.8, 43.6}});
            p.setBrush(Qt::NoBrush);
            p.setPen(Pen(kInk, 1.7));
            p.drawPath(stroke);
            // The broad part of the spiral, as an engraver draws it.
            p.setPen(Pen(kInk, 2.7));
            // Repeats five points of the stroke above with a wider pen. If those points change
            // there, they have to change here too, or the thick part leaves the line.
            p.drawPath(Spline({{17.0, 32.6}, {12.0, 35.6}, {6.6, 33.0}, {5.2, 27.0}, {8.0, 20.4}}));
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            // The dot closes the hook, whose last point is at (6.8, 43.6), inside it.
            p.drawEllipse(QPointF(8.6, 43.6), 2.4, 2.4);
          }), kSheetBack);
  out.Gif("tabclef.gif", Draw(16, 50, [](QPainter& p) {
            p.setPen(kInk);
            p.setFont(Font("DejaVu Serif", 11, QFont::Bold));
            const char* letters[] = {"T", "A", "B"};
            // Three rows of 13.3 pixels from row 5 end at 44.9, so the letters fill the staff's
            // height from row 5 to 45.
            for (int i = 0; i < 3; ++i)
              p.drawText(QRectF(0, 5 + i * 13.3, 16, 13.3), Qt::AlignCenter, letters[i]);
          }), kSheetBack);
}

// Rests stand with their top 51 pixels below the staff's top, 9 pixels under its first line:
// the lines they meet are rows -1, 7, 15 and 23.
void Rests(Output& out) {
  out.Gif("pausesemibreve.gif", Draw(12, 24, [](QPainter& p) {
            // Hangs from just under the line at row -1, while the half rest fills rows 3 to 7 and
            // sits on the next line.
            p.fillRect(QRectF(1, 0, 10, 4), kInk);
          }), kSheetBack);
  out.Gif("pauseminima.gif", Draw(12, 24, [](QPainter& p) {
            p.fillRect(QRectF(1, 3, 10, 4), kInk);
          }), kSheetBack);
  out.Gif("pausesemiminima.gif", Draw(12, 24, [](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.setPen(Pen(kInk, 1.6));
            // Thin, thick and thin strokes that share their end points or nearly so; round pen
            // ends hide the joints.
            p.drawPath(Spline({{4.2, 0.5}, {8.2, 5.0}}));
            p.setPen(Pen(kInk, 2.8));
            p.drawPath(Spline({{8.0, 5.2}, {4.6, 9.2}, {8.4, 13.6}}));
            p.setPen(Pen(kInk, 1.6));
            p.drawPath(Spline({{8.4, 13.6}, {4.0, 14.6}, {4.4, 18.0}, {6.8, 20.2}}));
          }), kSheetBack);
  // Draws the eighth rest with one hook and the sixteenth with two. The stem leans to the left, so
  // it is made longer for the second hook, which moves 8 pixels down and 1.6 left to follow it.
  auto hooks = [](int count) {
    return Draw(12, 24, [count](QPainter& p) {
      const double top = 2.5, bottom = count == 1 ? 16.0 : 22.5;
      p.setPen(Pen(kInk, 1.3));
      p.drawLine(QPointF(9.6, top), QPointF(count == 1 ? 5.6 : 4.4, bottom));
      for (int i = 0; i < count; ++i) {
        const double y = 3.0 + i * 8.0;
        const double x = 9.6 - i * 1.6;
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(x - 6.2, y + 0.4), 1.9, 1.9);
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(x - 6.8, y + 1.8);
        // Runs from under the dot, through a sag, to the slanted stem.
        hook.quadTo(x - 3, y + 3.4, x, y - 0.6);
        p.drawPath(hook);
      }
    });
  };
  out.Gif("pausecroma.gif", hooks(1), kSheetBack);
  out.Gif("pausesemicroma.gif", hooks(2), kSheetBack);
}

// Two small notes under one beam (two beams for sixteenths) with the triplet's 3 above.
QImage TripletMark(int beams) {
  return Draw(28, 20, [beams](QPainter& p) {
    p.setPen(kInk);
    p.setFont(Font("DejaVu Serif", 9, QFont::Bold, true));
    p.drawText(QRectF(8, -1, 12, 9), Qt::AlignCenter, "3");
    for (double x : {6.0, 18.0}) {
      // The turn applies to the head alone. The stem is drawn after restore and stays upright.
      p.save();
      p.translate(x, 16.6);
      p.rotate(-22);
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      p.drawEllipse(QPointF(0, 0), 3.0, 2.1);
      p.restore();
      p.setPen(Pen(kInk, 1.0, Qt::FlatCap));
      p.drawLine(QPointF(x + 2.5, 16.0), QPointF(x + 2.5, 8.5));
    }
    // The stems stand at 8.5 and 20.5 and are 1 wide, so a beam from 8 to 21 ends flush with their
    // outer sides. The second beam lies 3 pixels lower.
    for (int b = 0; b < beams; ++b) p.fillRect(QRectF(8.0, 8.5 + b * 3.0, 13.0, 1.8), kInk);
  });
}

void TripletMarks(Output& out) {
  out.Gif("chormetriplets.gif", TripletMark(1), kSheetBack);
  out.Gif("semichormetriplets.gif", TripletMark(2), kSheetBack);
}

// The guitar diagram's rows are "Courier New" 12-point text drawn from 5 pixels left of the
// grid and 2, 20, 38 and 56 pixels below its top: the strings stand under the six character
// cells and the frets between the rows.
void ChordGrids(Output& out) {
  // 16 pixels is 12 points at 96 dots per inch. Liberation Mono has the same letter widths as
  // Courier New.
  const QFont mono = Font("Liberation Mono", 16);
  const QFontMetricsF m(mono);
  const double cell = m.horizontalAdvance(QLatin1Char('0'));
  // The distance from a text row's top to the middle of its capitals and digits.
  const double firstCentre = m.ascent() - m.capHeight() / 2;
  int strings[6];
  for (int k = 0; k < 6; ++k) strings[k] = int(std::lround(-5 + cell * (k + 0.5) - 0.5));
  // Moves all strings right by the same amount when the first would be cut off: -1 becomes 0 and
  // 47 becomes 48, so the picture is 49 wide.
  const int shift = strings[0] < 0 ? -strings[0] : 0;
  for (int& x : strings) x += shift;
  const int width = strings[5] + 1;
  int frets[5];
  // A fret lies 9 pixels, half the distance of 18 between rows, above the middle of its row. If
  // that middle is 8 below the row's top, the frets are at 1, 19, 37, 55 and 73.
  for (int i = 0; i < 5; ++i) frets[i] = int(std::lround(2 + firstCentre - 9 + 18 * i));
  const int height = frets[4] + 2;
  auto grid = [&](bool nut) {
    return Draw(width, height, [&](QPainter& p) {
      const QColor wire(80, 80, 84);
      // With a nut the first thin fret is left out, as the thick bar takes its place. The bar
      // starts 2 pixels above the fret, but not above the picture.
      for (int i = nut ? 1 : 0; i < 5; ++i) p.fillRect(QRect(0, frets[i], width, 1), wire);
      for (int x : strings) p.fillRect(QRect(x, frets[0], 1, frets[4] - frets[0] + 1), wire);
      if (nut) p.fillRect(QRect(0, std::max(0, frets[0] - 2), width, 4), QColor(20, 20, 20));
    });
  };
  out.Gif("guitgrid.gif", grid(false), kSheetBack);
  out.Gif("guitgridm.gif", grid(true), kSheetBack);

  // Two octaves of white keys 10 pixels wide; the chord marks fall 35 (white) and 14 (black)
  // pixels under the picture's top, 3 pixels into each key's marker offset.
  out.Gif("pianogrid.gif", Draw(141, 50, [](QPainter& p) {
            // Draw turned this on; off, the key edges fall on whole pixels.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(60, 60, 64));
            p.setBrush(QColor(252, 252, 252));
            for (int k = 0; k < 14; ++k) p.drawRect(k * 10, 0, 10, 49);
            p.setBrush(QColor(28, 28, 30));
            // Black keys come after the white ones to lie over their edges. Each is centred on a
            // boundary between two white keys; 30 and 70 are missing because no black key stands
            // between E and F or B and C.
            for (int octave = 0; octave < 2; ++octave)
              for (int boundary : {10, 20, 40, 50, 60})
                p.drawRect(octave * 70 + boundary - 3, 0, 6, 30);
          }), kSheetBack);
}

// ---------------------------------------------------------------- theme backgrounds

struct Theme {
  QColor edge, text, fill;
};

// A theme's three colours: edge or shadow, plain text, filling.
Theme ThemeColoursOf(int number) {
  const auto& c = tb::kThemeColours[size_t(number)];
  auto colour = [](const std::array<uint8_t, 3>& rgb) { return QColor(rgb[0], rgb[1], rgb[2]); };
  return {colour(c[0]), colour(c[1]), colour(c[2])};
}

// A fixed pseudo-random sequence, the same on every machine and library.
class Dice {
 public:
  // A state of 0 would stay 0 for good under the shifts below. The + 1 keeps a seed of 0 from
  // giving one.
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits divided by 2 to the 24th: from 0 up to, but not reaching, 1.
    return (state_ >> 8) / double(1 << 24);
  }
  double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

// Brightness as the eye weighs it, from 0 for black to 1 for white.
double Luma(QColor c) { return (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) / 255; }
// Pale and very dark colours count as grey, since their hue says little.
bool Greyish(QColor c) { return c.hsvSaturationF() < 0.25 || c.valueF() < 0.2; }

// t = 0 gives a and t = 1 gives b. The result is opaque whatever the alpha of the two, so
// WithAlpha has to come after Mix.
QColor Mix(QColor a, QColor b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

QImage ThemeBackground(int number) {
  constexpr int W = 1280, H = 720;
  const Theme t = ThemeColoursOf(number);
  // Each theme has its own sequence. A call added or taken out shifts the values that the later
  // shapes of that theme get.
  Dice dice(uint32_t(number) + 7);
  // The hue comes from the edge colour, else the filling; dark text asks for a light ground.
  QColor hue = !Greyish(t.edge) ? t.edge : !Greyish(t.fill) ? t.fill : QColor(70, 90, 130);
  // Turns the hue by -20 to 20 degrees, so that themes with the same colours still differ.
  const int turn = (number % 5 - 2) * 10;
  // The 360 keeps the sum from going negative: hue 10 turned by -20 gives 350. The lower limits of
  // 120 and 160 keep a dull or dark colour from giving a grey picture.
  hue = QColor::fromHsv((hue.hsvHue() + turn + 360) % 360, std::max(hue.hsvSaturation(), 120),
                        std::max(hue.value(), 160));
  // Decides the whole scheme: black text has brightness 0 and gets a ground mixed towards white,
  // white text has 1 and gets one mixed towards black.
  const bool light = Luma(t.text) < 0.45;
  // deep is nearest to white or black and mid keeps more of the hue, so the ground between them
  // stays quiet; glow and spark carry the patterns.
  const QColor deep = light ? Mix(hue, Qt::white, 0.82) : Mix(hue, Qt::black, 0.86);
  const QColor mid = light ? Mix(hue, Qt::white, 0.55) : Mix(hue, Qt::black, 0.62);
  const QColor glow = light ? Mix(hue, Qt::white, 0.25) : Mix(hue, t.fill, 0.35).lighter(115);
  const QColor spark = light ? Mix(t.fill, Qt::white, 0.3) : Mix(t.fill, Qt::white, 0.35);

  return Draw(W, H, [&](QPainter& p) {
    QLinearGradient ground(0, 0, W * 0.35, H);
    ground.setColorAt(0, mid);
    ground.setColorAt(1, deep);
    p.fillRect(QRect(0, 0, W, H), ground);
    // The patterns are filled shapes unless a case sets a pen of its own.
    p.setPen(Qt::NoPen);
    // The last digit chooses the pattern, so themes 3 and 13 share one and differ in colours and
    // random values.
    switch (number % 10) {
      case 0:  // bokeh
        for (int i = 0; i < 70; ++i) {
          const QPointF c(dice.Between(0, W), dice.Between(0, H));
          const double r = dice.Between(12, 70);
          QRadialGradient g(c, r);
          const QColor col = dice.Next() < 0.5 ? glow : spark;
          g.setColorAt(0, WithAlpha(col, int(dice.Between(30, 90))));
          // Fades little until 85 percent of the radius, then drops to nothing, which leaves a
          // disc with a soft rim.
          g.setColorAt(0.85, WithAlpha(col, 25));
          g.setColorAt(1, WithAlpha(col, 0));
          p.setBrush(g);
          p.drawEllipse(c, r, r);
        }
        break;
      case 1:  // stage lights from above, each a soft cone with its pool on the floor
        for (int i = 0; i < 4; ++i) {
          const double x = W * (0.14 + 0.24 * i) + dice.Between(-40, 40);
          const double spread = dice.Between(170, 250);
          const double lean = dice.Between(-160, 160);
          // Within this loop light is the beam's colour and hides the flag of the same name above.
          const QColor light = i % 2 ? glow : spark;
          for (int layer = 0; layer < 6; ++layer) {
            // Six cones inside one another, from full width down to a quarter. They are
            // translucent and add up, so the beam is brightest along its middle.
            const double k = 1.0 - layer * 0.15;
            QPainterPath beam;
            beam.moveTo(x - 6 * k, -10);
            beam.lineTo(x + 6 * k, -10);
            beam.lineTo(x + lean + spread * k, H * 0.9);
            beam.lineTo(x + lean - spread * k, H * 0.9);
            beam.closeSubpath();
            QLinearGradient g(0, 0, 0, H * 0.9);
            g.setColorAt(0, WithAlpha(light, 34));
            g.setColorAt(1, WithAlpha(light, 6));
            p.setBrush(g);
            p.drawPath(beam);
          }
          QRadialGradient pool(QPointF(x + lean, H * 0.9), spread * 1.1);
          pool.setColorAt(0, WithAlpha(light, 90));
          pool.setColorAt(1, WithAlpha(light, 0));
          p.setBrush(pool);
          p.drawEllipse(QPointF(x + lean, H * 0.9), spread * 1.1, spread * 0.25);
        }
        break;
      case 2:  // flowing waves
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 14; ++i) {
          QPainterPath wave;
          // The first wave lies around row 252 and the others 22 pixels lower each time, the last
          // around row 538, painted over those above.
          const double base = H * 0.35 + i * 22, amp = dice.Between(30, 80), ph = dice.Between(0, 6.28);
          for (int x = 0; x <= W; x += 8) {
            // A slow wave of random height plus a short one of fixed height 20; adding i to the
            // second keeps neighbours from running parallel.
            const QPointF pt(x, base + amp * std::sin(x / 180.0 + ph) + 20 * std::sin(x / 61.0 + i));
            if (x == 0)
              wave.moveTo(pt);
            else
              wave.lineTo(pt);
          }
          p.setPen(QPen(WithAlpha(i % 3 ? glow : spark, 40 + 6 * i), 2.0 + i % 4));
          p.drawPath(wave);
        }
        break;
      case 3: {  // stars and a nebula
        QRadialGradient nebula(QPointF(W * 0.7, H * 0.35), W * 0.45);
        nebula.setColorAt(0, WithAlpha(glow, 120));
        nebula.setColorAt(1, WithAlpha(glow, 0));
        p.setBrush(nebula);
        p.drawRect(0, 0, W, H);
        for (int i = 0; i < 420; ++i) {
          const double r = dice.Next() < 0.92 ? dice.Between(0.5, 1.4) : dice.Between(1.6, 2.8);
          // White stars would be lost on a light ground, so there they are a darkened mid.
          p.setBrush(WithAlpha(light ? mid.darker(150) : QColor(255, 255, 255), int(dice.Between(80, 255))));
          p.drawEllipse(QPointF(dice.Between(0, W), dice.Between(0, H)), r, r);
        }
        break;
      }
      case 4:  // equaliser
        for (int i = 0; i < 40; ++i) {
          // 40 columns of 32 pixels fill the width of 1280: 24 for the bar and 8 for the gap.
          const double x = i * 32.0 + 4;
          // Lies between 0.25 and 0.85, so no column is empty and the tallest takes about half of
          // the height.
          const double level = 0.25 + 0.6 * std::fabs(std::sin(i * 0.37 + number)) * dice.Between(0.5, 1.0);
          for (double y = H - 14; y > H * (1 - level * 0.6); y -= 14) {
            // The share of 60 percent of the height reached so far, which turns the colour from
            // glow towards spark on the way up.
            const double up = (H - y) / (H * 0.6);
            p.setBrush(WithAlpha(Mix(glow, spark, up), 150));
            p.drawRoundedRect(QRectF(x, y, 24, 10), 2, 2);
          }
        }
        break;
      case 5:  // rings of sound
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i < 30; ++i) {
          // The alpha falls from 88 for the inner ring to 32 for the 29th, so it stays positive as
          // long as i is below 45.
          p.setPen(QPen(WithAlpha(i % 4 ? glow : spark, 90 - i * 2), 1.5 + (i % 3)));
          p.drawEllipse(QPointF(W * 0.18, H * 0.82), i * 34.0, i * 34.0);
        }
        break;
      case 6: {  // a floor grid towards the horizon
        QLinearGradient sky(0, 0, 0, H * 0.55);
        sky.setColorAt(0, WithAlpha(deep, 0));
        sky.setColorAt(1, WithAlpha(glow, 120));
        p.setBrush(sky);
        p.drawRect(QRectF(0, 0, W, H * 0.55));
        p.setPen(QPen(WithAlpha(spark, 120), 1.5));
        // All lines start at the same point on the horizon and end 110 pixels apart at the bottom.
        // Going to 14 on either side takes the ends past the edges, so the sides of the floor are
        // filled as well.
        for (int i = -14; i <= 14; ++i)
          p.drawLine(QPointF(W / 2.0, H * 0.55), QPointF(W / 2.0 + i * 110.0, H));
        for (int i = 1; i < 12; ++i) {
          // Squaring crowds the lines near the horizon as distance does: the first is under 3
          // pixels below it, the eleventh exactly at the bottom.
          const double y = H * 0.55 + std::pow(i / 11.0, 2) * H * 0.45;
          p.drawLine(QPointF(0, y), QPointF(W, y));
        }
        break;
      }
      case 7: {  // notes in the air
        const QFont font = Font("DejaVu Sans", 60);
        for (int i = 0; i < 38; ++i) {
          QFont f = font;
          f.setPixelSize(int(dice.Between(28, 96)));
          p.setFont(f);
          p.setPen(WithAlpha(dice.Next() < 0.6 ? glow : spark, int(dice.Between(40, 120))));
          // The notes would otherwise take over the shifts and turns of those before them.
          p.save();
          p.translate(dice.Between(0, W), dice.Between(0, H));
          p.rotate(dice.Between(-25, 25));
          // The code points of a single eighth note and of two beamed ones.
          p.drawText(QPointF(0, 0), QString(QChar(dice.Next() < 0.5 ? 0x266A : 0x266B)));
          p.restore();
        }
        break;
      }
      case 8:  // soft diagonal bands
        // A band leans 504 pixels to the right on its way up, so they start far left of the
        // picture to reach its upper left corner.
        for (int i = -8; i < 20; ++i) {
          QPainterPath band;
          const double x = i * 90.0;
          const double w = dice.Between(20, 70);
          band.moveTo(x, H);
          band.lineTo(x + w, H);
          band.lineTo(x + w + H * 0.7, 0);
          band.lineTo(x + H * 0.7, 0);
          band.closeSubpath();
          p.setBrush(WithAlpha(i % 3 ? glow : spark, int(dice.Between(20, 60))));
          p.drawPath(band);
        }
        break;
      case 9:  // facets
        for (int i = 0; i < 16; ++i)
          for (int j = 0; j < 9; ++j) {
            const double cw = W / 16.0, ch = H / 9.0;
            for (int half = 0; half < 2; ++half) {
              // Two triangles share the diagonal from the cell's upper left to its lower right;
              // half chooses the one above or below it.
              QPainterPath tri;
              tri.moveTo(i * cw, j * ch);
              tri.lineTo((i + 1) * cw, half ? (j + 1) * ch : j * ch);
              tri.lineTo(half ? i * cw : (i + 1) * cw, (j + 1) * ch);
              tri.closeSubpath();
              // One value sets both colour and strength: below 0.5 the facet is glow, above it
              // deep, with alpha from 40 to 100.
              const double shade = dice.Next();
              p.setBrush(WithAlpha(shade < 0.5 ? glow : deep, int(40 + 60 * shade)));
              p.drawPath(tri);
            }
          }
        break;
    }
    // A calm middle where the lyrics stand.
    QRadialGradient calm(QPointF(W / 2.0, H / 2.0), W * 0.6);
    // Uses the ground's own colour, so it dims the pattern without adding a hue. Towards the
    // corners it fades out on a light theme and darkens on a dark one. It must be painted last to
    // lie over the pattern.
    calm.setColorAt(0, WithAlpha(deep, light ? 90 : 70));
    calm.setColorAt(0.6, WithAlpha(deep, 30));
    calm.setColorAt(1, WithAlpha(deep, light ? 0 : 120));
    p.setBrush(calm);
    p.setPen(Qt::NoPen);
    p.drawRect(0, 0, W, H);
  }, Qt::black);
}

// RGB32 drops the alpha channel, which JPEG cannot store; nothing is lost, as the picture is drawn
// on black.
void Themes(Output& out) {
  for (int n = 0; n < tb::kThemeCount; ++n)
    out.Jpeg(QStringLiteral("tfs%1.rsc").arg(n), ThemeBackground(n).convertToFormat(QImage::Format_RGB32), 85);
}

// ---------------------------------------------------------------- contact sheet

const QImage& Find(const std::vector<Written>& all, const QString& name) {
  for (const Written& w : all)
    if (w.name == name) return w.image;
  std::fprintf(stderr, "no picture %s\n", qPrintable(name));
  std::exit(1);
}

// Every picture as the file holds it, small ones enlarged pixel for pixel, each on the
// colour it is shown on.
void ContactSheet(const std::vector<Written>& all, const QString& path) {
  constexpr int cellW = 200, cellH = 170, columns = 7;
  // Rounds up, so a last row that is not full still gets its height: 15 pictures take 3 rows.
  const int rows = int(all.size() + columns - 1) / columns;
  QImage sheet = Canvas(columns * cellW, rows * cellH, QColor(150, 150, 150));
  QPainter p(&sheet);
  p.setFont(Font("DejaVu Sans", 11));
  for (size_t i = 0; i < all.size(); ++i) {
    const QRect cell(int(i % columns) * cellW, int(i / columns) * cellH, cellW, cellH);
    const QImage& image = all[i].image;
    // The 26 pixels taken off the height leave room for the name below the picture.
    double scale = std::min((cellW - 10.0) / image.width(), (cellH - 26.0) / image.height());
    // Enlarged by whole steps so that every pixel becomes an equal square. A 16 by 16 mark could
    // grow 9 times but stops at 8, which is 128 pixels; a picture too large for its cell keeps its
    // broken scale.
    if (scale >= 1) scale = std::min(8.0, std::floor(scale));
    const QSize size(int(image.width() * scale), int(image.height() * scale));
    const QRect target(cell.center().x() - size.width() / 2, cell.top() + 4, size.width(), size.height());
    p.fillRect(target, all[i].back);
    // Smoothing helps when shrinking but would blur the enlarged pixels that the sheet is meant to
    // show.
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1);
    p.drawImage(target, image);
    p.setPen(Qt::black);
    p.drawText(QRect(cell.left(), cell.bottom() - 22, cellW, 20), Qt::AlignCenter, all[i].name);
  }
  p.end();
  sheet.save(path);
}

// A bar of the music sheet laid out by its placement rules (staff top 0, zoom 1), four times
// enlarged, to see that heads sit on their lines and the signs beside them.
void StaffPreview(const std::vector<Written>& all, const QString& path) {
  constexpr int W = 700, H = 120;
  QImage page = Canvas(W, H, Qt::white);
  QPainter p(&page);
  p.setPen(QColor(140, 140, 140));
  // The five staff lines, at 42 to 74. The clef goes to row 37, 5 above the first.
  for (int i = 0; i < 5; ++i) p.drawLine(0, 42 + 8 * i, W, 42 + 8 * i);
  p.drawImage(1, 37, Find(all, "trebleclef.gif"));
  p.drawImage(20, 76, Find(all, "chormetriplets.gif"));
  // place is the note's staff place as described for the music sheet; accidental may be null, dot
  // may be combined with either direction.
  struct Glyph { const char* file; int place; bool dot; const char* accidental; };
  const Glyph glyphs[] = {
      {"notesemiup.gif", 56, false, nullptr},      {"notesemidw.gif", 80, true, nullptr},
      {"notecrup.gif", 44, false, "diesis.gif"},   {"notecrdw.gif", 100, false, "bemolle.gif"},
      {"notesemicrup.gif", 40, false, nullptr},    {"notesemicrdw.gif", 68, false, "bequadro.gif"},
      {"noteminup.gif", 60, true, nullptr},        {"notemindw.gif", 92, false, nullptr},
      {"notesemibrup.gif", 32, false, nullptr},    {"notesemibrdw.gif", 76, false, nullptr},
      {"notenodurup.gif", 52, false, nullptr},     {"notenodurdw.gif", 84, false, nullptr},
  };
  int x = 70;
  for (const Glyph& g : glyphs) {
    const bool up = QString(g.file).endsWith("up.gif");
    // Undoes the head's row in the picture: for place 56 an up note starts at 51, with its head on
    // 51 + 3 = 54, and a dw note at 31, with its head on 31 + 23 = 54.
    const int top = g.place - (up ? 5 : 25);
    p.setPen(Qt::black);
    // Lines continue the staff's spacing of 8 up to 34, 26, 18 and down to 82, 90, 98. Place 92
    // has its head on 90 and needs 82 and 90; places 39 to 81 need none.
    std::vector<int> ledgers;
    if (g.place >= 15 && g.place <= 21) ledgers = {34, 26, 18};
    if (g.place >= 22 && g.place <= 29) ledgers = {34, 26};
    if (g.place >= 30 && g.place <= 38) ledgers = {34};
    if (g.place >= 82 && g.place <= 89) ledgers = {82};
    if (g.place >= 90 && g.place <= 97) ledgers = {82, 90};
    if (g.place >= 98 && g.place <= 105) ledgers = {82, 90, 98};
    // Drawn before the note, whose head then covers the middle of the line.
    for (int ledger : ledgers) p.drawLine(QPointF(x - 2, ledger), QPointF(x + 10, ledger));
    p.drawImage(x, top, Find(all, g.file));
    if (g.dot) p.drawImage(x + 9, g.place - 9, Find(all, "notedot.gif"));
    if (g.accidental)
      p.drawImage(x - (QString(g.accidental) == "bequadro.gif" ? 6 : 7), g.place - 9, Find(all, g.accidental));
    x += 34;
  }
  const char* rests[] = {"pausesemibreve.gif", "pauseminima.gif", "pausesemiminima.gif",
                         "pausecroma.gif", "pausesemicroma.gif"};
  for (const char* r : rests) {
    // All rests share the top row 51, whatever their shape, since their pictures already hold the
    // right heights.
    p.drawImage(x, 51, Find(all, r));
    x += 22;
  }
  p.end();
  // Scaled without smoothing, so each pixel shows as a block of 4 by 4.
  page.scaled(W * 4, H * 4).save(path);
}

}  // namespace
}  // namespace tb::pictures

int main(int argc, char** argv) {
  // Must exist before the first drawing, since Qt's fonts need it to paint text.
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: picture_generator OUT_FOLDER [--contact-sheet FILE.png]\n");
    // 2 stands for a wrong call, 1 for a file that could not be written or a picture that is
    // missing.
    return 2;
  }
  // Makes missing parent folders as well and accepts one that is there already. A folder that
  // could not be made shows up at the first write.
  QDir().mkpath(args[1]);
  using namespace tb::pictures;
  Output out(args[1]);
  GridMarks(out);
  WindowToggles(out);
  NoticeIcons(out);
  PdfIcon(out);
  SortIcon(out);
  Logo(out);
  Bars(out);
  Notes(out);
  Accidentals(out);
  Clefs(out);
  Rests(out);
  TripletMarks(out);
  ChordGrids(out);
  Themes(out);
  // indexOf gives -1 when the option is absent. An option without a file name after it is ignored.
  const int sheetAt = int(args.indexOf(QStringLiteral("--contact-sheet")));
  if (sheetAt > 0 && sheetAt + 1 < args.size()) {
    const QString sheet = args[sheetAt + 1];
    // Both sheets need the full list, so they come after all the drawing functions; the staff
    // preview looks up notes, signs, rests and the clef by name.
    ContactSheet(out.All(), sheet);
    // sheet.png gives sheet-staff.png beside it.
    StaffPreview(out.All(), QString(sheet).replace(QStringLiteral(".png"), QStringLiteral("-staff.png")));
  }
  return 0;
}
