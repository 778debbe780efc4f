// The transport row: each button hands its command to the program's door, which the song
// player of the loaded kind carries out.
#include <QFont>

#include "app/mainw/transport_panel.h"
#include "app/mainw/song_list_panel.h"
#include "audio/audio_song_state.h"
#include "controls/kaw_button.h"
#include "core/commands.h"
#include "core/named_paths.h"
#include "midi/play_stop.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

// The row's place on the bottom panel, in pixels.
constexpr int kRowLeft = 400;
constexpr int kRowTop = 26;
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 20;
// The step from one button to the next is 36 + 2 = 38 pixels, so the eleven buttons start at x =
// 400, 438 and so on up to 780, and the row ends at 816.
constexpr int kButtonGap = 2;

// A button that works is out of reach until its handler returns.
class BusyButton {
 public:
  // The destructor enables the button on each way out of the handler, an early return or an
  // exception included, whatever its state was before. The button has to outlive this object.
  explicit BusyButton(KawButton* button) : button_(button) { button_->setEnabled(false); }
  ~BusyButton() { button_->setEnabled(true); }
  // A copy would enable the button at its own end, while the handler that holds the first one
  // still runs.
  BusyButton(const BusyButton&) = delete;
  BusyButton& operator=(const BusyButton&) = delete;

 private:
  KawButton* button_;
};

}  // namespace

void TransportPanel::Create(QWidget* bottom, QWidget* window, QWidget* preListen, const SongListPanel& list) {
  window_ = window;
  preListenPlace_ = preListen;
  list_ = &list;
  struct Place {
    KawButton** button;
    const char* caption;
  };
  // The order here is the order on the panel, left to right. Each entry holds the address of a
  // member, which the loop fills, so the connects below have to come after it.
  const Place row[] = {{&vbkRw, "<<"},    {&vbkPlay, "PLAY"}, {&vbkPause, "PAUSE"}, {&vbkSTOP, "STOP"},
                       {&vbkFF, ">>"},    {&vbkNext, "NEXT"}, {&vbkMix, "MIX"},     {&vbkFade, "FADE"},
                       {&vbkPrea, "PRE"}, {&VbkRec, "REC"},     {&VbkMidiRec, "MIDI"}};
  int x = kRowLeft;
  for (const Place& p : row) {
    auto* b = new KawButton(QString::fromLatin1(p.caption), bottom);
    b->setGeometry(x, kRowTop, kButtonWidth, kButtonHeight);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(7);
    f.setBold(true);
    b->setFont(f);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    *p.button = b;
    x += kButtonWidth + kButtonGap;
  }
  // Its value mirrors the pause: the refresh tick keeps it so.
  vbkPause->setToggle(true);
  // The refresh tick enables it once the MIDI recorder's command stands behind it.
  VbkMidiRec->setEnabled(false);
  connect(VbkMidiRec, &KawButton::Click, this, &TransportPanel::MidiRecorderRequested);

  connect(vbkPlay, &KawButton::Click, this, &TransportPanel::vbkPLAY_Click);
  connect(vbkPause, &KawButton::Click, this, &TransportPanel::vbkPause_Click);
  connect(vbkSTOP, &KawButton::Click, this, &TransportPanel::vbkSTOP_Click);
  connect(vbkNext, &KawButton::Click, this, &TransportPanel::vbkNext_Click);
  connect(vbkMix, &KawButton::Click, this, &TransportPanel::vbkMix_Click);
  connect(vbkPrea, &KawButton::Click, this, &TransportPanel::vbkPrea_Click);
  connect(vbkFF, &KawButton::Click, this, &TransportPanel::vbkFF_Click);
  connect(vbkRw, &KawButton::Click, this, &TransportPanel::vbkRw_Click);
  connect(vbkFade, &KawButton::Click, this, &TransportPanel::vbkFade_Click);
  connect(VbkRec, &KawButton::Click, this, &TransportPanel::VbkRec_Click);
}

void TransportPanel::vbkPLAY_Click() {
  // The guard needs a name: an unnamed temporary would end at the semicolon and enable the button
  // before the command runs.
  BusyButton busy(vbkPlay);
  RunCommand(CommandName::Play);
}

void TransportPanel::vbkPause_Click() {
  RunCommand(CommandName::PauseResume);
  emit KeyboardReturned();
}

void TransportPanel::vbkSTOP_Click() { RunCommand(CommandName::Stop); }

void TransportPanel::vbkNext_Click() {
  BusyButton busy(vbkNext);
  RunCommand(CommandName::Next);
}

void TransportPanel::vbkPrea_Click() {
  // With the song list shown or a negative device setting nothing opens, yet the keyboard is still
  // handed back below.
  if (!list_->ListShown() && Settings().AudioDeviceSec1ForNoUse >= 0) {
    BusyButton busy(vbkPrea);
    if (!PreListen) {
      // Made once and kept. The place takes the panel's size here, and later openings reuse both.
      PreListen = new PreAscolto(preListenPlace_, *this);
      preListenPlace_->resize(PreListen->size());
    }
    // A child widget is not visible until its parent is, so the place comes up first and playing
    // starts last.
    preListenPlace_->show();
    preListenPlace_->raise();
    PreListen->show();
    PreListen->PLAY();
  }
  emit KeyboardReturned();
}

// The place is asked, not the panel, because ClosePreListen hides the place and leaves the panel
// object alive.
bool TransportPanel::PreListenShown() const { return PreListen && preListenPlace_->isVisible(); }

bool TransportPanel::TakePreListenKey(int key, int shift) {
  constexpr int kCtrl = 2;
  if (!PreListenShown()) return false;
  // Letters match by their capital codes: 'O' is 79, so a 111 for a small o falls to the default.
  // F and R test for Ctrl alone; with another modifier added they take the else branch.
  switch (key) {
    case 13:
      PreListen->SETLOC();
      PreListen->FINISHED();
      return true;
    case 'O': PreListen->STOPPLAY(); return true;
    case 'F':
      if (shift == kCtrl) PreListen->FW();
      else PreListen->FFW();
      return true;
    case 'R':
      if (shift == kCtrl) PreListen->REW();
      else PreListen->FREW();
      return true;
    case 'J':
      // J and H with a modifier go back to the caller as not taken, so such a combination stays
      // free for other uses.
      if (shift != 0) return false;
      PreListen->SETLOC();
      return true;
    case 'H':
      if (shift != 0) return false;
      PreListen->PLAY();
      return true;
    case 32: PreListen->PAUSEPLAY(); return true;
    default: return false;
  }
}

void TransportPanel::ClosePreListen() {
  if (!PreListen || !preListenPlace_->isVisible()) return;
  PreListen->PLAY();
  PreListen->PAUSEPLAY();
  PreListen->FINISHED();
  preListenPlace_->hide();
}

void TransportPanel::FocusMainWindow() { window_->setFocus(); }

// As host this class knows the window but not the picture, so the request leaves as the same
// signal the buttons use.
void TransportPanel::FocusDisplayPicture() { emit KeyboardReturned(); }

void TransportPanel::vbkMix_Click() { RunCommand(CommandName::Mix); }

void TransportPanel::vbkFF_Click() { RunCommand(CommandName::FastForward); }

void TransportPanel::vbkRw_Click() { RunCommand(CommandName::Rewind); }

void TransportPanel::vbkFade_Click() { RunCommand(CommandName::Fade); }

void TransportPanel::VbkRec_Click() {
  if (!RecordContol1) {
    RecordContol1 = new RecordContol(window_, *this);
    // Sent once, before the first show, so that the window can place the panel with PlaceRecorder
    // before it appears.
    emit RecorderCreated();
  }
  RecordContol1->show();
  RecordContol1->raise();
  emit RecorderOpened();
  emit RecorderShown(true);
  // The title names one file inside the folder, whatever characters it holds.
  RecordContol1->RECORD_FILENAME(RecordingFilePath(Paths().MediaAndTextPath, CurrentSongSlot().Title));
  tb::StopSong();
}

void TransportPanel::ClearNextSong() { ClearBookedSong(); }

void TransportPanel::PlayFromBeginning() {
  AudioState().StartPositionMs = 1;
  RunCommand(CommandName::Play);
}

// Without tb:: the name would find this member and call itself without end.
void TransportPanel::StopSong() { tb::StopSong(); }

// The counterpart of the RecorderShown(true) in VbkRec_Click.
void TransportPanel::EnableBottomControls() { emit RecorderShown(false); }

void TransportPanel::ShowPaused(bool paused) {
  const int32_t value = paused ? 1 : 0;
  // Written only on a change, and only over 0 or 1: paused with 0 shown sets 1, paused with 1
  // shown does nothing, and a shown 2 is left as it is.
  const int32_t shown = vbkPause->Value();
  if (shown != value && (shown == 0 || shown == 1)) vbkPause->setValue(value);
}

void TransportPanel::EnableMidiRecorder(bool enabled) {
  if (VbkMidiRec->isEnabled() != enabled) VbkMidiRec->setEnabled(enabled);
}

void TransportPanel::EnableMixButtons(bool enabled) {
  vbkMix->setEnabled(enabled);
  vbkFade->setEnabled(enabled);
}

void TransportPanel::EnableSeekAndMixButtons() {
  // Play, stop, next and pre-listen are not touched, as EnableMixButtons does not disable them
  // either.
  for (KawButton* b : {vbkRw, vbkFF, vbkPause}) b->setEnabled(true);
  EnableMixButtons(true);
}

void TransportPanel::DisableRecording() { VbkRec->setEnabled(false); }

void TransportPanel::PlaceRecorder(int windowWidth, int top) {
  // Needs the recorder panel to exist, so call it from RecorderCreated on. In a window 1024 wide,
  // a panel 400 wide goes to x = 312.
  RecordContol1->move((windowWidth - RecordContol1->width()) / 2, top);
}

bool TransportPanel::Recording() const { return RecordContol1 && RecordContol1->IS_IN_RECORDIND(); }

}  // namespace tb
