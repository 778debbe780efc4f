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
  void SyncMonitorChordGridRequested(bool force);
  // The chord grids slide one cell to the left (the monitor's too when asked).
  void ChordScrollStartRequested(bool monitor);
  // The self-clearing bar counts down ms to the next chord; hidden again when the chord passes.
  void ChordProgressBarStartRequested(bool main, bool monitor, int ms);
  void ChordProgressBarHideRequested(bool main, bool monitor);
  void ClearChordGridRequested(bool repaint);
  void GenerateChordLinesRequested();
  // The song's key as the chord list now has it (LabelKey1).
  void SongKeyShown(const std::string& key);
  // The lyric strips over a video drawn on their surfaces: the windows show them.
  void VideoLyricStripsDrawn();
  // The count-down bar before singing, in song position units; 0 hides it.
  void ShowSingStartBarRequested(int units);
  // Karaoke monitor.
  void HideMonitorSingMarkerRequested();
  void DrawMonitorRequested(int mode);
  void ReleaseMonitorFontRequested();
  // The monitor's count-down bar runs for that many milliseconds; 0 hides it.
  void MonitorSingStartBarRequested(int ms);
  // Before a song: the monitor's lyric view shown, CLEARSCREEN with bgr, ERASE_LINES.
  void ClearMonitorLyricViewRequested(int bgr);
  // The monitor's standing subtitle, running only when shown.
  void SubtitleRequested(const std::string& text, bool shown);
  // The lyric view of the main window.
  void HideDxViewRequested();
  void SetDxFontRequested(const std::string& face, int points, bool bold, bool italic);
  void SetDxLeftRightTextRequested(int left, int right);
  // The sync text window: its start and frame enabled, the run's buttons disabled; hidden.
  void SyncWindowButtonsResetRequested();
  void SyncWindowHideRequested();
  // No song follows the current one: the booking goes and the next-title line says "STOP".
  void NoNextSongRequested();
};

KaraokeEvents& Events();  // the one instance

}  // namespace tb::karaoke
