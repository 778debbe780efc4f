#pragma once
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <future>
#include <string>

#include "settings/picture_helpers.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QRect;
class QWidget;

namespace tb {

class StatusBarPanel;

// The lyric area: the lyrics drawn on the window's own surface over its background colour and
// the song's picture or the karaoke background, the logo and the notice line at the centre with the text box under it,
// the strip of the video's log, the second track's frame, and the keyboard sink Picture1 that
// the window's controls hand the focus back to.
class LyricAreaPanel : public QObject {
  Q_OBJECT
 public:
  // window: the surface the lyrics are drawn on. The song's picture fills it less the bottom
  // panel, the status bar kept over it. The logo, the log strip and the second track's frame
  // lie behind the window's other panels, which make them in their places; these controls
  // and the sink stand in front of everything.
  void Create(QWidget* window, const QWidget* bottom, const StatusBarPanel& status);
  // The picture behind the song; an unreadable one, or one that does not fit, clears it.
  void SetSongPicture(const QString& path, int crop, int leftOffset);
  // The lyric surface: its background (again after the karaoke background changed), the
  // window's size, and the rows shown after a tick.
  void ShowKaraokeBackground();
  void ResizeKaraokeSurface();
  // The karaoke background fitted on a worker to the area as the window now stands and drawn
  // over the window's colour, for the next show of the background to take while nothing it
  // depends on has changed: on the window's thread the fit waits for the painter's helper
  // threads, which a busy machine leaves waiting for a core.
  void FitDefaultBackgroundAhead();
  void UpdateKaraokeRows();
  // The lyrics, or the picture, in rect of the window, from its paint event; the lyric view's
  // frame over them while it shows.
  void Paint(QPainter& painter, const QRect& rect) const;
  // The lyric view of the scrolling mode, started on the window's first activation at the
  // window's size; it stays hidden until the mode shows it.
  void StartLyricView();
  bool LogoShown() const;
  // The controls that lie behind the window's other panels, each made at its place in the
  // window's stacking: the logo, the video's log strip and the second track's frame.
  void CreateLogo(QWidget* window);
  void CreateLogStrip(QWidget* window);
  void CreateSecondTrackFrame(QWidget* window);
  // Another panel's control shown on the second track's frame, where it was placed.
  void HoldOnSecondTrack(QWidget* control);
  void ShowLogo(bool shown);
  // The keyboard to the sink Picture1, once it is made; or only while it shows; or while the
  // window is visible, as its controls hand it back after their work.
  void FocusSink();
  void FocusSinkIfShown();
  void KeysBack();
  // The notice line's text colour, BGR.
  void SetNoticeColour(uint32_t bgr);

  // Their places as the window lays them out: the logo at the window's centre and the notice
  // line across it; the second track's frame over the bottom panel's top (bottom); the log
  // strip under the status bar (mode 1) or over the bottom panel (mode 0), the sink kept out
  // of sight; the log strip shown as wide as the video picture.
  void PlaceCentred(int width, int height);
  void PlaceSecondTrack(int bottom);
  void PlaceLogStrip(int32_t mode, int statusHeight, int bottom);
  void ShowLogStrip(bool shown, int width);
  void HideLogStrip();
  // The notice line copied into the text box while views cover it, the box hidden again
  // after; whether the second track's frame shows.
  void MirrorNotice(bool covered);
  bool SecondTrackShown() const;
  void HideSecondTrack();
  // The log strip's letters in the lyrics' face.
  void SetLogStripFamily(const QString& family);
  // The notice line shown with text, or hidden (ClearNotice empties it too, so that nothing
  // of it shows again); a crossfade's progress on it, and on the text box too when onTextLine
  // and the box shows; the text box shown.
  void ShowNotice(const QString& text);
  void HideNotice();
  void ClearNotice();
  void ShowProgress(const QString& text, bool onTextLine);
  void ShowTextLine();
  // The window's picture, drawn behind everything; null while it has none.
  QImage Picture;
  QLabel* ImageLogo = nullptr;
  QLabel* PictureLogVid = nullptr;
  QFrame* Frame2ndTrack = nullptr;
  QLabel* LabelSave = nullptr;
  QLineEdit* textsave = nullptr;
  QLabel* Picture1 = nullptr;

 signals:
  void LogoDoubleClicked();
  // The sink's events; key a Qt key.
  void SinkFocused();
  void SinkKeyDown(int key);
  // The plain P, held for the talk-over, and let go.
  void TalkOverKey(bool down);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ConnectEvents();
  // The window's colour behind the lyrics, with the song's picture over it, or where the song
  // has none the karaoke background fitted to the area, when there is one.
  void SetSurfaceBackground();
  bool HasBackground() const;
  // The karaoke background fitted to the area over the window's colour, null without one.
  QImage DefaultBackgroundBehind();
  // What the default background behind the lyrics depends on, as the window stands now.
  struct BackgroundFit {
    QSize area;
    int crop = 0, leftOffset = 0;
    PictureFitRules rules;
    std::string picture;
    QSize surface;
    int32_t back = 0;
    bool operator==(const BackgroundFit&) const = default;
  };
  BackgroundFit PresentBackgroundFit() const;
  // The picture over the window's colour `back`, on an image of the lyric surface's size.
  static QImage BehindLyrics(const QImage& picture, QSize surface, int32_t back);
  // The window less the bottom panel, the status bar kept over it.
  QSize PictureArea() const;
  // The picture fitted to the lyric area, cropped and moved left; null when it does not fit.
  QImage FittedToArea(QImage picture, int crop, int leftOffset) const;
  void RedrawLyrics();
  QWidget* window_ = nullptr;
  // Where the default background starts from the left: beside the mixer that showed at the
  // song's start.
  int backgroundMargin_ = 0;
  QTimer viewFrames_;
  BackgroundFit fitAhead_;
  std::future<QImage> behindAhead_;
  const QWidget* bottom_ = nullptr;
  const StatusBarPanel* status_ = nullptr;
};

}  // namespace tb
