#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QScreen;
class QTableWidget;
class QTextEdit;
class QTime;

namespace tb::video {
class VideoPicture;
}

namespace tb {

class ChordBar;
class ExProgressBar;
class MelodyBar;
class MidiSheetCtl;
class MonitorScrollBar;
class VideoFrameSource;

// The screen the audience window goes to: the one the settings name, else the first screen
// other than the main window's; none when that is the main window's or there is only one.
QScreen* MonitorTargetScreen(const QScreen* mainScreen);
// The clock box's text: a space, the hour without a leading zero, ".", the minutes, a tab
// and the count-down caption.
QString MonitorClockText(const QTime& time, const QString& countDown);

// The audience window, "Karaoke Monitor": the lyrics in the monitor display mode drawn on
// its surface by the display tick, with the logos, the banner, the count-down bar and the
// title boxes around them. It keeps no song data of its own.
class KarMonitor : public QWidget {
  Q_OBJECT
 public:
  // What the status tick copies from the main window.
  struct MainWindowTexts {
    std::function<QString()> nextTitle;    // labelTitleNext
    std::function<QString()> keyAndTitle;  // LabelKey1, a space, LabelTitle
    std::function<QString()> countDown;    // LabelCountDown
    std::function<bool()> mainWindowVisible;
    std::function<qreal()> songGridPointSize;     // MSfilesgrid's font
    std::function<bool()> songListShown;          // FrameList
    std::function<void()> setMelBarMode;          // Set_MelBarMode, once after load
    // The browser's area of the web frame FrameYoutube; a null image while it is hidden.
    std::function<QImage()> webVideoArea;
    // The video library's placement of the monitor's picture (LayoutVideoDllPicture(2)).
    std::function<void()> layoutVideoPicture;
  };
  explicit KarMonitor(MainWindowTexts texts, QWidget* parent = nullptr);
  ~KarMonitor() override;

  // Shows the window full screen on the audience screen, or as a window when there is none.
  void ShowOnScreen(const QScreen* mainScreen);
  // The close box and the menu: hidden while the main window stays, the state kept.
  void Unload();
  void Form_Resize();  // the layout pass
  void SwitchBorder();
  void SET_KARWINDOW_FONTS_AND_COLORS();
  void SetKarMonitorBackground(bool force);
  // A song stopped with nothing to follow it: the audience sees the logo on the bare ground
  // (with a fixed picture, the emptied text area); clearPicture false keeps a sample pad's
  // picture.
  void ShowSongStopped(bool clearPicture);
  void RSTimer1_Timer();  // the status tick
  void YTBTimer_Timer();  // the video copy tick
  // The scrolling text bar (its text, font, colours and speed), then the layout.
  // The page of the main song grid that holds its current column, selected alike.
  void CopyFileGridToKarMonitor();
  void MirrorGridOnKarMonitor();
  void SET_SCROLLING_BAR(QString& text, bool show, const QFont* font, int32_t backColor, int32_t foreColor,
                         int32_t speed, bool isTemp);
  // The chord grid shown or hidden at once; shown, it takes the chords that sound now.
  void ShowChordGrid(bool shown);
  // The chord progress bar directly above the current chord's cell.
  void check_ChordProgressPos();
  // The copy of the main window's melody bar: its strip, where it stands, and its cursor.
  void ShowMelodyBar(bool shown);
  void MirrorMelodyBar(const QImage& strip);
  void MoveMelodyBar(int left, int cursor);

  QLabel* ImageLogo = nullptr;
  QLabel* Logo2 = nullptr;
  QLabel* ImageCDG = nullptr;
  video::VideoPicture* PictureVideo = nullptr;  // the picture of a video song
  QLabel* PictureLogVid = nullptr;              // the lyric strip over or under the video
  QFrame* FrameBanner = nullptr;
  QLabel* ImageBANNER = nullptr;
  ExProgressBar* ExProgressBar1 = nullptr;
  QLineEdit* TextTitleNext = nullptr;
  QLineEdit* TextInfoCurrent = nullptr;
  QLineEdit* TextExtraInfo = nullptr;
  MonitorScrollBar* PictureScrollTxt = nullptr;
  QTableWidget* MSfilesGrid = nullptr;
  ChordBar* ChordFlex = nullptr;
  ExProgressBar* ChordProgressBar = nullptr;
  MelodyBar* MelodyBarPICALL = nullptr;
  MidiSheetCtl* MidiSheetCtl1 = nullptr;  // the running music sheet, where the melody bar stands
  // The music stand: a song's text for the audience, below the banner; the keys stay with the
  // main window.
  QTextEdit* LeggioRTF = nullptr;
  QTimer RSTimer1;
  QTimer YTBTimer;
  // The FFmpeg control whose frames the video copy tick shows; none until the video engine
  // hands it over.
  VideoFrameSource* FfControl = nullptr;

  bool FirstActivation = true;
  bool LayoutPending = false;
  int32_t BannerHeight = 0;
  bool ViewStarted = false;      // the lyric view DxViewK has been started
  bool ViewSizePending = false;  // the status tick still has to fit the view to the window
  int32_t ViewSizeTicks = 0;
  bool MelBarModeApplied = false;  // the main window's melody-bar mode applied once after load

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Form_Load();
  void Form_Activate();
  // One tick of the monitor's renderer, then what it set for the controls.
  void DrawTick(int mode);
  void ShowRendererState();
  void SingStartBar(int ms);
  void PlaceSingStartBar();
  void SizeTitleBox(QLineEdit* box, uint8_t step);
  void StartLyricView();
  void LayoutMonitorChordGrid();
  // The melody bar, the chord grid and the title boxes along the bottom, above the bar.
  void LayoutMelodyArea(int W, int H, int Bar);
  void ConnectChordGrid();

  MainWindowTexts texts_;
  QImage webVideo_;  // the last copy of the main window's web video, drawn below the banner
  QTimer viewFrames_;  // shows the lyric view's frames while it is visible
};

}  // namespace tb
