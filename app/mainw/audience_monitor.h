#pragma once
#include <QImage>

#include <memory>
#include <string>

namespace tb {

class KarMonitor;
class Mainw;
class ctrSottotitoli;

// The audience's karaoke monitor, opened on the audience screen with what it shows of the
// window, and the subtitles panel that writes on it.
class AudienceMonitor {
 public:
  explicit AudienceMonitor(Mainw& main);
  ~AudienceMonitor();
  // Opened on the audience screen, or closed when it is shown.
  void ToggleKarMonitor();
  // A temporary subtitle on the monitor's scrolling bar, when the monitor is open.
  void ShowNoteOnKarMonitor(const std::string& note);
  // The monitor's stopped screen, when the monitor shows.
  void ShowSongStopped(bool clearPicture);
  // The monitor's chord grid shown or hidden, when the monitor is open.
  void ShowMonitorChordGrid(bool shown);
  QImage WebVideoArea();
  // The subtitles panel floating on the window with its top at row top, hidden until asked for.
  void CreateSubtitles(int top);  // what the browser of the web frame shows; null while it is hidden
  std::unique_ptr<KarMonitor> KarMonitorWindow;
  ctrSottotitoli* ctrSottotitoli1 = nullptr;  // the subtitles panel, a child of the window

 private:
  Mainw& main_;
};

}  // namespace tb
