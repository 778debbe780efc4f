#pragma once
#include <QObject>

#include <string>

namespace tb::karaoke {

// What the karaoke engine tells the windows around the lyrics: the main window, the karaoke
// monitor, the chord bar and the lyric view. Windows connect with a context object of
// theirs; nobody listening is fine. Notices, the main background and the monitor's
// background go through the MIDI engine's events, which the transport raises as well.
class KaraokeEvents : public QObject {
  Q_OBJECT
 public:
  KaraokeEvents();

 signals:
  void ShowTabletButtonRequested();
  // Chords.
  void HighlightChordCellRequested(bool force);
  void GenerateChordLinesRequested();
  // The count-down bar before singing, in song position units; 0 hides it.
  void ShowSingStartBarRequested(int units);
  // Karaoke monitor.
  void HideMonitorSingMarkerRequested();
  void DrawMonitorRequested(int mode);
  void ReleaseMonitorFontRequested();
  // Before a song: the monitor's lyric view shown, CLEARSCREEN with bgr, ERASE_LINES.
  void ClearMonitorLyricViewRequested(int bgr);
  // The lyric view of the main window.
  void HideDxViewRequested();
  void SetDxFontRequested(const std::string& face, int points, bool bold, bool italic);
  void SetDxLeftRightTextRequested(int left, int right);
  // The audio and video lyrics.
  void AdvanceAudioLyricsRequested(int ms);
};

KaraokeEvents& Events();  // the one instance

}  // namespace tb::karaoke
