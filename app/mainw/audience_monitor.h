#pragma once
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tb {
namespace songs {
struct StandText;
}

class KarMonitor;
class Mainw;
class MelodyBarPanel;
class MusicStandBox;
class OverlayPanel;
class SongListPanel;
class SongTitlePanel;
class TimeLinePanel;
class WebVideoPanel;
class WindowLayout;
class ctrSottotitoli;

// The audience's karaoke monitor, opened on the audience screen with what it shows of the
// window, and the subtitles panel that writes on it.
class AudienceMonitor {
 public:
  // What the monitor copies of the window: the titles, the count-down, the song list, the
  // melody bar, the web video; the layout places its video picture, the overlay follows it;
  // the window's music stand tells the monitor's stand the songs' texts.
  AudienceMonitor(Mainw& main, const SongTitlePanel& titles, const TimeLinePanel& timeLine, const SongListPanel& list,
                  MelodyBarPanel& melody, WindowLayout& layout, OverlayPanel& overlay, const WebVideoPanel& web,
                  MusicStandBox& stand);
  ~AudienceMonitor();
  // Opened on the audience screen, or closed when it is shown.
  void ToggleKarMonitor();
  // A temporary subtitle on the monitor's scrolling bar, when the monitor is open.
  void ShowNoteOnKarMonitor(const std::string& note);
  // The monitor's stopped screen, when the monitor shows.
  void ShowSongStopped(bool clearPicture);
  // The monitor's chord grid shown or hidden, when the monitor is open.
  void ShowMonitorChordGrid(bool shown);
  bool MonitorShown() const;
  // The monitor's strip of the video's log, when the monitor is open: shown in front or
  // hidden; cleared while the monitor shows.
  void ShowLogStrip(bool shown);
  void HideLogStrip();
  void ClearShownLogStrip();
  // The open monitor laid out again; its fonts and colours from the settings; both with a
  // repaint while it shows; its banner picture, shown when there is one; its chord bar's
  // progress in these colours while it shows.
  void FitMonitor();
  void RestyleMonitor();
  void RefreshOpenMonitor();
  void ShowMonitorBanner(const QImage& banner);
  void ColourMonitorChordProgress(uint32_t back, uint32_t fill);
  // A song's text on the monitor's music stand, when the monitor is made; the stand hidden.
  void ShowMonitorStand(const songs::StandText& look);
  void HideMonitorStand();
  // The monitor's logo and CD+G picture hidden while a web video plays.
  void HideMonitorPictures();
  // The subtitles panel shown, or hidden when shown; whether it is made; its bar switched over,
  // "scroen" as the hide flag.
  void ToggleSubtitles();
  bool SubtitlesMade() const { return ctrSottotitoli1 != nullptr; }
  void SwitchSubtitleBar();
  // The subtitles panel floating on the window with its top at row top, hidden until asked for;
  // keysBack hands the keyboard back to the window after its buttons.
  void CreateSubtitles(int top, const std::function<void()>& keysBack);
  std::unique_ptr<KarMonitor> KarMonitorWindow;
  std::unique_ptr<MusicStandBox> MonitorStand;  // on the monitor's LeggioRTF
  ctrSottotitoli* ctrSottotitoli1 = nullptr;  // the subtitles panel, a child of the window

 private:
  Mainw& main_;
  const SongTitlePanel& titles_;
  const TimeLinePanel& timeLine_;
  const SongListPanel& list_;
  MelodyBarPanel& melody_;
  WindowLayout& layout_;
  OverlayPanel& overlay_;
  const WebVideoPanel& web_;
  MusicStandBox& stand_;
};

}  // namespace tb
