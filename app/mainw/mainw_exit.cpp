// The exit sequence: the only way the program ends.
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>

#include "app/mainw/mainw.h"
#include "video/tff_player.h"
#include "core/shell_state.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "controls/window_effects.h"
#include "audio/audio_engine_setup.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/play_stop.h"
#include "settings/companion_files.h"
#include "settings/options_file.h"
#include "settings/user_folders.h"
#include "songs/played_songs_history.h"
#include "songs/view/media_explorer_ctl.h"
#include "songdb/song_search_index.h"

namespace tb {
namespace {

bool ConfirmExit(Mainw* owner, bool stdMsgBox) {
  if (Shell().QuitWithoutAskingFlag) return true;
  const std::string text =
      "\r\n" + InterfaceTexts().GetOr("do_you_confirm_the_exit_from", "Do you confirm the exit from the program?") + "\r\n";
  const std::string title = InterfaceTexts().GetOr("info_title", "Info");
  // The system's box waits for a person; without one the program's own box answers.
  if (stdMsgBox && PersonAtDisplay()) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, owner);
    // Above the audience monitor, which stays on top of every other window.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes;
  }
  // Only a chosen Yes ends the program: Esc and a box that cannot be shown keep it running.
  return DialogBox().QueryEx(owner, text, title, DialogBox().YesNo(), 0, false) == 1;
}

}  // namespace

void Mainw::closeEvent(QCloseEvent* e) {
  // The exit's own unload of the window passes; every other close request becomes the exit.
  if (Shell().ProgramClosingFlag) {
    e->accept();
    return;
  }
  e->ignore();
  Exit.ExitPrg_Click(true);
  if (Shell().ProgramClosingFlag) e->accept();
}

void ProgramExit::ExitPrg_Click(bool stdMsgBox) {
  if (Shell().ProgramClosingFlag) return;
  tablet_.Hide();  // also when the answer is No
  if (!ConfirmExit(&main_, stdMsgBox)) return;
  Shell().ProgramClosingFlag = true;
  lyric_.ShowLogo(false);
  main_.repaint();
  UnhookMouseWheel();
  backgroundSongs_.UnloadBacktrackW();  // its settings go with the options, its song stops while the audio runs
  SaveOptions();
  list_.SaveExplorerIndex();
  ResetPlayer();
  CloseMidiDevices();
  ShutdownAudioEngine();
  video::ShutdownVideoPlayer();
  SaveChannelLocks();
  lower_.SaveNotes();
  // Every other window unloads, whatever it is called: the main window is known by itself.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != &main_) w->close();
  }
  FinishHistory();
  StopSongSearchIndex();
  DeleteTempWorkFiles();
  Ui().MainWindowLoaded = false;
  if (CopyDataReceiver* receiver = CopyDataReceiver::Running()) receiver->UnhookCopyDataWindow();
  main_.close();
  QCoreApplication::quit();  // ends the event loop of the program, when it runs
}

}  // namespace tb
