/*
 * Builds the floating drummer panel and keeps it in step with the shared style player. Clicks go
 * out as commands or as flags in the shared button state, while TimerInfo polls the player every
 * 40 ms and writes its state back to labels and buttons. Showing the panel loads the selected
 * style, the load's event starts that polling, and hiding the panel stops the player. The show,
 * hide and resize handlers do nothing of their own until the main window is loaded. After most
 * actions the keyboard focus is handed back to the main window.
 */
#include "sound/view/vudur_uziduzu_panel.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/shell_state.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "platform/forms/forms.h"
#include "sound/sound_events.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"
#include "sound/view/style_group_menu.h"
#include "sound/view/window_controls.h"

namespace tb {
namespace {

// Also marks the phase of the collapsed title's blink: TimerInfo_Timer compares the label's text
// colour with it.
constexpr QColor kTitleText(255, 255, 249);
constexpr QColor kTitleBack(186, 12, 12);
constexpr QColor kHintOff(224, 224, 224);
constexpr QColor kHintOn(255, 255, 0);
// Buttons are tall enough for a caption that wraps onto a second line.
constexpr int kButtonHeight = 30;
// The three rows of command buttons, each with its row of key hints below.
constexpr int kRow1 = 114, kRow2 = 166, kRow3 = 218, kHintBelow = kButtonHeight + 2;

// Through the palette: a style sheet would give each label a style of its own to make, a
// cost the main window's making paid for every hint before the window showed.
void Colour(QLabel* l, const QColor& fore, const QColor& back) {
  QPalette look = l->palette();
  look.setColor(QPalette::WindowText, fore);
  look.setColor(QPalette::Window, back);
  l->setPalette(look);
  // A child label does not paint its Window colour unless it fills its background.
  l->setAutoFillBackground(true);
}

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w, int h) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(x, y, w, h);
  return l;
}

}  // namespace

// Makes every control once and connects it. Both timers are left stopped here: TimerInfo waits for
// the first StyleLoaded event, TimerLedOff for a beat seen by TimerInfo_Timer.
CtrVudurUziduzu::CtrVudurUziduzu(QWidget* parent) : QWidget(parent) {
  resize(420, kRow3 + kHintBelow + 20);
  SetDarkPanelLook(this);
  LabelTitle = Label(this, "Vuduruziduzu", 0, 0, 380, 20);
  LabelTitle->setAlignment(Qt::AlignCenter);
  LabelTitle->installEventFilter(this);
  Labelminimize = Label(this, "-", 382, 0, 18, 20);
  // Shares the place of the minimize label; resizeEvent shows one of the two at a time.
  LabelMaximize = Label(this, "+", 382, 0, 18, 20);
  LabelMaximize->hide();
  LabelClose = Label(this, "x", 402, 0, 18, 20);
  for (QLabel* l : {Labelminimize, LabelMaximize, LabelClose}) {
    l->setAlignment(Qt::AlignCenter);
    l->installEventFilter(this);
  }
  const auto& captions = DrummerGroupCaptions();
  // Six buttons to a row: group 7 is in column 1 of row 1, at x = 4 + 69 = 73 and y = 24 + 32 =
  // 56.
  for (int g = 0; g < kStyleGroupButtons; ++g) {
    Style[g] = new KawButton(this);
    Style[g]->setCaption(QString::fromStdString(captions[g]));
    Style[g]->setGeometry(4 + (g % 6) * 69, 24 + (g / 6) * (kButtonHeight + 2), 67, kButtonHeight);
    // One menu serves all the groups, so it has to be refilled for the group pressed before it
    // pops up.
    connect(Style[g], &KawButton::Click, this, [this, g] {
      FillStyleMenu(g);
      popStyles->popup(QCursor::pos());
    });
  }
  popStyles = MakeStyleMenu(this, popSty, [this](int slot) { popSty_Click(slot); });
  constexpr int kInfoRow = 90;
  LabelStyleName = Label(this, "", 4, kInfoRow, 250, 20);
  LabelTimingInfo = Label(this, "", 258, kInfoRow, 80, 20);
  LabelTempo = Label(this, "120", 342, kInfoRow, 40, 20);
  LabelInfoSt = Label(this, "Std", 384, kInfoRow, 32, 20);
  Shape1 = Label(this, "", 394, kRow1 + 5, 20, 20);
  Colour(Shape1, kHintOn, QColor(255, 0, 0));
  Shape1->hide();
  CommandStartStop = Command("Start/Stop", 4, kRow1, &CommandStartStop_Click);
  CommandIntro = Command("Intro", 82, kRow1, &CommandIntro_Click);
  CommandVar1 = Command("Standard", 160, kRow1, &CommandVar1_Click);
  CommandVar2 = Command("Variation", 238, kRow1, &CommandVar2_Click);
  CommandFill1 = Command("Fill to Std", 4, kRow2, &CommandFill1_Click);
  CommandFill2 = Command("Fill to Var", 82, kRow2, &CommandFill2_Click);
  CommandEnd = Command("End", 160, kRow2, &CommandEnd_Click);
  // The four toggles get an empty handler, because a plain function pointer cannot capture the
  // panel. Their work is in the connections below, which run after the one made in Command.
  ButtonPerc = Command("Perc", 238, kRow2, [] {}, true);
  ButtonTlock = Command("Tempo  Lock", 4, kRow3, [] {}, true);
  ButtonMidiSync = Command("Midifile Syncro", 82, kRow3, [] {}, true);
  ButtonStyleSync = Command("Style Syncro", 160, kRow3, [] {}, true);
  // The button's new value goes into the shared flag before the command runs. Otherwise the next
  // ShowButtonStates would set the button back to the old flag.
  connect(ButtonPerc, &KawButton::Click, this, [this] {
    StyleButtons().Perc = ButtonPerc->Value() == 1;
    ButtonPerc_Click();
  });
  connect(ButtonTlock, &KawButton::Click, this, [this] {
    StyleButtons().TempoLock = ButtonTlock->Value() == 1;
    ButtonTlock_Click();
  });
  connect(ButtonMidiSync, &KawButton::Click, this, [this] {
    StyleButtons().MidiSync = ButtonMidiSync->Value() == 1;
    ButtonMidiSync_Click();
  });
  connect(ButtonStyleSync, &KawButton::Click, this, [this] {
    StyleButtons().StyleSync = ButtonStyleSync->Value() == 1;
    ButtonStyleSync_Click();
  });
  // The tempo buttons have empty handlers too: eventFilter does their work, since repeating while
  // held needs the press and the release, not the click.
  ButtonTempop = Command("Tempo +", 238, kRow3, [] {});
  ButtonTempom = Command("Tempo -", 316, kRow3, [] {});
  // Shown only in the developer console's test mode.
  ButtonLoadStyle = Command("Load Style .mid", 316, kRow1, [] {});
  connect(ButtonLoadStyle, &KawButton::Click, this, &CtrVudurUziduzu::ButtonLoadStyle_Click);
  ButtonLoadStyle->hide();
  ButtonTempop->installEventFilter(this);
  ButtonTempom->installEventFilter(this);
  LabelDynscr = Label(this, "Dyn", 316, kRow2, 30, 20);
  LabelDyn = Label(this, "0", 390, kRow2, 26, 20);
  slddyn = new CustomSlider(this);
  slddyn->setOrientation(sldHorizontal);
  slddyn->setShowValue(sldNone);
  slddyn->setMin(-64);
  slddyn->setMax(64);
  slddyn->setPos(0);
  slddyn->setGeometry(316, kRow2 + 20, 100, 16);
  connect(slddyn, &CustomSlider::Scroll, this, &CtrVudurUziduzu::slddyn_Scroll);
  // The scroll handler is called here directly, so that the label and the player's dynamics follow
  // the slider back to zero.
  connect(slddyn, &CustomSlider::DblClick, this, [this] {
    slddyn->setPos(0);
    slddyn_Scroll(0);
  });
  connect(slddyn, &CustomSlider::Click, this, [this] { Focus(); });
  // Entry i of this array and of hintAt describe the same label, and i is also the code
  // LightKeyHint receives. Code 5, for example, is the "5" under Fill to Var. The last two, for
  // the tempo buttons, lie beyond the twelve that can light.
  const char* hints[14] = {"0", "1", "2", "3", "4", "5", "6", "7", "0", "9", "0", "\\", "PG dwn", "PG up"};
  const QPoint hintAt[14] = {{160, kRow3}, {82, kRow1}, {160, kRow1}, {238, kRow1}, {4, kRow2},
                             {82, kRow2},  {160, kRow2}, {238, kRow2}, {4, kRow3},  {82, kRow3},
                             {4, kRow3},   {4, kRow1},  {316, kRow3}, {238, kRow3}};
  for (int i = 0; i < 14; ++i) {
    LabelLabel[i] = Label(this, hints[i], hintAt[i].x(), hintAt[i].y() + kHintBelow, 74, 16);
    Colour(LabelLabel[i], QColor(0, 0, 0), kHintOff);
  }
  TimerInfo = new QTimer(this);
  TimerInfo->setInterval(40);
  connect(TimerInfo, &QTimer::timeout, this, &CtrVudurUziduzu::TimerInfo_Timer);
  TimerLedOff = new QTimer(this);
  TimerLedOff->setInterval(100);
  connect(TimerLedOff, &QTimer::timeout, this, &CtrVudurUziduzu::TimerLedOff_Timer);
  connect(&sound::Events(), &sound::SoundEvents::StyleKeyHintLit, this, &CtrVudurUziduzu::LightKeyHint);
  connect(&sound::Events(), &sound::SoundEvents::StyleLoaded, this, [this] { TimerInfo->start(); });
  StylePlayer().Bpm = 120;
  StylePlayer().TimerPeriod = 10;
}

// Makes a command button whose click runs the handler and then gives the focus back. This
// connection is made first, so any connection a caller adds to Click runs after both.
KawButton* CtrVudurUziduzu::Command(const char* caption, int x, int y, void (*handler)(), bool toggle) {
  auto* b = new KawButton(this);
  b->setCaption(QString::fromUtf8(caption));
  b->setGeometry(x, y, 76, kButtonHeight);
  b->setToggle(toggle);
  connect(b, &KawButton::Click, this, [this, handler] {
    handler();
    Focus();
  });
  return b;
}

// Without this, key presses would stay with the control just clicked. The request goes out as an
// event, and not before the main window is visible.
void CtrVudurUziduzu::Focus() {
  if (Ui().MainWindowVisible) emit midi::Events().FocusRequested(midi::FocusTarget::Picture1);
}

void CtrVudurUziduzu::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!Ui().MainWindowLoaded) return;
  if (!firstShown_) {
    // The place and size at the first show are what maximizing and a double click on the title
    // return to.
    restore_ = geometry();
    Colour(LabelTitle, kTitleText, kTitleBack);
    firstShown_ = true;
  }
  Ui().DrummerPanelShown = true;
  StyleButtons().MidiSync = false;
  StylePlayer().MidiSync = false;
  // A static local, so the table is loaded once per process, at the first show that gets this far.
  // It has to come before StyleTable() is read below.
  static const bool tableLoaded = LoadStyleTable();
  (void)tableLoaded;
  // Each show starts again in the standard variation, even if the panel was hidden in the other
  // one.
  StylePlayer().Section = StylePlayer().Variation = 1;
  ButtonLoadStyle->setVisible(Ui().VudurUziduzuTestMode);
  Load_Style(StyleFilePath(StyleTable()[selectedGroup_][selectedSlot_].File), selectedGroup_, selectedSlot_);
  ShowButtonStates();
  // Fills the labels at once instead of leaving the old text until the first timeout.
  TimerInfo_Timer();
}

void CtrVudurUziduzu::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!Ui().MainWindowLoaded) return;
  // Hiding by the close label, or in any other way, ends here, so the player does not run on
  // behind a hidden panel.
  STOP_();
  StylePlayer().MidiSync = false;
  Ui().DrummerPanelShown = false;
}

// Copies the shared flags to the toggles, the reverse of the click connections. It runs on every
// tick, so a flag changed outside the panel shows within about 40 ms.
void CtrVudurUziduzu::ShowButtonStates() {
  ButtonPerc->setValue(StyleButtons().Perc ? 1 : 0);
  ButtonTlock->setValue(StyleButtons().TempoLock ? 1 : 0);
  ButtonMidiSync->setValue(StyleButtons().MidiSync ? 1 : 0);
  ButtonStyleSync->setValue(StyleButtons().StyleSync ? 1 : 0);
}

void CtrVudurUziduzu::TimerInfo_Timer() {
  if (Shell().ProgramClosingFlag) return;
  // Counts 0 to 10 and wraps, so a step tied to one value, such as the position check at 5, runs
  // every 11 ticks, about 440 ms.
  tick_ = tick_ < 10 ? tick_ + 1 : 0;
  StylePlayerState& s = StylePlayer();
  const bool beat = s.BeatLed;
  if (beat) TimerLedOff->start();
  Shape1->setVisible(beat);
  LabelStyleName->setText(QString::fromStdString(s.StyleName));
  LabelTimingInfo->setText(QStringLiteral("%1/%2 (%3)").arg(StyleTimeSigNum()).arg(StyleTimeSigDen()).arg(s.Beat.load()));
  LabelTempo->setText(QString::number(StylePlayer().Bpm.load()));
  // The later tests override the earlier: a fill hides a requested ending, and an ending a
  // requested intro. Variation 2 with a fill on reads "Fill>Var" whatever else is requested.
  QString state = s.Variation == 2 ? "Var" : "Std";
  if (s.IntroRequest) state = "Intro";
  if (s.EndingRequest) state = "Ending";
  if (s.FillOn) state = s.Variation == 2 ? "Fill>Var" : "Fill>Std";
  LabelInfoSt->setText(state);
  // A held button adds one step per tick, about 25 a second, on top of the step made at the press.
  if (tempoUpHeld_) StepStyleTempo(+1);
  if (tempoDownHeld_) StepStyleTempo(-1);
  QFont f1 = CommandVar1->font(), f2 = CommandVar2->font();
  f1.setUnderline(s.Variation == 1);
  f2.setUnderline(s.Variation == 2);
  CommandVar1->setFont(f1);
  CommandVar2->setFont(f2);
  ShowButtonStates();
  if (tick_ == 5) KeepPanelInsideParent();
  if (!collapsed_) {
    // Set on each tick while expanded, because the panel may have been opened in the dark phase of
    // the blink.
    Colour(LabelTitle, kTitleText, kTitleBack);
  } else if (beat) {
    // Collapsed, the title blinks with the beats.
    const bool lit = LabelTitle->palette().color(QPalette::WindowText) == kTitleText;
    // Text in the background's colour disappears. The palette itself holds the phase, so no
    // separate flag is kept.
    Colour(LabelTitle, lit ? kTitleBack : kTitleText, kTitleBack);
  }
}

void CtrVudurUziduzu::TimerLedOff_Timer() {
  TimerLedOff->stop();
  StylePlayer().BeatLed = false;
  for (int i = 0; i < 12; ++i) Colour(LabelLabel[i], QColor(0, 0, 0), kHintOff);
}

// Lights one hint and puts out the other eleven; a code outside 0 to 11 puts out all twelve.
void CtrVudurUziduzu::LightKeyHint(int code) {
  for (int i = 0; i < 12; ++i) Colour(LabelLabel[i], QColor(0, 0, 0), i == code ? kHintOn : kHintOff);
}

void CtrVudurUziduzu::FillStyleMenu(int group) {
  FillStyleGroupMenu(popSty, group);
  // Kept apart from selectedGroup_, so that opening a menu and leaving it without a choice does
  // not change the selection.
  menuGroup_ = group;
}

// The selection changes at once in both cases, but the style itself waits in the queue while the
// player runs, and is loaded directly when it is stopped.
void CtrVudurUziduzu::popSty_Click(int index) {
  selectedSlot_ = index;
  selectedGroup_ = menuGroup_;
  const std::string path = StyleFilePath(StyleTable()[selectedGroup_][selectedSlot_].File);
  if (StylePlayer().Running)
    QueuePendingStyle(path, selectedGroup_, selectedSlot_);
  else
    Load_Style(path, selectedGroup_, selectedSlot_);
  Focus();
}

void CtrVudurUziduzu::ButtonLoadStyle_Click() {
  // A tempo that is no whole number reads as 0, which keeps the table's tempo.
  const std::string tempo =
      DialogBox().InputQueryEx(this, "tempo", "Inserisci", "120", DialogBox().OKCancel(), 0, false);
  const int bpm = QString::fromStdString(tempo).trimmed().toInt();
  const std::optional<std::string> file =
      FileDialogSlot.Get().ShowOpenDialog(this, "", "Midi Files (*.mid)|*.mid|All Files (*.*)|*.*");
  // A cancelled dialog and an empty name both leave the current style as it is.
  if (!file || file->empty()) return;
  Load_Style(*file, selectedGroup_, selectedSlot_, 4, bpm);
}

void CtrVudurUziduzu::slddyn_Scroll(int16_t value) {
  LabelDyn->setText(QString::number(value));
  StylePlayer().Dynamics = value;
}

// Changes the size and nothing else; resizeEvent follows and works out the collapsed state. The
// width comes from restore_, which the first show fills.
void CtrVudurUziduzu::Labelminimize_Click() { resize(restore_.width(), LabelTitle->height()); }

void CtrVudurUziduzu::LabelMaximize_Click() { resize(restore_.width(), restore_.height()); }

void CtrVudurUziduzu::resizeEvent(QResizeEvent*) {
  if (!Ui().MainWindowLoaded) return;
  // The height alone decides: the title bar is 20 high and the full panel 218 + 32 + 20 = 270, so
  // 100 separates them clearly.
  collapsed_ = height() < 100;
  LabelMaximize->setVisible(collapsed_);
  Labelminimize->setVisible(!collapsed_);
}

void CtrVudurUziduzu::KeepPanelInsideParent() {
  // A pressed mouse button may mean a drag, which this move would fight. A panel without a parent
  // has nothing to stay inside.
  if (QApplication::mouseButtons() != Qt::NoButton || !parentWidget()) return;
  QPoint at = pos();
  const QSize room = parentWidget()->size();
  if (at.x() < 0) at.setX(0);
  if (at.y() < 0) at.setY(0);
  // A panel 420 wide at x = 250 in a parent 600 wide moves to 180. These tests come after those
  // for the left and top, so in a parent too small for the panel the right and bottom edges win.
  if (at.x() + width() > room.width()) at.setX(room.width() - width());
  if (at.y() + height() > room.height()) at.setY(room.height() - height());
  move(at);
}

void CtrVudurUziduzu::mousePressEvent(QMouseEvent* e) {
  raise();
  Focus();
  QWidget::mousePressEvent(e);
}

bool CtrVudurUziduzu::eventFilter(QObject* watched, QEvent* e) {
  // Read only under a mouse event's type.
  const auto* m = forms::AsMouseEvent(e);
  if (watched == LabelTitle) {
    if (e->type() == QEvent::MouseButtonPress) {
      raise();
      if (m->button() == Qt::LeftButton) {
        // Global positions, because the label moves along with the panel and positions relative to
        // it would shift during the drag.
        dragCursor_ = m->globalPosition().toPoint();
        dragStart_ = pos();
      }
    } else if (e->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
      move(dragStart_ + (m->globalPosition().toPoint() - dragCursor_));
    } else if (e->type() == QEvent::MouseButtonDblClick) {
      LabelMaximize_Click();
      move(restore_.topLeft());
    }
  } else if (e->type() == QEvent::MouseButtonRelease) {
    if (watched == Labelminimize) Labelminimize_Click();
    if (watched == LabelMaximize) LabelMaximize_Click();
    if (watched == LabelClose) hide();
  }
  if (watched == ButtonTempop || watched == ButtonTempom) {
    const bool up = watched == ButtonTempop;
    if (e->type() == QEvent::MouseButtonPress) {
      // Any mouse button gives one step at the press, but the left one alone sets the held flag
      // that TimerInfo_Timer repeats on.
      StepStyleTempo(up ? +1 : -1);
      if (m->button() == Qt::LeftButton) (up ? tempoUpHeld_ : tempoDownHeld_) = true;
    } else if (e->type() == QEvent::MouseButtonRelease) {
      if (m->button() == Qt::LeftButton) (up ? tempoUpHeld_ : tempoDownHeld_) = false;
      Focus();
    }
  }
  // The base returns false, so the watched labels and buttons still receive their events and the
  // tempo buttons still click.
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
