// The main window's activation: the focus on every activation, the end of the start-up on
// the first one.
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "core/numbered_kinds.h"
#include "app/command_files.h"
#include "app/mainw/mainw.h"
#include "core/shell_state.h"
#include "core/ui_state.h"
#include "app/single_instance.h"
#include "karaoke/display_frame.h"
#include "audio/synth_engine.h"
#include "settings/companion_files.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kBankLookMs = 5;

}  // namespace

void Mainw::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) Activation.Form_Activate();
    else TalkOver.EndTalkOver();  // the key's release goes to another window
  }
  QWidget::changeEvent(e);
}

void Mainw::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Ui().MainWindowVisible = true;
  // Where no window manager activates windows no activation comes: the first show then
  // counts as the first activation, once the start-up's steps after the show have run.
  if (!Activation.ActivatedOnce) {
    QTimer::singleShot(0, this, [this] {
      // What the load left for after the show: the window is on the screen first.
      if (Ui().MainWindowLoaded) Activation.StartSoftwareSynthesisWhenBanksRead();
      if (!Activation.ActivatedOnce && isVisible()) Activation.Form_Activate();
    });
  }
}

void Mainw::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // A minimised window stays visible, on the task bar.
  Ui().MainWindowVisible = isVisible();
}

void WindowActivation::StartSoftwareSynthesisWhenBanksRead() {
  // An exit begun meanwhile has stopped the audio: nothing starts again.
  if (softwareSynthesisStarted_ || waitingForBanks_ || Shell().ProgramClosingFlag) return;
  if (SoundBanksReadAhead()) {
    StartSoftwareSynthesisOnce();
    return;
  }
  // The readers tell no thread when they end: a look every few milliseconds costs nothing.
  waitingForBanks_ = true;
  QTimer::singleShot(kBankLookMs, &main_, [this] {
    waitingForBanks_ = false;
    StartSoftwareSynthesisWhenBanksRead();
  });
}

void WindowActivation::Form_Activate() {
  // The keys go to the current panel or the window's key handler.
  input_.ShowCurrentPanel();
  if (!ActivatedOnce) {
    if (Ui().MainWindowLoaded) {
      // Before a song can play: at once when the command line names one, otherwise the window
      // takes input while the banks are read.
      if (CommandLineOpensFile(Shell().CommandLine)) StartSoftwareSynthesisOnce();
      else StartSoftwareSynthesisWhenBanksRead();
    }
    if (Shell().SafeMode || Ui().DxViewUnusable) {
      // Without the lyric view its display mode becomes the first.
      if (Settings().ModalitaKaraoke == kScrollingKaraokeMode) Settings().ModalitaKaraoke = kModernFourLinesMode;
    } else if (Settings().ModalitaKaraoke == kScrollingKaraokeMode) {
      // Its frames and textures cost some 20 MB: in the other modes the view starts when
      // first shown.
      lyric_.StartLyricView();
    }
    // The first notices come a second from now.
    notify_.StartEvery(1000);
    // The display follows the clock or the MIDI input from the start when either is set up.
    if (Settings().Watch || Settings().MidiIn > 0) displayTick_.StartTimerLed();
    LoadLockStates();
    locators_.RefreshBothRows();
  }
  ResetKaraokeScreen();
  if (!ActivatedOnce) {
    // Set before the loaders run: an activation while one loads opens nothing again.
    ActivatedOnce = true;
    OpenCommandLineFile(Shell().CommandLine);
    // What second starts forwarded while the window got ready, in the order they came.
    // The synthesis is there before one of them opens a song.
    if (CopyDataReceiver* receiver = CopyDataReceiver::Running())
      receiver->HookCopyDataWindow([this](const std::string& text) {
        StartSoftwareSynthesisOnce();
        HandleCopyData(text);
      });
  }
  main_.setWindowTitle(main_.windowTitle());
  Shell().MainWindowShownFlag = true;
}

}  // namespace tb
