#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/window_effects.h"
#include "app/mainw/audience_monitor.h"
#include "app/mainw/audio_control_events_host.h"
#include "app/mainw/background_songs_buttons.h"
#include "app/mainw/chord_bar_panel.h"
#include "app/mainw/crossfade_panel.h"
#include "app/mainw/key_map_rows.h"
#include "app/mainw/key_timer.h"
#include "app/mainw/keyboard_sink.h"
#include "app/mainw/locator_panel.h"
#include "app/mainw/lower_area_panels.h"
#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/melody_bar_panel.h"
#include "app/mainw/menu_bar_panel.h"
#include "app/mainw/mixer_panel.h"
#include "app/mainw/music_stand_scroll.h"
#include "app/mainw/notice_panel.h"
#include "app/mainw/notice_timer.h"
#include "app/mainw/overlay_panel.h"
#include "app/mainw/pad_window_panel.h"
#include "app/mainw/performance_view_panel.h"
#include "app/mainw/quick_icon_bar.h"
#include "app/mainw/refresh_tick.h"
#include "app/mainw/song_list_panel.h"
#include "app/mainw/song_title_panel.h"
#include "app/mainw/songbook_stand_panel.h"
#include "app/mainw/stage_windows.h"
#include "app/mainw/status_bar_panel.h"
#include "app/mainw/tablet_opener.h"
#include "app/mainw/tablet_panel.h"
#include "app/mainw/talk_over_key.h"
#include "app/mainw/tempo_key_panel.h"
#include "app/mainw/time_line_panel.h"
#include "app/mainw/transport_panel.h"
#include "app/mainw/video_panel.h"
#include "app/mainw/web_video_panel.h"
#include "app/mainw/window_input.h"
#include "karaoke/area_layout.h"
#include "songs/music_stand.h"
#include "songs/songs_events.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QTextEdit;

namespace tb {

class BrowseW;
class Stems_Form;
class MainwRemote;
class MainwMonitorRecording;
class MenuW;
class KawButton;
class FormLine;
class FormLoading;

// The main window. It has no layout manager: its panels stand where Form_Resize puts them for
// the list layout ("Pos Slist") and the window's size. Controls carry the names the window's
// code uses; a panel that another part of the program fills has its place in the layout.
class Mainw : public QWidget,
              public MusicStandBoxes,
              public LowerPanels,
              public MouseWheelForm {
  Q_OBJECT
 public:
  explicit Mainw(QWidget* parent = nullptr);
  ~Mainw() override;

  // Every activation brings the keyboard back to the window; the first one also finishes
  // the start-up (app/mainw/mainw_activation.cpp).
  void Form_Activate();
  // The SoundFont and the voice names it gives, or the instrument, that the load leaves for
  // after the window shows; once a run, at the latest before the first activation opens a
  // song.
  void StartSoftwareSynthesisOnce();
  // The notes of the last run in the notepad, placed under the status frame.
  void LoadNotepad();
  // The one way out of the program: asks (stdMsgBox: the system's box, else the program's
  // own), then shuts everything down and ends the event loop (app/mainw/mainw_exit.cpp).
  void ExitPrg_Click(bool stdMsgBox);
  // The support box (app/mainw/mainw_shell_commands.cpp).
  void CmdHelp_Click();
  // Stops the song and shows the AI audio processor window, not modal; it unloads itself.
  void OpenAiAudioProcessor();
  QPointer<Stems_Form> StemsWindow;

  // The load: the window dressed, every engine and device started, in a fixed order, with
  // the progress on the loading window when there is one; the window stays hidden, and once
  // it is loaded every size change lays it out (app/mainw/mainw_load.cpp).
  void Form_Load(FormLoading* loading = nullptr);
  // A start in a window of its own rather than full screen: the frame back, the title bar's
  // size button showing the windowed picture, at geometry (app/mainw/mainw_title_bar.cpp).
  void StartWindowed(const QRect& geometry);
  // The window with its frame filling outer, as a window's size counts with its border and
  // title bar: inside the frame once the window manager has told it, until then at outer
  // and fitted when the frame becomes known (app/mainw/mainw_title_bar.cpp).
  void SetOuterGeometry(const QRect& outer);
  // The audience window and its subtitles (app/mainw/audience_monitor.h).
  AudienceMonitor Audience{*this};

  // The handlers of the window's own surface, not of its controls (app/mainw/window_input.h).
  WindowInput Input{*this};

  // The lower panels beside the mixer, where the karaoke area wants them.
  bool ArrangeLowerPanels(const LowerPanelPlacement& placement) override;

  // Layout: the whole window; the frames and the list layouts; what stands on the bottom
  // panel, the mixer and the karaoke area.
  void Form_Resize();
  void Dim_FINESTRE();
  void DIM_FIxedKarw();
  // The digital piano's place: beside the mixer (and the channel editor when it shows), or at
  // the left edge without the mixer, under the status bar.
  QPoint PianoPanelPlace() const;
  // The song grid and its frame from the song-list settings, then the frames.
  void ApplySongListLayout();
  // The tablet panel as a compact block of three rows (a narrow upright window) or a strip
  // of two (app/mainw/mainw_tablet_panel.cpp).
  void LayoutTabletPanel(bool compact);
  // Both bars back in place; and, on the key timer's beat, sliding them away while the mouse
  // rests.
  void restorefullscreen();
  void AutoHideBars();

  // The remote control and web monitor window's host; the window opens from it.
  std::unique_ptr<MainwRemote> Remote;
  // What the monitor recording uses of this window (app/mainw/mainw_monitor_recording.h).
  std::unique_ptr<MainwMonitorRecording> MonitorRecording;
  KawButton* ButtonWebMonitor = nullptr;  // the status bar's way to that window

  // Every set list of the database read into memory, the progress on the notice line.
  void PreloadSongLists();

  // The song road (app/mainw/mainw_next_song.cpp): the grid's selected song loads by its type and
  // the following one is booked; a song chosen by the performer is booked (M_D_FILE: the
  // song road's file from outside the grid). Both hand the keyboard back to Picture1.
  void loadFromList();
  void PrenotaSong(bool M_D_FILE, bool SkipSetFocus);
  // The key timer (app/mainw/key_timer.h): song ends, the next song, the keys held.
  KeyTimer KeyTick{*this};

  // The open-file command (app/mainw/mainw_open_file.cpp): the file dialog, then the file loads by
  // its ending as a song outside the database.
  void CmdLOADFILE_Click();
  static std::string LoadFileFilter();
  // The multitrack load command (app/mainw/mainw_multitrack_load.cpp).
  void cmdLOADMULTIRACK_click();

  // The song labels (app/mainw/song_title_panel.h); what they ask of the window in
  // app/mainw/mainw_title_labels.cpp. Their menus' and the mixer's choices are returned by
  // PopUpChoice, which a test replaces.
  SongTitlePanel SongTitles;
  SongTitlePanel::ChoiceHook PopUpChoice;

  // Drag and drop onto the window (app/mainw/mainw_drop.cpp). state: 0 enter, 1 leave, 2 over;
  // x, y in window pixels.
  void Form_OLEDragOver(int x, int y, int state);
  // files: nothing when the drag carries no file list.
  void Form_OLEDragDrop(const std::optional<QStringList>& files);
  // The files of a playable type (types) appended to the booking list; the notice tells how
  // many were added, and the grid shows the list when any were.
  void InsertFilesInF10(const QStringList& files, std::initializer_list<std::string_view> types);
  bool DropOnBookingFrame = false;
  bool BookingFrameHidePending = false;

  // The lyric area (app/mainw/lyric_area_panel.h): the lyric surface and the picture behind the
  // song, the centre of the window and the keyboard sink Picture1.
  LyricAreaPanel LyricArea;
  // The song display (app/mainw/mainw_song_display.cpp): the music stand's box, and the
  // high-contrast time line of the options.
  void ApplyLargeTimeLine();
  ScrollableText* VisibleMainStand() override;
  ScrollableText* VisibleMonitorStand() override;

  // The transport row (app/mainw/transport_panel.h); the window places its recorder panel
  // (app/mainw/mainw_transport.cpp).
  TransportPanel Transport;

  // Crossfade and fade-out (app/mainw/crossfade_panel.h); their notices on the window
  // (app/mainw/mainw_crossfade.cpp).
  CrossfadePanel Mixing;

  // The chord bar (app/mainw/chord_bar_panel.h), placed for the view and the list
  // (app/mainw/mainw_chord_bar.cpp).
  ChordBarPanel ChordArea;
  void Move_barraAccordi();

  // The melody bar and the running music sheet (app/mainw/melody_bar_panel.h).
  MelodyBarPanel MelodyArea;

  // The music stand's auto-scroll (app/mainw/music_stand_scroll.h).
  MusicStandScroll StandScroll;

  // The display refresh tick (app/mainw/refresh_tick.h).
  RefreshTick DisplayTick{*this};

  // The time line, the level bars and the count-down bars (app/mainw/time_line_panel.h); the
  // jumps it asks for are made in app/mainw/mainw_time_slider.cpp.
  TimeLinePanel TimeLine;

  // The audio control's events, taken on this thread (app/mainw/audio_control_events_host.h).
  AudioControlEventsHost AudioEvents{*this};

  // A transient notice on the notice line, hidden again by the notice timer
  // (app/mainw/notice_timer.h).
  NoticeTimer Notify{*this};
  // The notification area (app/mainw/notice_panel.h).
  NoticePanel Notices;

  // Handlers of the title bar.
  void Labelminimize_Click();
  void LabelClose_Click();

  // The status and title bar (app/mainw/status_bar_panel.h).
  StatusBarPanel StatusBar;

  // The song list, its grid and the panels that take the grid's place, with their handlers
  // (app/mainw/song_list_panel.h); what they ask of the window in app/mainw/mainw_song_lists.cpp.
  SongListPanel SongList;

  // Bottom panel: the song labels, the type-ahead box, the quick icons and the line along its
  // top.
  QFrame* FrameBottom = nullptr;
  QuickIconBar QuickIcons;  // app/mainw/quick_icon_bar.h
  // Line1(0) runs along the bottom panel's top, Line1(1) down the mixer's right edge.
  std::array<FormLine*, 2> Line1{};

  // The video components and the video song's picture (app/mainw/video_panel.h), laid out
  // under the status bar, above the bottom panel (mode 1), in app/mainw/mainw_video.cpp.
  VideoPanel Video;
  void CreateVideoPicture();
  void LayoutVideoDllPicture(int32_t mode);

  // The tablet panel (app/mainw/tablet_panel.h); what it asks of the window in
  // app/mainw/mainw_tablet_panel.cpp; its opener (app/mainw/tablet_opener.h).
  TabletPanel Tablet;
  TabletOpener TabletButton{*this};
  // Handed on to Input.
  void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) override;

  // The touch pad beside the song list (app/mainw/pad_window_panel.h).
  PadWindowPanel Pad;
  // The stage's side windows (app/mainw/stage_windows.h).
  StageWindows SideWindows;

  // Video and web areas, the stacked panels and the mixer.
  // The web videos' frame and its browser (app/mainw/web_video_panel.h).
  WebVideoPanel WebVideo;
  QWidget* PreAscolto1 = nullptr;
  QWidget* ctrVudurUziduzu1 = nullptr;
  // The song editor, the DJ panel, the sample pads, the notepad and the instrument chooser
  // (app/mainw/lower_area_panels.h); what they ask of the window in app/mainw/mainw_dj_panel.cpp
  // and app/mainw/mainw_song_editor.cpp.
  LowerAreaPanels LowerArea;
  // Lays the song editor panel along the bottom, full width, and the views above it.
  void PlaceEditControl();
  void HideEditControl();  // the melody area comes back as its mode says
  // The status bar's background songs buttons and their window
  // (app/mainw/background_songs_buttons.h).
  BackgroundSongsButtons BackgroundSongs;
  QFrame* FrameMixer = nullptr;
  QFrame* ShapeCsin = nullptr;

  QFrame* FrameOleBook = nullptr;
  QLabel* LabelOleBook = nullptr;
  QTextEdit* LeggioRTF = nullptr;

  // Layout state.
  int32_t BackgroundHeightReduction = 0;  // pixels
  int16_t BarsIdleCounter = 0;
  QPoint LastCursorPosition{0, 0};

  bool StartupChecksDone = false;

  // Key commands and the keyboard sink (app/mainw/keyboard_sink.h; the key map in
  // app/mainw/mainw_key_map_*.cpp).
  KeyboardSink Keys{*this};
  friend class KeyboardSink;

  LocatorPanel LocatorRows;

  // The performance view's pictures and the karaoke text size (app/mainw/performance_view_panel.h).
  PerformanceViewPanel Performance;
  // The music stand in songbook mode (app/mainw/songbook_stand_panel.h).
  SongbookStandPanel Songbook;

  // The quick-icon bar (app/mainw/mainw_quick_icons.cpp).
  void RefreshQuickIcons();
  void ExecuteQuickIconCommand(uint8_t command, const std::string& argument);
  bool QuickCommandAvailable(uint8_t command);
  // Talk-over on the keyboard sink's P key (app/mainw/talk_over_key.h).
  TalkOverKey TalkOver;

  // Starts a program with its arguments, not through a shell; a test replaces it.
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> StartProgram;
  // The two menu holders, loaded on first use (app/mainw/mainw_menu_bar.cpp), and the menu bar
  // (app/mainw/menu_bar_panel.h).
  BrowseW& Browse();
  MenuW& Menus();
  MenuBarPanel MainMenu;
  // The menu bar's captions in the interface language, and the labels beside it.
  void SetMainMenuBarCaptions();

  // The mixer (app/mainw/mixer_panel.h); what it asks of the window in app/mainw/mainw_mixer.cpp.
  MixerPanel Mixer;

  // Tempo and key with the master transposition panel (app/mainw/tempo_key_panel.h).
  TempoKeyPanel TempoKey;

 signals:
  // A key for the program's keyboard commands, as the key handler passes it on.
  void KeyCommand(int KeyCode, int Shift);
  // The main pop-up menu, to open at that place of the screen.
  void MainMenuRequested(const QPoint& screenAt);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  // The close request: refused, and turned into the exit command until the exit runs.
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  void CreateStatusBar();
  void CreateNotices();
  void CreateSongList();
  void CreateBottomPanel();
  void CreateWindowPanels();
  void CreateTransportRow();
  void CreateTimeLine();
  void CreateCrossfadeTimers();
  void ConnectTabletPanel();
  void TabletButtonDone();
  void TabletPlayOrPause();
  void ConnectTransport();
  // The jump of the time slider to its position, by the song's kind.
  void JumpToSliderPosition();
  void ConnectEvents();
  void ConnectSongDisplay();
  void ConnectSongGrid();
  void ConnectTitleLabels();
  // The audio song's road on the window: its stop puts the song screens back to idle.
  void ConnectAudioSong();
  // The CD+G picture: the player follows the song players' requests and draws on the tick.
  void ConnectCdgPicture();
  void ConnectPerformanceView();
  void ConnectWebVideo();

 public:
  // The lyric overlay over the monitor's video (app/mainw/overlay_panel.h).
  OverlayPanel Overlay;

 private:
  void ShowCdgPicture(int64_t positionMs);
  void StopAudioSong();
  void ShowStandText(const songs::StandText& look);

  // The window's outer width in twips, border included.
  int32_t OuterWidthTwips() const;

  bool ActivatedOnce = false;
  bool softwareSynthesisStarted_ = false;
  // The outer rectangle still to be fitted once the window's frame is known.
  QRect outerGeometryPending_;
  void FitOuterGeometry();
  std::unique_ptr<ScrollableText> LeggioScroll;

  // The key map's rows (app/mainw/key_map_rows.h), the window's own behaviour.
  KeyMapRows KeyRows{*this};
  void ConnectSongSettingsSave();
  // The menu host's command behind an item, as its click runs it; false when it has none.
  bool RunBrowseCommand(const char* item, int index = -1);
  bool BrowseCommandAvailable(const char* item, int index = -1);
  void CreateMenuBar();
  void CreateSongEditor();
  void CreateDjPanel();
  void CreateTempoKeyButtons();
  void ConnectMixer();
  void ConnectOptionSteps();
  std::unique_ptr<BrowseW> browseW_;
  std::unique_ptr<MenuW> menuW_;
  friend class BrowseW;
  friend class MenuW;
  friend class RefreshTick;
  friend class KeyTimer;
  friend class AudioControlEventsHost;
  friend class KeyMapRows;
};

}  // namespace tb
