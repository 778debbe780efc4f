/*
 * Draws the song once into a wide image of lanes, marks and ruler, then scrolls that image and
 * moves a play line over it. InitNewSong rebuilds lanes_ and the image; WaveAnalisysDone later
 * adds waveforms to the same image. A 100 ms timer reads the playback place, refreshes captions,
 * mute colours and locator buttons, and may turn the page. PictureTracks is a plain widget whose
 * painting and presses are handled in eventFilter, and presses there or on the lane labels become
 * seeks or a voice menu request.
 */
#include "midi/view/form_midi_tracks.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "controls/kaw_button.h"
#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "songdb/song_state.h"
#include "songs/song_player.h"
#include "sound/sound_tables.h"

namespace tb {
namespace {

constexpr int kPictureWidth = 4801, kPictureHeight = 508;
constexpr QRgb kBackground = 0xFF141C1D;
// A page is 800 pixels, or 200 seconds. Three steps go from 0 to the last page at -2400, where the
// 600 second ruler ends.
constexpr int kPageStep = 800, kLastPageLeft = -2400;

QColor Rgb(uint32_t c) { return QColor(int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c) & 0xFF); }

// Lanes 0 to 15 stand 25 pixels apart, from 2 to 377. Lane 16 is placed at 401, one pixel above
// where the formula would put it.
int LaneTop(int lane) { return lane == 16 ? 401 : 25 * lane + 2; }

void FocusToMainWindow() { emit midi::Events().FocusRequested(midi::FocusTarget::Picture1); }

QString Caption(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FormMidiTracks::FormMidiTracks(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  // While this is set, resizeEvent returns before it touches FrameBottom and PictureTracks, which
  // are null until they are created below.
  loading_ = true;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Visual Tracks");
  resize(965, 579);
  picture_ = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture_.fill(kBackground);
  PictureTracks = new QWidget(this);
  PictureTracks->setGeometry(0, 0, kPictureWidth, kPictureHeight);
  PictureTracks->installEventFilter(this);
  QFont labelFont("Calibri");
  labelFont.setPointSizeF(8.25);
  labelFont.setBold(true);
  for (int lane = 0; lane < kTrackLaneCount; ++lane) {
    auto* label = new QLabel(PictureTracks);
    label->setFont(labelFont);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet("color: rgb(226, 224, 192); background: transparent;");
    label->setGeometry(1, LaneTop(lane), kEmptyLaneWidth, lane == 16 ? 22 : 23);
    label->installEventFilter(this);
    ShapeTrack[size_t(lane)] = label;
  }

  FrameBottom = new QFrame(this);
  FrameBottom->setGeometry(0, designFrameTop_, 967, 84);
  FrameBottom->setAutoFillBackground(true);
  FrameBottom->setStyleSheet("background-color: rgb(40, 53, 60); color: rgb(224, 224, 224);");
  CheckAutoPage = new QCheckBox("Auto change page", FrameBottom);
  CheckAutoPage->setGeometry(8, 6, 140, 18);
  move_ind = new KawButton("<<", FrameBottom);
  move_ind->setGeometry(150, 5, 32, 20);
  move_av = new KawButton(">>", FrameBottom);
  move_av->setGeometry(184, 5, 32, 20);
  connect(move_ind, &KawButton::Click, this, &FormMidiTracks::move_ind_Click);
  connect(move_av, &KawButton::Click, this, &FormMidiTracks::move_av_Click);
  for (int j = 0; j < 10; ++j) {
    auto* b = new KawButton(QString::number(j + 1) + ".", FrameBottom);
    b->setGeometry(8 + 95 * j, 32, 92, 20);
    // Locators are numbered from 1, hence j + 1. The arguments are ignored, so whichever button is
    // reported jumps, and without registered locator commands the press does nothing.
    connect(b, &KawButton::MouseDown, this, [j](int, int, int, int) {
      if (LocatorCommandsSlot.Registered()) LocatorCommandsSlot.Get().GotoLocator(j + 1, false);
    });
    CmdLoc1[size_t(j)] = b;
  }
  LabelTitle = new QLabel("No song Loaded", FrameBottom);
  LabelTitle->setGeometry(230, 6, 440, 18);
  Label3 = new QLabel("(i) HOLD mouse right-click to show menu on tracks", FrameBottom);
  Label3->setGeometry(8, 58, 400, 18);

  TimerNotify = new QTimer(this);
  TimerNotify->setInterval(100);
  connect(TimerNotify, &QTimer::timeout, this, &FormMidiTracks::TimerNotify_Timer);
  InitNewSong();
  loading_ = false;
}

bool FormMidiTracks::TimerRunning() const { return TimerNotify->isActive(); }

int FormMidiTracks::PictureLeft() const { return PictureTracks->x(); }

// Paging changes x alone; y belongs to resizeEvent, which shifts the picture with the window's
// height.
void FormMidiTracks::SetPictureLeft(int left) { PictureTracks->move(left, PictureTracks->y()); }

void FormMidiTracks::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Ui().TracksWindowOpen = true;
  TimerNotify->start();
}

void FormMidiTracks::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Hiding stops the refresh but leaves TracksWindowOpen set; closeEvent clears it.
  TimerNotify->stop();
}

void FormMidiTracks::closeEvent(QCloseEvent* e) {
  TimerNotify->stop();
  Ui().TracksWindowOpen = false;
  QWidget::closeEvent(e);
}

void FormMidiTracks::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (loading_) return;
  // Height is held between 133 and 619. The bottom frame then follows the lower edge and the
  // picture's bottom stays against it: at height 400 the frame goes to 329 and the picture to
  // -179, which hides the upper lanes.
  if (height() > designScaleHeight_ + 40) resize(width(), designScaleHeight_ + 40);
  if (height() < 133 || width() < 133) resize(std::max(width(), 133), std::max(height(), 133));
  FrameBottom->setGeometry(0, designFrameTop_ - (designScaleHeight_ - height()), width(), FrameBottom->height());
  PictureTracks->move(PictureTracks->x(), FrameBottom->y() - designFrameTop_);
}

void FormMidiTracks::InitNewSong() {
  TrackLaneInput in;
  {
    const AudioSongState& audio = AudioState();
    in.lengthMs = audio.SongLengthMs;
    in.multitrack = audio.MultitrackLoaded;
    for (int t = 0; in.multitrack && t < std::min(MultitrackPlayerMap().TrackCount, 16); ++t) {
      const std::string& path = MultitrackTrack()[size_t(t)].TrackPath;
      // Keeps the file name after the last slash of either kind. With no slash, find_last_of gives
      // npos, and npos + 1 wraps to 0, so the whole string is kept.
      in.trackFiles.push_back(path.substr(path.find_last_of("/\\") + 1));
    }
    in.secondAudio = audio.SecondTrackLoaded;
    in.secondLengthMs = audio.SecondTrackLengthMs;
    in.secondMidi = audio.LinkedMidi;
    const std::string& linked = Ui().LinkedMediaFile;
    in.secondMidiName = linked.substr(linked.find_last_of("/\\") + 1);
  }
  lanes_ = BuildPlayingTrackLanes(in);
  const SongKind kind = in.kind;
  picture_.fill(kBackground);
  SetPictureLeft(0);
  for (int lane = 0; lane < kTrackLaneCount; ++lane) {
    const TrackLane& l = lanes_.lanes[size_t(lane)];
    ShapeTrack[size_t(lane)]->setText(Caption(l.caption));
    // The label is as wide as its lane because it also takes the presses there. A lane of width 0
    // still gets a label of one pixel.
    ShapeTrack[size_t(lane)]->resize(std::max(1, l.width), ShapeTrack[size_t(lane)]->height());
    DrawLane(lane, kind == kMidiSong);
  }
  // An image takes one active painter at a time. DrawLane opens and ends its own, so this one can
  // start only after the lane loop.
  QPainter p(&picture_);
  DrawMarks(p);
  DrawRuler(p);
  p.end();
  PictureTracks->update();
  LabelTitle->setText(Caption(CurrentSongSlot().Title.empty() ? "No song Loaded" : CurrentSongSlot().Title));
}

void FormMidiTracks::DrawLane(int lane, bool withNotes) {
  const TrackLane& l = lanes_.lanes[size_t(lane)];
  const int top = LaneTop(lane);
  QPainter p(&picture_);
  p.fillRect(QRect(1, top, std::max(0, l.width - 1), 22), Rgb(l.colour));
  p.end();
  if (!withNotes || !l.hasNotes) return;
  for (int32_t start : l.noteStarts) {
    // Notes starting at 0 or earlier get no dot, nor do those that fall outside the image. A drawn
    // note is two white pixels, one above the other, whatever its length.
    if (start <= 0) continue;
    const int x = LaneX(start, lanes_.msPerUnit);
    if (x < 0 || x >= picture_.width()) continue;
    picture_.setPixel(x, 25 * lane + 15, 0xFFFFFFFF);
    picture_.setPixel(x, 25 * lane + 16, 0xFFFFFFFF);
  }
}

void FormMidiTracks::DrawMarks(QPainter& p) {
  QFont f("Arial");
  f.setPointSizeF(8.25);
  p.setFont(f);
  const auto text = [&p](int x, int y, const QString& s, QColor c) {
    p.setPen(c);
    // Callers give the top of the text, while drawText expects the baseline, so the ascent is
    // added.
    p.drawText(QPointF(x, y + p.fontMetrics().ascent()), s);
  };
  const LocatorState& locators = Locators();
  bool any = false;
  // With no position and no name in any locator, the loop below is skipped, so a song without
  // locators shows no Start or End text either.
  for (int n = 1; n <= 10; ++n) any = any || locators.Current[size_t(n)].Position > 0 || !locators.Current[size_t(n)].Name.empty();
  for (int n = 1; any && n <= 10; ++n) {
    const SongLocator& loc = locators.Current[size_t(n)];
    // Positions are in song units. At 500 ms per 480 ticks, tick 30720 is 32000 ms and lands on
    // pixel 128.
    const int x = int(std::nearbyint(loc.Position * lanes_.msPerUnit / kLaneMsPerPixel));
    // A locator at position 0 gets no line or number, but its Start, End and flag texts are still
    // drawn. A flag that is empty or "x" draws nothing.
    if (loc.Position > 0) {
      p.setPen(QColor(200, 200, 0));
      p.drawLine(x, 465, x, 480);
      text(x - 2, 452, QString::number(n), QColor(200, 200, 0));
    }
    if (n == locators.StartLocator) text(x - 2, 442, "Start", QColor(6, 122, 43));
    if (!loc.Flag1.empty() && loc.Flag1 != "x") text(x - 2, 432, Caption("J:" + loc.Flag1.substr(0, 1)), QColor(200, 0, 0));
    if (!loc.Flag2.empty() && loc.Flag2 != "x") text(x - 2, 432, Caption("L:" + loc.Flag2.substr(0, 1)), QColor(200, 0, 0));
    if (n == locators.EndLocator) text(x - 2, 442, "End", QColor(158, 33, 33));
  }
  if (!LoadState().SongEventsLoaded) return;
  for (const TimedSongEvent& event : SongEvents().List) {
    // Event times are already in milliseconds, so unlike locators they are not multiplied by
    // msPerUnit: 20000 gives pixel 80.
    const int x = int(std::nearbyint(event.Time / double(kLaneMsPerPixel)));
    text(x - 2, 422, "e" + QString::number(event.Kind), QColor(40, 250, 40));
  }
}

void FormMidiTracks::DrawRuler(QPainter& p) {
  p.setPen(Qt::white);
  QFont f("Arial");
  f.setPointSizeF(7);
  p.setFont(f);
  for (int second = 0; second <= 600; ++second) {
    // Four pixels make a second, as 1000 / 250. Ten-second marks are longer and labelled: 50 shows
    // as "50", 90 as "1:30".
    const int x = second * 4;
    const bool label = second % 10 == 0;
    p.drawLine(x, 481, x, label ? 490 : 485);
    if (label) {
      const QString s = second < 60 ? QString::number(second)
                                    : QString("%1:%2").arg(second / 60).arg(second % 60, 2, 10, QLatin1Char('0'));
      p.drawText(QPointF(x + 1, 500), s);
    }
  }
}

void FormMidiTracks::WaveAnalisysDone(int chan, const std::vector<float>& peaks) {
  if (peaks.empty()) return;
  std::vector<int> targets;
  uint32_t colour = 0x00FF00;
  const AudioSongState& audio = AudioState();
  // With a multitrack song the peaks go to all of the first 16 lanes that have content, whichever
  // player they came from. Otherwise chan must be the current main player.
  if (audio.MultitrackLoaded) {
    for (int t = 0; t < 16; ++t)
      if (lanes_.lanes[size_t(t)].hasNotes) targets.push_back(t);
  } else if (chan == audio.CurrentMainPlayer && lanes_.mainAudioLane >= 0) {
    targets.push_back(lanes_.mainAudioLane);
    colour = 0xFF0000;
  }
  // This test comes last because player 17 replaces the targets chosen above; its peaks belong in
  // the second audio lane alone.
  if (chan == 17 && lanes_.secondAudioLane >= 0) {
    targets = {lanes_.secondAudioLane};
    colour = 0x00FF00;
  }
  for (int lane : targets) {
    const int w = std::min(lanes_.lanes[size_t(lane)].width, picture_.width());
    const int top = LaneTop(lane);
    for (int x = 0; x < w; ++x) {
      // Stretches or thins the peaks to the lane's width: 480 peaks over 240 columns reads every
      // second one. The product is taken in 64 bits so it cannot overflow, and a width of 0 never
      // reaches the division.
      const float peak = std::clamp(peaks[size_t(int64_t(x) * int64_t(peaks.size()) / w)], 0.0f, 1.0f);
      // The wave is mirrored around row 11 of the lane's 22 rows. A peak of 0.3 gives half 3 and
      // fills rows 8 to 14; 0 still draws the centre row; 1 fills rows 0 to 21, cut by the y < 22
      // test.
      const int half = int(std::lround(peak * 11));
      for (int y = 11 - half; y <= 11 + half && y < 22; ++y) {
        const QRgb was = picture_.pixel(x, top + y);
        // OR keeps the lane's own tint in the other colour channels. It can only add bits, so a
        // second set of peaks adds to the first until InitNewSong refills the lane.
        picture_.setPixel(x, top + y, was | colour | 0xFF000000);
      }
    }
  }
  PictureTracks->update();
}

void FormMidiTracks::TimerNotify_Timer() {
  const SongSnapshot song = ReadSongSnapshot();
  const SongKind kind = song.kind;
  const auto eventTime = static_cast<int32_t>(song.playIndexTime);
  std::array<bool, 17> muted{};
  std::array<QString, 16> captions;
  for (int c = 1; c <= 16; ++c) muted[size_t(c)] = ReadChannel(c).muted;
  for (int lane = 0; lane < 16; ++lane) {
    // Lanes without content keep the caption InitNewSong gave them.
    if (!lanes_.lanes[size_t(lane)].hasNotes) continue;
    const std::string name = AudioState().MultitrackLoaded ? MultitrackTrack()[size_t(lane)].TrackName
                                                           : ChannelVoiceText(lane + 1, false);
    captions[size_t(lane)] = QString::number(lane + 1) + " : " + Caption(name);
  }
  // The MIDI place is converted from song units and set one pixel back: tick 57700 at 500 ms per
  // 480 ticks gives 240.4, less 1, floored to 239. Audio and video places are already in
  // milliseconds. For another kind of song the line stays where it was.
  if (kind == kMidiSong) lineX_ = int(std::floor(eventTime / double(kLaneMsPerPixel) * lanes_.msPerUnit - 1));
  else if (kind == kAudioSong) lineX_ = AudioState().SongPositionMs / kLaneMsPerPixel;
  else if (kind == kVideoSong) lineX_ = Ui().VideoPositionMs / kLaneMsPerPixel;
  for (int lane = 0; lane < 16; ++lane) {
    QLabel* label = ShapeTrack[size_t(lane)];
    if (lanes_.lanes[size_t(lane)].hasNotes && label->text() != captions[size_t(lane)]) label->setText(captions[size_t(lane)]);
    label->setStyleSheet(muted[size_t(lane + 1)] ? "color: rgb(192, 0, 0); background: transparent;"
                                                 : "color: rgb(226, 224, 192); background: transparent;");
  }
  const LocatorState& locators = Locators();
  for (int j = 0; j < 10; ++j) {
    const SongLocator& loc = locators.Current[size_t(j + 1)];
    const QString caption = QString::number(j + 1) + "." + Caption(loc.Name).left(12);
    if (CmdLoc1[size_t(j)]->Caption() != caption) CmdLoc1[size_t(j)]->setCaption(caption);
    CmdLoc1[size_t(j)]->setEnabled(loc.Position > 0);
  }
  if (CheckAutoPage->isChecked() && !TransportFlags().Paused) {
    int left = PictureLeft();
    const int w = width();
    // A line past the right edge turns the page so that it stands at the left edge: at 1100 in a
    // 965 wide window, left becomes -1100.
    if (lineX_ + left > w) left = -lineX_;
    if (-left - 1 > lineX_) left = w - lineX_ < 100 ? w - lineX_ - 100 : 0;
    SetPictureLeft(left);
  }
  PictureTracks->update();
  // Hands the focus back after a click in this window, but waits until no mouse button is held, so
  // a press in progress is not disturbed.
  if (QApplication::activeWindow() == this && QApplication::mouseButtons() == Qt::NoButton) FocusToMainWindow();
}

void FormMidiTracks::PictureTracks_MouseDown(Qt::MouseButton button, int x) {
  // Presses at or beyond the song's end are ignored: 300000 ms ends at pixel 1200. Inside it,
  // pixel 240 is 60000 ms, or tick 57600 at 500 ms per 480 ticks.
  if (button != Qt::LeftButton || float(x) >= float(lanes_.timelineLengthMs) / kLaneMsPerPixel) return;
  // The lanes count in milliseconds; a MIDI song's place may be in ticks.
  if (SongPlayer* player = CurrentPlayer()) player->SetPosition(int32_t(std::nearbyint(x * kLaneMsPerPixel / lanes_.msPerUnit)));
}

void FormMidiTracks::ShapeTrack_MouseDown(int index, Qt::MouseButton button, int x) {
  if (button == Qt::RightButton) {
    if (index < 16) emit VoiceMenuRequested(index + 1);
    return;
  }
  PictureTracks_MouseDown(button, x);
}

void FormMidiTracks::move_av_Click() {
  SetPictureLeft(std::max(PictureLeft() - kPageStep, kLastPageLeft));
  FocusToMainWindow();
}

void FormMidiTracks::move_ind_Click() {
  SetPictureLeft(std::min(PictureLeft() + kPageStep, 0));
  FocusToMainWindow();
}

bool FormMidiTracks::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PictureTracks && e->type() == QEvent::Paint) {
    QPainter p(PictureTracks);
    p.drawImage(0, 0, picture_);
    p.setPen(QColor(224, 224, 224));
    // The line is painted over the stored image and never into it, so moving it needs just a
    // repaint. Returning true stops the widget's own painting from following.
    p.drawLine(lineX_, 2, lineX_, 423);
    return true;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    // A press on a label arrives in the label's coordinates; adding the label's x gives the
    // picture coordinates that seeking expects.
    const int x = int(m->position().x()) + (watched == PictureTracks ? 0 : static_cast<QWidget*>(watched)->x());
    if (watched == PictureTracks) {
      PictureTracks_MouseDown(m->button(), x);
      return true;
    }
    for (int lane = 0; lane < kTrackLaneCount; ++lane) {
      if (watched == ShapeTrack[size_t(lane)]) {
        ShapeTrack_MouseDown(lane, m->button(), x);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
