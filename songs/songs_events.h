#pragma once
#include <QObject>

#include <cstdint>
#include <string>

namespace tb::songs {

// Labels of the main window that the song loaders set and that the MIDI engine's caption
// list does not name; those it names go through midi::Events().CaptionChanged.
enum class Caption { LabelKey1, labelTime, LabelCountDown };

// Where a music stand text is shown.
enum class Stand { MainWindow, KaraokeMonitor };

// The look of a text on the music stand, as the window applies it to its box.
struct StandText {
  std::string text;         // plain text, or HTML when rich is set
  bool rich = false;        // an RTF file read into HTML
  std::string fontName;
  int32_t fontSize = 16;    // points
  bool bold = false, italic = false;
  int32_t background = -1;        // BGR; -1 keeps the box's own
  int32_t foreground = -1;        // BGR of the whole text; -1 keeps the file's own colours
  bool centred = false;
  // "scrllTxt": 0 no auto-scroll, else 1 to 4; the box puts AutoScrollBlankLines pairs of
  // CR LF before the text, for its own height.
  int autoScrollSpeed = 0;
};

// What the song loaders, the document songs, the played-songs history and the music stand
// tell the windows: any number of them connect, always with a context object of theirs.
// Everything is raised on the UI thread; nobody listening is fine.
class SongsEvents : public QObject {
  Q_OBJECT
 public:
  SongsEvents();

 signals:
  // Song display and labels.
  void CaptionChanged(tb::songs::Caption caption, const std::string& text);
  void SongTimeCleared();                // SliderTime back at the start: no song's time shown
  void TitleColourSet(int32_t bgr);      // LabelTitle's text
  void NextTitleColourSet(int32_t bgr);  // labelTitleNext's text
  // LabelType(index): 0 the current song, 1 the next one.
  void TypeLabelSet(int index, const std::string& text, int32_t groundBgr, int32_t textBgr);
  void StatusBarToggleRequested();       // FrameStatus shown when hidden, hidden when shown
  void CdgFileCloseRequested();          // the karaoke display closes its open CD+G file
  void ScoreRefreshRequested();          // the music sheet MidiSheetCtl1: REFRESH_SCORE
  void ScoreResetRequested();            // MidiSheetCtl1.RESET
  void SecondLocatorRowRefreshRequested();
  void MultitrackPlayersCloseRequested();
  void SidePanelsHideRequested();        // the drummer and the digital piano panels
  // A booking-list file filled list 10: it is shown as newly chosen, even when it is shown.
  void BookingListShowRequested();
  void BacktrackWindowUnloadRequested();

  // Document songs: the main window's picture and the marks around it.
  // The window's picture becomes an empty picture; a song picture is shown through
  // midi::Events().ShowSongPictureRequested.
  void MainPictureCleared();
  void ZoomPictureShown(bool visible);   // Imagezoom, the half-page toggle
  void SongEventsRunRequested();         // ExecuteAllSongEvents
  void KaraokeMonitorPicturesHidden();   // the monitor's ImageLogo and ImageCDG
  void SaveButtonEnabled(bool enabled);  // CmdSaveVirtually
  void EventsLabelShown(bool visible);   // LabelEvents
  void NotepadShown(const std::string& text, int32_t fontSize);  // ctrNotepadMainW

  // The music stand.
  void StandTextShown(tb::songs::Stand stand, const tb::songs::StandText& look);
  // A text that could not be shown: the main window's box holds this text alone.
  void StandErrorShown(const std::string& text);
  void AutoScrollTimerEnabled();         // TimerAutoLeggio
  void AutoScrollTimerDisabled();
  void TabletButtonShown();              // CommandTablet

  // The drum-part button CheckDrum(part) takes the other value (1: the part is off).
  void DrumPartButtonToggled(int part);

  // Playback state: the video engine pauses the video that plays with that player.
  void VideoPauseRequested(int player);
  // The mixer's quantize buttons 1 to 3 (value 1 on, 0 off).
  void QuantizeButtonSet(int index, int value);
  // The side windows the options window closes (SongListManager, QEdit, SiaeList, BankW).
  void SideWindowsUnloadRequested();

  // The song-list panel.
  // A notice for the notice line, kept for one full notice period.
  void NoticeShown(const std::string& text);
  // The list frame FrameList shown or hidden.
  void ListFrameVisibilitySet(bool visible);
  // A database fill longer than a screenful has its first screenful in the grid, in place at
  // the top left; the rest follows before the fill returns.
  void GridFirstPageFilled();
  // A folder list could not be listed: its folder picker (Mainw.OpenBrws) for the slot.
  void FolderPickRequested(uint8_t slot);
};

SongsEvents& Events();  // the one instance

}  // namespace tb::songs
