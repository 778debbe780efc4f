#include "app/mainw/music_stand_box.h"
#include "app/mainw/window_look.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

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

}  // namespace

void MusicStandBox::Create(QWidget* window) {
  LeggioRTF = new QTextEdit(window);
  LeggioRTF->setGeometry(0, 53, 1024, 472);
  LeggioRTF->setReadOnly(true);
  LeggioRTF->hide();
  scroll_ = std::make_unique<TextBoxScroll>(LeggioRTF);
}

ScrollableText* MusicStandBox::VisibleMainStand() { return LeggioRTF->isHidden() ? nullptr : scroll_.get(); }

ScrollableText* MusicStandBox::VisibleMonitorStand() { return nullptr; }

bool MusicStandBox::Shown() const { return LeggioRTF && LeggioRTF->isVisible(); }

QString MusicStandBox::PlainText() const { return LeggioRTF->toPlainText(); }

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
  QString text;
  if (look.autoScrollSpeed != 0) {
    text = QStringLiteral("\n").repeated(AutoScrollBlankLines(place.height(), look.autoScrollSpeed, look.fontSize));
  }
  if (look.rich) {
    LeggioRTF->setHtml(text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>")) +
                       QString::fromStdString(look.text));
  } else {
    LeggioRTF->setPlainText(text + QString::fromStdString(look.text));
  }
  if (look.background >= 0) {
    look::SetColour(LeggioRTF, QPalette::Base, look.background);
    LeggioRTF->viewport()->setAutoFillBackground(true);
  }
  QTextCursor all(LeggioRTF->document());
  all.select(QTextCursor::Document);
  if (look.foreground >= 0) {
    QTextCharFormat colour;
    colour.setForeground(forms::Bgr(static_cast<uint32_t>(look.foreground)));
    all.mergeCharFormat(colour);
  }
  if (look.centred) {
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centre);
  }
  LeggioRTF->moveCursor(QTextCursor::Start);
  LeggioRTF->show();
}

void MusicStandBox::ShowError(const QString& text) { LeggioRTF->setPlainText(text); }

void MusicStandBox::Hide() { LeggioRTF->hide(); }

void MusicStandBox::InstallEventFilter(QObject* filter) {
  LeggioRTF->installEventFilter(filter);
  LeggioRTF->viewport()->installEventFilter(filter);
}

bool MusicStandBox::IsBox(const QObject* watched) const { return watched == LeggioRTF; }

bool MusicStandBox::IsPage(const QObject* watched) const { return watched == LeggioRTF->viewport(); }

}  // namespace tb
