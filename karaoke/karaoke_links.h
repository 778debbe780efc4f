#pragma once
#include <cstdint>
#include <string>

namespace tb {

// What the karaoke engine reads of the subsystems around it: the main window, the audio
// and video players, the panels. Their owners keep these values current (on the UI thread,
// where everything of the karaoke engine runs); the defaults are an idle program.
struct KaraokeHostState {
  // Song
  bool HasCdg = false;             // the song shows CD+G pictures
  bool SongHasLinkedPdf = false;   // its linked media file is a PDF
  bool LinkedVideo = false;        // its linked video plays behind it
  std::string TextFile;            // its linked TXT or RTF file, empty when none
  std::string LinkedMediaFile;     // its linked media file, empty when none
  bool SeekBusy = false;           // a seek, fast forward, rewind or transposition runs
  bool SingMarkerSuspended = false;
  bool BeatBlink = false;          // toggled at every beat (MIDI) or renderer call (audio)
  bool MidiRecordingActive = false;
  bool SaveRenderActive = false;
  bool MultitrackOpen = false;     // a multitrack song is open

  // Audio and video positions
  int32_t SongPositionMs = 0;      // audio song position
  double TempoRatio = 1.0;         // audio song speed
  int32_t VideoPositionMs = 0;

  // Main window
  bool MainWindowLoaded = false;
  bool MainWindowVisible = false;
  bool LogoVisible = false;        // the logo covers the area: nothing is drawn
  std::string LabelCurrentCaption; // the current-song label
  bool SongbookMode = false;
  bool KarMonitorOpen = false;

  // Panels sharing the lower part of the main window
  bool EditViewShown = false;
  bool MediaExplorerShown = false;
  bool DrummerPanelShown = false;
  bool DjPanelShown = false;
  bool FrameMixerVisible = false;
  int32_t ChannelDetailWidth = 0;  // 0 while the channel-detail panel is hidden
  int32_t MediaScrollWidth = 0;    // 0 while the media scroll bar is hidden
  int32_t ChordFlexHeight = 0;     // 0 while the chord grid is hidden
  int32_t FrameListTop = 1 << 30;  // top edge of the song-list frame
  int32_t NotepadWidth = 0;        // 0 while the notepad panel is hidden

  // The lyric view of the main window
  bool DxViewUnusable = false;
  bool DxViewStarted = false;
  bool DxViewVisible = false;

  void reset() { *this = KaraokeHostState{}; }
};

KaraokeHostState& KaraokeHost();  // the one instance

// Where the lower panels of the main window go; the window moves them.
struct LowerPanelPlacement {
  bool lockUpdates = false;  // freeze the window's drawing while the panels move
  int32_t imageCdgLeft = 0, imageCdgWidth = 0;
  int32_t leggioLeft = 0, leggioWidth = 0;
  int32_t samplePlayerLeft = 0;   // only when the sample player reports itself aligned
  int32_t chordFlexLeft = 0;
  int32_t chordColumnWidth = 0;   // each of the "Chordbarcells" columns
  int32_t subtitlesLeft = 0, mediaExplorerLeft = 0, mediaScrollLeft = 0, editControlLeft = 0;
  int32_t webLeft = 0, webWidth = 0;  // the web page and its picture frame
  int32_t pianoLeft = 0;
};

// The calls the karaoke engine makes into windows and other subsystems. The main window
// registers its implementation at load; tests register a fake. Every member defaults to
// doing nothing.
struct KaraokeWindow {
  virtual ~KaraokeWindow() = default;
  // Notice label: caption, shown, hidden again by its timer.
  virtual void ShowNotice(const std::string& text) { (void)text; }
  virtual void ShowTabletButton() {}
  // Chords
  virtual void HighlightChordCell(bool force) { (void)force; }
  virtual void TrackChordsAtEvent(int32_t position, bool flag) { (void)position, (void)flag; }
  virtual void GenerateChordLines() {}
  // Count-down bar, in song position units; 0 hides it.
  virtual void ShowSingStartBar(int32_t units) { (void)units; }
  // Karaoke monitor
  virtual void SetKarMonitorBackground(bool force) { (void)force; }
  virtual void HideMonitorSingMarker() {}
  virtual void DrawMonitor(int mode) { (void)mode; }
  virtual void ReleaseMonitorFont() {}
  // Lyric view of the main window
  virtual void HideDxView() {}
  virtual void SetDxFont(const std::string& face, int points, bool bold, bool italic) {
    (void)face, (void)points, (void)bold, (void)italic;
  }
  virtual void SetDxLeftRightText(int32_t left, int32_t right) { (void)left, (void)right; }
  // The renderers of the other display modes and of the audio and video lyrics.
  virtual void DrawKaraokeMusicStand() {}
  virtual void DrawKaraokeMusicStand6() {}
  virtual void DrawKaraokeScrolling() {}
  virtual void DrawKaraokeLineByLine() {}
  virtual void DrawVideoLyricStrip(bool monitorOpen) { (void)monitorOpen; }
  virtual void AdvanceAudioLyrics(int32_t ms) { (void)ms; }
  // Lower panels; false when moving them failed (the area is then not reset).
  virtual bool ArrangeLowerPanels(const LowerPanelPlacement& placement) {
    (void)placement;
    return true;
  }
  virtual void SetMainBackground(bool force) { (void)force; }
  // Side sync file of a song; sets the model's SyllablesTimed when its syllables are timed.
  virtual void LoadSideSyncFile(const std::string& songPath, const std::string& sidePath) {
    (void)songPath, (void)sidePath;
  }
};

void SetKaraokeWindow(KaraokeWindow* window);  // nullptr puts the default back
KaraokeWindow& KarWindow();

}  // namespace tb
