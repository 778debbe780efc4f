#pragma once
#include <QObject>

#include <functional>

namespace tb {

class KarMonitor;
namespace video {
class OverlayForm;
}

// The lyric overlay over the karaoke monitor's video: loaded when a synchronised video starts
// while the monitor is shown, placed over the monitor's strip picture, brought to the top with
// the monitor and gone with it, the song stop and the loaders.
class OverlayPanel : public QObject {
  Q_OBJECT
 public:
  // monitor: the karaoke monitor, nullptr while it is not loaded.
  void Create(std::function<KarMonitor*()> monitor);
  // The monitor's activation and hiding, heard without the monitor knowing the overlay.
  void WatchMonitorForOverlay(KarMonitor& monitor);
  void LoadOverlayForm();
  void UnloadOverlayForm();
  void AllignOverlayForm();
  video::OverlayForm* overlayForm = nullptr;
  // The monitor was activated or laid out: the display tick places the overlay again.
  // The display tick's second placement, once the monitor has settled where it went and no
  // mouse button is held.
  void RealignOnceSettled();
  bool OverlayRealignPending = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::function<KarMonitor*()> monitor_;
};

}  // namespace tb
