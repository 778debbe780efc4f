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
// app/mainw/README.md tells what each member below is and where its code lives; they are
// made in this order and taken down in the reverse.
class Mainw : public QWidget, public MouseWheelForm {
  Q_OBJECT
 public:
  explicit Mainw(QWidget* parent = nullptr);
  ~Mainw() override;

  // The load: the window dressed, every engine and device started, in a fixed order, with
  // the progress on the loading window when there is one; the window stays hidden, and once
  // it is loaded every size change lays it out (app/mainw/mainw_load.cpp).
  void Form_Load(FormLoading* loading = nullptr);
  // The song display's high-contrast time line of the options (app/mainw/mainw_song_display.cpp).
  void ApplyLargeTimeLine();
  // Handed on to Input.
  void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) override;
  // The two menu holders, loaded on first use (app/mainw/mainw_menu_bar.cpp).
  BrowseW& Browse();
  BrowseW* BrowseMade() const { return browseW_.get(); }  // nullptr until its first use
  MenuW& Menus();
  // The menu bar's captions in the interface language, and the labels beside it.
  void SetMainMenuBarCaptions();

  // The window's start, end and outer frame, its shell commands, the audience window, its own
  // surface's input and the layout.
  WindowActivation Activation{*this, Input, LyricArea, Notify, DisplayTick, LocatorRows, LowerArea, StatusBar};
  ProgramExit Exit{*this, Tablet, LyricArea, BackgroundSongs, SongList, LowerArea};
  ShellCommands ShellCmds{*this};
  WindowFrame OuterFrame{*this, StatusBar};
  AudienceMonitor Audience{*this, SongTitles, TimeLine, SongList, MelodyArea, Layout, Overlay, WebVideo, Stand};
  WindowInput Input{*this, SongList, LyricArea};
  WindowLayout Layout{*this, StatusBar, SongList, OuterFrame, Audience, Input, Road, SongTitles, Drops, LyricArea,
                      Transport, ChordArea, MelodyArea, TimeLine, Notices, QuickIcons, Video, Tablet, TabletButton, Pad,
                      WebVideo, LowerArea, BackgroundSongs, Stand, Performance, MainMenu, Mixer};

  // The remote control and web monitor window's host, which opens that window; what the
  // monitor recording uses of this window.
  std::unique_ptr<MainwRemote> Remote;
  std::unique_ptr<MainwMonitorRecording> MonitorRecording;
  KawButton* ButtonWebMonitor = nullptr;  // the status bar's way to that window

  // The songs that come in: the song road's steps, the key timer, the open-file commands; the
  // door of the named commands.
  SongRoadSteps Road{*this, SongList, LyricArea};
  KeyTimer KeyTick{*this, SongList, Drops};
  WindowCommands Commands{LyricArea, Mixing, Mixer, TempoKey};
  OpenFileCommands OpenFile{*this};

  // The song labels; their menus' and the mixer's choices are returned by PopUpChoice, which
  // a test replaces.
  SongTitlePanel SongTitles;
  SongTitlePanel::ChoiceHook PopUpChoice;

  FileDropTarget Drops{*this, Road, Notify, SongList};
  LyricAreaPanel LyricArea;
  TransportPanel Transport;
  CrossfadePanel Mixing;
  ChordBarPanel ChordArea;
  MelodyBarPanel MelodyArea;
  MusicStandScroll StandScroll;
  RefreshTick DisplayTick{*this, TimeLine, LyricArea, Performance, MelodyArea, Mixer, Mixing, Transport, StatusBar,
                          LocatorRows, Overlay, Songbook, KeyRows};
  TimeLinePanel TimeLine;
  AudioControlEventsHost AudioEvents{*this, TimeLine, LowerArea, LyricArea, Notify};
  NoticeTimer Notify{LyricArea, SongList, Tablet, Notices};
  NoticePanel Notices;
  StatusBarPanel StatusBar;
  SongListPanel SongList;

  // Bottom panel: the song labels, the type-ahead box, the quick icons and the line along its
  // top; Line1(0) runs along the bottom panel's top, Line1(1) down the mixer's right edge.
  QFrame* FrameBottom = nullptr;
  QuickIconBar QuickIcons;
  std::array<FormLine*, 2> Line1{};

  VideoPanel Video;
  TabletPanel Tablet;
  TabletOpener TabletButton{*this, SongList, Pad, Tablet, Notify, Layout};
  PadWindowPanel Pad;
  StageWindows SideWindows;
  WebVideoPanel WebVideo;
  QWidget* PreAscolto1 = nullptr;
  QWidget* ctrVudurUziduzu1 = nullptr;
  LowerAreaPanels LowerArea;
  BackgroundSongsButtons BackgroundSongs;
  QFrame* FrameMixer = nullptr;
  QFrame* ShapeCsin = nullptr;
  MusicStandBox Stand;

  // Key commands and the keyboard sink (the key map in app/mainw/mainw_key_map_*.cpp).
  KeyboardSink Keys{*this, SongList, KeyRows, Transport, Mixer};
  friend class KeyboardSink;

  LocatorPanel LocatorRows;
  PerformanceViewPanel Performance;
  SongbookStandPanel Songbook;
  QuickIconCommands QuickCommands{*this, Audience, QuickIcons, MelodyArea, Keys, ShellCmds, SongList, BackgroundSongs};
  TalkOverKey TalkOver;

  // The menu holders' captions in the language of this window's load: a language chosen
  // later waits for the next start.
  std::map<std::string, std::string, std::less<>> BrowseCaptions;
  MenuBarPanel MainMenu;
  MixerPanel Mixer;
  TempoKeyPanel TempoKey;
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
  void hideEvent(QHideEvent* e) override;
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
  KeyMapRows KeyRows{*this, SongList, LyricArea, Mixing, Transport, LowerArea, Notify, SideWindows, TempoKey, Road,
                     SongTitles, LocatorRows, Mixer, Stand, Audience, MelodyArea};
  std::unique_ptr<BrowseW> browseW_;
  std::unique_ptr<MenuW> menuW_;
  friend class BrowseW;
  friend class MenuW;
};

}  // namespace tb
