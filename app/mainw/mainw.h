#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QImage>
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
#include "app/mainw/chord_bar_panel.h"
#include "app/mainw/crossfade_panel.h"
#include "app/mainw/key_map_rows.h"
#include "app/mainw/locator_panel.h"
#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/menu_bar_panel.h"
#include "app/mainw/notice_panel.h"
#include "app/mainw/quick_icon_bar.h"
#include "app/mainw/song_list_panel.h"
#include "app/mainw/song_title_panel.h"
#include "app/mainw/status_bar_panel.h"
#include "app/mainw/time_line_panel.h"
#include "app/mainw/transport_panel.h"
#include "app/mainw/tablet_panel.h"
#include "app/mainw/tempo_key_panel.h"
#include "karaoke/area_layout.h"
#include "songs/music_stand.h"
#include "songs/songs_events.h"
#include "video/video_windows.h"
#include "video/web_video.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tb {
namespace browser {
class WebPage;
}
namespace audioctl {
class AudioControlEvents;
}

class BrowseW;
class CtrNotepad;
class Edit;
class SamplePlayer;
class BacktrackW;
class Stems_Form;
class DJControl;
class EasyInstrument;
class KarMonitor;
class MainwRemote;
class MainwMonitorRecording;
class SongListManager;
class StyleSelector;
class PadWindow;
class MenuW;
class KawButton;
class MixerLabel;
class UComboBox;
class FormLine;
class FormLoading;
class CustomSlider;
class MelodyBar;
class MidiSheetCtl;
class QuickVolumes;
class ChannelDetailInterface;
class VideoControl;
namespace video {
class OverlayForm;
class VideoPicture;
}

// The main window. It has no layout manager: its panels stand where Form_Resize puts them for
// the list layout ("Pos Slist") and the window's size. Controls carry the names the window's
// code uses; a panel that another part of the program fills has its place in the layout.
class Mainw : public QWidget,
              public MusicStandBoxes,
              public LowerPanels,
              public MouseWheelForm,
              public video::VideoWindows,
              public video::WebVideoHost {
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
  // The audience window: opened on the audience screen, or closed when it is shown.
  void ToggleKarMonitor();
  // A temporary subtitle on the karaoke monitor's scrolling bar, when the monitor is open.
  void ShowNoteOnKarMonitor(const std::string& note);
  QImage WebVideoArea();  // what the browser of the web frame shows; null while it is hidden
  std::unique_ptr<KarMonitor> KarMonitorWindow;
  class ctrSottotitoli* ctrSottotitoli1 = nullptr;  // the subtitles panel, a child of the window

  // The handlers of the window's own surface, not of its controls (app/mainw/mainw_input.cpp).
  // Keys come as virtual-key codes with the modifier mask 1 Shift, 2 Ctrl, 4 Alt; mouse
  // buttons as 1 left, 2 right, the position in the window's pixels.
  void Form_Click();
  // The explorer or the catalogue, when one is the current panel, is shown again; else Picture1
  // takes the keys.
  void ShowCurrentPanel();
  void Form_DblClick();
  void Form_GotFocus();
  void Form_KeyDown(int KeyCode, int Shift);
  void Form_MouseDown(int Button, int X, int Y, const QPoint& screenAt);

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
  // The key timer (app/mainw/mainw_key_timer.cpp): the end of a song becomes the next song, the
  // quiet time after a Stop ends, the shown cells are checked once the grid is still, and the
  // drop frame goes once a drag has left. Keys held are read whatever has the focus: Tab finds
  // the explorer's next row, arrows, Tab and Backspace bring the catalogue's grid back.
  void TimerKey_Timer();
  void PanelKeys();
  bool TabLatchArmed = false;
  QTimer TimerKey;
  int32_t KeyTimerIdleTicks = 0;
  int32_t ExplorerIdleTicks = 0;  // the same count for the explorer's song check
  uint8_t StopTickCount = 0;

  // The keyboard sink's events (app/mainw/mainw_song_lists.cpp): keyCode a Windows
  // virtual-key code.
  void Picture1_GotFocus();
  void Picture1_KeyDown(int keyCode);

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

  // The melody bar (app/mainw/mainw_melody_bar.cpp): the song's strip, drawn once per song, moved
  // under its cursor by the refresh tick; the melody area cycles nothing, sheet, bar.
  void CreateMelodyBar();
  void PrepareMelodyBar();
  void ScrollMelodyBar();
  void CycleMelodyBarMode();
  void Set_MelBarMode();
  void ShowMelodyBar(bool shown);
  bool MonitorMelodyBarShown() const;  // the monitor is shown and has a copy of the bar
  MelodyBar* MelodyBarPICALL = nullptr;
  int32_t MelodyBarPage = 0;  // the page shown while the strip turns pages
  // The running music sheet of the melody area, on the bottom bar or under the status bar.
  void Move_MelodySheet();
  // The sheets where "MelodyBarMON" puts them shown, the other one hidden.
  void ShowMidiSheet();
  MidiSheetCtl* MidiSheetCtl1 = nullptr;

  // The music stand's auto-scroll (app/mainw/mainw_music_stand_scroll.cpp): the texts of the stands
  // move down at the speed "scrllTxt" sets.
  void CreateAutoLeggio();
  void TimerAutoLeggio_Timer();
  QTimer TimerAutoLeggio;

  // The display refresh tick (app/mainw/mainw_refresh_tick.cpp): every display that moves with the
  // song brought into step with playback.
  void TimerLed_Timer();
  // Starts it at the interval "Fps" gives.
  void StartTimerLed();
  QTimer TimerLed;
  int32_t LedTickCount = 0;
  int32_t AudioPosition = 0;   // ms, of an audio song

  // The time line, the level bars and the count-down bars (app/mainw/time_line_panel.h); the
  // jumps it asks for are made in app/mainw/mainw_time_slider.cpp.
  TimeLinePanel TimeLine;

  // The audio control's events (app/mainw/mainw_audio_events.cpp), taken on this thread.
  void Viz3od_PlayerFinished(int player);
  // A load ended: the "Loading..." notice goes and a crossfade may start again.
  void Viz3od_LoadEnded(int player);
  // left and right: the peak levels of the player's two sides, 0..32767.
  void Viz3od_Levels(int player, int left, int right);
  // A render on the synth stream: its waiting window while the save window does not wait itself.
  void Viz3od_RenderStarted(int player);
  void Viz3od_RenderProgress(int player, int percent);
  void Viz3od_RenderFinished(int player);

  // A transient notice on the notice line, hidden again by the notice timer.
  void ShowNotification(const QString& text);
  void EnableTimerNotify();
  // The notification area (app/mainw/notice_panel.h).
  NoticePanel Notices;

  // Handlers of the title bar and the notice timer.
  void TimerNotify_Timer();
  void Labelminimize_Click();
  void LabelClose_Click();
  void ImageLogo_DblClick();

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

  // The video components' events (app/mainw/mainw_video_events.cpp): each component the video
  // engine puts on the window (m_VLCPlayer) or the monitor (k_VLCPlayer) while it plays;
  // nullptr while none does.
  void m_VLCPlayer_MediaStarted();
  void k_VLCPlayer_MediaStarted();
  void m_VLCPlayer_MediaEnded();
  void k_VLCPlayer_MediaEnded();
  void m_VLCPlayer_MouseDown(int Button, int Shift, int X, int Y);
  void k_VLCPlayer_DblClick();
  VideoControl* m_VLCPlayer = nullptr;
  VideoControl* k_VLCPlayer = nullptr;
  // The video song's picture (app/mainw/mainw_video.cpp): the box the video library draws
  // into, under the status bar, above the bottom panel (mode 1 lays it out).
  video::VideoPicture* antvideo = nullptr;
  void CreateVideoPicture();
  void LayoutVideoDllPicture(int32_t mode);
  FFPlayerSink* MainPicture() override;
  FFPlayerSink* MonitorPicture() override;
  void ShowMainPicture(bool shown) override;
  void ShowMonitorPicture() override;
  void LayOutMonitor() override;
  void LayOutMainPicture() override;
  // The display tick of a video song: every 50th tick the picture is realigned to its sound.
  bool VideoTickStep();
  // The developer console's run through the web-video list: with Ui().YoutubeTestMode on,
  // the next tick stops the timer and the next song loads half a second later.
  void TimerYtbTest_Timer();
  QTimer TimerYtbTest;

  // The tablet panel (app/mainw/tablet_panel.h); what it asks of the window, its opener
  // (CommandTablet and ImageTablet) and the wheel in app/mainw/mainw_tablet_panel.cpp.
  TabletPanel Tablet;
  void CommandTablet_Click();
  // rotation: the signed wheel delta, 120 a notch.
  void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) override;
  bool WheelHookedHere = false;
  QLabel* ImageTablet = nullptr;
  QPushButton* CommandTablet = nullptr;

  // The touch pad and the stage's side windows (app/mainw/mainw_stage_windows.cpp).
  // layout: "Pos Slist", 0 to 2: the pad right of, above or left of the list.
  void PlacePadWindow(uint8_t layout);
  void Evaluate_movePadWindow();
  // With the pad's option on: the pad loaded the first time, and placed.
  void LoadPadWindow();
  // A loaded pad shows while the tablet panel and the song list do and its option is on.
  void SyncPadWindow();
  void HidePadWindow();
  void ShowPlayedSongs();
  // The quick edit of QuickEditSongId's song (or the booking entry); an open one comes forward.
  void ShowQuickEdit();
  bool QuickEditVisible() const;
  // Modal from the menus, the keys and the list-name label; modeless from the database window.
  SongListManager* ShowSongListEditor(bool modal = true);
  void LabelSongListName_Click();
  void ShowQuickIconsEditor();
  // Ctrl+Shift+D: the developer console, when the installation has given it an access code.
  void ShowDeveloperConsole();
  tb::PadWindow* PadWindow1 = nullptr;  // loaded once, by the tablet panel

  // Video and web areas, the stacked panels and the mixer.
  // The instrument chooser that the song editor's strips and the piano's parts open, made at
  // the first need (app/mainw/menu_sound_commands.cpp).
  EasyInstrument* EasyInstrument1 = nullptr;
  void Create_EasyInstrument();
  void ShowSynthSettings();  // SynthEngineW, modal
  QFrame* FrameYoutube = nullptr;
  // The embedded browser once the first web page is shown, a plain panel until then
  // (app/mainw/mainw_web_video.cpp).
  QWidget* WebBrowser1 = nullptr;
  browser::WebPage* WebPage();
  // video::WebVideoHost.
  void Navigate(const std::string& url) override;
  void ExecScript(const std::string& code) override;
  bool AcceptTerms(const std::string& termsAddress) override;
  void CheckForNewVersion() override;
  // "YouTube Video Songs".
  void OpenYoutubeSearch();
  // Imports the web video that plays (not one of the database) into the song database.
  QPushButton* CmdImport = nullptr;
  void CmdImport_Click();
  QWidget* PreAscolto1 = nullptr;
  QWidget* ctrVudurUziduzu1 = nullptr;
  CtrNotepad* ctrNotepadMainW = nullptr;  // the performer's notes, hidden at start
  // The song editor panel along the bottom in the edit and visual mixer layouts.
  Edit* EditControl = nullptr;
  // Lays the song editor panel along the bottom, full width, and the views above it.
  void PlaceEditControl();
  void HideEditControl();  // the melody area comes back as its mode says
  SamplePlayer* SamplePlayer1 = nullptr;  // the sample pads, under the status bar, hidden at start
  // The background songs window while it is loaded, and the status bar's button shown then.
  QPointer<BacktrackW> BacktrackWindow;
  KawButton* CmdBacktrack = nullptr;
  KawButton* ButtonBackgr = nullptr;
  // Left without Ctrl: the background songs start, their window shows only while the list
  // is empty; right, or left with Ctrl: the window shows.
  void ButtonBackgr_MouseDown(int button, int shift);
  BacktrackW& LoadBacktrackW();
  void ShowBacktrackW();
  void UnloadBacktrackW();
  // Left button: the background songs end; right button: their window shows.
  void CmdBacktrack_MouseDown(int button);
  // Quick-icon command 27: the background songs on or off.
  void ToggleBacktrack();
  DJControl* DJControl1 = nullptr;  // the DJ panel in the lower area, hidden at start
  void CreateDjPanel();
  QFrame* FrameMixer = nullptr;
  QLabel* ImageCDG = nullptr;
  QLabel* Imagezoom = nullptr;
  QFrame* ShapeCsin = nullptr;
  QLabel* ImageIndicator = nullptr;

  QFrame* FrameOleBook = nullptr;
  QLabel* LabelOleBook = nullptr;
  QTextEdit* LeggioRTF = nullptr;

  // A one-shot delay: whatever shows something transient enables it, each tick disables it.
  QTimer TimerNotify;

  // Layout state.
  int32_t BackgroundHeightReduction = 0;  // pixels
  int16_t BarsIdleCounter = 0;
  QPoint LastCursorPosition{0, 0};

  bool StartupChecksDone = false;

  // Key commands (app/mainw/mainw_key_commands.cpp; the key map in app/mainw_key_map_*.cpp): every
  // key of the performance screen, a virtual-key code and the mask 1 Shift, 2 Ctrl, 4 Alt. A
  // keypad digit that reaches the key map is rewritten to the main-keyboard digit.
  void HandleKeyCommand(int16_t& KeyCode, const int16_t& Shift);
  // A key event handed on by a panel that takes the keys itself.
  void HandleKeyEvent(const QKeyEvent& e);

  LocatorPanel LocatorRows;
  // The mixer's hint while the digits and Q..Y mute channels.
  QLabel* LabelUseKey = nullptr;

  // The performance view's pictures and the karaoke text size (app/mainw/mainw_performance_view.cpp).
  void cmdFont1_Click();  // one size step smaller
  void cmdFont2_Click();  // one size step larger
  void ImageCDG_Click();
  void ImageCDG_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt);
  void ImageIndicator_MouseMove(int Button, int screenX);  // the karaoke area's left edge
  void ImageIndicator_MouseUp();
  void Imagezoom_Click();  // the half-page view of PDF pages
  // The music stand in songbook mode.
  void SetSongbookMode();
  void FollowSongbookStand();
  void ConnectSongbookStand();
  void LeggioRTF_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt);

  // The quick-icon bar (app/mainw/mainw_quick_icons.cpp).
  void RefreshQuickIcons();
  void ExecuteQuickIconCommand(uint8_t command, const std::string& argument);
  bool QuickCommandAvailable(uint8_t command);
  // Talk-over on the keyboard sink's P key (app/mainw/mainw_talk_over.cpp): both master volumes
  // drop to "Tko Vol" while the key is held and come back when it is released or the window
  // loses the focus; the stored volumes keep the performer's levels.
  void Picture1_TalkOver(bool keyDown);
  void EndTalkOver();
  bool TalkOverActive = false;
  int32_t TalkOverAudioLevel = 0, TalkOverMidiLevel = 0;

  // Starts a program with its arguments, not through a shell; a test replaces it.
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> StartProgram;
  // The two menu holders, loaded on first use (app/mainw/mainw_menu_bar.cpp), and the menu bar
  // (app/mainw/menu_bar_panel.h).
  BrowseW& Browse();
  MenuW& Menus();
  MenuBarPanel MainMenu;
  // The menu bar's captions in the interface language, and the labels beside it.
  void SetMainMenuBarCaptions();

  // The mixer panel (app/mainw_mixer_*.cpp). The strips' arrays are indexed by channel 1..16
  // (entry 0 stays empty); on a multitrack song strip i stands for track i - 1.
  void ChVol_Click(int16_t Index);
  void PCNG_Click(int16_t Index);
  // The channel editor opened on SelectedChannel at its first page.
  void OpenChannelDetail();
  // Opened on one of its pages (the public member that brings it to the front).
  void OpenChannelDetail(void (ChannelDetailInterface::*page)());
  // The channel editor moved to channel Index when it is open.
  void FollowChannelDetail(int16_t Index);
  void PCNG_MouseDown(int16_t Index, int button);
  void ChOut_Click(int16_t Index);
  void ChOut_MouseDown(int16_t Index);
  void DevOut_Click(int16_t Index);
  void DevOut_MouseDown(int16_t Index);
  // The pressed look of a volume label; x and y in the label's pixels.
  void ChVol_MouseDown(int16_t Index);
  void ChVol_MouseMove(int16_t Index, int x, int y);
  void ChVol_MouseUp(int16_t Index);
  void CheckMixer_Click();
  // The mixer frame shown or hidden, the channel-keys mode ended (the X key and the mixer button).
  void ToggleMixerFrame();
  void CmdFrameMixerMove_Click();
  // Channel i's voice text, written into PCNG(i) when it differs.
  QString AssegnaSuono(int32_t& i);
  void vbkMic_Click();
  void vbkMic2_Click();
  // The booked song's melody mute, which its load takes, and the button that shows it.
  void SetBookedMelodyMute(bool muted);
  // The strips' activity lights and texts, the MIDI-input lamp, a queued locator and the
  // loop's exit label, once per refresh tick (app/mainw/mainw_mixer_leds.cpp).
  void DRAW_MIDI_LED_INFO();
  // The style name, the second track's mixer part and its button's light, while the mixer
  // shows; once per refresh tick.
  void MixerUpkeepStep();
  // While the song plays with a style, the remix buttons show the style player's intro,
  // variation and percussion.
  void RemixLightStep();
  // Lit in the button's state colour, or put out; written only when it changes.
  void LightButton(KawButton* button, bool lit);
  QFrame* FrameMixer2ndTrack = nullptr;
  KawButton* ButtonRemixStyle = nullptr;
  KawButton* ButtonTseSettings = nullptr;  // shown while the synth engine is in use
  StyleSelector* StyleSelector1 = nullptr;  // beside ButtonRemixStyle, shown by it
  void LabelExitLoop_Click();
  QFrame* ShapeIN = nullptr;
  MixerLabel* LabelExitLoop = nullptr;
  bool ExitLoopBlinkPhase = false;
  std::array<MixerLabel*, 17> LabelEtCh{}, PCNG{}, ChVol{}, ChOut{}, DevOut{};
  // The quick volume bars over the output labels, shown by LabelQuickVolumes ("mxrmod" 1).
  QuickVolumes* QuickVolumes1 = nullptr;
  MixerLabel* LabelQuickVolumes = nullptr;
  // The channel editor beside the mixer (app/mainw/mainw_channel_detail.cpp).
  ChannelDetailInterface* ChannelDetailInterface1 = nullptr;
  KawButton* CmdFrameMixerMove = nullptr;
  KawButton* vbkMic = nullptr;
  KawButton* vbkMic2 = nullptr;
  bool MixerRaised = false;
  uint8_t SelectedChannel = 1;  // the channel the detail panel and the channel menus act on
  bool VoiceBankNumbersShown = false;  // the voice names carry "(program,MSB,LSB)"

  // Tempo and key with the master transposition panel (app/mainw/tempo_key_panel.h).
  TempoKeyPanel TempoKey;

  // The master sliders (app/mainw/mainw_mixer_sliders.cpp): each handler acts on the value given.
  void SliderAudioVol_Scroll(int16_t Value);
  void SliderMidiVol_Scroll(int16_t Value);
  void SliderCHGain_Scroll(int16_t Value);
  void SliderCHGain_DblClick();
  void Slider2ndTrk_DblClick(int16_t Index);
  void Slider2ndOffset_Scroll(int16_t Value);
  void Slider2ndOffset_Click();
  void Slider2ndOffset_DblClick();
  CustomSlider *SliderAudioVol = nullptr, *SliderMidiVol = nullptr, *SliderCHGain = nullptr;
  std::array<CustomSlider*, 2> Slider2ndTrk{};
  CustomSlider* Slider2ndOffset = nullptr;
  std::array<QLabel*, 16> Label8{};  // 14 the offset, 15 the second track's file
  int32_t SecondTrackOffsetMs = 0;
  int32_t RealignPauseMs = 200;  // the re-alignment's pauses; tests shorten them

  // The effect controls (app/mainw/mainw_mixer_effects.cpp).
  void SliderEq_Scroll(int16_t Index, int16_t Value);
  void SliderEq_DblClick(int16_t Index);
  void SliderEFXMaster_Scroll(int16_t Index);
  void SliderEFXSecond_Scroll(int16_t Index);
  void Comboefx_Click(int16_t which);  // 0 Comboefxa, 1 ComboefxB, 2 Comboefxc, 3 Comboefxd
  void MpxButton_Click(int16_t Index);
  void SliderMpx_Scroll(int16_t Value);
  void SliderMpx_DblClick();
  void SliderPan_Scroll(int16_t Value);
  void SliderPan_DblClick();
  void SliderVocalRemover_Scroll(int16_t Value);
  void SoundFrev_Scroll(int16_t Value);
  void SoundFrev_DblClick();
  void SoundFCho_Scroll(int16_t Value);
  void SoundFCho_DblClick();
  void ComboCover_Click();
  std::array<CustomSlider*, 3> SliderEq{};
  std::array<CustomSlider*, 2> SliderEFXMaster{}, SliderEFXSecond{};
  UComboBox *Comboefxa = nullptr, *ComboefxB = nullptr, *Comboefxc = nullptr, *Comboefxd = nullptr;
  UComboBox* ComboCover = nullptr;
  std::array<KawButton*, 2> MpxButton{};
  CustomSlider *SliderMpx = nullptr, *SliderPan = nullptr, *SliderVocalRemover = nullptr;
  CustomSlider *SoundFrev = nullptr, *SoundFCho = nullptr;
  std::array<KawButton*, 6> RemixControl{};
  bool EffectSelectorsLocked = false;  // the song loaders set the effect lists
  bool CoverSelectorSyncing = false;   // the cover list shows a set without applying it

  // The mixer's switches (app/mainw/mainw_mixer_buttons.cpp).
  void CheckLock_Click(int16_t which);  // one of the LockButton values
  void CheckDrum_Click(int16_t Index);
  void ButtonQuantize_Click(int16_t Index);
  void ChkMetromomo_Click();
  void ButtonSecondTrack_Click();
  void ButtonRemixStyle_Click();
  // A style command of the song's style; the song keeps the style player's state.
  void RemixControl_Click(int16_t Index);
  void CmdClose_Click();
  void CmdDelete2ndTr_Click();
  enum LockButton : int16_t { kLockVol, kLockGain, kLockEq, kLockCover, kLockMidiVol, kLockDmPartOff, kPadlock, kOutTracks };
  std::array<KawButton*, 8> LockButtons{};
  std::array<KawButton*, 8> CheckDrum{};
  std::array<KawButton*, 4> ButtonQuantize{};
  KawButton *ChkMetromomo = nullptr, *ButtonSecondTrack = nullptr, *CmdClose = nullptr, *CmdDelete2ndTr = nullptr;
  // The question before the second track goes from the database; true for Yes. A test
  // replaces it.
  std::function<bool(const QString& text)> AskDeleteSecondTrack;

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
  void CreateRefreshDisplays();
  void CreateCrossfadeTimers();
  void ConnectTabletPanel();
  void StartTimerYtbTest();
  void TabletButtonDone();
  void TabletPlayOrPause();
  void ConnectTransport();
  void ConnectAudioControl();
  void ConnectBacktrack();
  void CreateBacktrackButtons();
  // The parts of the refresh tick.
  bool MidiTickStep();
  bool AudioTickStep();
  void CommonTickSteps();
  void AutomaticKeyLockStep();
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
  // The lyric overlay over the monitor's video (app/mainw/mainw_overlay.cpp): loaded when a
  // synchronised video starts while the monitor is shown, placed over its strip picture.
  void ConnectOverlayForm();
  void LoadOverlayForm();
  void UnloadOverlayForm();
  void WatchMonitorForOverlay();

 public:
  void AllignOverlayForm();
  video::OverlayForm* overlayForm = nullptr;
  // The monitor was activated or laid out: the display tick places the overlay again.
  bool OverlayRealignPending = false;

 private:
  browser::WebPage* webPage_ = nullptr;
  std::string webPageError_;  // why the browser's library could not be loaded
  QLabel* webVideoOffNotice_ = nullptr;
  void ShowCdgPicture(int64_t positionMs);
  void StopAudioSong();
  // The keyboard back to the sink Picture1 while the window is visible.
  void FocusPicture1();
  void ShowStandText(const songs::StandText& look);

  // The window's outer width in twips, border included.
  int32_t OuterWidthTwips() const;

  bool ActivatedOnce = false;
  bool softwareSynthesisStarted_ = false;
  // The outer rectangle still to be fitted once the window's frame is known.
  QRect outerGeometryPending_;
  void FitOuterGeometry();
  std::unique_ptr<audioctl::AudioControlEvents> AudioEvents;
  std::unique_ptr<ScrollableText> LeggioScroll;

  // The key map's rows (app/mainw/key_map_rows.h), the window's own behaviour.
  KeyMapRows KeyRows{*this};
  void ConnectSongSettingsSave();
  // The menu host's command behind an item, as its click runs it; false when it has none.
  bool RunBrowseCommand(const char* item, int index = -1);
  bool BrowseCommandAvailable(const char* item, int index = -1);
  void CreateMenuBar();
  void CreateSongEditor();
  void CreateMixerStrips();
  void CreateChannelDetail();
  void CreateActivityLamps();
  void CreateTempoKeyButtons();
  void CreateMasterSliders();
  void CreateMixerEffects();
  void ApplyEffect(int16_t slot);
  void CreateMixerButtons();
  void ConnectMixer();
  void ConnectOptionSteps();
  void ShowChannelMute(int channel, bool muted);
  std::unique_ptr<BrowseW> browseW_;
  std::unique_ptr<MenuW> menuW_;
  friend class BrowseW;
  friend class MenuW;
  friend class KeyMapRows;
};

}  // namespace tb
