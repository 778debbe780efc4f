#include "app/karaoke_monitor.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QHeaderView>
#include <QTableWidget>
#include <QTime>

#include <mutex>

#include "app/controls/ex_progress_bar.h"
#include "app/monitor_scroll_bar.h"
#include "app/subtitles_panel.h"
#include "app/window_helpers.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/monitor_drawing.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "songs/document_state.h"

namespace tb {
namespace {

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

QColor Colour(int32_t bgr) { return forms::Bgr(static_cast<uint32_t>(bgr)); }

bool IsStillPicture(const std::string& path) {
  if (path.size() < 3) return false;
  QString ext = QString::fromStdString(path.substr(path.size() - 3)).toUpper();
  return ext == QLatin1String("GIF") || ext == QLatin1String("BMP") || ext == QLatin1String("JPG");
}

// A missing picture leaves the background colour.
QImage LoadPicture(const std::string& path) {
  return !path.empty() && FileExists(path) ? QImage(QString::fromStdString(path)) : QImage();
}

}  // namespace

QScreen* MonitorTargetScreen(const QScreen* mainScreen) {
  for (QScreen* s : QGuiApplication::screens()) {
    if (s != mainScreen) return s;
  }
  return nullptr;
}

QString MonitorClockText(const QTime& time, const QString& countDown) {
  return QStringLiteral(" %1.%2\t").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0')) + countDown;
}

KarMonitor::KarMonitor(MainWindowTexts texts, QWidget* parent) : QWidget(parent, Qt::Window), texts_(std::move(texts)) {
  Form_Load();
}

KarMonitor::~KarMonitor() { Ui().KarMonitorOpen = false; }

void KarMonitor::Form_Load() {
  const ProgramSettings& o = Settings();
  setWindowTitle(QStringLiteral("Karaoke Monitor"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_OpaquePaintEvent);
  FirstActivation = true;
  MonitorKaraokeSurface().SetBackColor(o.BGcl);

  ImageCDG = new QLabel(this);
  ImageCDG->setScaledContents(true);
  ImageCDG->hide();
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
  for (QWidget* w : {static_cast<QWidget*>(ImageCDG), static_cast<QWidget*>(ImageBANNER),
                     static_cast<QWidget*>(ImageLogo)}) {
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
  CreateMonitorFont();
  PictureScrollTxt->relayout = [this] { Form_Resize(); };
  // The bar comes back as it was left: the subtitles panel sets it up from its settings.
  if (o.scroen && ctrSottotitoli::Instance()) ctrSottotitoli::Instance()->SHOW_SUBTITLE(false);

  karaoke::KaraokeEvents& k = karaoke::Events();
  connect(&k, &karaoke::KaraokeEvents::DrawMonitorRequested, this, &KarMonitor::DrawTick);
  connect(&k, &karaoke::KaraokeEvents::ReleaseMonitorFontRequested, this, [] { ReleaseMonitorFont(); });
  connect(&k, &karaoke::KaraokeEvents::MonitorSingStartBarRequested, this, &KarMonitor::SingStartBar);
  connect(&k, &karaoke::KaraokeEvents::HideMonitorSingMarkerRequested, this, [this] {
    KarMonitorState().circleText.Visible = false;
    update();
  });
  midi::MidiEvents& m = midi::Events();
  connect(&m, &midi::MidiEvents::SetKarMonitorBackgroundRequested, this, &KarMonitor::SetKarMonitorBackground);
  connect(&m, &midi::MidiEvents::HideMonitorLogo2Requested, this, [this] {
    Logo2->hide();
    KarMonitorState().Logo2Visible = false;
  });
  RSTimer1.setInterval(100);
  connect(&RSTimer1, &QTimer::timeout, this, &KarMonitor::RSTimer1_Timer);
  resize(880, 506);
}

void KarMonitor::SET_SCROLLING_BAR(QString& text, bool show, const QFont* font, int32_t backColor,
                                   int32_t foreColor, int32_t speed, bool isTemp) {
  PictureScrollTxt->SetScrollingBar(text, show, font, backColor, foreColor, speed, isTemp);
}

void KarMonitor::SET_KARWINDOW_FONTS_AND_COLORS() {
  const ProgramSettings& o = Settings();
  ApplyMonitorWindowFont();
  ExProgressBar1->setBorderColor(static_cast<uint32_t>(o.OutColorShadow));
  ExProgressBar1->setBackColor(static_cast<uint32_t>(o.ScLineCol));
  ExProgressBar1->setFillcolor(static_cast<uint32_t>(o.ColoreKaraoke[0]));
}

void KarMonitor::ShowOnScreen(const QScreen* mainScreen) {
  QScreen* target = MonitorTargetScreen(mainScreen);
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

void KarMonitor::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Form_Activate();
}

void KarMonitor::Form_Activate() {
  ProgramSettings& o = Settings();
  if (o.FixedKmon && FirstActivation) {
    MonitorKaraokeSurface().SetBackgroundPicture(LoadPicture(o.ImageKar));
  }
  if (!Ui().KarMonitorOpen) SetKarMonitorBackground(false);
  if (isVisible() && !RSTimer1.isActive()) {
    RSTimer1.start();
    // The monitor has no lyric view of its own: the scrolling mode gives way to four lines.
    if (o.KaraokeMonitorMode == kMonitorScrollingMode) o.KaraokeMonitorMode = kMonitorFourLinesMode;
  }
  Ui().KarMonitorOpen = isVisible();
  FirstActivation = false;
}

void KarMonitor::Unload() {
  ReleaseMonitorFont();
  Ui().KarMonitorOpen = false;
  hide();
  RSTimer1.stop();
  FirstActivation = true;
}

void KarMonitor::closeEvent(QCloseEvent* e) {
  const bool mainShown = texts_.mainWindowVisible && texts_.mainWindowVisible();
  Unload();
  if (mainShown) e->ignore();
  else e->accept();
}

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
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void KarMonitor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, MonitorKaraokeSurface().Image());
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

void KarMonitor::DrawTick(int mode) {
  DrawKarMonitor(mode);
  ShowRendererState();
  update();
}

void KarMonitor::ShowRendererState() {
  const MonitorRenderState& m = KarMonitorState();
  if (ImageLogo->isVisible() != m.ImageLogoVisible) ImageLogo->setVisible(m.ImageLogoVisible);
  const bool logo2 = m.Logo2Visible && m.MonitorSmallLogoFits;
  if (Logo2->isVisible() != logo2) Logo2->setVisible(logo2);
  if (m.SongPicturesHidden && ImageCDG->isVisible()) ImageCDG->hide();
}

void KarMonitor::SingStartBar(int ms) {
  if (ms == 0) {
    ExProgressBar1->hide();
    return;
  }
  ExProgressBar1->show();
  int32_t run = ms;
  ExProgressBar1->AutoClear(run);
}

void KarMonitor::SetKarMonitorBackground(bool force) {
  const ProgramSettings& o = Settings();
  if (!force && Ui().LogoVisible) return;
  KaraokeSurface& s = MonitorKaraokeSurface();
  const std::string& picture = DocumentSongs().SongPicturePath;
  if (!picture.empty() && FileExists(picture) && o.MediaImgMode <= 1) {
    if (IsStillPicture(picture)) s.SetBackgroundPicture(LoadPicture(picture));
  } else {
    s.SetBackgroundPicture(LoadPicture(o.ImageKar));
  }
  s.RedrawRect({0, 0, s.Width(), s.Height()});
  Lyrics().SlotRedraw.fill(true);
  update();
}

void KarMonitor::RSTimer1_Timer() {
  const ProgramSettings& o = Settings();
  Ui().KarMonitorOpen = isVisible();
  if (LayoutPending && GetMouseButtons() == 0) {
    LayoutPending = false;
    Form_Resize();
  }
  if (o.SongListInKarmon && texts_.songListShown && !texts_.songListShown()) MSfilesGrid->hide();
  const QString next = texts_.nextTitle ? texts_.nextTitle() : QStringLiteral("STOP");
  if (next != QLatin1String("STOP") && o.showKmonpr != 0) {
    if (TextTitleNext->isHidden()) TextTitleNext->show();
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
  TextExtraInfo->setVisible(o.extrkmn);
  if (o.extrkmn) {
    const QString clock = MonitorClockText(QTime::currentTime(), texts_.countDown ? texts_.countDown() : QString());
    if (TextExtraInfo->text() != clock) TextExtraInfo->setText(clock);
  }
}

}  // namespace tb
