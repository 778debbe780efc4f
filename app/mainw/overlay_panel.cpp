// The lyric overlay over the karaoke monitor's video: the window that carries the line,
// placed over the monitor's strip picture.
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>

#include "app/mainw/overlay_panel.h"
#include "core/ui_state.h"
#include "karaoke/video_lyric_strip.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/midi_events.h"
#include "video/view/overlay_form.h"

namespace tb {
namespace {

constexpr int kOverlayHeight = 128;

}  // namespace

void OverlayPanel::Create(std::function<KarMonitor*()> monitor) {
  // The function is kept, not its result, because the monitor can come and go; each use asks again
  // and must expect nullptr.
  monitor_ = std::move(monitor);
  connect(&midi::Events(), &midi::MidiEvents::LoadSongVideoRequested, this, [this](const std::string&, bool sync) {
    if (sync && Ui().KarMonitorOpen) LoadOverlayForm();
  });
  connect(&midi::Events(), &midi::MidiEvents::UnloadOverlayFormRequested, this, &OverlayPanel::UnloadOverlayForm);
  connect(&midi::Events(), &midi::MidiEvents::LoadOverlayFormRequested, this, &OverlayPanel::LoadOverlayForm);
}

void OverlayPanel::WatchMonitorForOverlay(KarMonitor& monitor) { monitor.installEventFilter(this); }

// Activation places the overlay at once and also marks it for RealignOnceSettled; a resize only
// marks it. The event always goes on to the monitor.
bool OverlayPanel::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Resize) OverlayRealignPending = true;
  if (e->type() == QEvent::WindowActivate && Ui().OverlayLoaded) {
    AllignOverlayForm();
    overlayForm->raise();
  } else if (e->type() == QEvent::Hide && Ui().OverlayLoaded) {
    delete overlayForm;
  }
  return QObject::eventFilter(watched, e);
}

void OverlayPanel::LoadOverlayForm() {
  KarMonitor* k = monitor_();
  if (!k) return;
  if (!overlayForm) {
    overlayForm = new video::OverlayForm(k, video::OverlayOnTopLevel());
    // Resets the pointer whoever deletes the form, so the plain deletes in this class leave no
    // dangling pointer and the next load makes a new form.
    connect(overlayForm, &QObject::destroyed, this, [this] { overlayForm = nullptr; });
    overlayForm->Form_Load();
  }
  AllignOverlayForm();
  overlayForm->show();
  overlayForm->raise();
}

// Harmless when nothing is loaded, as deleting nullptr does nothing.
void OverlayPanel::UnloadOverlayForm() { delete overlayForm; }

void OverlayPanel::AllignOverlayForm() {
  KarMonitor* monitor = monitor_();
  if (!overlayForm || !monitor) return;
  KarMonitor& k = *monitor;
  // The client area: the monitor's width less its two frame widths.
  const int width = k.width();
  // A top-level overlay is placed in screen coordinates, a child one in the monitor's own.
  const QPoint at = overlayForm->isWindow() ? k.PictureLogVid->mapToGlobal(QPoint(0, 0))
                                            : k.PictureLogVid->mapTo(&k, QPoint(0, 0));
  overlayForm->setGeometry(at.x(), at.y(), width, kOverlayHeight);
  KaraokeSurface& strip = MonitorVideoStripSurface();
  // The strip must match the overlay's size, for example 1280 by 128 on a monitor 1280 wide; it is
  // resized only when it differs.
  if (strip.Width() != width || strip.Height() != kOverlayHeight) strip.Resize(width, kOverlayHeight);
}

void OverlayPanel::RealignOnceSettled() {
  // While a button is held the mark stays set, so a later call tries again. Once released, the
  // mark is cleared even if no overlay is loaded.
  if (!OverlayRealignPending || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  OverlayRealignPending = false;
  if (Ui().OverlayLoaded) AllignOverlayForm();
}

}  // namespace tb
