// The tablet panel: command and song-list buttons for touch screens that send the keys a
// keyboard user would press, the latching Shift and Ctrl buttons choosing the song-list page,
// and its two layouts.
#include <QFrame>

#include <algorithm>

#include "app/mainw/tablet_panel.h"
#include "app/mainw/window_look.h"
#include "controls/kaw_button.h"
#include "core/commands.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

// Turns presses on a touch panel into key signals, commands and page requests. Create puts its
// buttons into the frame that CreateFrame made, so CreateFrame has to come first. The latched
// Shift and Ctrl give a page number, which picks the list names, the highlighted slot and the
// modifiers sent with a key. Whether the song list is visible changes what several command buttons
// do. Both layouts use one table order, so a button's index decides its place.
constexpr uint32_t kShownListColour = 128;  // dark red
constexpr int kF1 = 112, kEnter = 13, kSpace = 32, kEsc = 27, kM = 77, kInsert = 45, kDelete = 46;
constexpr int kKeypadPlus = 107, kKeypadMinus = 109, kR = 82, kF = 70;
constexpr int kCompactWidth = 630, kCompactHeight = 172, kStripWidth = 920, kStripHeight = 105;

// Left, Top, Width, Height in twips, in the order closeTbl, CheckTSh, CheckTCtrl, TSlist(0..9),
// TButton(0..8).
struct TwipRect {
  int left, top, width, height;
};
using TabletTable = std::array<TwipRect, 22>;

// At 15 twips to the pixel the right-hand column ends at 8400 + 1050 = 9450 twips, or 630 pixels,
// which is kCompactWidth.
constexpr TabletTable kCompact = {{
    {7350, 1650, 2100, 945}, {0, 1650, 1050, 945}, {1050, 1650, 1050, 945},
    {0, 765, 1050, 885}, {1050, 765, 1050, 885}, {2100, 765, 1050, 885}, {3150, 765, 1050, 885},
    {4200, 765, 1050, 885}, {5250, 765, 1050, 885}, {6300, 765, 1050, 885}, {7350, 765, 1050, 885},
    {8400, 765, 1050, 885}, {8400, 0, 1050, 765},
    {0, 0, 1050, 765}, {4200, 1650, 3150, 945}, {1050, 0, 2100, 765}, {5250, 0, 1050, 765},
    {7350, 0, 1050, 765}, {6300, 0, 1050, 765}, {3150, 0, 1050, 765}, {4200, 0, 1050, 765},
    {2100, 1650, 2100, 945},
}};

constexpr TabletTable kStrip = {{
    {15, 15, 510, 1530}, {525, 15, 1050, 765}, {1575, 15, 1050, 765},
    {525, 780, 1050, 765}, {1575, 780, 1050, 765}, {2625, 780, 1050, 765}, {3675, 780, 1050, 765},
    {4725, 780, 1050, 765}, {5775, 780, 1050, 765}, {6825, 780, 1050, 765}, {7875, 780, 1050, 765},
    {8925, 780, 1050, 765}, {9975, 780, 1050, 765},
    {2625, 15, 1050, 765}, {11040, 15, 1335, 1530}, {3675, 15, 2100, 765}, {7875, 15, 1050, 765},
    {9975, 15, 1050, 765}, {8925, 15, 1050, 765}, {5775, 15, 1050, 765}, {6825, 15, 1050, 765},
    {12390, 15, 1395, 1530},
}};

}  // namespace

void TabletPanel::CreateFrame(QWidget* window) {
  FrameTablet = look::MakeFrame(window, {104, 53, 920, 105}, look::kFrameBack);
  FrameTablet->hide();
}

// setParent moves the control to the frame's corner and hides it, so its place is saved first and
// the control is shown again afterwards.
void TabletPanel::Hold(QWidget* control) {
  const QRect place = control->geometry();
  control->setParent(FrameTablet);
  control->setGeometry(place);
  control->show();
}

void TabletPanel::Open() {
  FrameTablet->show();
  FrameTablet->raise();
  Tslist_SetColor();
  Tslist_SetNames();
}

void TabletPanel::Hide() { FrameTablet->hide(); }

void TabletPanel::Create(QWidget* songList) {
  songList_ = songList;
  const auto make = [this](const QString& caption) {
    auto* b = new KawButton(caption, FrameTablet);
    // Without this a press could take the keyboard focus away from the widget that has it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  closeTbl = make(QStringLiteral("X"));
  CheckTSh = make(QStringLiteral("SHIFT"));
  CheckTCtrl = make(QStringLiteral("CTRL"));
  CheckTSh->setToggle(true);
  CheckTCtrl->setToggle(true);
  for (int i = 0; i < 10; ++i) {
    TSlist[i] = make(QString::number(i + 1));
    connect(TSlist[i], &KawButton::MouseDown, this, [this, i](int, int, int, int) { TSlist_MouseDown(int16_t(i)); });
  }
  static const char* const kCaptions[9] = {"ESC", "ENTER", "PLAY / PAUSE", "M", "+", "-", "<<", ">>", "MIX"};
  for (int i = 0; i < 9; ++i) {
    TButton[i] = make(QString::fromLatin1(kCaptions[i]));
    connect(TButton[i], &KawButton::MouseDown, this, [this, i](int, int, int, int) { TButton_MouseDown(int16_t(i)); });
  }
  // Read before Tslist_SetColor first paints a button, as this is the colour it gives back to the
  // lists that are not shown.
  TabletButtonColour = TSlist[0]->FaceColor();
  for (KawButton* b : {CheckTSh, CheckTCtrl}) {
    connect(b, &KawButton::Click, this, [this] {
      Tslist_SetNames();
      Tslist_SetColor();
    });
  }
  connect(closeTbl, &KawButton::Click, this, [this] {
    Hide();
    emit Closed();
  });
  // The layout touches all 22 buttons, so it comes after the last of them is made.
  LayoutTabletPanel(false);
}

void TabletPanel::LayoutTabletPanel(bool compact) {
  TabletPortrait = compact;
  FrameTablet->resize(compact ? kCompactWidth : kStripWidth,
                      compact ? kCompactHeight : kStripHeight);
  const TabletTable& table = compact ? kCompact : kStrip;
  std::array<KawButton*, 22> buttons{closeTbl, CheckTSh, CheckTCtrl};
  // Offsets 3 and 13 follow the table order: three single buttons, ten list buttons, nine command
  // buttons.
  std::copy(TSlist.begin(), TSlist.end(), buttons.begin() + 3);
  std::copy(TButton.begin(), TButton.end(), buttons.begin() + 13);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TwipRect& r = table[i];
    buttons[i]->setGeometry(forms::Twips(r.left), forms::Twips(r.top), forms::Twips(r.width), forms::Twips(r.height));
    buttons[i]->update();
  }
}

// 0 for neither, 1 for Shift, 2 for Ctrl, 3 for both.
int16_t TabletPanel::TabletShiftCode() const {
  return int16_t((CheckTSh->Value() ? 1 : 0) + 2 * (CheckTCtrl->Value() ? 1 : 0));
}

void TabletPanel::Tslist_SetNames() {
  const int page = TabletShiftCode();
  for (int i = 0; i < 10; ++i) {
    // Slots count from 1, ten to a page: with Ctrl latched (page 2) the fifth button, i = 4, takes
    // the name of slot 25. The highest slot asked for is 40, so the names need entries up to
    // there.
    const QString name = QString::fromStdString(SongLists().SongListNames[size_t(10 * page + i + 1)]);
    TSlist[i]->hide();
    for (auto state : {KawButton::kRest, KawButton::kHover, KawButton::kDown}) TSlist[i]->setCaption(state, name);
    TSlist[i]->show();
  }
}

void TabletPanel::Tslist_SetColor() {
  const int page = TabletShiftCode();
  for (int i = 0; i < 10; ++i) {
    const bool shown = SongLists().CurrentSlot == 10 * page + i + 1;
    TSlist[i]->setFaceColor(shown ? kShownListColour : TabletButtonColour);
  }
}

// Index 9 sends 112 + 9 = 121. The colours are set after the signal, so a list chosen by a
// directly connected receiver is highlighted at once.
void TabletPanel::TSlist_MouseDown(int16_t Index) {
  if (Index < 0 || Index > 9) return;
  int16_t key = int16_t(kF1 + Index);
  const int16_t shift = TabletShiftCode();
  TSlist[Index]->hide();
  emit KeySent(key, shift);
  TSlist[Index]->show();
  emit ButtonDone();
  Tslist_SetColor();
}

// The list's visibility and the modifiers are read once, before a signal can change them. An
// unknown index returns without ButtonDone.
void TabletPanel::TButton_MouseDown(int16_t Index) {
  const bool list = songList_->isVisible();
  const int16_t shift = TabletShiftCode();
  const auto send = [this](int code, int16_t modifiers) { emit KeySent(code, modifiers); };
  switch (Index) {
    case 0: send(kEsc, 0); break;
    case 1:
      TButton[1]->hide();
      // During a crossfade the load request is withheld and Enter is sent instead, as it is with
      // the list hidden.
      if (list && !Ui().CrossfadeRunning) emit LoadFromListRequested();
      else send(kEnter, 0);
      TButton[1]->show();
      break;
    case 2:
      TButton[2]->hide();
      if (list) send(kSpace, 0);
      else RunCommand(CommandName::PlayOrPause);
      TButton[2]->show();
      break;
    case 3: send(kM, shift); break;
    // Over the list these two act as Insert and Delete without modifiers; otherwise the keypad
    // keys carry the latched Shift and Ctrl.
    case 4: list ? send(kInsert, 0) : send(kKeypadPlus, shift); break;
    case 5: list ? send(kDelete, 0) : send(kKeypadMinus, shift); break;
    case 6: list ? emit PageRequested(-1) : send(kR, 0); break;
    case 7: list ? emit PageRequested(1) : send(kF, 0); break;
    case 8: RunCommand(CommandName::Mix); break;
    default: return;
  }
  emit ButtonDone();
}

void TabletPanel::SetPortrait(bool portrait) {
  if (portrait != TabletPortrait) LayoutTabletPanel(portrait);
}

// The right-hand place is reckoned from the frame's present width, so SetPortrait belongs before
// this call: in a window 1024 wide the strip lands at 104, the compact block at 394. Another mode
// leaves the frame where it is.
void TabletPanel::PlaceAtSide(int32_t mode, int width) {
  if (mode == 0) FrameTablet->move(width - FrameTablet->width(), FrameTablet->y());
  if (mode == 1) FrameTablet->move(0, FrameTablet->y());
}

}  // namespace tb
