// The status and title bar's controls, where its song labels stand, and its window buttons.
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTime>

#include <algorithm>
#include <optional>

#include "app/mainw/status_bar_panel.h"
#include "app/mainw/caption_labels.h"
#include "app/mainw/window_look.h"
#include "controls/form_line.h"
#include "platform/forms/forms.h"
#include "settings/interface_pictures.h"

namespace tb {
namespace {

// Builds the bar along the window's top, lays out its controls and reports clicks on its buttons
// as signals, leaving the window itself to the receiver. Create makes all the widgets and has to
// come first. Widths arrive partly in twips and are converted to pixels for the widgets.
// PlaceSongLabels measures the bar and its buttons as they stand, so it has to follow FitWidth and
// PlaceTitleButtons for a new window size to count.
constexpr int kSongLabelLeft = 450;  // the current-song labels' place when the menu bar is short
constexpr int kSongLabelGap = 8;

}  // namespace

using namespace look;

void StatusBarPanel::Create(QWidget* window) {
  FrameStatus = MakeFrame(window, {0, 0, 1024, 53}, kBarBack);
  BarPic = MakeImage(FrameStatus, {0, 0, 1024, 53});
  Line8 = new FormLine(FrameStatus);
  // Row 52 is the last of the bar's 53 pixel rows, so the line forms its lower edge.
  Line8->setEnds(0, forms::ToTwips(52), forms::ToTwips(1024), forms::ToTwips(52));
  Line8->setBorderColor(kLineColour);

  // The list name shows over the current song while the grid has the focus.
  LabelCurrent = MakeLabel(FrameStatus, {}, {450, 25, 400, 26}, kLabelText, 11);
  LbList = MakeLabel(FrameStatus, {}, {450, 25, 400, 26}, kLabelText, 11);
  LbList->hide();
  LabelWatch = MakeLabel(FrameStatus, QStringLiteral("00:00"), {889, 39, 121, 14}, kDimText, 8);
  LabelWatch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelWatch->hide();

  ImageWinMixer = MakeImage(FrameStatus, {889, 24, 20, 17});
  ImageStdNotify = MakeImage(FrameStatus, {915, 24, 24, 17});
  Labelminimize = MakeLabel(FrameStatus, QStringLiteral("-"), {951, 17, 12, 24}, kLabelText, 16, true);
  // The window-size switch is enabled once the window-size commands stand behind it.
  LabelMaximize = MakeImage(FrameStatus, {969, 24, 22, 17});
  LabelMaximize->setEnabled(false);
  LabelClose = MakeLabel(FrameStatus, QStringLiteral("x"), {996, 21, 14, 20}, kLabelText, 12, true);
  for (QLabel* l : {Labelminimize, LabelClose}) l->setAlignment(Qt::AlignCenter);
  // LabelMaximize is left out until EnableSizeSwitch adds it, so the size switch sends no signal
  // before then.
  for (QLabel* l : {Labelminimize, LabelClose, ImageStdNotify}) l->installEventFilter(this);
  ShowCaptionsOn(this, {{midi::Caption::LabelCurrent, LabelCurrent}});
}

void StatusBarPanel::ShowListEntry(const QString& text) { LbList->setText(text); }

// In the current song's place: the two are never drawn over each other.
void StatusBarPanel::ShowListEntryLine(bool shown) {
  LbList->setVisible(shown);
  LabelCurrent->setVisible(!shown);
}

void StatusBarPanel::EnableSizeSwitch() {
  LabelMaximize->setEnabled(true);
  // A repeated call does no harm: Qt moves a filter already installed instead of adding it twice,
  // so a click still gives one signal.
  LabelMaximize->installEventFilter(this);
}

void StatusBarPanel::PlaceSongLabels(int menuBarRight, int32_t outerTwips) {
  // The menu bar stands over the status bar: the labels start beside it, never under it.
  const int barEnd = FrameStatus->mapFromParent(QPoint(menuBarRight, 0)).x();
  // A menu bar ending at 300 leaves the labels at 450; one ending at 500 pushes them to 508.
  const int left = std::max(kSongLabelLeft, barEnd + kSongLabelGap);
  const int32_t watchWidth = forms::ToTwips(LabelWatch->width());
  const int32_t listLeft = forms::ToTwips(left);
  // The 210 twips are the margin PlaceTitleButtons leaves right of the clock. At 15 twips to a
  // pixel, a window 1024 wide with labels from 450 gives 574 pixels, or 439 with the clock shown.
  const int32_t listWidth = LabelWatch->isHidden() ? outerTwips - listLeft : outerTwips - listLeft - watchWidth - 210;
  // They end before the first button right of them on their row, not under it.
  const QRect row(left, LabelCurrent->y(), FrameStatus->width() - left, LabelCurrent->height());
  // Stays empty when no widget stands in the way, and then only the width above counts.
  std::optional<int> end;
  for (const QWidget* w : FrameStatus->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Skips the labels themselves, the picture and line that span the bar, and the clock already
    // allowed for. isHidden tells whether a widget itself was hidden, so the layout also works
    // before the window is on screen.
    if (w == LabelCurrent || w == LbList || w == LabelWatch || w == BarPic || w == Line8 || w->isHidden()) continue;
    // Keeps the leftmost obstacle. The mixer mark at 889 crosses the labels' row, so labels from
    // 450 may be 889 - 8 - 450 = 431 wide.
    if (w->x() >= left && w->geometry().intersects(row)) end = std::min(end.value_or(w->x()), w->x());
  }
  for (QLabel* label : {LbList, LabelCurrent}) {
    label->move(left, label->y());
    // With no width left by the reckoning above, the label keeps the one it has.
    int width = listWidth > 0 ? forms::Twips(listWidth) : label->width();
    // Held at zero when the obstacle is closer than the gap, as a negative width makes no sense.
    if (end) width = std::max(std::min(width, *end - kSongLabelGap - left), 0);
    label->resize(width, label->height());
  }
}

bool StatusBarPanel::eventFilter(QObject* watched, QEvent* e) {
  // The type test has to come first: the cast holds only for a mouse event.
  if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
    return QObject::eventFilter(watched, e);
  }
  if (watched == Labelminimize) emit MinimizeClicked();
  else if (watched == LabelClose) emit CloseClicked();
  else if (watched == LabelMaximize) emit SizeSwitchClicked();
  else if (watched == ImageStdNotify) emit NoticeMarkClicked();
  else return QObject::eventFilter(watched, e);
  return true;
}

void StatusBarPanel::ShowNoticeMark(bool newNotice) {
  ImageStdNotify->setPixmap(QPixmap::fromImage(newNotice ? InterfacePictures().notify4 : InterfacePictures().notify3));
}

// QRect's bottom is the last row inside the bar, hence the added one: a bar 53 high at the top
// gives 53.
int StatusBarPanel::RowBelow() const { return FrameStatus->geometry().bottom() + 1; }

int StatusBarPanel::Height() const { return FrameStatus->height(); }

int StatusBarPanel::Top() const { return FrameStatus->y(); }

void StatusBarPanel::FitWidth(int width) {
  SetWidth(FrameStatus, width);
  SetWidth(BarPic, width);
}

void StatusBarPanel::StretchLine(int32_t outerTwips) { Line8->setX2(outerTwips); }

void StatusBarPanel::PlaceTitleButtons(int32_t outerTwips) {
  using forms::ToTwips;
  using forms::Twips;
  // Each offset is a distance in twips from the window's outer right edge. At 15 twips to a pixel
  // a width of 1024 is 15360, and 15360 - 415 puts the close button at 996, its place in Create.
  MoveLeft(LabelClose, Twips(outerTwips - 415));
  MoveLeft(LabelMaximize, Twips(outerTwips - 820));
  MoveLeft(Labelminimize, Twips(outerTwips - 1100));
  MoveLeft(ImageStdNotify, Twips(outerTwips - 1640));
  MoveLeft(ImageWinMixer, Twips(outerTwips - 2025));
  // The clock is placed by its right edge, so its own width is taken off as well.
  MoveLeft(LabelWatch, Twips(outerTwips - ToTwips(LabelWatch->width()) - 210));
}

void StatusBarPanel::SlideBack(int top) {
  // Moves or shows the bar only when needed, so repeated calls at rest touch nothing.
  if (FrameStatus->y() != top) MoveTop(FrameStatus, top);
  if (FrameStatus->isHidden()) FrameStatus->show();
}

// Counts from the present place, so repeated calls add up; SlideBack sets a fixed top again.
void StatusBarPanel::SlideUp(int pixels) { MoveTop(FrameStatus, FrameStatus->y() - pixels); }

void StatusBarPanel::ShowClock(const QTime& now) {
  // The hour has no leading zero but the minute has: five past nine reads "9.05".
  const QString text = QString::number(now.hour()) + QLatin1Char('.') + QStringLiteral("%1").arg(now.minute(), 2, 10, QLatin1Char('0'));
  // Sets the text only when the minute has changed, sparing a repaint on each call.
  if (LabelWatch->text() != text) LabelWatch->setText(text);
}

// isHidden reads the bar's own state, so the toggle also works while the window is off screen.
void StatusBarPanel::ToggleShown() { FrameStatus->setVisible(FrameStatus->isHidden()); }

void StatusBarPanel::ShowLarge() {
  SetColour(LbList, QPalette::Window, 0x000000);
  LbList->setAutoFillBackground(true);
  SetColour(LbList, QPalette::WindowText, 0xFFFFFF);
  SetPoints(LbList, 14);
  // The current song's label takes only the larger size; the black ground and white text are for
  // the list entry.
  SetPoints(LabelCurrent, 14);
}

void StatusBarPanel::SetShown(bool shown) { FrameStatus->setVisible(shown); }

// PlaceSongLabels looks at whether the clock is hidden, so the song labels take or give up its
// room only at their next placing.
void StatusBarPanel::ShowClockLabel(bool shown) { LabelWatch->setVisible(shown); }

// Disabling the frame disables its children too. Enabling it again leaves LabelMaximize disabled
// if EnableSizeSwitch has not run, because Qt keeps a child's own setting.
void StatusBarPanel::SetDisabled(bool disabled) { FrameStatus->setDisabled(disabled); }

void StatusBarPanel::ShowSizeButton(const QImage& picture) { LabelMaximize->setPixmap(QPixmap::fromImage(picture)); }

}  // namespace tb
