/*
 * Carries out the monitor recording's requests on the main window and the audience monitor. The
 * object enters itself in the host slot when built, and the recording reaches the window, the
 * display timer, playback and the monitor's picture through that slot. Each monitor method asks
 * ShownMonitor afresh, so a closed or hidden monitor gives an empty area, a null image or a scale
 * of 1.0. PlaceMonitor returns the geometry it replaced, which can be passed back to restore it.
 */
#include "app/mainw/mainw_monitor_recording.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "app/mainw/mainw.h"
#include "core/commands.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/play_stop.h"

namespace tb {
namespace {

// The monitor while it is shown, else nullptr.
KarMonitor* ShownMonitor(const Mainw& mainw) {
  KarMonitor* monitor = mainw.Audience.KarMonitorWindow.get();
  return monitor && monitor->isVisible() ? monitor : nullptr;
}

}  // namespace

MainwMonitorRecording::MainwMonitorRecording(Mainw& mainw) : mainw_(mainw) {
  video::MonitorRecordingHostSlot.Set(this);
}

MainwMonitorRecording::~MainwMonitorRecording() {
  // The slot is cleared only while it still names this object, so a host registered later stays in
  // place.
  if (video::MonitorRecordingHostSlot.Registered() && &video::MonitorRecordingHostSlot.Get() == this) {
    video::MonitorRecordingHostSlot.Set(nullptr);
  }
}

void MainwMonitorRecording::ShowMainWindow(bool shown) { mainw_.setVisible(shown); }

void MainwMonitorRecording::ShowRecordingTitles() {
  RunCommand(CommandName::StopAfterCurrent);
}

int MainwMonitorRecording::DisplayTimerInterval() const { return mainw_.DisplayTick.TimerLed.interval(); }

void MainwMonitorRecording::SetDisplayTimerInterval(int ms) { mainw_.DisplayTick.TimerLed.setInterval(ms); }

void MainwMonitorRecording::PlaySong() { RunCommand(CommandName::Play); }

// The tb:: is needed: a bare StopSong() would name this method and call itself without end.
void MainwMonitorRecording::StopSong() { tb::StopSong(); }

QRect MainwMonitorRecording::MonitorArea() const {
  const KarMonitor* monitor = ShownMonitor(mainw_);
  if (!monitor) return {};
  // Qt gives places and sizes in logical pixels, while the area is in device pixels like the image
  // of GrabMonitor. At a scale of 1.5 a width of 440 becomes 660.
  const double scale = monitor->devicePixelRatioF();
  const QPoint origin = monitor->mapToGlobal(QPoint(0, 0));
  return QRect(int(std::lround(origin.x() * scale)), int(std::lround(origin.y() * scale)),
               int(std::lround(monitor->width() * scale)), int(std::lround(monitor->height() * scale)));
}

std::string MainwMonitorRecording::X11Display() const {
  return QGuiApplication::platformName() == "xcb" ? qEnvironmentVariable("DISPLAY").toStdString() : std::string();
}

QImage MainwMonitorRecording::GrabMonitor() {
  KarMonitor* monitor = ShownMonitor(mainw_);
  return monitor ? monitor->grab().toImage() : QImage();
}

double MainwMonitorRecording::DisplayScale() const {
  const KarMonitor* monitor = ShownMonitor(mainw_);
  return monitor ? monitor->devicePixelRatioF() : 1.0;
}

QRect MainwMonitorRecording::PlaceMonitor(const QRect& geometry) {
  KarMonitor* monitor = ShownMonitor(mainw_);
  if (!monitor) return {};
  const QRect was = monitor->geometry();
  // The frame of the window manager stays on the screen too: a grab of the screen's area
  // cannot reach past it.
  const QRect work = monitor->screen() ? monitor->screen()->availableGeometry() : geometry;
  const QRect outer = monitor->frameGeometry();
  const int left = was.x() - outer.x(), top = was.y() - outer.y();
  const int extraW = outer.width() - was.width(), extraH = outer.height() - was.height();
  // A size cut to the screen is cut to an even one, which the encoders need.
  const auto fitted = [](int wanted, int room) { return wanted <= room ? wanted : std::max(2, room & ~1); };
  // A size that fits passes unchanged, even an odd one, so a restored geometry loses no pixel.
  // With room for 1365, a wanted 5001 becomes 1364.
  const int w = fitted(geometry.width(), work.width() - extraW);
  const int h = fitted(geometry.height(), work.height() - extraH);
  // right() is the last column inside the area, hence the + 1. The max is applied last, so the
  // left edge wins: without a frame and with the area starting at 0, a wanted -50 becomes 0.
  const int x = std::max(work.left() + left, std::min(geometry.x(), work.right() + 1 - (extraW - left) - w));
  const int y = std::max(work.top() + top, std::min(geometry.y(), work.bottom() + 1 - (extraH - top) - h));
  monitor->setGeometry(x, y, w, h);
  // Above the save window, which the screen's grab would record too.
  monitor->raise();
  return was;
}

}  // namespace tb
