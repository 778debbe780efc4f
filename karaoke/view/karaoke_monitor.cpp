/*
 * Runs the second karaoke window: it creates the child widgets, layers the lyric images behind
 * them and keeps everything in step with playback. Requests arrive as signals from the karaoke,
 * MIDI and song event objects, while three timers poll for titles and layout, repaint the lyric
 * view and fetch video frames. The drawing code and this window share the monitor render state,
 * the monitor surface and the DxViewK view; flags changed there are carried over to the widgets
 * after each draw. Closing unloads the window but keeps the object, so opening it again goes
 * through activation and not through loading.
 */
#include "karaoke/view/karaoke_monitor.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTime>

#include "karaoke/view/chord_bar.h"
#include "controls/ex_progress_bar.h"
#include "controls/midi_sheet_ctl.h"
#include "controls/video_picture.h"
#include "karaoke/view/melody_bar.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "core/shell_state.h"
#include "karaoke/view/subtitles_panel.h"
#include "karaoke/video_control.h"
#include "controls/window_helpers.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/karaoke_utility.h"
#include "karaoke/melody_bar.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "songs/document_state.h"
#include "songs/playback_state.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// Makes a read-only title box that can't take the focus. It starts hidden, and RSTimer1_Timer
// shows it when its setting calls for it.
QLineEdit* TitleBox(QWidget* parent, double points, const QColor& text, const QColor& back) {
  auto* box = new QLineEdit(QStringLiteral("STOP"), parent);
  QFont f(QStringLiteral("Calibri"));
  f.setPointSizeF(points);
  f.setBold(true);
  box->setFont(f);
  box->setReadOnly(true);
  box->setFrame(false);
  box->setFocusPolicy(Qt::NoFocus);
  QPalette p = box->palette();
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Base, back);
  box->setPalette(p);
  box->hide();
  return box;
}

// Stored colours hold blue in the high byte, so they can't be passed to QColor directly.
QColor Colour(int32_t bgr) { return forms::Bgr(static_cast<uint32_t>(bgr)); }

constexpr int kChordProgressHeight = 4;
constexpr int kViewFitTicks = 4;

SongKind CurrentSongKind() { return PlayingSongKind(); }

// Compares the last three characters without regard to case: "song.Jpg" counts, while "song.jpeg"
// ends in "peg" and does not. A path shorter than three characters is refused before the substring
// is taken.
bool IsStillPicture(const std::string& path) {
  if (path.size() < 3) return false;
  QString ext = QString::fromStdString(path.substr(path.size() - 3)).toUpper();
  return ext == QLatin1String("GIF") || ext == QLatin1String("BMP") || ext == QLatin1String("JPG");
}

// A missing picture leaves the background colour.
QImage LoadPicture(const std::string& path) {
  return !path.empty() && FileExists(path) ? QImage(QString::fromStdString(path)) : QImage();
}

// The lyric view's background; a missing picture leaves the one it has.
void SetViewPicture(DxView& view, const std::string& path) {
  if (!path.empty() && FileExists(path)) view.SET_BK_IMAGE(path, true);
}

}  // namespace

// Picks the screen for the monitor, or null when it should open as an ordinary window. With
// screens A (main), B and C, the stored name C gives C, A gives null, and an empty or unplugged
// name gives B, the first that isn't the main one. With A alone the result is null.
QScreen* MonitorTargetScreen(const QScreen* mainScreen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QString chosen = QString::fromStdString(Settings().MonitorScreen);
  if (!chosen.isEmpty()) {
    for (QScreen* s : screens) {
      // The main window's own screen named: the monitor opens as a window beside it.
      if (s->name() == chosen) return s != mainScreen ? s : nullptr;
    }
  }
  for (QScreen* s : screens) {
    if (s != mainScreen) return s;
  }
  return nullptr;
}

// The hour is not padded but the minute has two digits, so 9:05 gives " 9.05", a tab and then the
// countdown. The countdown is appended and not passed through arg, so a percent sign in it stays
// plain text.
QString MonitorClockText(const QTime& time, const QString& countDown) {
  return QStringLiteral(" %1.%2\t").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0')) + countDown;
}

KarMonitor::KarMonitor(MainWindowTexts texts, QWidget* parent) : QWidget(parent, Qt::Window), texts_(std::move(texts)) {
  Form_Load();
}

// The flag outlives the window, so it is cleared here for code that tests it before using the
// monitor.
KarMonitor::~KarMonitor() { Ui().KarMonitorOpen = false; }

// One-time setup, called from the constructor. Widgets are created first, then styled and placed,
// and signals are connected after that, so a request can't reach a widget that doesn't exist yet.
void KarMonitor::Form_Load() {
  const ProgramSettings& o = Settings();
  setWindowTitle(QStringLiteral("Karaoke Monitor"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Qt no longer clears the window before painting, so paintEvent has to cover the ground itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FirstActivation = true;
  MonitorKaraokeSurface().SetBackColor(o.BGcl);

  ImageCDG = new QLabel(this);
  ImageCDG->setScaledContents(true);
  ImageCDG->hide();
  PictureVideo = new video::VideoPicture(this);
  PictureVideo->hide();
  PictureLogVid = new QLabel(this);
  PictureLogVid->setAutoFillBackground(true);
  QPalette stripBack = PictureLogVid->palette();
  stripBack.setColor(QPalette::Window, QColor(12, 12, 12));
  PictureLogVid->setPalette(stripBack);
  PictureLogVid->resize(880, 60);
  PictureLogVid->hide();
  FrameBanner = new QFrame(this);
  ImageBANNER = new QLabel(FrameBanner);
  ImageBANNER->setScaledContents(true);
  ImageLogo = new QLabel(this);
  Logo2 = new QLabel(this);
  Logo2->setScaledContents(true);
  Logo2->resize(150, 64);
  Logo2->hide();
  ExProgressBar1 = new ExProgressBar(this);
  ExProgressBar1->resize(257, 21);
  ExProgressBar1->hide();
  TextTitleNext = TitleBox(this, 11.25, Qt::black, Qt::white);
  TextInfoCurrent = TitleBox(this, 11.25, Qt::black, Qt::white);
  TextExtraInfo = TitleBox(this, 14.25, QColor(235, 248, 254), QColor(36, 36, 36));
  TextExtraInfo->setGeometry(0, 0, 220, 28);
  MSfilesGrid = new QTableWidget(this);
  MSfilesGrid->setGeometry(0, 0, 880, 96);
  MSfilesGrid->horizontalHeader()->hide();
  MSfilesGrid->verticalHeader()->hide();
  MSfilesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSfilesGrid->setFocusPolicy(Qt::NoFocus);
  MSfilesGrid->hide();
  PictureScrollTxt = new MonitorScrollBar(this);
  PictureScrollTxt->monitorShown = [] { return bool(Ui().KarMonitorOpen); };
  ChordFlex = new ChordBar(this);
  ChordFlex->hide();
  ChordProgressBar = new ExProgressBar(this);
  ChordProgressBar->setObjectName(QStringLiteral("ChordProgressBar"));
  ChordProgressBar->hide();
  MelodyBarPICALL = new MelodyBar(this);
  MelodyBarPICALL->hide();
  MidiSheetCtl1 = new MidiSheetCtl(this);
  MidiSheetCtl1->hide();
  MidiSheetCtl1->Init_sheet(1);
  LeggioRTF = new QTextEdit(this);
  LeggioRTF->setReadOnly(true);
  LeggioRTF->setFocusPolicy(Qt::NoFocus);
  LeggioRTF->hide();
  // Shown or hidden, or its settings changed: the sheet's height moves the areas above it.
  connect(MidiSheetCtl1, &MidiSheetCtl::LayoutRequested, this, &KarMonitor::Form_Resize);
  // A provisional size for the lyric view. RSTimer1_Timer later fits it to the window.
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    DxViewK().Resize(primary->size().width(), primary->size().height());
  }
  // These children would receive a double click before the window does, so eventFilter watches
  // them. For the text box it is the viewport that gets the mouse events.
  for (QWidget* w : {static_cast<QWidget*>(ImageCDG), static_cast<QWidget*>(ImageBANNER),
                     static_cast<QWidget*>(ImageLogo), static_cast<QWidget*>(PictureVideo),
                     LeggioRTF->viewport()}) {
    w->installEventFilter(this);
  }

  SET_KARWINDOW_FONTS_AND_COLORS();
  const InterfacePictureSet& pictures = InterfacePictures();
  if (o.logmon && !pictures.logSynth.isNull()) {
    ImageLogo->setPixmap(QPixmap::fromImage(pictures.logSynth));
    ImageLogo->adjustSize();
  }
  Logo2->setPixmap(QPixmap::fromImage(pictures.SmallLogo));
  ImageBANNER->setPixmap(QPixmap::fromImage(pictures.BannerPicture));
  FrameBanner->setVisible(!pictures.BannerPicture.isNull());
  // The grid is laid out before the progress bar is placed, because the bar's position depends on
  // the column width.
  LayoutMonitorChordGrid();
  check_ChordProgressPos();
  CreateMonitorFont();
  // Set before the subtitles panel sets up the bar below, so a relayout requested by the bar can
  // reach this window.
  PictureScrollTxt->relayout = [this] { Form_Resize(); };
  // The bar comes back as it was left: the subtitles panel sets it up from its settings.
  if (o.scroen && ctrSottotitoli::Instance()) ctrSottotitoli::Instance()->SHOW_SUBTITLE(false);

  karaoke::KaraokeEvents& k = karaoke::Events();
  // Passing this as the receiver or context, here and below, makes Qt drop the connections when
  // the window is destroyed.
  connect(&k, &karaoke::KaraokeEvents::DrawMonitorRequested, this, &KarMonitor::DrawTick);
  connect(&k, &karaoke::KaraokeEvents::ReleaseMonitorFontRequested, this, [] { ReleaseMonitorFont(); });
  connect(&k, &karaoke::KaraokeEvents::MonitorSingStartBarRequested, this, &KarMonitor::SingStartBar);
  connect(&k, &karaoke::KaraokeEvents::HideMonitorSingMarkerRequested, this, [this] {
    KarMonitorState().circleText.Visible = false;
    update();
  });
  // A picture or PDF page song takes the window's ground: the logo and the CD+G give way.
  connect(&songs::Events(), &songs::SongsEvents::KaraokeMonitorPicturesHidden, this, [this] {
    // The state flag is cleared along with the widget; otherwise ShowRendererState would bring the
    // logo back after the next draw.
    KarMonitorState().ImageLogoVisible = false;
    ImageLogo->hide();
    ImageCDG->hide();
  });
  midi::MidiEvents& m = midi::Events();
  connect(&m, &midi::MidiEvents::SetKarMonitorBackgroundRequested, this, &KarMonitor::SetKarMonitorBackground);
  connect(&m, &midi::MidiEvents::HideMonitorVideoRequested, this, [this](bool withLogo) {
    PictureVideo->hide();
    if (!withLogo) return;
    KarMonitorState().ImageLogoVisible = false;
    ImageLogo->hide();
  });
  // The scrolling mode's start animation and cleared screen on the monitor's own lyric view.
  connect(&m, &midi::MidiEvents::FireKaraokeAnimationRequested, this, [](midi::LyricView view, int mode, int ms) {
    // The request names its view, so those meant for another view are ignored here.
    if (view == midi::LyricView::DxViewK && DxViewK().IS_RUNNING()) FireKaraokeAnimation(DxViewK(), mode, ms);
  });
  connect(&m, &midi::MidiEvents::ClearMonitorScreenRequested, this, [](int bgr) {
    if (DxViewK().IS_RUNNING()) DxViewK().CLEARSCREEN(bgr);
  });
  connect(&m, &midi::MidiEvents::HideMonitorLogo2Requested, this, [this] {
    Logo2->hide();
    KarMonitorState().Logo2Visible = false;
  });
  connect(&k, &karaoke::KaraokeEvents::ClearMonitorLyricViewRequested, this, [](int bgr) {
    // The widget-side flag must follow the view's visibility, since ShowRendererState uses it to
    // keep the logo hidden.
    DxViewK().SetVisible(true);
    KarMonitorState().DxViewVisible = true;
    DxViewK().CLEARSCREEN(bgr);
    DxViewK().ERASE_LINES();
  });
  ConnectChordGrid();
  ChordFlex->setVisible(o.Mel_mode3);
  ChordProgressBar->setBackColor(static_cast<uint32_t>(o.cbrc[2]));
  ChordProgressBar->setFillcolor(static_cast<uint32_t>(o.cbrc[1]));
  // Only the interval is set here. Form_Activate starts this timer and Unload stops it.
  RSTimer1.setInterval(100);
  connect(&RSTimer1, &QTimer::timeout, this, &KarMonitor::RSTimer1_Timer);
  // Requests a repaint 25 times a second, but only while the lyric view is visible.
  viewFrames_.setInterval(40);
  connect(&viewFrames_, &QTimer::timeout, this, [this] {
    if (DxViewK().Visible()) update();
  });
  viewFrames_.start();
  YTBTimer.setInterval(40);
  connect(&YTBTimer, &QTimer::timeout, this, &KarMonitor::YTBTimer_Timer);
  YTBTimer.start();
  resize(880, 506);
}

// The chord signals are shared with another grid; where they carry a monitor flag, requests
// without it are skipped here.
void KarMonitor::ConnectChordGrid() {
  karaoke::KaraokeEvents& k = karaoke::Events();
  connect(&k, &karaoke::KaraokeEvents::SyncMonitorChordGridRequested, this,
          [this](bool force) { ChordFlex->HighlightChordCell(force); });
  connect(&k, &karaoke::KaraokeEvents::ChordScrollStartRequested, this, [this](bool monitor) {
    if (monitor && ChordFlex->isVisible()) ChordFlex->StartScrolling();
  });
  connect(&k, &karaoke::KaraokeEvents::ChordProgressBarStartRequested, this, [this](bool, bool monitor, int ms) {
    if (!monitor || !ChordFlex->isVisible()) return;
    ChordProgressBar->show();
    int32_t duration = ms;
    ChordProgressBar->AutoClear(duration);
  });
  connect(&k, &karaoke::KaraokeEvents::ChordProgressBarHideRequested, this, [this](bool, bool monitor) {
    if (monitor) ChordProgressBar->hide();
  });
  // One handler serves both sources of the clear request, karaoke and MIDI.
  const auto clear = [this](bool repaint) { ChordFlex->ClearChordGrid(repaint); };
  connect(&k, &karaoke::KaraokeEvents::ClearChordGridRequested, this, clear);
  connect(&midi::Events(), &midi::MidiEvents::ClearChordGridRequested, this, clear);
}

// Hiding the grid takes its progress bar along. While the window itself is hidden, the layout
// steps are skipped.
void KarMonitor::ShowChordGrid(bool shown) {
  ChordFlex->setVisible(shown);
  if (!shown) ChordProgressBar->hide();
  if (!shown || !isVisible()) return;
  Form_Resize();
  ChordFlex->raise();
  // Forced, because the timer doesn't update a hidden grid and its highlighted cell may be out of
  // date.
  ChordFlex->HighlightChordCell(true);
}

void KarMonitor::LayoutMonitorChordGrid() { ChordFlex->LayoutChordGrid(frameGeometry().width()); }

// Puts the bar over the second column, just above the grid. With the grid at x 0, y 300 and
// columns 110 wide, the bar gets x 110, y 296, width 110 and height 4.
void KarMonitor::check_ChordProgressPos() {
  const int w = ChordFlex->ColumnWidth();
  ChordProgressBar->setGeometry(ChordFlex->x() + w, ChordFlex->y() - kChordProgressHeight, w, kChordProgressHeight);
  if (!Settings().Mel_mode3) ChordProgressBar->hide();
  else ChordProgressBar->raise();
}

void KarMonitor::ShowMelodyBar(bool shown) {
  // Avoids a full relayout when the bar is already in the requested state.
  if (MelodyBarPICALL->isVisible() == shown) return;
  MelodyBarPICALL->setVisible(shown);
  Form_Resize();
}

void KarMonitor::MirrorMelodyBar(const QImage& strip) {
  // Taken before SetPicture, which may change the height; the comparison at the end needs the old
  // value.
  const int before = MelodyBarPICALL->height();
  MelodyBarPICALL->SetPicture(strip);
  const int bar = PictureScrollTxt->isHidden() ? 0 : PictureScrollTxt->ScrollBarHeight;
  // Position 0 stands at the bottom, above the scrolling text bar if that isn't hidden: in a
  // window 506 high, a strip of 80 and a bar of 30 give y 396. Position 1 is the top, and other
  // values leave the strip where it is.
  switch (Settings().PosMelodybar) {
    case 0: MelodyBarPICALL->move(0, height() - MelodyBarPICALL->height() - bar); break;
    case 1: MelodyBarPICALL->move(0, 0); break;
    default: break;
  }
  MelodyBarPICALL->MoveCursor(kMelodyBarMargin);
  // A strip of another height moves the chord grid and the title boxes standing on it.
  if (MelodyBarPICALL->height() != before) Form_Resize();
}

void KarMonitor::MoveMelodyBar(int left, int cursor) {
  // Updates are held so that the strip and its cursor appear in their new places in one repaint,
  // not one after the other.
  MelodyBarPICALL->setUpdatesEnabled(false);
  MelodyBarPICALL->move(left, MelodyBarPICALL->y());
  MelodyBarPICALL->MoveCursor(cursor);
  MelodyBarPICALL->setUpdatesEnabled(true);
}

void KarMonitor::SET_SCROLLING_BAR(QString& text, bool show, const QFont* font, int32_t backColor,
                                   int32_t foreColor, int32_t speed, bool isTemp) {
  PictureScrollTxt->SetScrollingBar(text, show, font, backColor, foreColor, speed, isTemp);
}

// Reads the settings afresh on each call, so calling it again after a change restyles the window.
// The progress bar must already exist.
void KarMonitor::SET_KARWINDOW_FONTS_AND_COLORS() {
  const ProgramSettings& o = Settings();
  ApplyMonitorWindowFont();
  StyleLyricView(DxViewK(), MonitorKaraokeSurface());
  ExProgressBar1->setBorderColor(static_cast<uint32_t>(o.OutColorShadow));
  ExProgressBar1->setBackColor(static_cast<uint32_t>(o.ScLineCol));
  ExProgressBar1->setFillcolor(static_cast<uint32_t>(o.ColoreKaraoke[0]));
}

void KarMonitor::ShowOnScreen(const QScreen* mainScreen) {
  QScreen* target = MonitorTargetScreen(mainScreen);
  // No second screen to fill: the monitor opens as a normal window with its current flags.
  if (!target) {
    show();
    return;
  }
  // Where the compositor places windows itself, full screen on the chosen output still holds.
  setWindowFlag(Qt::FramelessWindowHint, true);
  setScreen(target);
  setGeometry(target->geometry());
  showFullScreen();
}

// Activation follows the base handler, when the window already counts as visible; Form_Activate
// relies on that.
void KarMonitor::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Form_Activate();
}

// Brings the window into use each time it is shown. Steps that belong to opening are guarded by
// flags, so being shown again while open doesn't repeat them.
void KarMonitor::Form_Activate() {
  ProgramSettings& o = Settings();
  if (o.FixedKmon && FirstActivation) {
    MonitorKaraokeSurface().SetBackgroundPicture(LoadPicture(o.ImageKar));
  }
  // Must run before the flag is set below: a clear flag means the monitor is just being opened and
  // needs its background.
  if (!Ui().KarMonitorOpen) SetKarMonitorBackground(false);
  if (IsAudioPlaying() && CurrentSongKind() == kVideoSong && !o.NonNint2ndVideo) PictureVideo->show();
  if (isVisible() && !RSTimer1.isActive()) RSTimer1.start();
  // Done once for the life of the window. Unload leaves ViewStarted set, so reopening keeps the
  // view that was started.
  if (isVisible() && !ViewStarted) StartLyricView();
  Ui().KarMonitorOpen = isVisible();
  FirstActivation = false;
}

// Starts the window's lyric view, or switches away from the mode that needs it when the view can't
// be used.
void KarMonitor::StartLyricView() {
  ProgramSettings& o = Settings();
  DxView& view = DxViewK();
  // The view stays hidden until the scrolling mode shows it, so no other mode is covered.
  if (!Shell().SafeMode && !Ui().DxViewUnusable) {
    // The tb:: prefix is needed, because the member function of the same name hides the free one.
    tb::StartLyricView(view, FileExists(o.ImageKar) ? o.ImageKar : std::string(), true);
    int32_t logoOffset = 0;
    view.SET_YLOGOOFFSET(logoOffset);
  }
  // Tested again after the start attempt, so a view found unusable by then is handled as well.
  // Scrolling mode depends on this view, so the setting itself is changed to the four-line mode.
  if (Ui().DxViewUnusable) {
    view.SetVisible(false);
    KarMonitorState().DxViewVisible = false;
    if (o.KaraokeMonitorMode == kMonitorScrollingMode) o.KaraokeMonitorMode = kMonitorFourLinesMode;
  }
  // The final size is left to RSTimer1_Timer. ViewStarted is set even when the view wasn't
  // started, so the attempt isn't repeated.
  ViewSizePending = true;
  ViewStarted = true;
}

// Puts the window away without destroying it. Clearing KarMonitorOpen and setting FirstActivation
// again make the next Form_Activate reload the background as on a first opening.
void KarMonitor::Unload() {
  ReleaseMonitorFont();
  Ui().KarMonitorOpen = false;
  hide();
  RSTimer1.stop();
  FirstActivation = true;
}

void KarMonitor::closeEvent(QCloseEvent* e) {
  // Asked before Unload, while nothing has changed yet. A missing callback counts as the main
  // window not being shown.
  const bool mainShown = texts_.mainWindowVisible && texts_.mainWindowVisible();
  Unload();
  // With the main window still shown, the monitor is already hidden and its object stays for the
  // next opening. Otherwise Qt may finish the close.
  if (mainShown) e->ignore();
  else e->accept();
}

// Switches between a framed window and a frameless full screen. Changing a window flag makes Qt
// hide the window, so each branch has to end with a show call.
void KarMonitor::SwitchBorder() {
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    setWindowFlag(Qt::FramelessWindowHint, false);
    showNormal();
  } else {
    setWindowFlag(Qt::FramelessWindowHint, true);
    showFullScreen();
  }
}

void KarMonitor::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  SwitchBorder();
}

bool KarMonitor::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    SwitchBorder();
    // The event is consumed here. Passed on, it could reach the window's own double click handler
    // and switch the border straight back.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

// Paints from back to front: the monitor surface, the lyric view's frame, the web video and the
// marker ball. A later layer covers the earlier ones, so the order decides what is seen.
void KarMonitor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, MonitorKaraokeSurface().Image());
  const DxView& view = DxViewK();
  if (view.Visible() && !view.Frame().isNull()) {
    // The area below the banner is filled: with a height of 506 and a banner of 60 it is 446 high.
    // The max keeps the height from going negative when the window is lower than the banner.
    p.drawImage(QRect(0, BannerHeight, width(), std::max(height() - BannerHeight, 0)), view.Frame());
  }
  if (!webVideo_.isNull()) {
    p.drawImage(QRect(0, BannerHeight, width(), std::max(height() - BannerHeight, 0)), webVideo_);
  }
  const SingMarkerShape& ball = KarMonitorState().circleText;
  if (ball.Visible) {
    p.setPen(Qt::NoPen);
    p.setBrush(Colour(ball.FillColor));
    p.drawEllipse(ball.left, ball.top, ball.width, ball.height);
  }
}

void KarMonitor::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

// Drawing comes first because it may change the state that ShowRendererState then copies to the
// widgets. The update call queues the repaint.
void KarMonitor::DrawTick(int mode) {
  DrawKarMonitor(mode);
  ShowRendererState();
  update();
}

void KarMonitor::ShowRendererState() {
  const MonitorRenderState& m = KarMonitorState();
  // The lyric view covers the logo wherever it shows.
  const bool logo = m.ImageLogoVisible && !m.DxViewVisible;
  // Visibility is set only when it differs, since this runs on each draw.
  if (ImageLogo->isVisible() != logo) ImageLogo->setVisible(logo);
  const bool logo2 = m.Logo2Visible && m.MonitorSmallLogoFits;
  if (Logo2->isVisible() != logo2) Logo2->setVisible(logo2);
  // Works one way: the CD+G image is hidden here but never shown again by this method.
  if (m.SongPicturesHidden && ImageCDG->isVisible()) ImageCDG->hide();
}

// A time of 0 means stop and hide. Any other value places the bar before showing it, so it doesn't
// flash at its old position, and then lets it run for that many milliseconds.
void KarMonitor::SingStartBar(int ms) {
  if (ms == 0) {
    ExProgressBar1->hide();
    return;
  }
  PlaceSingStartBar();
  ExProgressBar1->show();
  int32_t run = ms;
  ExProgressBar1->AutoClear(run);
}

// Chooses the background in order of preference: the song's own picture, then the picture from the
// settings. Depending on the mode it goes to the drawn surface, to the lyric view or to both.
void KarMonitor::SetKarMonitorBackground(bool force) {
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  DxView& view = DxViewK();
  const bool scrolling = o.KaraokeMonitorMode == kMonitorScrollingMode;
  // Done before the early return below, so leaving scrolling mode hides the view even while the
  // logo is showing. Until the timer has marked the view ready, it is left alone here.
  if (!scrolling && m.MonitorDxViewReady) {
    view.SetVisible(false);
    m.DxViewVisible = false;
  }
  if (!force && Ui().LogoVisible) return;
  KaraokeSurface& s = MonitorKaraokeSurface();
  const std::string& picture = DocumentSongs().SongPicturePath;
  // The song's picture is used only if the file exists and the mode is 0 or 1. If it then turns
  // out not to be a still picture, the current background stays.
  if (!picture.empty() && FileExists(picture) && o.MediaImgMode <= 1) {
    if (IsStillPicture(picture)) {
      const SongKind kind = CurrentSongKind();
      // In scrolling mode the lyric view covers the surface, so a MIDI or audio song's picture
      // must go into the view. With a linked PDF, or for other kinds of song, it goes to the
      // surface.
      if (!scrolling || (kind != kMidiSong && kind != kAudioSong) || Ui().SongHasLinkedPdf) {
        s.SetBackgroundPicture(LoadPicture(picture));
      } else {
        SetViewPicture(view, picture);
      }
    }
  } else if (scrolling) {
    SetViewPicture(view, o.ImageKar);
    if (o.FixedKmon) s.SetBackgroundPicture(LoadPicture(o.ImageKar));
  } else {
    s.SetBackgroundPicture(LoadPicture(o.ImageKar));
  }
  // Redrawing the whole surface wipes the lyrics drawn on it, so all slots are marked for drawing
  // again.
  s.RedrawRect({0, 0, s.Width(), s.Height()});
  Lyrics().SlotRedraw.fill(true);
  update();
}

// Returns the window to its idle look. With a fixed background only the layout is renewed;
// otherwise the large logo replaces the small one and the picture may be cleared.
void KarMonitor::ShowSongStopped(bool clearPicture) {
  MonitorRenderState& m = KarMonitorState();
  if (PictureVideo->isVisible()) PictureVideo->hide();
  if (Settings().FixedKmon) {
    LayoutKarMonitorArea();
  } else {
    m.ImageLogoVisible = true;
    ImageLogo->show();
    m.Logo2Visible = false;
    Logo2->hide();
    if (clearPicture) {
      // The song's text goes with the picture: the ground shows alone.
      KaraokeSurface& s = MonitorKaraokeSurface();
      // An empty image removes the picture and leaves the background colour, which the redraw then
      // brings to the surface.
      s.SetBackgroundPicture(QImage());
      s.RedrawRect({0, 0, s.Width(), s.Height()});
    }
  }
  DxView& view = DxViewK();
  if (view.Visible()) {
    view.SetVisible(false);
    m.DxViewVisible = false;
  }
  SingStartBar(0);
  update();
}

// Polls every 100 ms for what arrives without a signal: titles, clock, settings and delayed
// layout. The callbacks in texts_ are optional, so each is tested before it is called.
void KarMonitor::RSTimer1_Timer() {
  const ProgramSettings& o = Settings();
  Ui().KarMonitorOpen = isVisible();
  // A pending layout waits until no mouse button is held, so it isn't redone in the middle of a
  // drag.
  if (LayoutPending && GetMouseButtons() == 0) {
    LayoutPending = false;
    Form_Resize();
  }
  if (o.SongListInKarmon && texts_.songListShown && !texts_.songListShown()) MSfilesGrid->hide();
  const QString next = texts_.nextTitle ? texts_.nextTitle() : QStringLiteral("STOP");
  // "STOP" is the value for no next title, so the box is hidden instead of showing it.
  if (next != QLatin1String("STOP") && o.showKmonpr != 0) {
    if (TextTitleNext->isHidden()) TextTitleNext->show();
    // The text is set only when it has changed, which saves a repaint on each tick.
    if (TextTitleNext->text() != next) TextTitleNext->setText(next);
  } else if (!TextTitleNext->isHidden()) {
    TextTitleNext->hide();
  }
  if (o.kmoninfo != 0) {
    if (TextInfoCurrent->isHidden()) TextInfoCurrent->show();
    const QString info = texts_.keyAndTitle ? texts_.keyAndTitle() : QString();
    if (TextInfoCurrent->text() != info) TextInfoCurrent->setText(info);
  } else if (!TextInfoCurrent->isHidden()) {
    TextInfoCurrent->hide();
  }
  if (ChordFlex->isVisible()) ChordFlex->HighlightChordCell(false);
  // The view is fitted to the window some ticks after its start, which gives the window time to
  // reach its final size. Counting from 0, the sixth tick does it, after about half a second. The
  // view is then hidden and marked ready, which lets SetKarMonitorBackground manage it.
  if (ViewSizePending) {
    if (ViewSizeTicks > kViewFitTicks) {
      DxViewK().Resize(width(), height());
      DxViewK().SetVisible(false);
      KarMonitorState().DxViewVisible = false;
      ViewSizePending = false;
      KarMonitorState().MonitorDxViewReady = true;
      ViewSizeTicks = 0;
    }
    ++ViewSizeTicks;
  }
  TextExtraInfo->setVisible(o.extrkmn);
  if (o.extrkmn) {
    const QString clock = MonitorClockText(QTime::currentTime(), texts_.countDown ? texts_.countDown() : QString());
    if (TextExtraInfo->text() != clock) TextExtraInfo->setText(clock);
  }
  // Runs once, on the first tick, when loading and activation are over.
  if (!MelBarModeApplied) {
    if (texts_.setMelBarMode) texts_.setMelBarMode();
    MelBarModeApplied = true;
  }
}

// Fetches a picture every 40 ms from one of two sources: the browser area for web videos, or the
// video player for video songs and songs with a linked video.
void KarMonitor::YTBTimer_Timer() {
  const ProgramSettings& o = Settings();
  const SongKind kind = CurrentSongKind();
  // A web video shows on the monitor as the main window's browser shows it.
  QImage web = kind == kWebVideoSong && texts_.webVideoArea ? texts_.webVideoArea() : QImage();
  // The second test lets one more pass through after the web video ends, so the empty image
  // replaces the last frame and the repaint removes it.
  if (!web.isNull() || !webVideo_.isNull()) {
    webVideo_ = std::move(web);
    update();
  }
  const bool ffControl = !o.Tbffmode;
  if (!ffControl || !FfControl || o.NonNint2ndVideo) return;
  if (kind != kVideoSong && !SongFacts().LinkedVideo()) return;
  const int state = FfControl->PlayState();
  // In play states 4 and 5 no frame is fetched, and PictureVideo is left as it is.
  if (state == 4 || state == 5) return;
  const QImage frame = FfControl->CurrentFrame();
  // A player without a frame yet must not replace the picture already shown.
  if (frame.isNull()) return;
  PictureVideo->ShowFrame(frame);
}

}  // namespace tb
