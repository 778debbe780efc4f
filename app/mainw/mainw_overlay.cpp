// The lyric overlay over the karaoke monitor's video: the window that carries the line,
// placed over the monitor's strip picture, brought to the top with the monitor, and gone
// with the monitor, the song stop and the loaders.
#include <QEvent>
#include <QLabel>

#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "karaoke/video_lyric_strip.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/midi_events.h"
#include "video/view/overlay_form.h"

namespace tb {
namespace {

constexpr int kOverlayHeight = 128;

// The monitor's activation and hiding, heard without the monitor knowing the overlay.
class MonitorOverlayWatch : public QObject {
 public:
  explicit MonitorOverlayWatch(Mainw* mainw) : QObject(mainw), mainw_(mainw) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Resize) mainw_->OverlayRealignPending = true;
    if (e->type() == QEvent::WindowActivate && Ui().OverlayLoaded) {
      mainw_->AllignOverlayForm();
      mainw_->overlayForm->raise();
    } else if (e->type() == QEvent::Hide && Ui().OverlayLoaded) {
      delete mainw_->overlayForm;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  Mainw* mainw_;
};

}  // namespace

void Mainw::ConnectOverlayForm() {
  connect(&midi::Events(), &midi::MidiEvents::LoadSongVideoRequested, this, [this](const std::string&, bool sync) {
    if (sync && Ui().KarMonitorOpen) LoadOverlayForm();
  });
  connect(&midi::Events(), &midi::MidiEvents::UnloadOverlayFormRequested, this, &Mainw::UnloadOverlayForm);
  connect(&midi::Events(), &midi::MidiEvents::LoadOverlayFormRequested, this, &Mainw::LoadOverlayForm);
}

void Mainw::WatchMonitorForOverlay() { KarMonitorWindow->installEventFilter(new MonitorOverlayWatch(this)); }

void Mainw::LoadOverlayForm() {
  if (!KarMonitorWindow) return;
  if (!overlayForm) {
    overlayForm = new video::OverlayForm(KarMonitorWindow.get(), video::OverlayOnTopLevel());
    connect(overlayForm, &QObject::destroyed, this, [this] { overlayForm = nullptr; });
    overlayForm->Form_Load();
  }
  AllignOverlayForm();
  overlayForm->show();
  overlayForm->raise();
}

void Mainw::UnloadOverlayForm() { delete overlayForm; }

void Mainw::AllignOverlayForm() {
  if (!overlayForm || !KarMonitorWindow) return;
  KarMonitor& k = *KarMonitorWindow;
  // The client area: the monitor's width less its two frame widths.
  const int width = k.width();
  const QPoint at = overlayForm->isWindow() ? k.PictureLogVid->mapToGlobal(QPoint(0, 0))
                                            : k.PictureLogVid->mapTo(&k, QPoint(0, 0));
  overlayForm->setGeometry(at.x(), at.y(), width, kOverlayHeight);
  KaraokeSurface& strip = MonitorVideoStripSurface();
  if (strip.Width() != width || strip.Height() != kOverlayHeight) strip.Resize(width, kOverlayHeight);
}

}  // namespace tb
