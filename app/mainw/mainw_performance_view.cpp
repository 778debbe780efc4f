// The small handlers of the performance view: the CD+G picture, the karaoke area's handle,
// the half-page switch of PDF pages, the music stand's menu and the karaoke text size steps.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>

#include <mutex>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_menu_w.h"
#include "controls/window_helpers.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songs/document_songs.h"

namespace tb {
namespace {

constexpr int kLeftButton = 1, kRightButton = 2;
constexpr uint8_t kLargestFontStep = 2;
constexpr int kAutoScrollSpeeds = 5;
// The handle stays this far from the window's right edge.
constexpr int kIndicatorRightMargin = 100;

int ButtonOf(const QMouseEvent& e) {
  switch (e.button()) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    default: return 0;
  }
}

// The controls of the view are plain pictures: their clicks and drags come through here.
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
    if (watched == m.ImageCDG) {
      if (e->type() == QEvent::MouseButtonPress) {
        m.ImageCDG_MouseDown(ButtonOf(*mouse), ctrl, mouse->globalPosition().toPoint());
      } else if (e->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        m.ImageCDG_Click();
      }
      return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
    }
    if (watched == m.ImageIndicator) {
      if (e->type() == QEvent::MouseMove) {
        m.ImageIndicator_MouseMove((mouse->buttons() & Qt::LeftButton) ? kLeftButton : 0,
                                   mouse->globalPosition().toPoint().x());
      } else if (e->type() == QEvent::MouseButtonRelease) {
        m.ImageIndicator_MouseUp();
      }
      return e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease ||
             e->type() == QEvent::MouseButtonPress;
    }
    if (watched == m.Imagezoom) {
      if (e->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) m.Imagezoom_Click();
      return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
    }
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

void Mainw::ConnectPerformanceView() {
  auto* filter = new PerformanceViewFilter(*this, this);
  for (QWidget* w : {static_cast<QWidget*>(ImageCDG), static_cast<QWidget*>(ImageIndicator),
                     static_cast<QWidget*>(Imagezoom), static_cast<QWidget*>(LeggioRTF), LeggioRTF->viewport()}) {
    w->installEventFilter(filter);
  }
  ImageIndicator->setCursor(Qt::SizeHorCursor);
}

void Mainw::cmdFont1_Click() {
  uint8_t& step = Settings().KaraokeFontStep;
  if (step > 0) {
    --step;
    SetKaraokeFontStep();
  }
  FocusPicture1();
}

void Mainw::cmdFont2_Click() {
  uint8_t& step = Settings().KaraokeFontStep;
  if (step < kLargestFontStep) {
    ++step;
    SetKaraokeFontStep();
  }
  FocusPicture1();
}

void Mainw::ImageCDG_Click() { ToggleMainBars(); }

void Mainw::ImageCDG_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt) {
  if (Button == kRightButton || ctrlHeld) emit MainMenuRequested(screenAt);
}

void Mainw::ImageIndicator_MouseMove(int Button, int screenX) {
  if (Button != kLeftButton) return;
  const int x = screenX - geometry().x() - ImageIndicator->width() / 2;
  if (x <= 0 || x >= width() - kIndicatorRightMargin) return;
  ImageIndicator->move(x, ImageIndicator->y());
  Settings().jstfscr = x;
}

void Mainw::ImageIndicator_MouseUp() { ArrangeKaraokeArea(false); }

void Mainw::Imagezoom_Click() {
  uint8_t& half = Settings().Pdfmzoom;
  half = half == 0 ? 1 : 0;
  SetMainBackground(false);
  if (Ui().KarMonitorOpen) emit midi::Events().SetKarMonitorBackgroundRequested(false);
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
