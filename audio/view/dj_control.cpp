/*
 * Runs the DJ panel for two decks: song titles, tempos, waveforms, effect buttons, mixing and a
 * pad that steers effects. Showing the panel switches the decks' effects on and starts a timer
 * that copies deck and song state into the labels; hiding it undoes both. Analysis signals write
 * tempo and progress into DjDecks(), where the next timer tick picks them up. Mouse events on the
 * pad change the Pad object, and the pointer and the spring timer then follow it. The main window
 * is reached through optional hooks, which are tested before each call.
 */
#include "audio/view/dj_control.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

#include "audio/audio_control_signals.h"
#include "audio/audio_song_state.h"
#include "audio/dj/mixing_presets.h"
#include "audio/view/form_mixing.h"
#include "controls/kaw_button.h"
#include "controls/placed_controls.h"
#include "controls/wave_scroller.h"
#include "controls/window_helpers.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/waveform_analysis.h"
#include "platform/forms/forms.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songs/song_road.h"

namespace tb {
namespace {

// The labels are refreshed about three times a second; the pad's spring moves 40 times a second so
// that the return looks smooth.
constexpr int kRefreshMs = 333, kSpringMs = 25;
// The Pad object works in twips on a square of 3000, drawn 120 pixels wide, so one pixel is 25
// twips. The pointer of 315 by 285 twips becomes 12 by 11 pixels, rounded down.
constexpr int32_t kPadTwips = 3000, kPointerWidth = 315, kPointerHeight = 285;
constexpr int32_t kLongestWaveMs = 480000;  // 8 minutes
constexpr int32_t kScrollerSpanMs = 10000;
constexpr int kPadSize = 120;
const QColor kPanelBack(26, 28, 28), kText(210, 210, 210), kIndicator(255, 170, 0);
constexpr uint32_t kManualMixColour = 89, kButtonColour = 1842202;

QLabel* Label(QWidget* parent, const QString& text, const QRect& r, const QColor& colour = kText) {
  QLabel* l = PlacedLabel(parent, text, r);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  return l;
}

KawButton* Button(QWidget* parent, const QString& caption, const QRect& r) {
  KawButton* b = PlacedButton(parent, caption, r);
  b->setFaceColor(kButtonColour);
  return b;
}

void SetBack(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
  // Without this Qt does not paint the widget's own background, and the Window colour set above
  // would not show.
  w->setAutoFillBackground(true);
}

void SetFore(QLabel* l, const QColor& colour) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
}

QString OneDecimal(double v) { return QString::number(v, 'f', 1); }

}  // namespace

// Builds the controls and connects them, but starts neither timer: timerdj runs from StartDjPanel
// on, and Ritornapad only while the pad springs back.
DJControl::DJControl(DjControlHooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("DJControl1"));
  SetBack(this, kPanelBack);
  resize(1024, 150);
  LineUp = new QFrame(this);
  LineUp->setFrameShape(QFrame::HLine);
  LineUp->setGeometry(0, 0, width(), 1);
  Discard = Button(this, QStringLiteral("x"), {1004, 2, 18, 16});

  const char* headings[2] = {"Current Song", "Next Song"};
  // The index has two meanings here. Titles, tempos and effect indicators belong to a row, where
  // row 0 is the current song on whichever deck it plays; scrollers and their placeholders belong
  // to a fixed deck.
  for (int i = 0; i < 2; ++i) {
    const size_t k = size_t(i);
    const int top = 6 + i * 70;
    Label(this, QString::fromLatin1(headings[i]), {6, top, 120, 16});
    LabelTitle[k] = Label(this, QStringLiteral("No song Loaded"), {6, top + 18, 250, 20});
    LabelTitle[k]->setAutoFillBackground(true);
    Label(this, QStringLiteral("BPM"), {200, top, 30, 16});
    LabelBPM[k] = Label(this, QStringLiteral("ND"), {230, top, 40, 16});
    // The dim captions stay visible. The coloured labels below lie over them at the same height
    // with a filled background, so showing one looks like a lamp lighting up.
    Label(this, QStringLiteral("AutoWha     Phaser     Reverse"), {6, top + 42, 200, 14}, QColor(120, 120, 120));
    Labelwha[k] = Label(this, QStringLiteral("AutoWha"), {6, top + 42, 60, 14}, kIndicator);
    LabelPha[k] = Label(this, QStringLiteral("Phaser"), {80, top + 42, 50, 14}, kIndicator);
    LabelRev[k] = Label(this, QStringLiteral("Reverse"), {140, top + 42, 60, 14}, kIndicator);
    for (QLabel* l : {Labelwha[k], LabelPha[k], LabelRev[k]}) {
      SetBack(l, kPanelBack);
      l->hide();
    }
    const QRect wave(280, 6 + i * 60, 410, 54);
    Scroller[k] = new WaveScroller(this);
    Scroller[k]->setGeometry(wave);
    Scroller[k]->SetSpan(kScrollerSpanMs);
    Scroller[k]->SetColours(QColor(21, 28, 28), QColor(200, 200, 200), QColor(110, 110, 110));
    // Captures only the deck number, so the scroller asks the global audio control for that deck's
    // position whenever it needs it.
    Scroller[k]->SetPositionSource([i] { return Viz3od().Position(int16_t(i)); });
    Scroller[k]->hide();
    // Takes the same rectangle as the scroller. It is created later and filled, so it covers the
    // scroller when both are shown.
    PictureScrolling[k] = Label(this, QStringLiteral("Waveform is not aivalable"), wave, QColor(150, 150, 150));
    PictureScrolling[k]->setAlignment(Qt::AlignCenter);
    SetBack(PictureScrolling[k], QColor(21, 28, 28));
    CmdAutoWha[k] = Button(this, QStringLiteral("AutoWha"), {840, 20 + i * 26, 58, 22});
    CmdAutoPha[k] = Button(this, QStringLiteral("Phaser"), {900, 20 + i * 26, 58, 22});
    connect(CmdAutoWha[k], &KawButton::Click, this, [this, i] {
      ToggleDeckAutoWah(i);
      if (hooks_.focusMain) hooks_.focusMain();
    });
    connect(CmdAutoPha[k], &KawButton::Click, this, [this, i] {
      ToggleDeckPhaser(i);
      if (hooks_.focusMain) hooks_.focusMain();
    });
  }
  ShapeChScrPos = new QFrame(this);
  SetBack(ShapeChScrPos, kIndicator);
  ShapeChScrPos->setGeometry(274, 7, 4, 52);

  Label(this, QStringLiteral("PAD EFX"), {700, 2, 60, 14});
  Label(this, QStringLiteral("Y(filters)"), {764, 2, 60, 14});
  picpad1 = Label(this, {}, {700, 16, kPadSize, kPadSize});
  SetBack(picpad1, QColor(40, 46, 52));
  picpad1->setFrameShape(QFrame::Box);
  // Presses, moves and releases on the pad arrive in eventFilter, because a plain label has no
  // handlers of its own for them.
  picpad1->installEventFilter(this);
  Pointer = new QLabel(picpad1);
  SetBack(Pointer, kIndicator);
  Pointer->resize(kPointerWidth * kPadSize / kPadTwips, kPointerHeight * kPadSize / kPadTwips);
  // Lets the mouse through to the pad; otherwise a press on the pointer would go to the pointer
  // and not reach the filter on picpad1.
  Pointer->setAttribute(Qt::WA_TransparentForMouseEvents);
  Label(this, QStringLiteral("X(fla-res)"), {700, 136, 120, 14});
  PlacePointer();

  CmdReverse = Button(this, QStringLiteral("Reverse"), {960, 20, 58, 22});
  Hold = Button(this, QStringLiteral("Hold"), {960, 46, 58, 22});
  Hold->setToggle(true);
  CmdSyncTempo = Button(this, QStringLiteral("Sync"), {840, 72, 58, 22});
  cmdMix = Button(this, QStringLiteral("Mix"), {900, 72, 58, 22});
  cmdManMix = Button(this, QStringLiteral("Man.Mix"), {960, 72, 58, 22});
  Label(this, QStringLiteral("Mix Type:"), {840, 100, 60, 16});
  labelmixt = Label(this, {}, {900, 100, 118, 16}, kIndicator);
  labelmixt->setCursor(Qt::PointingHandCursor);
  labelmixt->installEventFilter(this);
  CheckNoWaveform = new QCheckBox(this);
  CheckNoWaveform->setGeometry(280, 126, 410, 20);

  // Only hides the panel; hideEvent then stops the timer and the deck effects.
  connect(Discard, &KawButton::Click, this, &QWidget::hide);
  connect(CmdReverse, &KawButton::Click, this, [this] {
    ToggleDeckReverse();
    if (hooks_.focusMain) hooks_.focusMain();
  });
  connect(Hold, &KawButton::Click, this, &DJControl::Hold_Click);
  connect(CmdSyncTempo, &KawButton::Click, this, &DJControl::CmdSyncTempo_Click);
  connect(cmdMix, &KawButton::Click, this, &DJControl::cmdMix_Click);
  connect(cmdManMix, &KawButton::Click, this, &DJControl::cmdManMix_Click);
  connect(CheckNoWaveform, &QCheckBox::clicked, this, &DJControl::CheckNoWaveform_Click);
  timerdj.setInterval(kRefreshMs);
  connect(&timerdj, &QTimer::timeout, this, &DJControl::timerdj_Timer);
  Ritornapad.setInterval(kSpringMs);
  // One step of the way back: the pad moves, the pointer is drawn there, and FollowSpring stops
  // this timer once the pad no longer springs.
  connect(&Ritornapad, &QTimer::timeout, this, [this] {
    Pad.SpringTick();
    PlacePointer();
    FollowSpring();
  });

  // The decks' analyses: tempo, progress, and the waveform once it is whole.
  audio::AudioControlSignals& ev = audio::AudioSignals();
  connect(&ev, &audio::AudioControlSignals::TempoDetected, this, [](int player, float bpm) {
    // The deck arrays have two entries, so signals from other players are ignored in all three
    // handlers.
    if (player == 0 || player == 1) DjDecks().DeckBpm[size_t(player)] = bpm;
  });
  connect(&ev, &audio::AudioControlSignals::AnalysisProgress, this, [](int player, int percent) {
    if (player == 0 || player == 1) DjDecks().DeckWaveProgress[size_t(player)] = percent;
  });
  connect(&ev, &audio::AudioControlSignals::AnalysisEnded, this, [this](int player) {
    if (player != 0 && player != 1) return;
    DjDecks().DeckWaveProgress[size_t(player)] = 100;
    // The peaks are handed over even while the panel is hidden, but the waveform is revealed only
    // while it is shown. Action counts decks from 1, hence player + 1.
    Scroller[size_t(player)]->SetPeaks(Viz3od().Waveform().Peaks(int16_t(player)),
                                       audioctl::WaveformAnalysis::kPeakMs);
    if (Ui().DjPanelShown) Action(player + 1);
  });
}

// Command 0 matches the tempo, 1 and 2 uncover the waveform of deck 0 and 1; other values do
// nothing.
void DJControl::Action(int act) {
  if (act == 0) CmdSyncTempo_Click();
  if (act == 1 || act == 2) {
    PictureScrolling[size_t(act - 1)]->hide();
    Scroller[size_t(act - 1)]->show();
  }
}

void DJControl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A missing hook counts as ready. If the main window is not ready, the panel is visible but not
  // started, and started_ stays false.
  if (hooks_.mainWindowReady && !hooks_.mainWindowReady()) return;
  if (AudioState().MultitrackLoaded) {
    // Hiding from here runs hideEvent at once, which finds started_ false and therefore has
    // nothing to undo.
    hide();
    return;
  }
  // The scrollers never analyse while the panel is up.
  Settings().noWscrll = true;
  CheckNoWaveform->setEnabled(false);
  CheckNoWaveform->setText(QTx("do_not_display_wavescroller_slow_computers", "Do not display WaveScroller (slow computers)"));
  // setChecked does not emit clicked, so CheckNoWaveform_Click does not run and the options are
  // not saved from here.
  CheckNoWaveform->setChecked(true);
  StartDjPanel();
  Ui().DjPanelShown = true;
  if (hooks_.arrangeArea) hooks_.arrangeArea();
}

void DJControl::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Without this test, hiding a panel that was not started would reset the equalizer and flanger
  // and rearrange the main window.
  if (!started_) return;
  StopDjPanel();
  Ui().DjPanelShown = false;
  if (hooks_.arrangeArea) hooks_.arrangeArea();
}

void DJControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LineUp->setGeometry(0, 0, width(), 1);
}

void DJControl::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (hooks_.focusMain) hooks_.focusMain();
}

// Prepares both decks from a known state: effect units on, equalizer and flanger reset, and the
// booked next song cancelled, before the timer starts reading the decks.
void DJControl::StartDjPanel() {
  started_ = true;
  for (QLabel* l : LabelTitle) SetBack(l, forms::Bgr(uint32_t(Settings().ListBG)));
  audioctl::AudioControl& ctl = Viz3od();
  for (int16_t deck : {0, 1}) ctl.Effects().SetUnit(deck, 1);
  ResetDjEqualizer();
  ResetDjFlanger(true);
  if (hooks_.cancelNextSong) hooks_.cancelNextSong();
  timerdj.start();
  const int16_t current = DjCurrentDeck();
  if (ctl.Status(current) != 0) {
    PictureScrolling[size_t(current)]->show();
    // The song already on the deck is dealt with here, so its mark is cleared and the next timer
    // tick does not treat it as new.
    DjDecks().DeckNewSong[size_t(current)] = false;
    // The limit itself is excluded: a song of exactly 480000 ms is not analysed, which agrees with
    // the >= test in timerdj_Timer.
    if (ctl.Length(current) < kLongestWaveMs && !Settings().noWscrll) StartWaveform(current);
  }
}

// Mirrors StartDjPanel, and also turns off phaser and auto wah, which the user may have switched
// on for either deck. Clearing started_ makes a second hide do nothing.
void DJControl::StopDjPanel() {
  started_ = false;
  audioctl::AudioControl& ctl = Viz3od();
  for (int16_t deck : {0, 1}) {
    ctl.Effects().SetUnit(deck, 0);
    ctl.Effects().PhaserOff(deck);
    ctl.Effects().AutoWahOff(deck);
  }
  ResetDjEqualizer();
  ResetDjFlanger(false);
  timerdj.stop();
}

void DJControl::StartWaveform(int deck) {
  audioctl::Waveforms& waves = Viz3od().Waveform();
  waves.BeforeAnalysis(int16_t(deck));
  // Set before the analysis starts, so a progress report that arrives during the call is not
  // overwritten with 0.
  DjDecks().DeckWaveProgress[size_t(deck)] = 0;
  waves.Analyse(int16_t(deck), 0);
}

// Swaps the scroller for the placeholder with a text; Action does the reverse once the peaks are
// there.
void DJControl::ShowWaveState(int deck, const QString& text) {
  PictureScrolling[size_t(deck)]->setText(text);
  PictureScrolling[size_t(deck)]->show();
  Scroller[size_t(deck)]->hide();
}

void DJControl::timerdj_Timer() {
  // Comes first so that the indicators set further down show the effects as they are in this tick.
  ReadBackDeckEffects();
  DjDeckState& d = DjDecks();
  // There are two decks, 0 and 1, so 1 - current is the deck of the next song.
  const int current = DjCurrentDeck(), other = 1 - current;
  const DjSongLabels l = hooks_.labels ? hooks_.labels() : DjSongLabels{};
  // The title STOP is the mark for no next song.
  const bool booked = l.nextTitle != QLatin1String("STOP");
  const bool nextAudio = SongRoad().BookedKind == kAudioSong;
  // Asked again on each tick until Preloaded is set, so a preload that could not be done at once
  // gets another chance.
  if (booked && nextAudio && !AudioState().Preloaded && Settings().PreloadA && hooks_.preloadNextSong) {
    hooks_.preloadNextSong();
  }
  if (Song().SongKind == kAudioSong) {
    // The detected tempo is scaled by the playing speed: 120 at a ratio of 1.05 shows 126.0. A
    // value of 0 means that no tempo is known yet, and the label keeps its text.
    if (d.DeckBpm[size_t(current)] != 0) LabelBPM[0]->setText(OneDecimal(AudioState().TempoRatio * d.DeckBpm[size_t(current)]));
  } else {
    LabelBPM[0]->setText(l.currentTempo);
    // toFloat gives 0 when the text is not a number, which counts as unknown here.
    d.DeckBpm[size_t(current)] = l.currentTempo.toFloat();
  }
  if (nextAudio) {
    if (d.DeckBpm[size_t(other)] != 0) LabelBPM[1]->setText(OneDecimal(d.DeckBpm[size_t(other)] * d.NextTempoRatio));
  } else {
    Scroller[size_t(other)]->hide();
    // The label and the deck take different fields: the tempo as shown to the user, and the song's
    // own tempo for the deck.
    LabelBPM[1]->setText(l.nextShownTempo);
    d.DeckBpm[size_t(other)] = l.nextTempo.toFloat();
  }
  LabelTitle[0]->setText(l.currentTitle);
  SetFore(LabelTitle[0], l.currentColour);
  if (booked) {
    LabelTitle[1]->setText(l.nextTitle);
    SetFore(LabelTitle[1], l.nextColour);
  } else {
    LabelTitle[1]->setText(QStringLiteral("STOP"));
    // Overwrites the tempo that was set above for the next song, so this block has to come after
    // it.
    LabelBPM[1]->setText(QStringLiteral("N/A"));
    Scroller[size_t(other)]->hide();
  }
  const bool manual = hooks_.manualMixActive && hooks_.manualMixActive();
  cmdManMix->setFaceColor(manual ? kManualMixColour : kButtonColour);
  // Row 0 follows the current deck and row 1 the other one, so the indicators change rows when the
  // decks change roles.
  Labelwha[0]->setVisible(d.DeckAutoWah[size_t(current)]);
  LabelPha[0]->setVisible(d.DeckPhaser[size_t(current)]);
  LabelRev[0]->setVisible(d.DeckReverse[size_t(current)]);
  Labelwha[1]->setVisible(d.DeckAutoWah[size_t(other)]);
  LabelPha[1]->setVisible(d.DeckPhaser[size_t(other)]);
  LabelRev[1]->hide();  // reverse acts on the current deck only
  labelmixt->setText(l.mixCaption);
  // Puts the marker beside the current deck's waveform: y is 7 for deck 0 and 67 for deck 1.
  ShapeChScrPos->move(ShapeChScrPos->x(), PictureScrolling[size_t(current)]->y() + 1);
  for (int deck : {other, current}) {
    // At 100 the text is left alone, so a message such as the one for a missing waveform stays on
    // view.
    if (d.DeckWaveProgress[size_t(deck)] != 100) {
      PictureScrolling[size_t(deck)]->setText(
          QStringLiteral("Waveform extracting %1%").arg(d.DeckWaveProgress[size_t(deck)]));
    }
  }
  for (int deck : {other, current}) {
    if (!d.DeckNewSong[size_t(deck)]) continue;
    // Cleared before the work, so each new song is handled in one tick only and an analysis is not
    // restarted every 333 ms.
    d.DeckNewSong[size_t(deck)] = false;
    if (Viz3od().Length(int16_t(deck)) >= kLongestWaveMs || Settings().noWscrll) {
      ShowWaveState(deck, QStringLiteral("Waveform not available"));
      // Counts as finished although nothing was analysed; with a lower value the next tick would
      // replace the message by a percentage.
      d.DeckWaveProgress[size_t(deck)] = 100;
    } else {
      ShowWaveState(deck, QStringLiteral("Waveform extracting 0%"));
      StartWaveform(deck);
    }
  }
}

void DJControl::cmdMix_Click() {
  // While a manual mix is active this button does the same as Man.Mix; otherwise it mixes at once.
  if (hooks_.manualMixActive && hooks_.manualMixActive()) {
    if (hooks_.manualMix) hooks_.manualMix();
  } else if (hooks_.mixNow) {
    hooks_.mixNow();
  }
}

void DJControl::cmdManMix_Click() {
  if (hooks_.manualMix) hooks_.manualMix();
}

// The caption is not changed here; the next timer tick fetches it through the labels hook. On a
// right click exec() does not return until the editor is closed.
void DJControl::labelmixt_MouseDown(Qt::MouseButton button) {
  if (button == Qt::LeftButton) {
    SelectMixPreset(-1);
  } else if (button == Qt::RightButton) {
    FormMixing editor(window());
    editor.exec();
  }
}

void DJControl::CheckNoWaveform_Click() {
  Settings().noWscrll = CheckNoWaveform->isChecked();
  SaveOptions();
  if (hooks_.focusMain) hooks_.focusMain();
}

void DJControl::CmdSyncTempo_Click() {
  const DjSongLabels l = hooks_.labels ? hooks_.labels() : DjSongLabels{};
  // SyncNextTempo may return nothing, and then the shown tempo is left alone. A tempo text that is
  // not a number is passed on as 0.
  if (const auto shown = SyncNextTempo(SongRoad().BookedKind, l.nextTempo.toDouble()); shown && hooks_.showNextTempo) {
    hooks_.showNextTempo(QString::fromStdString(*shown));
  }
  if (hooks_.focusMain) hooks_.focusMain();
}

void DJControl::Hold_Click() {
  Pad.SetHold(Hold->Value() == 1);
  // Changing the hold can change whether the pad springs back, so the timer is brought into line
  // at once.
  FollowSpring();
  if (hooks_.focusMain) hooks_.focusMain();
}

void DJControl::FollowSpring() {
  // Starting a running QTimer begins its 25 ms afresh, so calling this repeatedly does not pile up
  // ticks.
  if (Pad.Springing()) Ritornapad.start();
  else Ritornapad.stop();
}

QPoint DJControl::PadTwips(const QPoint& pixels) const {
  // Multiplies before dividing to keep the whole numbers exact: 60 pixels give 1500 twips. Nothing
  // is clamped, so a drag 10 pixels left of the pad passes -250 on to Pad.
  return {pixels.x() * kPadTwips / kPadSize, pixels.y() * kPadTwips / kPadSize};
}

void DJControl::PlacePointer() {
  // The way back rounds down to whole pixels: 1510 twips are drawn at 60, the same as 1500. Pad
  // keeps the exact place.
  Pointer->move(Pad.Left() * kPadSize / kPadTwips, Pad.Top() * kPadSize / kPadTwips);
}

bool DJControl::eventFilter(QObject* watched, QEvent* e) {
  if (watched == labelmixt && e->type() == QEvent::MouseButtonPress) {
    labelmixt_MouseDown(static_cast<QMouseEvent*>(e)->button());
    // Returning true ends the handling of the press here, so it does not travel on to the panel's
    // mousePressEvent.
    return true;
  }
  if (watched != picpad1) return QWidget::eventFilter(watched, e);
  auto* m = forms::AsMouseEvent(e);
  if (!m) return QWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      const QPoint t = PadTwips(m->position().toPoint());
      Pad.Press(m->button() == Qt::RightButton, t.x(), t.y());
      // The hold button is set from the pad after the press, so the two agree if the press changed
      // the hold.
      Hold->setValue(Pad.Hold() ? 1 : 0);
      break;
    }
    case QEvent::MouseMove: {
      const QPoint t = PadTwips(m->position().toPoint());
      // True only while the left button alone is down; left and right together give false.
      Pad.Move(m->buttons() == Qt::LeftButton, t.x(), t.y());
      break;
    }
    case QEvent::MouseButtonRelease: Pad.Release(); break;
    // Other mouse events take the default path and skip the update below.
    default: return QWidget::eventFilter(watched, e);
  }
  // Shared by press, move and release: the pointer goes to the pad's new place, and the spring
  // timer starts or stops to match.
  PlacePointer();
  FollowSpring();
  return true;
}

}  // namespace tb
