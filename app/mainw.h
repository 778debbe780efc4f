#pragma once
#include <QPoint>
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

#include "karaoke/area_layout.h"
#include "songs/music_stand.h"
#include "songs/songs_events.h"

class QAction;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QTextEdit;

namespace tb {

class BrowseW;
class ctrSlistNum;
class MenuW;
class ExProgressBar;
class FormLine;
class FormLoading;

// The notice of the notices frame, as the vendor-notice check leaves it.
struct VendorNoticeText {
  std::string NoticeId;       // "0" for the built-in welcome notice
  std::string NoticeCaption;  // shown in LabelMessage(0)
  std::string NoticeLink;     // opened by a click; the tool tip of LabelMessage(1)
  std::string NoticeExtra;    // sent with the notice and kept with it
};

// The main window. It has no layout manager: its panels stand where Form_Resize puts them for
// the list layout ("Pos Slist") and the window's size. Controls carry the names the window's
// code uses; panels of parts still to come are empty areas with their place in the layout.
class Mainw : public QWidget, public MusicStandBoxes, public LowerPanels {
  Q_OBJECT
 public:
  explicit Mainw(QWidget* parent = nullptr);
  ~Mainw() override;

  // Every activation brings the keyboard back to the window; the first one also finishes
  // the start-up (app/mainw_activation.cpp).
  void Form_Activate();
  // The one way out of the program: asks (stdMsgBox: the system's box, else the program's
  // own), then shuts everything down and ends the event loop (app/mainw_exit.cpp).
  void ExitPrg_Click(bool stdMsgBox);
  // The support box (app/mainw_shell_commands.cpp).
  void CmdHelp_Click();

  // The load: the window dressed, every engine and device started, in a fixed order, with
  // the progress on the loading window when there is one; the window stays hidden, and once
  // it is loaded every size change lays it out (app/mainw_load.cpp).
  void Form_Load(FormLoading* loading = nullptr);

  // The handlers of the window's own surface, not of its controls (app/mainw_input.cpp).
  // Keys come as virtual-key codes with the modifier mask 1 Shift, 2 Ctrl, 4 Alt; mouse
  // buttons as 1 left, 2 right, the position in the window's pixels.
  void Form_Click();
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
  // The song grid and its frame from the song-list settings, then the frames.
  void ApplySongListLayout();
  // The tablet panel in two rows (portrait) or one.
  void LayoutTabletPanel(bool portrait);
  // Both bars back in place; and, on the key timer's beat, sliding them away while the mouse
  // rests.
  void restorefullscreen();
  void AutoHideBars();

  // A transient notice on the notice line, hidden again by the notice timer.
  void ShowNotification(const QString& text);
  void EnableTimerNotify();
  // The notice area back to the notice read: no new-notice icon, the caption and its link.
  void ResetNotifyArea();

  // The list dispatcher: the grid shows list slot Slist (0 to 45; any other number is
  // refused) with the cell last selected in it (app/mainw_song_lists.cpp).
  void OpenSongList(uint8_t Slist);
  // Asks for the folder of a folder list, lists it, keeps it for lists 41 and 42 and opens it.
  void OpenBrws(uint8_t Slist);
  // The shown cells whose song file is missing take the colour "orphcol" (a CD+G song whose
  // ZIP is there is not missing); the key timer runs it once the grid settled.
  void MarkMissingFilesInView();
  // Every set list of the database read into memory, the progress on the notice line.
  void PreloadSongLists();

  // The song road (app/mainw_next_song.cpp): the grid's selected song loads by its type and
  // the following one is booked; a song chosen by the performer is booked (M_D_FILE: the
  // song road's file from outside the grid). Both hand the keyboard back to Picture1.
  void loadFromList();
  void PrenotaSong(bool M_D_FILE, bool SkipSetFocus);
  // The key timer (app/mainw_key_timer.cpp): the end of a song becomes the next song, the
  // quiet time after a Stop ends, the shown cells are checked once the grid is still, and the
  // drop frame goes once a drag has left.
  void TimerKey_Timer();
  QTimer TimerKey;
  int32_t KeyTimerIdleTicks = 0;
  uint8_t StopTickCount = 0;
  bool ArrowKeyHeld = false;  // an arrow key is down on the grid

  // The song grid's events (app/mainw_grid_events.cpp).
  void MSfilesgrid_DblClick();
  // keyCode: Windows virtual-key code.
  void MSfilesgrid_KeyDown(int keyCode);
  // Enter loads, space ends the typed text, printable characters search (Windows-1252 code).
  void MSfilesGrid_KeyPress(int16_t& KeyAscii);
  void MSfilesgrid_SelChange();
  void MSfilesgrid_LeaveCell();
  void MSfilesgrid_GotFocus();
  void MSfilesgrid_LostFocus();
  // The files dropped on the grid join the booking list.
  void MSfilesgrid_OLEDragDrop(const QStringList& files);
  void Picture1_GotFocus();
  void Picture1_KeyDown(int keyCode);
  bool GridEdgeFlag = false;  // no key press moved the selection since the last one
  QTimer TypeAheadPause;      // the typed text ends one pause after its last key

  // The open-file command (app/mainw_open_file.cpp): the file dialog, then the file loads by
  // its ending as a song outside the database.
  void CmdLOADFILE_Click();
  static std::string LoadFileFilter();

  // The title labels (app/mainw_title_labels.cpp); button: 1 left, 2 right, 4 middle. The
  // menus' choices are returned by PopUpChoice, which a test replaces.
  void LabelTitle_MouseDown(int button);
  void labelTitleNext_MouseDown(int button);
  void NextSongLine_MouseDown(int button);  // LabelInterpreter2 and LabelAuthor2
  std::function<int(const QStringList& items, const std::vector<bool>& enabled)> PopUpChoice;

  // Drag and drop onto the window (app/mainw_drop.cpp). state: 0 enter, 1 leave, 2 over;
  // x, y in window pixels.
  void Form_OLEDragOver(int x, int y, int state);
  // files: nothing when the drag carries no file list.
  void Form_OLEDragDrop(const std::optional<QStringList>& files);
  // The files of a playable type (types) appended to the booking list; the notice tells how
  // many were added, and the grid shows the list when any were.
  void InsertFilesInF10(const QStringList& files, std::initializer_list<std::string_view> types);
  bool DropOnBookingFrame = false;
  bool BookingFrameHidePending = false;

  // Search in the song grid (app/mainw_grid_search.cpp): the next entry whose title (altField:
  // second text) holds the text; false when none does.
  bool ricercaInlista(const std::string& TestoDellaRicerca, bool altField);

  // The song display (app/mainw_song_display.cpp): the picture behind the song, the music
  // stand's box, and the high-contrast time line of the options.
  void SetSongPicture(const QString& path, int crop, int leftOffset);
  void ApplyLargeTimeLine();
  ScrollableText* VisibleMainStand() override;
  ScrollableText* VisibleMonitorStand() override;
  // The window's picture, drawn behind everything; null while it has none.
  QImage Picture;

  // Handlers of the title bar, the notices and the notice timer.
  void TimerNotify_Timer();
  void LabelMessage_Click(int index);
  void LabeNotifyclose_Click();
  void LabelBannerClose_Click();
  void Labelminimize_Click();
  void LabelClose_Click();
  // ImageNotify and ImageStdNotify: the notices frame shows.
  void ImageNotify_Click();
  void ImageLogo_DblClick();

  // Status bar and title bar.
  QFrame* FrameStatus = nullptr;
  QLabel* BarPic = nullptr;
  FormLine* Line8 = nullptr;
  QLabel* LabelClose = nullptr;
  QLabel* LabelMaximize = nullptr;
  QLabel* Labelminimize = nullptr;
  QLabel* ImageStdNotify = nullptr;
  QLabel* ImageWinMixer = nullptr;
  QLabel* LabelWatch = nullptr;
  QLabel* LbList = nullptr;
  QLabel* LabelCurrent = nullptr;

  // Notices and the banner.
  QFrame* FrameNotifications = nullptr;
  std::array<QLabel*, 2> LabelMessage{};
  QLabel* LabeNotifyclose = nullptr;
  QLabel* ImageNotify = nullptr;
  QFrame* FrameIBanner = nullptr;
  QLabel* LabelBannerClose = nullptr;

  // Song list.
  QFrame* FrameList = nullptr;
  QTableView* MSfilesgrid = nullptr;
  QWidget* SearchCtl = nullptr;
  QLabel* LabelSongListName = nullptr;
  ctrSlistNum* ctrSlistnum1 = nullptr;  // the song-list number entry on the bottom panel

  // The grid row and column last selected in each list slot, for the life of the window.
  std::array<int32_t, 46> SavedListRow{};
  std::array<int32_t, 46> SavedListCol{};
  bool ListOpening = false;  // an opening runs

  // Bottom panel: the current and next song, the events mark, the type-ahead box, the quick
  // icons and the line along its top.
  QFrame* FrameBottom = nullptr;
  QLabel* LabelTitle = nullptr;
  QLabel* LabelInterpreter = nullptr;
  QLabel* LabelAuthor = nullptr;
  QLabel* labelTitleNext = nullptr;
  QLabel* LabelInterpreter2 = nullptr;
  QLabel* LabelAuthor2 = nullptr;
  // The media types of the current (0) and the next (1) song.
  std::array<QLabel*, 2> LabelType{};
  QLabel* LabelEvents = nullptr;
  QLineEdit* TextRS = nullptr;
  std::array<QPushButton*, 16> quickIco{};
  // Line1(0) runs along the bottom panel's top, Line1(1) down the mixer's right edge.
  std::array<FormLine*, 2> Line1{};

  // Tablet.
  QFrame* FrameTablet = nullptr;
  QLabel* ImageTablet = nullptr;
  QPushButton* CommandTablet = nullptr;

  // Pictures, video and web areas, the stacked panels and the mixer.
  QLabel* PictureLogVid = nullptr;
  QLabel* Picture1 = nullptr;
  QFrame* FrameYoutube = nullptr;
  QWidget* WebBrowser1 = nullptr;
  QWidget* PreAscolto1 = nullptr;
  QWidget* ctrVudurUziduzu1 = nullptr;
  QWidget* DJControl1 = nullptr;
  QFrame* FrameMixer = nullptr;
  QLabel* ImageCDG = nullptr;
  QLabel* Imagezoom = nullptr;
  QFrame* ShapeCsin = nullptr;
  QLabel* ImageIndicator = nullptr;

  // The centre of the window: logo, progress bar, the notice line and the text box under it.
  QLabel* ImageLogo = nullptr;
  ExProgressBar* ExProgressBar1 = nullptr;
  QLabel* LabelSave = nullptr;
  QLineEdit* textsave = nullptr;

  QFrame* Frame2ndTrack = nullptr;
  QFrame* FrameOleBook = nullptr;
  QLabel* LabelOleBook = nullptr;
  QTextEdit* LeggioRTF = nullptr;

  // A one-shot delay: whatever shows something transient enables it, each tick disables it.
  QTimer TimerNotify;

  // Layout state.
  bool TabletPortrait = false;
  int32_t BackgroundHeightReduction = 0;  // pixels
  int16_t BarsIdleCounter = 0;
  QPoint LastCursorPosition{0, 0};

  bool StartupChecksDone = false;
  VendorNoticeText VendorNotice;

  // The menu bar and the two menu holders, loaded on first use (app/mainw_menu_bar.cpp).
  BrowseW& Browse();
  MenuW& Menus();
  void SetMainMenuBarCaptions();
  void SetViewMenuChecks();
  void mnuFile_Click();
  void mnuView_Click();
  void mnuTools_Click();
  void mnuDatabase_Click();
  void mnuExtra_Click();
  void mnuDemoSong_Click();
  void mnuMessage_Click();
  QMenuBar* MenuBar = nullptr;
  QAction *mnuFile = nullptr, *mnuView = nullptr, *mnuTools = nullptr, *mnuDatabase = nullptr, *mnuExtra = nullptr,
          *mnuDemoSong = nullptr, *mnuRemoteAssTop = nullptr, *mnuMessage = nullptr;

 signals:
  // A key for the program's keyboard commands, as the key handler passes it on.
  void KeyCommand(int KeyCode, int Shift);
  // The main pop-up menu, to open at that place of the screen.
  void MainMenuRequested(const QPoint& screenAt);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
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
  void CreateSongListControls();
  void SetListFrameVisible(bool visible);
  void CreateWindowPanels();
  void ConnectEvents();
  void ConnectSongDisplay();
  void ConnectSongGrid();
  void ConnectTitleLabels();
  bool TitleLabelEvent(QObject* watched, QEvent* e);
  // The grid's key and focus events and the keyboard sink's, handed to their handlers.
  bool SongGridEvent(QObject* watched, QEvent* e);
  // The grid's current cell shown as found: the top-left visible cell, the selection in its
  // colour, the grid focused.
  void ShowFoundCell(const std::string& found);
  // The keyboard back to the sink Picture1 while the window is visible.
  void FocusPicture1();
  void ShowStandText(const songs::StandText& look);

  // The window's outer width in twips, border included.
  int32_t OuterWidthTwips() const;

  bool ActivatedOnce = false;
  std::unique_ptr<ScrollableText> LeggioScroll;

  void CreateMenuBar();
  // A holder menu under the bar, at the cursor's x.
  void PopupUnderBar(QMenu* menu);
  std::unique_ptr<BrowseW> browseW_;
  std::unique_ptr<MenuW> menuW_;
  friend class BrowseW;
  friend class MenuW;
};

}  // namespace tb
