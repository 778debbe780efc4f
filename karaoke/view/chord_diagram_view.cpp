/*
 * Turns a chord name into a table index and paints the matching guitar fingering or piano keys
 * under the name. A refresh signal leads to FollowPlayedChord, which passes a changed name to
 * ShowChord; that stores the name and index and asks for a repaint. Painting relies on index_
 * being either -1 or valid for this widget's kind, so the index is checked when it is stored. The
 * chord tables have to be built before a chord is shown.
 */
#include "karaoke/view/chord_diagram_view.h"

#include <QPainter>

#include "karaoke/guitar_chord_diagram.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/piano_chord_diagram.h"
#include "midi/lyric_chord_state.h"

namespace tb {
namespace {

constexpr int kNameHeight = 20;
constexpr int kStringGap = 12;
constexpr int kFretGap = 16;
constexpr int kMarksHeight = 12;  // the "x" and "o" marks above the nut
constexpr int kFretLabelWidth = 18;
constexpr int kShownFrets = 4;

constexpr int kWhiteKeyWidth = 10;
constexpr int kBlackKeyWidth = 6;
constexpr int kBlackKeyHeight = 28;
constexpr int kMarkSize = 5;

}  // namespace

ChordDiagramView::ChordDiagramView(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  if (kind_ == Guitar) {
    // Six strings have five gaps between them, so the guitar view is 18 + 60 + 16 = 94 pixels wide
    // and 20 + 12 + 64 + 8 = 104 high.
    setFixedSize(kFretLabelWidth + 5 * kStringGap + 16, kNameHeight + kMarksHeight + kShownFrets * kFretGap + 8);
  } else {
    setFixedSize(kPianoKeyboardWidth + 8, kNameHeight + kPianoKeyboardHeight + 6);
  }
  // Passing this as the context ends the connection when the widget is destroyed, so the lambda
  // can't run on a dead view.
  connect(&karaoke::Events(), &karaoke::KaraokeEvents::HighlightChordCellRequested, this,
          [this](bool) { FollowPlayedChord(); });
}

// Each root owns 16 consecutive indexes: root 9 with class 1 gives 9 * 16 + 1 = 145. The old index
// is dropped first, so a name without a diagram can't keep the previous chord's picture.
void ChordDiagramView::ShowChord(const std::string& name) {
  name_ = name;
  index_ = -1;
  const ChordRootAndClass rc = GuitarChordRootAndClass(name);
  // A chord without a class would land on the next root's major chord: it gets no diagram.
  if (rc.Class != kNoChordClass) {
    const int32_t index = rc.Root * 16 + rc.Class;
    // The two tables cover different ranges, so an index can have a guitar diagram and no piano
    // one.
    if (kind_ == Guitar ? index < kGuitarChordCount : GetPianoChordKeys(index).has_value()) index_ = index;
  }
  update();
}

void ChordDiagramView::FollowPlayedChord() {
  const ChordList& c = Chords();
  const int32_t p = c.CurrentChord;
  // An index outside the list gives an empty name, which clears the diagram. The conditional
  // yields a temporary string, kept alive by the const reference.
  const std::string& name = p >= 0 && p < static_cast<int32_t>(c.ChordName.size()) ? c.ChordName[p] : std::string();
  // Refreshes that leave the name unchanged cause no lookup or repaint.
  if (name != name_) ShowChord(name);
}

void ChordDiagramView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = font();
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, width(), kNameHeight), Qt::AlignCenter, QString::fromStdString(name_));
  // Without a diagram the name stands alone; the painters below index their tables with index_ and
  // need it to be non-negative.
  if (index_ < 0) return;
  if (kind_ == Guitar) {
    PaintGuitar(p, QPoint(kFretLabelWidth, kNameHeight + kMarksHeight));
  } else {
    PaintPiano(p, QPoint(4, kNameHeight + 2));
  }
}

// The point o is where the first string meets the top fret line. Rows[0] holds the marks above the
// strings, and Rows[n] the fingers at fret n, one character per string with a space for none.
void ChordDiagramView::PaintGuitar(QPainter& p, QPoint o) const {
  const GuitarChordDiagram& d = GuitarChordTable()[static_cast<size_t>(index_)];
  const int first = d.StartFret < 2 ? 1 : d.StartFret;
  const int right = o.x() + 5 * kStringGap, bottom = o.y() + kShownFrets * kFretGap;
  p.setPen(QPen(Qt::black, 1));
  for (int s = 0; s < 6; ++s) p.drawLine(o.x() + s * kStringGap, o.y(), o.x() + s * kStringGap, bottom);
  for (int f = 0; f <= kShownFrets; ++f) p.drawLine(o.x(), o.y() + f * kFretGap, right, o.y() + f * kFretGap);
  QFont small = p.font();
  small.setPixelSize(10);
  small.setBold(false);
  p.setFont(small);
  // A diagram that starts at the nut gets a thick top line; one further up gets its first fret's
  // number at the left instead.
  if (d.StartFret < 2) {
    p.fillRect(QRect(o.x(), o.y() - 2, 5 * kStringGap + 1, 3), Qt::black);
  } else {
    p.drawText(QRect(0, o.y(), kFretLabelWidth - 7, kFretGap), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(d.StartFret));
  }
  const int markY = o.y() - kMarksHeight / 2 - 1;
  for (int s = 0; s < 6; ++s) {
    const int x = o.x() + s * kStringGap;
    if (d.Rows[0][static_cast<size_t>(s)] == 'x') {
      p.drawLine(x - 3, markY - 3, x + 3, markY + 3);
      p.drawLine(x - 3, markY + 3, x + 3, markY - 3);
    } else if (d.Rows[0][static_cast<size_t>(s)] == 'o') {
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPoint(x, markY), 3, 3);
    }
  }
  // Rows are read up to fret 10 only: a start at fret 8 fills three of the four spaces and leaves
  // the last one empty.
  for (int fret = first; fret < first + kShownFrets && fret <= 10; ++fret) {
    const std::string& row = d.Rows[static_cast<size_t>(fret)];
    const int y = o.y() + (fret - first) * kFretGap + kFretGap / 2;
    for (int s = 0; s < 6; ++s) {
      const char finger = row[static_cast<size_t>(s)];
      if (finger == ' ') continue;
      // A finger laid across several strings is one bar from its first string to its last.
      if (s > 0 && row.find(finger) < static_cast<size_t>(s)) continue;
      // With finger '1' on strings 0 and 5, string 0 draws a bar 5 * 12 + 10 = 70 pixels wide, and
      // string 5 is skipped because the finger was found earlier.
      const int last = static_cast<int>(row.rfind(finger));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawRoundedRect(QRect(o.x() + s * kStringGap - 5, y - 5, (last - s) * kStringGap + 10, 10), 5, 5);
      p.setPen(Qt::white);
      p.drawText(QRect(o.x() + s * kStringGap - 5, y - 6, 10, 12), Qt::AlignCenter, QString(QChar(finger)));
      p.setPen(Qt::black);
    }
  }
}

// White keys go first, since the black keys overlap them and the marks must lie on top of both.
void ChordDiagramView::PaintPiano(QPainter& p, QPoint o) const {
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  for (int k = 0; k < 14; ++k) p.drawRect(o.x() + k * kWhiteKeyWidth, o.y(), kWhiteKeyWidth, kPianoKeyboardHeight - 1);
  p.setBrush(Qt::black);
  for (int octave = 0; octave < 2; ++octave) {
    // Each number is the white key whose left edge a black key straddles; 0 and 3 are left out
    // because no black key lies there. Key 1 puts its black key at 10 - 3 = 7 pixels.
    for (int white : {1, 2, 4, 5, 6}) {
      const int x = o.x() + octave * 70 + white * kWhiteKeyWidth - kBlackKeyWidth / 2;
      p.drawRect(x, o.y(), kBlackKeyWidth, kBlackKeyHeight);
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 30, 30));
  // The result is used without a test because ShowChord keeps a piano index only when this lookup
  // gave a value.
  const auto marks = GetPianoChordKeys(index_);
  for (const PianoKeyMark& m : *marks) p.drawEllipse(o.x() + m.x, o.y() + m.y, kMarkSize, kMarkSize);
}

}  // namespace tb
