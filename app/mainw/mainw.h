#pragma once
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "controls/window_effects.h"
#include "app/mainw/audience_monitor.h"
#include "app/mainw/audio_control_events_host.h"
#include "app/mainw/background_songs_buttons.h"
#include "app/mainw/chord_bar_panel.h"
#include "app/mainw/crossfade_panel.h"
#include "app/mainw/file_drop_target.h"
#include "app/mainw/key_map_rows.h"
#include "app/mainw/key_timer.h"
#include "app/mainw/keyboard_sink.h"
#include "app/mainw/locator_panel.h"
#include "app/mainw/lower_area_panels.h"
#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/mainw_activation.h"
#include "app/mainw/mainw_exit.h"
#include "app/mainw/mainw_wiring.h"
#include "app/mainw/melody_bar_panel.h"
#include "app/mainw/menu_bar_panel.h"
#include "app/mainw/mixer_panel.h"
#include "app/mainw/music_stand_box.h"
#include "app/mainw/music_stand_scroll.h"
#include "app/mainw/notice_panel.h"
#include "app/mainw/notice_timer.h"
#include "app/mainw/open_file_commands.h"
#include "app/mainw/overlay_panel.h"
#include "app/mainw/pad_window_panel.h"
#include "app/mainw/performance_view_panel.h"
#include "app/mainw/quick_icon_bar.h"
#include "app/mainw/quick_icon_commands.h"
#include "app/mainw/refresh_tick.h"
#include "app/mainw/shell_commands.h"
#include "app/mainw/song_list_panel.h"
#include "app/mainw/song_road_steps.h"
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
#include "app/mainw/window_commands.h"
#include "app/mainw/window_frame.h"
#include "app/mainw/window_input.h"
#include "app/mainw/window_layout.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QKeyEvent;

namespace tb {

class BrowseW;
class MainwRemote;
class MainwMonitorRecording;
class MenuW;
class KawButton;
class FormLine;
class FormLoading;

// The main window. It has no layout manager: its panels stand where Form_Resize puts them for
// the list layout ("Pos Slist") and the window's size. Controls carry the names the window's
// code uses; a panel that another part of the program fills has its place in the layout.
class Mainw : public QWidget, public MouseWheelForm {
  Q_OBJECT
 public:
  explicit Mainw(QWidget* parent = nullptr);
  ~Mainw() override;

  // The activation and the end of the start-up (app/mainw/mainw_activation.h); the one way
  // out of the program (app/mainw/mainw_exit.h).
  WindowActivation Activation{*this};
  ProgramExit Exit{*this};
  // The support box, the AI audio processor and the start of another program
  // (app/mainw/shell_commands.h).
  ShellCommands ShellCmds{*this};

  // The load: the window dressed, every engine and device started, in a fixed order, with
  // the progress on the loading window when there is one; the window stays hidden, and once
  // it is loaded every size change lays it out (app/mainw/mainw_load.cpp).
  void Form_Load(FormLoading* loading = nullptr);
  // The outer frame: the windowed start, the outer geometry and the title bar's buttons
  // (app/mainw/window_frame.h).
  WindowFrame OuterFrame{*this};
  // The audience window and its subtitles (app/mainw/audience_monitor.h).
  AudienceMonitor Audience{*this};

  // The handlers of the window's own surface, not of its controls (app/mainw/window_input.h).
  WindowInput Input{*this};

  // Where the panels stand, the views' places and the karaoke area's lower panels
  // (app/mainw/window_layout.h).
  WindowLayout Layout{*this};

  // The remote control and web monitor window's host; the window opens from it.
  std::unique_ptr<MainwRemote> Remote;
  // What the monitor recording uses of this window (app/mainw/mainw_monitor_recording.h).
  std::unique_ptr<MainwMonitorRecording> MonitorRecording;
  KawButton* ButtonWebMonitor = nullptr;  // the status bar's way to that window

  // The song road's steps, each handing the keyboard back to Picture1, and the set lists read
  // ahead (app/mainw/song_road_steps.h).
  SongRoadSteps Road{*this};
  // The key timer (app/mainw/key_timer.h): song ends, the next song, the keys held.
  KeyTimer KeyTick{*this};
  // The door of the named commands (app/mainw/window_commands.h).
  WindowCommands Commands{*this};

  // The open-file and multitrack load commands (app/mainw/open_file_commands.h).
  OpenFileCommands OpenFile{*this};

  // The song labels (app/mainw/song_title_panel.h); what they ask of the window in
  // app/mainw/mainw_title_labels.cpp. Their menus' and the mixer's choices are returned by
  // PopUpChoice, which a test replaces.
  SongTitlePanel SongTitles;
  SongTitlePanel::ChoiceHook PopUpChoice;

  // Files dragged onto the window and the booking frame they show (app/mainw/file_drop_target.h).
  FileDropTarget Drops{*this};

  // The lyric area (app/mainw/lyric_area_panel.h): the lyric surface and the picture behind the
  // song, the centre of the window and the keyboard sink Picture1.
  LyricAreaPanel LyricArea;
  // The song display (app/mainw/mainw_song_display.cpp): the high-contrast time line of the
  // options.
  void ApplyLargeTimeLine();

  // The transport row (app/mainw/transport_panel.h); the window places its recorder panel
  // (app/mainw/mainw_transport.cpp).
  TransportPanel Transport;

  // Crossfade and fade-out (app/mainw/crossfade_panel.h); their notices on the window
  // (app/mainw/mainw_crossfade.cpp).
  CrossfadePanel Mixing;

  // The chord bar (app/mainw/chord_bar_panel.h), placed for the view and the list by the
  // layout.
  ChordBarPanel ChordArea;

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

  // The video components and the video song's picture (app/mainw/video_panel.h), made and
  // laid out by the layout.
  VideoPanel Video;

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

  // The web videos' frame and its browser (app/mainw/web_video_panel.h).
  WebVideoPanel WebVideo;
  QWidget* PreAscolto1 = nullptr;
  QWidget* ctrVudurUziduzu1 = nullptr;
  // The song editor, the DJ panel, the sample pads, the notepad and the instrument chooser
  // (app/mainw/lower_area_panels.h); what they ask of the window in app/mainw/mainw_dj_panel.cpp
  // and app/mainw/mainw_song_editor.cpp.
  LowerAreaPanels LowerArea;
  // The status bar's background songs buttons and their window
  // (app/mainw/background_songs_buttons.h).
  BackgroundSongsButtons BackgroundSongs;
  QFrame* FrameMixer = nullptr;
  QFrame* ShapeCsin = nullptr;

  // The music stand's box (app/mainw/music_stand_box.h).
  MusicStandBox Stand;

  // Key commands and the keyboard sink (app/mainw/keyboard_sink.h; the key map in
  // app/mainw/mainw_key_map_*.cpp).
  KeyboardSink Keys{*this};
  friend class KeyboardSink;

  LocatorPanel LocatorRows;

  // The performance view's pictures and the karaoke text size (app/mainw/performance_view_panel.h).
  PerformanceViewPanel Performance;
  // The music stand in songbook mode (app/mainw/songbook_stand_panel.h).
  SongbookStandPanel Songbook;

  // The quick-icon bar's commands (app/mainw/quick_icon_commands.h).
  QuickIconCommands QuickCommands{*this};
  // Talk-over on the keyboard sink's P key (app/mainw/talk_over_key.h).
  TalkOverKey TalkOver;

  // The two menu holders, loaded on first use (app/mainw/mainw_menu_bar.cpp), and the menu bar
  // (app/mainw/menu_bar_panel.h).
  BrowseW& Browse();
  BrowseW* BrowseMade() const { return browseW_.get(); }  // nullptr until its first use
  // Its captions in the language of this window's load: a language chosen later waits for the
  // next start.
  std::map<std::string, std::string, std::less<>> BrowseCaptions;
  MenuW& Menus();
  MenuBarPanel MainMenu;
  // The menu bar's captions in the interface language, and the labels beside it.
  void SetMainMenuBarCaptions();

  // The mixer (app/mainw/mixer_panel.h); what it asks of the window in app/mainw/mainw_mixer.cpp.
  MixerPanel Mixer;

  // Tempo and key with the master transposition panel (app/mainw/tempo_key_panel.h).
  TempoKeyPanel TempoKey;

  // The lyric overlay over the monitor's video (app/mainw/overlay_panel.h).
  OverlayPanel Overlay;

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
  // The panels made and wired (app/mainw/mainw_wiring.h).
  WindowWiring Wiring{*this};
  friend class WindowWiring;

  // The key map's rows (app/mainw/key_map_rows.h), the window's own behaviour.
  KeyMapRows KeyRows{*this};
  std::unique_ptr<BrowseW> browseW_;
  std::unique_ptr<MenuW> menuW_;
  friend class BrowseW;
  friend class MenuW;
  friend class RefreshTick;
};

}  // namespace tb
