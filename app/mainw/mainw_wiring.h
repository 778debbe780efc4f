#pragma once
#include <functional>

namespace tb {

class Mainw;

// The window's making and wiring: its panels made from the back to the front, what each one
// asks of the window, and the engines' events tied to the window's controls.
class WindowWiring {
 public:
  explicit WindowWiring(Mainw& main);
  // In the constructor's order (app/mainw/mainw_wiring.cpp and the units of each panel).
  void CreateWindowPanels();
  void CreateSongList();
  void CreateBottomPanel();
  void CreateTransportRow();
  void CreateTimeLine();
  void CreateCrossfadeTimers();
  void CreateStatusBar();
  void CreateTempoKeyButtons();
  void ConnectTabletPanel();
  void CreateSongEditor();
  void CreateNotices();
  void CreateMenuBar();
  void ConnectEvents();
  // In the load, where the menus' window used to be made: the subtitles panel floating on the
  // window, hidden until asked for, and the status bar's size switch and the bars' toggle,
  // which run the menus' size commands and so make that window at their first use.
  void CreateSubtitlesAndSizeSwitch();
  ~WindowWiring();

 private:
  void CreateDjPanel();
  void ConnectSongDisplay();
  void ConnectTransport();
  void ConnectSongGrid();
  void ConnectTitleLabels();
  // The audio song's road on the window: its stop puts the song screens back to idle.
  void ConnectAudioSong();
  void ConnectMixer();
  void ConnectOptionSteps();
  void ConnectSongSettingsSave();
  void ConnectPerformanceView();
  void ConnectWebVideo();
  Mainw& main_;
  // The keyboard back to the window's sink, as the panels are given it at their making.
  const std::function<void()> keysBack_;
};

}  // namespace tb
