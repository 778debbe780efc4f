// The lyric area: the lyrics on the window's own surface over its background and the song's
// picture, the notice line at the centre and the keyboard sink.
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/status_bar_panel.h"
#include "app/mainw/window_look.h"
#include "core/shell_state.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_surface.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/video_lyric_strip.h"
#include "karaoke/view/video_strip_label.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/interface_pictures.h"
#include "settings/karaoke_background.h"
#include "settings/derived_settings.h"
#include "settings/picture_helpers.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {

using namespace look;

void LyricAreaPanel::Create(QWidget* window, const QWidget* bottom, const StatusBarPanel& status) {
  window_ = window;
  bottom_ = bottom;
  status_ = &status;
  LabelSave = MakeLabel(window, {}, {212, 280, 600, 28}, kNoticeText, 12, true);
  LabelSave->setAlignment(Qt::AlignCenter);
  LabelSave->hide();
  textsave = new QLineEdit(window);
  textsave->setGeometry(212, 312, 600, 24);
  textsave->hide();
  Picture1 = MakeImage(window, {-2000, 0, 16, 16});
  Picture1->setFocusPolicy(Qt::StrongFocus);
  for (QWidget* w : {static_cast<QWidget*>(ImageLogo), static_cast<QWidget*>(Picture1)}) w->installEventFilter(this);
  ConnectEvents();
}

void LyricAreaPanel::ConnectEvents() {
  midi::MidiEvents& mev = midi::Events();
  // The count-in's and the start delay's waiting texts: in the text box over the video and
  // lyric views, or on the notice line.
  connect(&mev, &midi::MidiEvents::WaitTextShown, this, [this](const std::string& text, bool inTextBox) {
    const QString shown = QString::fromStdString(text);
    if (inTextBox) {
      textsave->setText(shown);
      textsave->show();
    } else {
      LabelSave->setText(shown);
      LabelSave->show();
    }
  });
  connect(&mev, &midi::MidiEvents::WaitTextHidden, this, [this](bool inTextBox) {
    if (inTextBox) textsave->hide();
    else LabelSave->hide();
  });
  connect(&songs::Events(), &songs::SongsEvents::MainPictureCleared, this, [this] {
    Picture = QImage();
    ShowKaraokeBackground();
  });
  // The random picture drawn for a song without one of its own: its background from now on.
  connect(&mev, &midi::MidiEvents::LoadDefaultBackgroundRequested, this, [this](const std::string& path) {
    if (!LoadDefaultBackground(path)) return;
    Ui().CurrentBackground = path;
    ShowKaraokeBackground();
  });
  // A song's start without a picture of its own: the default background in place of the
  // song's before, beside the mixer when it shows. Its crop is the setting's, read as it is
  // fitted again.
  connect(&mev, &midi::MidiEvents::ShowBackgroundRequested, this, [this](int, int margin) {
    Picture = QImage();
    backgroundMargin_ = margin;
    ShowKaraokeBackground();
  });
  connect(&mev, &midi::MidiEvents::ShowSongPictureRequested, this,
          [this](const std::string& path, int crop, int margin) {
            SetSongPicture(QString::fromStdString(path), crop, margin);
          });
  connect(&mev, &midi::MidiEvents::HideImageLogoRequested, this, [this] { ShowLogo(false); });
  connect(&mev, &midi::MidiEvents::SetDxView1RunningRequested, this, [](bool on) { DxView1().SET_RUN_ONOFF(on); });
  connect(&mev, &midi::MidiEvents::SetDxView1BackgroundRequested, this,
          [](const std::string& path) { DxView1().SET_BK_IMAGE(path, true); });
  // The view draws and scrolls on its own timer: its frames are shown as they come, and the
  // window's own lyrics again once it hides.
  viewFrames_.setInterval(40);
  connect(&viewFrames_, &QTimer::timeout, this, [this] {
    if (DxView1().Visible()) window_->update();
  });
  connect(&DxView1(), &DxView::OnHide, this, [this] { window_->update(); });
  // Outside the scrolling mode the first activation leaves the view unstarted until it shows.
  connect(&DxView1(), &DxView::OnShow, this, [this] {
    if (!Ui().DxViewStarted && !Shell().SafeMode && !Ui().DxViewUnusable) StartLyricView();
  });
  // Another display mode chosen: the view gives the area back to the window's own lyrics.
  connect(&karaoke::Events(), &karaoke::KaraokeEvents::HideDxViewRequested, this, [] { SetLyricViewShown(false); });
  connect(&karaoke::Events(), &karaoke::KaraokeEvents::VideoLyricStripsDrawn, this,
          [this] { ShowVideoStrip(*PictureLogVid, MainVideoStripSurface()); });
}

void LyricAreaPanel::StartLyricView() {
  DxView& view = DxView1();
  view.Resize(window_->width(), window_->height());
  tb::StartLyricView(view, InterfacePictures().KaraokeBackgroundPath, false);
  Ui().DxViewStarted = true;
  viewFrames_.start();
}

QSize LyricAreaPanel::PictureArea() const {
  return {window_->width(), window_->height() - (bottom_->height() - status_->Height())};
}

QImage LyricAreaPanel::FittedToArea(QImage picture, int crop, int leftOffset) const {
  const QSize area = PictureArea();
  if (picture.isNull() || !ResizePicture(picture, area.width(), area.height(), crop, leftOffset)) return {};
  return picture;
}

LyricAreaPanel::BackgroundFit LyricAreaPanel::PresentBackgroundFit() const {
  const KaraokeSurface& surface = MainKaraokeSurface();
  return {PictureArea(),
          BackgroundCropPercent(),
          backgroundMargin_,
          PresentPictureFitRules(),
          InterfacePictures().KaraokeBackgroundPath,
          QSize(surface.Width(), surface.Height()),
          Settings().BGcl};
}

void LyricAreaPanel::FitDefaultBackgroundAhead() {
  fitAhead_ = PresentBackgroundFit();
  // The surface takes the window's size at the show.
  fitAhead_.surface = window_->size();
  // The picture is decoded on the worker under its own lock, and kept for the show to find.
  behindAhead_ = std::async(std::launch::async, [fit = fitAhead_] {
    QImage picture = InterfacePictures().KaraokeBackgroundPicture.Image();
    if (picture.isNull() ||
        !ResizePicture(picture, fit.area.width(), fit.area.height(), fit.crop, fit.leftOffset, fit.rules))
      return QImage();
    return BehindLyrics(picture, fit.surface, fit.back);
  });
}

void LyricAreaPanel::SetSongPicture(const QString& path, int crop, int leftOffset) {
  Picture = FittedToArea(QImage(path), crop, leftOffset);
  ShowKaraokeBackground();
}

// Erasing a line of the lyrics repaints what lies behind it.
void LyricAreaPanel::ShowKaraokeBackground() {
  SetSurfaceBackground();
  KaraokeSurface& surface = MainKaraokeSurface();
  surface.RedrawRect({0, 0, surface.Width(), surface.Height()});
  RedrawLyrics();
}

bool LyricAreaPanel::HasBackground() const {
  return !Picture.isNull() || !InterfacePictures().KaraokeBackgroundPicture.isNull();
}

QImage LyricAreaPanel::BehindLyrics(const QImage& picture, QSize surface, int32_t back) {
  QImage behind(surface, QImage::Format_RGB32);
  behind.fill(forms::Bgr(uint32_t(back)));
  QPainter(&behind).drawImage(0, 0, picture);
  return behind;
}

QImage LyricAreaPanel::DefaultBackgroundBehind() {
  InterfacePicture& background = InterfacePictures().KaraokeBackgroundPicture;
  // A background made ahead is taken once, and only while nothing it depends on has changed.
  const BackgroundFit present = PresentBackgroundFit();
  const bool ahead = behindAhead_.valid() && fitAhead_ == present;
  QImage behind = behindAhead_.valid() ? behindAhead_.get() : QImage();
  if (!ahead) {
    const QImage fitted = FittedToArea(background.Image(), present.crop, present.leftOffset);
    behind = fitted.isNull() ? QImage() : BehindLyrics(fitted, present.surface, present.back);
  }
  // Until the next fit only the fitted copy is drawn: the picture's file, some kilobytes,
  // stands in for its pixels, megabytes.
  background.KeepFileBytesOnly();
  return behind;
}

void LyricAreaPanel::SetSurfaceBackground() {
  KaraokeSurface& surface = MainKaraokeSurface();
  surface.SetBackColor(Settings().BGcl);
  surface.SetBackgroundPicture(Picture.isNull() ? DefaultBackgroundBehind()
                                                : BehindLyrics(Picture, QSize(surface.Width(), surface.Height()), Settings().BGcl));
}

void LyricAreaPanel::RedrawLyrics() {
  RedrawLyricSlots();
  window_->update();
}

void LyricAreaPanel::ResizeKaraokeSurface() {
  KaraokeSurface& surface = MainKaraokeSurface();
  if (surface.Width() == window_->width() && surface.Height() == window_->height()) return;
  // A colour alone is set before the new image is made, which is then painted once; a picture
  // is fitted to the new size after it.
  const bool picture = HasBackground();
  if (!picture) SetSurfaceBackground();
  surface.Resize(window_->width(), window_->height());
  if (!picture) RedrawLyrics();
  else ShowKaraokeBackground();
  SetKaraokeFontStep();
}

// Only the lyric rows change from tick to tick: the controls over the rest stay unpainted.
void LyricAreaPanel::UpdateKaraokeRows() {
  QRect rows;
  for (const KaraokeRect& r : KarFrame().KaraokeRow) rows |= QRect(0, r.top, window_->width(), r.bottom - r.top);
  if (!rows.isEmpty()) window_->update(rows.adjusted(0, -4, 0, 4));
}

void LyricAreaPanel::Paint(QPainter& painter, const QRect& rect) const {
  const QImage& lyrics = MainKaraokeSurface().Image();
  if (lyrics.width() == window_->width() && lyrics.height() == window_->height()) {
    painter.drawImage(rect, lyrics, rect);
  } else {
    // Until the surface has the window's size, the window's colour lies behind the picture.
    painter.fillRect(rect, window_->palette().window());
    if (!Picture.isNull()) painter.drawImage(0, 0, Picture);
  }
  const DxView& view = DxView1();
  if (view.Visible() && !view.Frame().isNull()) painter.drawImage(window_->rect(), view.Frame());
}

bool LyricAreaPanel::LogoShown() const { return !ImageLogo->isHidden(); }

void LyricAreaPanel::CreateLogo(QWidget* window) { ImageLogo = MakeImage(window, {312, 225, 400, 150}); }

void LyricAreaPanel::CreateLogStrip(QWidget* window) {
  PictureLogVid = MakeImage(window, {0, 53, 1024, 60});
  PictureLogVid->hide();
}

// The engines read whether the logo covers the area from the UI state.
void LyricAreaPanel::ShowLogo(bool shown) {
  ImageLogo->setVisible(shown);
  Ui().LogoVisible = shown;
}

void LyricAreaPanel::FocusSink() {
  if (Picture1) Picture1->setFocus();
}

void LyricAreaPanel::SetNoticeColour(uint32_t bgr) {
  QPalette p = LabelSave->palette();
  p.setColor(QPalette::WindowText, forms::Bgr(bgr));
  LabelSave->setPalette(p);
}

void LyricAreaPanel::FocusSinkIfShown() {
  if (Picture1->isVisible()) Picture1->setFocus();
}

void LyricAreaPanel::KeysBack() {
  if (window_ && window_->isVisible()) FocusSink();
}

void LyricAreaPanel::CreateSecondTrackFrame(QWidget* window) {
  Frame2ndTrack = MakeFrame(window, {8, 403, 360, 120}, kFrameBack);
  Frame2ndTrack->hide();
}

void LyricAreaPanel::HoldOnSecondTrack(QWidget* control) {
  const QRect place = control->geometry();
  control->setParent(Frame2ndTrack);
  control->setGeometry(place);
  control->show();
}

bool LyricAreaPanel::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (watched == ImageLogo && type == QEvent::MouseButtonDblClick) {
    emit LogoDoubleClicked();
    return true;
  }
  if (watched != Picture1) return QObject::eventFilter(watched, e);
  if (type == QEvent::FocusIn) emit SinkFocused();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  const auto* k = static_cast<QKeyEvent*>(e);
  if (type == QEvent::KeyPress) emit SinkKeyDown(k->key());
  if ((type == QEvent::KeyPress || !k->isAutoRepeat()) && k->key() == Qt::Key_P &&
      (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    emit TalkOverKey(type == QEvent::KeyPress);
  }
  return false;
}

void LyricAreaPanel::PlaceCentred(int width, int height) {
  ImageLogo->move(Whole(width / 2.0 - ImageLogo->width() / 2.0), Whole(height / 2.0 - ImageLogo->height() / 2.0));
  ImageLogo->update();
  MoveLeft(LabelSave, Whole(width / 2.0 - LabelSave->width() / 2.0));
  MoveLeft(textsave, LabelSave->x());
}

void LyricAreaPanel::PlaceSecondTrack(int bottom) { MoveTop(Frame2ndTrack, bottom - Frame2ndTrack->height() - 2); }

void LyricAreaPanel::PlaceLogStrip(int32_t mode, int statusHeight, int bottom) {
  if (mode == 1) MoveTop(PictureLogVid, statusHeight);
  if (mode == 0) MoveTop(PictureLogVid, bottom - PictureLogVid->height());
  MoveLeft(Picture1, -2000);
}

void LyricAreaPanel::ShowLogStrip(bool shown, int width) {
  SetWidth(PictureLogVid, width);
  if (shown) FitVideoStrip(*PictureLogVid, MainVideoStripSurface());
  PictureLogVid->setVisible(shown);
  if (shown) PictureLogVid->raise();
}

void LyricAreaPanel::HideLogStrip() { PictureLogVid->hide(); }

void LyricAreaPanel::MirrorNotice(bool covered) {
  if (LabelSave->isVisible() && covered) {
    textsave->setText(LabelSave->text());
    textsave->show();
  } else if (textsave->isVisible()) {
    textsave->hide();
  }
}

bool LyricAreaPanel::SecondTrackShown() const { return Frame2ndTrack->isVisible(); }

void LyricAreaPanel::HideSecondTrack() { Frame2ndTrack->hide(); }

void LyricAreaPanel::SetLogStripFamily(const QString& family) {
  QFont font = PictureLogVid->font();
  font.setFamily(family);
  PictureLogVid->setFont(font);
}

void LyricAreaPanel::ShowNotice(const QString& text) {
  LabelSave->setText(text);
  LabelSave->show();
}

void LyricAreaPanel::HideNotice() { LabelSave->hide(); }

void LyricAreaPanel::ClearNotice() {
  LabelSave->hide();
  LabelSave->clear();
}

void LyricAreaPanel::ShowProgress(const QString& text, bool onTextLine) {
  ShowNotice(text);
  if (onTextLine && textsave->isVisible()) textsave->setText(text);
}

void LyricAreaPanel::ShowTextLine() { textsave->show(); }

}  // namespace tb
