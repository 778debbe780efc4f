#include "app/mainw/music_stand_box.h"

#include <QScrollBar>
#include <QTextEdit>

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

}  // namespace tb
