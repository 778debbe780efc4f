// The song editor's track view: the whole song as bars with the locator marks, its mouse and
// its pan buttons.
#include "editor/view/edit_track_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cmath>

#include "controls/placed_controls.h"
#include "editor/locator_edit.h"
#include "core/ui_state.h"
#include "audio/audio_song_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "editor/view/edit_refresh.h"
#include "editor/view/edit_locators.h"
#include "karaoke/karaoke_services.h"
#include "midi/song_commands.h"
#include "songs/song_player.h"

namespace tb {
namespace {

// Pixels, at 250 ms each: a step pans by 200 s of song, and three steps reach the limit of 600 s.
constexpr int kPanStep = 800, kPanLimit = -2400;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TrackView::TrackView(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

// Paints from back to front. The background is filled before the translate so that it covers the
// widget at any pan; after it, x counts pixels from the song's start. The selection is opaque and
// hides the bars under it, while marks, sign and cursor are drawn later and stay visible.
void TrackView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.translate(Offset, 0);
  p.setFont(font());
  auto bar = [&](int y, int width, const QString& caption) {
    // At least one pixel wide, so a track of length 0 still leaves a trace.
    const QRect r(0, y, std::max(width, 1), 12);
    p.fillRect(r, QColor(60, 90, 110));
    p.setPen(Qt::white);
    p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               caption.isEmpty() ? QStringLiteral("Empty track") : caption);
  };
  bar(62, TrackWidth, Caption);
  if (SecondTrackShown) bar(76, SecondTrackWidth, SecondCaption);
  // The locators' marks: a line, the number, the start and end and the jump or loop target.
  if (SelectionShown) p.fillRect(SelectionX, 0, std::max(1, SelectionWidth), height(), QColor(60, 80, 160));
  const LocatorState& s = Locators();
  for (int n = 1; n <= 10; ++n) {
    const SongLocator& l = s.Current[size_t(n)];
    // A slot without a positive position is empty and gets no mark.
    if (l.Position <= 0) continue;
    // MarkFactor turns locator units into ms. With 2.5 ms per tick, position 1600 is 4000 ms,
    // which is x = 16.
    const int x = static_cast<int>(std::nearbyint(MarkFactor * l.Position / 250.0));
    const QColor mark(200, 200, 0), target(200, 0, 0);
    p.setPen(mark);
    p.drawLine(x, 35, x, 60);
    auto text = [&](int tx, int ty, const QColor& c, const QString& t) {
      p.setPen(c);
      p.drawText(QRect(tx, ty, 60, 12), Qt::AlignLeft | Qt::AlignTop, t);
    };
    text(x - 2, 22, mark, QString::number(n));
    if (n == s.StartLocator) text(x - 2, 12, QColor(6, 122, 43), QStringLiteral("Start"));
    // "x" in Flag1 or Flag2 means no target. Flag3 is drawn only when it parses to more than 0,
    // and atoi gives 0 for text that is no number.
    if (l.Flag1 != "x") text(x - 2, 2, target, Q("J:" + l.Flag1));
    if (l.Flag2 != "x") {
      text(x - 2, 2, target, Q("L:" + l.Flag2));
      if (std::atoi(l.Flag3.c_str()) > 0) text(x + 11, 5, QColor(200, 100, 100), Q("x" + l.Flag3));
    }
    if (n == s.EndLocator) text(x - 2, 12, QColor(158, 33, 33), QStringLiteral("End"));
  }
  if (SignShown) p.fillRect(QRectF(SignX, 32, 6, 4), QColor(255, 255, 255));
  p.setPen(QColor(255, 80, 80));
  p.drawLine(CursorX, 0, CursorX, height());
}

// Positions in other songs are ms already, hence 1. The factor is read from a fresh snapshot on
// each call, so it follows a newly loaded song.
double LocatorMarkFactor() {
  const SongSnapshot s = ReadSongSnapshot();
  return s.kind == kMidiSong && !s.msTimeBase ? s.msPerTick : 1.0;
}

// hooks is kept by reference and must outlive this object. The event filter brings the view's
// mouse events here, where the locators and the player can be reached, and leaves TrackView with
// painting only.
EditTrackView::EditTrackView(Edit& edit, const EditHooks& hooks) : QObject(&edit), edit_(edit), hooks_(hooks) {
  PictureEdit = new TrackView(&edit);
  PictureEdit->setGeometry(4, 4, 900, 90);
  move_ind = PlacedButton(&edit, QStringLiteral("<"), {PictureEdit->x() + PictureEdit->width() + 2, 4, 20, 44});
  move_av = PlacedButton(&edit, QStringLiteral(">"), {PictureEdit->x() + PictureEdit->width() + 2, 50, 20, 44});
  // "<" raises Offset, which moves the drawing right and brings earlier parts of the song into
  // view.
  connect(move_ind, &KawButton::Click, this, [this] { PanTrackView(kPanStep); });
  connect(move_av, &KawButton::Click, this, [this] { PanTrackView(-kPanStep); });
  PictureEdit->installEventFilter(this);
}

// The view is resized first because the buttons take their place from its new width. With right at
// 1000 the view becomes 996 wide and the buttons stand at 1002, just past right. The width never
// falls below 100.
void EditTrackView::FitTo(int right) {
  PictureEdit->resize(std::max(100, right - PictureEdit->x()), PictureEdit->height());
  for (KawButton* b : {move_ind, move_av}) b->move(PictureEdit->x() + PictureEdit->width() + 2, b->y());
}

void EditTrackView::SetVisible(bool shown) { PictureEdit->setVisible(shown); }

void EditTrackView::ShowSong(int32_t lengthMs, const QString& caption, int32_t secondLengthMs,
                             const std::string& secondFile) {
  // One pixel per 250 ms, rounded down: 240000 ms gives 960. Nothing here asks for a repaint.
  PictureEdit->TrackWidth = lengthMs / 250;
  PictureEdit->Caption = caption;
  PictureEdit->SecondTrackWidth = secondLengthMs / 250;
  // Keeps the name after the last slash. Without a slash find_last_of gives npos, and npos + 1
  // wraps to 0, so the whole text is kept.
  PictureEdit->SecondCaption = Q("../" + secondFile.substr(secondFile.find_last_of('/') + 1));
  PictureEdit->setToolTip(Q(secondFile));
}

void EditTrackView::ShowSecondTrack(bool shown) { PictureEdit->SecondTrackShown = shown; }

// Only a MIDI song uses position and factor; audio and video take their ms from the shared state.
// For another kind the cursor stays where it is. Comparing whole pixels saves repaints, since x
// changes just once per 250 ms of song.
void EditTrackView::FollowPlay(SongKind kind, double position, double factor) {
  int x = PictureEdit->CursorX;
  if (kind == kMidiSong) x = static_cast<int>(position / 250 * factor);
  else if (kind == kAudioSong) x = AudioState().SongPositionMs / 250;
  else if (kind == kVideoSong) x = Ui().VideoPositionMs / 250;
  if (x != PictureEdit->CursorX) {
    PictureEdit->CursorX = x;
    PictureEdit->update();
  }
}

// Does nothing when all three values are unchanged, so it can be called repeatedly without
// repainting.
void EditTrackView::ShowSelection(bool shown, int x, int width) {
  if (PictureEdit->SelectionShown == shown && PictureEdit->SelectionX == x && PictureEdit->SelectionWidth == width)
    return;
  PictureEdit->SelectionShown = shown;
  PictureEdit->SelectionX = x;
  PictureEdit->SelectionWidth = width;
  PictureEdit->update();
}

void EditTrackView::HideSelection() {
  PictureEdit->SelectionShown = false;
  PictureEdit->update();
}

// Repaints even for the same factor, because the marks are read from Locators() while painting and
// may have changed.
void EditTrackView::ShowMarks(double markFactor) {
  PictureEdit->MarkFactor = markFactor;
  PictureEdit->update();
}

void EditTrackView::ShowSign(bool shown, double x) {
  PictureEdit->SignShown = shown;
  if (shown) PictureEdit->SignX = x;
  PictureEdit->update();
}

void EditTrackView::Redraw() { PictureEdit->update(); }

void EditTrackView::TakeFocus() { PictureEdit->setFocus(); }

// Returning true for the view's event keeps it from reaching the view itself.
bool EditTrackView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PictureEdit) return PictureEdit_Event(event);
  return QObject::eventFilter(watched, event);
}

void EditTrackView::PanTrackView(int step) {
  // Offset runs from -2400 to 0, so the song's start can't be moved right of the view's left edge.
  PictureEdit->Offset = std::clamp(PictureEdit->Offset + step, kPanLimit, 0);
  PictureEdit->update();
  hooks_.FocusMain();
}

// Handles press, move and release and passes other events on. A press sets TrackMouseDown and a
// release clears it, and only a move between the two counts as a drag.
bool EditTrackView::PictureEdit_Event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonRelease) {
    TrackMouseDown = false;
    return true;
  }
  const SongKind kind = PlayingSongKind();
  const double f = LocatorMarkFactor();
  // Taking off the pan gives the pixel within the song: with Offset -800, a press at 100 is pixel
  // 900.
  const double x = mouse->position().x() - PictureEdit->Offset, y = mouse->position().y();
  // The time is in locator units. Pixel 900 is 225000 ms, or tick 90000 at 2.5 ms per tick.
  const auto t = int32_t(std::nearbyint(kind == kMidiSong ? x * 250 / f : x * 250));
  if (type == QEvent::MouseMove) {
    if (!edit_.LocatorFrameShown() || SongEditor().LocatorsLocked || !TrackMouseDown || x <= 0 || y >= 65) return true;
    TrackPointerTime = t;
    const std::string ms = std::to_string(TrackPointerTime);
    edit_.Refresh().ShowHoverTime(Q(FormatTimeString(TrackPointerTime / 1000, false, false) + ":" +
                          (ms.size() > 3 ? ms.substr(ms.size() - 3) : ms)));
    SongLocator& selected = Locators().Current[size_t(edit_.LocatorFrame().Selected())];
    // Only a locator that already has a position can be dragged; an empty slot stays empty.
    if ((mouse->buttons() & Qt::LeftButton) && selected.Position >= 1) {
      selected.Position = TrackPointerTime;
      edit_.LocatorFrame().RefreshLocatori(false);
      edit_.LocatorFrame().ShowLocatorSign();
    }
    return true;
  }
  TrackMouseDown = true;
  auto seek = [&] {
    // Checked in pixels, because t may be ticks while the length is in ms. A press at or past the
    // song's end is ignored.
    if (x >= edit_.SongLengthMs() / 250.0) return;
    if (SongPlayer* player = CurrentPlayer()) player->SetPosition(t);
  };
  const Qt::MouseButton button = mouse->button();
  // With the locator frame hidden, any button seeks. With it shown, a left press seeks from y 40
  // down and picks a mark above that, and the right button records.
  if (!edit_.LocatorFrameShown() || (button == Qt::LeftButton && y >= 40)) {
    seek();
  } else if (button == Qt::LeftButton) {
    for (int n = 1; n <= 10; ++n) {
      // A mark is hit when less than 4 pixels away. Where several are that close, each is selected
      // in turn and the highest number is the last.
      const double mark = Locators().Current[size_t(n)].Position / 250.0 * f;
      if (mark > x - 4 && mark < x + 4) edit_.LocatorFrame().SelectMark(n);
    }
    edit_.LocatorFrame().RefreshLocatori(false);
    edit_.LocatorFrame().ShowLocatorSign();
  } else if (button == Qt::RightButton) {
    seek();
    // Locked locators stop only the recording; the seek before it still happens.
    if (!SongEditor().LocatorsLocked) RecAtFreeLocator(Locators(), t);
    edit_.LocatorFrame().RefreshLocatori(false);
  }
  return true;
}

}  // namespace tb
