// The performance view's pictures: the CD+G picture, the karaoke area's handle, the half-page
// switch of PDF pages, and the karaoke text size steps.
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/mainw/performance_view_panel.h"
#include "app/mainw/window_look.h"
#include "controls/window_helpers.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "midi/midi_events.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songs/document_songs.h"

namespace tb {
namespace {

// Plain labels report no clicks or drags of their own, so Create makes the panel their event
// filter, and the filter turns raw mouse events into handler calls. The handlers change the
// program settings in place, then ask for the display to be laid out or drawn again. Create has to
// run before the other methods, because the picture pointers and callbacks are empty until then.
// The filter passes buttons on as these codes, with 0 for one the handlers don't act on.
constexpr int kLeftButton = 1, kRightButton = 2;
constexpr uint8_t kLargestFontStep = 2;
// The handle stays this far from the window's right edge.
constexpr int kIndicatorRightMargin = 100;

}  // namespace

using namespace look;

void PerformanceViewPanel::Create(QWidget* window, std::function<void()> focusKeys, std::function<bool()> logoShown) {
  window_ = window;
  focusKeys_ = std::move(focusKeys);
  logoShown_ = std::move(logoShown);
  ImageCDG = MakeImage(window, {0, 0, 1024, 580});
  ImageCDG->hide();
  ImageCDG->lower();  // under every other control of the window
  Imagezoom = MakeImage(window, {988, 60, 32, 32});
  Imagezoom->hide();
  ImageIndicator = MakeImage(window, {1, 53, 9, 9});
  ImageIndicator->setCursor(Qt::SizeHorCursor);
  for (QLabel* l : {ImageCDG, ImageIndicator, Imagezoom}) l->installEventFilter(this);
  // Comes last, so that the song players' requests find the pictures already made.
  ConnectCdgPicture();
}

bool PerformanceViewPanel::eventFilter(QObject* watched, QEvent* e) {
  // Read only under a mouse event's type.
  const auto* mouse = forms::AsMouseEvent(e);
  if (watched == ImageCDG) {
    if (e->type() == QEvent::MouseButtonPress) {
      const int button = mouse->button() == Qt::LeftButton ? kLeftButton : mouse->button() == Qt::RightButton ? kRightButton : 0;
      ImageCDG_MouseDown(button, mouse->modifiers().testFlag(Qt::ControlModifier), mouse->globalPosition().toPoint());
    } else if (e->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
      ImageCDG_Click();
    }
    // Presses and releases of every button end here; otherwise the label would ignore them and Qt
    // would offer them to the window beneath.
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
  }
  if (watched == ImageIndicator) {
    if (e->type() == QEvent::MouseMove) {
      // A move event has no button() of its own, so the held buttons tell a drag from mere
      // hovering.
      ImageIndicator_MouseMove((mouse->buttons() & Qt::LeftButton) ? kLeftButton : 0, mouse->globalPosition().toPoint().x());
    } else if (e->type() == QEvent::MouseButtonRelease) {
      ImageIndicator_MouseUp();
    }
    return e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease ||
           e->type() == QEvent::MouseButtonPress;
  }
  if (watched == Imagezoom) {
    if (e->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) Imagezoom_Click();
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
  }
  return false;
}

void PerformanceViewPanel::cmdFont1_Click() { StepKaraokeFont(-1); }

void PerformanceViewPanel::cmdFont2_Click() { StepKaraokeFont(1); }

void PerformanceViewPanel::StepKaraokeFont(int step) {
  uint8_t& fontStep = Settings().KaraokeFontStep;
  // The limit is tested before adding because the step is unsigned: 0 - 1 would be stored as 255.
  // At either end nothing changes, but the keyboard focus still goes back.
  if (step > 0 ? fontStep < kLargestFontStep : fontStep > 0) {
    fontStep = uint8_t(fontStep + step);
    SetKaraokeFontStep();
  }
  focusKeys_();
}

void PerformanceViewPanel::HideSongPictures() {
  ImageCDG->hide();
  Imagezoom->hide();
}

void PerformanceViewPanel::ImageCDG_Click() { ToggleMainBars(); }

void PerformanceViewPanel::ImageCDG_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt) {
  if (Button == kRightButton || ctrlHeld) emit MainMenuRequested(screenAt);
}

void PerformanceViewPanel::ImageIndicator_MouseMove(int Button, int screenX) {
  if (Button != kLeftButton) return;
  // Screen to window coordinates, with the handle centred on the pointer: pointer at 504, window
  // at 200 and a 9 pixel handle give 504 - 200 - 4 = 300.
  const int x = screenX - window_->geometry().x() - ImageIndicator->width() / 2;
  // Places outside the range are ignored, not clamped, so the handle stays at its last valid
  // place. A 1024 pixel window allows 1 to 923.
  if (x <= 0 || x >= window_->width() - kIndicatorRightMargin) return;
  ImageIndicator->move(x, ImageIndicator->y());
  Settings().jstfscr = x;
}

// The drag only moves the handle and stores its place; the area itself is laid out once, on
// release.
void PerformanceViewPanel::ImageIndicator_MouseUp() { ArrangeKaraokeArea(false); }

void PerformanceViewPanel::Imagezoom_Click() {
  uint8_t& half = Settings().Pdfmzoom;
  half = half == 0 ? 1 : 0;
  SetMainBackground(false);
  if (Ui().KarMonitorOpen) emit midi::Events().SetKarMonitorBackgroundRequested(false);
}

void PerformanceViewPanel::PlaceIndicator(int left) { MoveLeft(ImageIndicator, left); }

void PerformanceViewPanel::FitWindow(int width, int height) {
  // A 1024 by 600 window gives the picture 1024 by 580 and puts the zoom mark at 988, the places
  // Create starts with.
  ImageCDG->resize(width, height - 20);
  MoveLeft(Imagezoom, width - 36);
}

void PerformanceViewPanel::PlaceCdgAcross(int left, int width) { PlaceAcross(ImageCDG, left, width); }

void PerformanceViewPanel::SetCdgHeight(int height) { SetHeight(ImageCDG, height); }

// Leaves the zoom mark as it is, unlike HideSongPictures.
void PerformanceViewPanel::HideCdgPicture() { ImageCDG->hide(); }

void PerformanceViewPanel::ShowZoomSwitch(bool shown) { Imagezoom->setVisible(shown); }

// Empties the label without changing whether it is shown.
void PerformanceViewPanel::ClearCdgPicture() { ImageCDG->clear(); }

}  // namespace tb
