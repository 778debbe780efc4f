// The music stand of the performance view: its menu, and the keys left with the keyboard sink.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>

#include <mutex>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_menu_w.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kLeftButton = 1, kRightButton = 2;
constexpr int kAutoScrollSpeeds = 5;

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
  PerformanceViewFilter(Mainw& main, QObject* parent) : QObject(parent), main_(main) {
    // The main window deletes it first when it goes, while main_ is still whole.
    setObjectName(QStringLiteral("PerformanceViewFilter"));
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    Mainw& m = main_;
    // Read only under a mouse event's type.
    const auto* mouse = forms::AsMouseEvent(e);
    const bool ctrl = mouse && mouse->modifiers().testFlag(Qt::ControlModifier);
    if (watched == m.LeggioRTF->viewport() && e->type() == QEvent::MouseButtonPress) {
      m.LeggioRTF_MouseDown(ButtonOf(*mouse), ctrl, mouse->globalPosition().toPoint());
      return true;
    }
    // The stand only shows: the keys stay with the keyboard sink.
    if (watched == m.LeggioRTF && e->type() == QEvent::FocusIn) {
      if (m.LyricArea.Picture1->isVisible()) m.LyricArea.Picture1->setFocus();
      return false;
    }
    return false;
  }

 private:
  Mainw& main_;
};

}  // namespace

void WindowWiring::ConnectPerformanceView() {
  auto* filter = new PerformanceViewFilter(main_, &main_);
  for (QWidget* w : {static_cast<QWidget*>(main_.LeggioRTF), main_.LeggioRTF->viewport()}) w->installEventFilter(filter);
}

void Mainw::LeggioRTF_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt) {
  if (Button != kRightButton && !ctrlHeld) return;
  MenuW& menus = Menus();
  for (int i = 0; i < kAutoScrollSpeeds; ++i) MenuHolder::Check(menus.Item("popAutoScrollSpeed", i), i == Settings().scrllTxt);
  SongKind kind;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
  }
  // In songbook mode a MIDI or audio song opens no menu here.
  if (Ui().SongbookMode && (kind == kMidiSong || kind == kAudioSong)) return;
  const QPoint at = mapFromGlobal(screenAt);
  MenuHolder::Popup(menus.Menu("popTxtAutoScrolling"), this, at.x(), at.y());
}

}  // namespace tb
