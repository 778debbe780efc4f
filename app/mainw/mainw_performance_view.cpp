// The music stand of the performance view: its clicks taken to its menu, and the keys left with
// the keyboard sink.
#include <QMouseEvent>

#include "app/mainw/mainw.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr int kLeftButton = 1, kRightButton = 2;

int ButtonOf(const QMouseEvent& e) {
  switch (e.button()) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    default: return 0;
  }
}

// The stand is a read-only text box: its clicks come through here.
class PerformanceViewFilter : public QObject {
 public:
  PerformanceViewFilter(const MusicStandBox& stand, WindowInput& input, LyricAreaPanel& lyrics, QObject* parent)
      : QObject(parent), stand_(stand), input_(input), lyrics_(lyrics) {
    // The main window deletes it first when it goes, while the panels it asks are still whole.
    setObjectName(QStringLiteral("PerformanceViewFilter"));
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Read only under a mouse event's type.
    const auto* mouse = forms::AsMouseEvent(e);
    const bool ctrl = mouse && mouse->modifiers().testFlag(Qt::ControlModifier);
    if (stand_.IsPage(watched) && e->type() == QEvent::MouseButtonPress) {
      input_.LeggioRTF_MouseDown(ButtonOf(*mouse), ctrl, mouse->globalPosition().toPoint());
      return true;
    }
    // The stand only shows: the keys stay with the keyboard sink.
    if (stand_.IsBox(watched) && e->type() == QEvent::FocusIn) {
      lyrics_.FocusSinkIfShown();
      return false;
    }
    return false;
  }

 private:
  const MusicStandBox& stand_;
  WindowInput& input_;
  LyricAreaPanel& lyrics_;
};

}  // namespace

void WindowWiring::ConnectPerformanceView() {
  auto* filter = new PerformanceViewFilter(main_.Stand, main_.Input, main_.LyricArea, &main_);
  main_.Stand.InstallEventFilter(filter);
}

}  // namespace tb
