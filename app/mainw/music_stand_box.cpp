#include "app/mainw/music_stand_box.h"
#include "app/mainw/window_look.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include "core/ui_state.h"

#include "platform/forms/forms.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// The music stand's box as the scroll routines move it.
class TextBoxScroll : public ScrollableText {
 public:
  explicit TextBoxScroll(QTextEdit* box) : box_(box) {}
  int32_t ThumbPosition() override { return box_->verticalScrollBar()->value(); }
  void SetRedraw(bool on) override { box_->setUpdatesEnabled(on); }
  void Scroll(int code, int32_t position) override {
    QScrollBar* bar = box_->verticalScrollBar();
    switch (code) {
      case 0: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case 1: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case 2: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case 3: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case 4: bar->setValue(position); break;
      default: break;
    }
  }
  void Refresh() override { box_->viewport()->update(); }

 private:
  QTextEdit* box_;
};

// The box holds this many pieces of a long text at a time.
constexpr size_t kPiecesKept = 3;

}  // namespace

void MusicStandBox::Create(QWidget* window) {
  auto* box = new QTextEdit(window);
  box->setGeometry(0, 53, 1024, 472);
  box->setReadOnly(true);
  box->hide();
  Attach(box);
}

void MusicStandBox::Attach(QTextEdit* box) {
  LeggioRTF = box;
  scroll_ = std::make_unique<TextBoxScroll>(LeggioRTF);
  QObject::connect(LeggioRTF->verticalScrollBar(), &QScrollBar::valueChanged, LeggioRTF, [this](int value) { Moved(value); });
}

void MusicStandBox::SetMonitorStand(MusicStandBox* monitor) { monitor_ = monitor; }

ScrollableText* MusicStandBox::VisibleMainStand() { return LeggioRTF->isHidden() ? nullptr : scroll_.get(); }

ScrollableText* MusicStandBox::VisibleMonitorStand() {
  return monitor_ && monitor_->LeggioRTF->isVisible() ? monitor_->scroll_.get() : nullptr;
}

bool MusicStandBox::Shown() const { return LeggioRTF && LeggioRTF->isVisible(); }

QString MusicStandBox::PlainText() const {
  if (Ui().SongbookMode || ends_.size() <= kPiecesKept) return LeggioRTF->toPlainText();
  // The box holds a part of a long text: the whole of it, as the box would show it.
  QTextDocument whole;
  const QString text = blank_ + QString::fromStdString(text_);
  if (rich_) {
    whole.setHtml(text);
  } else {
    whole.setPlainText(text);
  }
  return whole.toPlainText();
}

void MusicStandBox::FitShown(int width, int height) {
  if (!LeggioRTF->isHidden()) LeggioRTF->resize(width, height);
}

void MusicStandBox::PlaceAcross(int left, int width) { look::PlaceAcross(LeggioRTF, left, width); }

void MusicStandBox::ShowText(const songs::StandText& look, const QRect& place) {
  LeggioRTF->setGeometry(place);
  LeggioRTF->setLineWrapMode(QTextEdit::WidgetWidth);
  QFont font(QString::fromStdString(look.fontName));
  font.setPointSizeF(look.fontSize);
  font.setBold(look.bold);
  font.setItalic(look.italic);
  LeggioRTF->document()->setDefaultFont(font);
  blank_.clear();
  if (look.autoScrollSpeed != 0) {
    blank_ = QStringLiteral("\n").repeated(AutoScrollBlankLines(place.height(), look.autoScrollSpeed, look.fontSize));
    if (look.rich) blank_ = blank_.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
  }
  rich_ = look.rich;
  foreground_ = look.foreground;
  centred_ = look.centred;
  text_ = look.text;
  ends_ = StandPieceEnds(text_, rich_);
  blocks_.assign(ends_.size(), -1);
  blankBlocks_ = -1;
  first_ = 0;
  last_ = std::min(kPiecesKept, ends_.size());
  Fill();
  if (look.background >= 0) {
    look::SetColour(LeggioRTF, QPalette::Base, look.background);
    LeggioRTF->viewport()->setAutoFillBackground(true);
  }
  LeggioRTF->moveCursor(QTextCursor::Start);
  lastValue_ = LeggioRTF->verticalScrollBar()->value();
  LeggioRTF->show();
}

QString MusicStandBox::Piece(size_t piece) const {
  const size_t start = piece == 0 ? 0 : ends_[piece - 1];
  return QString::fromUtf8(text_.data() + start, static_cast<qsizetype>(ends_[piece] - start));
}

// The box's text made anew from the pieces it holds, in the song's look.
void MusicStandBox::Fill() {
  QString text = first_ == 0 ? blank_ : QString();
  for (size_t i = first_; i < last_; ++i) text += Piece(i);
  if (rich_) {
    LeggioRTF->setHtml(text);
  } else {
    LeggioRTF->setPlainText(text);
  }
  QTextCursor all(LeggioRTF->document());
  all.select(QTextCursor::Document);
  if (foreground_ >= 0) {
    QTextCharFormat colour;
    colour.setForeground(forms::Bgr(static_cast<uint32_t>(foreground_)));
    all.mergeCharFormat(colour);
  }
  if (centred_) {
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centre);
  }
}

// The blocks a piece makes in the box, counted once on a document of its own: a plain
// piece ends with a line end, whose empty block the next piece's first line fills; HTML
// paragraphs that the box would drop count for nothing.
int MusicStandBox::PieceBlocks(size_t piece) {
  int& count = piece == ends_.size() ? blankBlocks_ : blocks_[piece];
  if (count >= 0) return count;
  const QString text = piece == ends_.size() ? blank_ : Piece(piece);
  QTextDocument alone;
  if (rich_) {
    alone.setHtml(text);
    count = alone.isEmpty() ? 0 : alone.blockCount();
  } else {
    alone.setPlainText(text);
    count = alone.blockCount() - 1;
  }
  return count;
}

int MusicStandBox::FirstBlockOf(size_t piece) {
  int block = first_ == 0 ? PieceBlocks(ends_.size()) : 0;
  for (size_t i = first_; i < piece; ++i) block += PieceBlocks(i);
  return block;
}

// The document's own height, laid out: the bar's range may lag behind the layout until then.
double MusicStandBox::LaidOutHeight() const { return LeggioRTF->document()->documentLayout()->documentSize().height(); }

// Near the end of what the box holds the next pieces go in, near its top the earlier ones.
void MusicStandBox::Moved(int value) {
  if (moving_ || Ui().SongbookMode || ends_.size() <= kPiecesKept) return;
  QScrollBar* bar = LeggioRTF->verticalScrollBar();
  const int page = LeggioRTF->viewport()->height();
  // The bar's ends, once it has its whole range, are the text's: a jump there (a song's event,
  // a drag of the thumb) goes to the text's first or last piece, not to the end of those the
  // box holds.
  LaidOutHeight();
  const bool toTop = bar->value() == bar->minimum() && first_ > 0;
  if (toTop || (bar->value() == bar->maximum() && last_ < ends_.size())) {
    ShowEnd(!toTop);
    lastValue_ = bar->value();
    return;
  }
  const int before = lastValue_;
  if (value > before) {
    while (last_ < ends_.size() && bar->value() + 2 * page >= LaidOutHeight()) MoveWindow(first_ + 1);
  } else if (value < before) {
    while (first_ > 0 && bar->value() <= page) MoveWindow(first_ - 1);
  }
  lastValue_ = bar->value();
}

// The box holds the pieces from first on; the line at the top of the view stays there.
void MusicStandBox::MoveWindow(size_t first) {
  moving_ = true;
  QTextDocument* doc = LeggioRTF->document();
  QScrollBar* bar = LeggioRTF->verticalScrollBar();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  QTextBlock top = doc->begin();
  while (top.next().isValid() && layout->blockBoundingRect(top).bottom() <= bar->value()) top = top.next();
  const int topBlock = top.blockNumber();
  const int into = bar->value() - static_cast<int>(layout->blockBoundingRect(top).top());
  // The piece the top line is in, and its line there; ends_.size() for the blank lines.
  size_t piece = ends_.size();
  int line = topBlock;
  for (size_t i = first_; i < last_ && FirstBlockOf(i) <= topBlock; ++i) {
    piece = i;
    line = topBlock - FirstBlockOf(i);
  }
  first_ = first;
  last_ = std::min(first_ + kPiecesKept, ends_.size());
  Fill();
  int block = 0;
  if (piece != ends_.size() && piece >= first_ && piece < last_) {
    block = FirstBlockOf(piece) + line;
  } else if (piece == ends_.size() && first_ == 0) {
    block = line;
  } else if (piece != ends_.size() && piece >= last_) {
    block = doc->blockCount() - 1;
  }
  const QTextBlock found = doc->findBlockByNumber(std::min(block, doc->blockCount() - 1));
  LaidOutHeight();
  bar->setValue(static_cast<int>(layout->blockBoundingRect(found).top()) + into);
  moving_ = false;
}

void MusicStandBox::ShowEnd(bool last) {
  moving_ = true;
  first_ = last ? ends_.size() - kPiecesKept : 0;
  last_ = first_ + kPiecesKept;
  Fill();
  LaidOutHeight();
  QScrollBar* bar = LeggioRTF->verticalScrollBar();
  bar->setValue(last ? bar->maximum() : bar->minimum());
  moving_ = false;
}

void MusicStandBox::ShowError(const QString& text) {
  ends_.clear();
  text_.clear();
  LeggioRTF->setPlainText(text);
}

void MusicStandBox::Hide() {
  ends_.clear();
  text_.clear();
  LeggioRTF->hide();
}

void MusicStandBox::InstallEventFilter(QObject* filter) {
  LeggioRTF->installEventFilter(filter);
  LeggioRTF->viewport()->installEventFilter(filter);
}

bool MusicStandBox::IsBox(const QObject* watched) const { return watched == LeggioRTF; }

bool MusicStandBox::IsPage(const QObject* watched) const { return watched == LeggioRTF->viewport(); }

}  // namespace tb
