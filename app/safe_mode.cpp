/*
 * Turns a start into safe mode when the command line or the Ctrl key asks for it, and otherwise
 * leaves everything untouched. RunSafeModeStep first informs the user, then raises the flag in
 * both the shell and the audio state, then asks two independent questions, one about the options
 * and one about the database. The database is replaced only after CopyWorkingDatabaseAside has
 * reported success.
 */
#include "app/safe_mode.h"

#include <QDateTime>

#include <filesystem>
#include <system_error>

#include "core/shell_state.h"
#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "songdb/database_files.h"
#include "songdb/database_path.h"
#include "songdb/database_window_options.h"

namespace tb {
namespace {

constexpr int kYes = 1;
constexpr int kNo = 2;

// True when the working database is safe elsewhere, or there is none to lose.
bool CopyWorkingDatabaseAside() {
  namespace fs = std::filesystem;
  const std::string working = GetDatabasePath(true);
  // No file counts as success, so a missing database does not block the reset.
  if (!FileExists(working)) return true;
  // With the error code overload a failed copy, for example on a full disk, ends as false here
  // instead of an exception.
  std::error_code ec;
  // A byte copy: the database may be too damaged for the engine to read it.
  fs::copy_file(working, DatabaseCopyBeforeResetPath(), fs::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace

bool SafeModeAsked(const std::string& commandLine, bool ctrlHeld) {
  // The whole line must match: "p" asks for safe mode, "p song.kar" does not.
  return ctrlHeld || commandLine == "p";
}

std::string DatabaseCopyBeforeResetPath() {
  // Local time to the second, read anew on each call, so two calls can give different paths.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
  return Paths().DatabaseFolderPath + "/TB6 before reset " + stamp.toStdString() + ".tb6pro";
}

void RunSafeModeStep(bool ctrlHeld) {
  if (!SafeModeAsked(Shell().CommandLine, ctrlHeld)) return;
  const std::string info = Tx("info_title", "Info");
  const std::string reset = Tx("reset", "Reset");
  DialogBox().Query(Tx("tamboro_has_been_started_in_safe",
                         "Tamboro has been started in safe mode \r\n\r\n This mode guarantees "
                         "better performance in the speed of loading the audio files \r\n but it "
                         "will not be possible to use real-time audio processing functions such "
                         "as key, tempo, \r\ninitial silence processing compression etc .."),
                    DialogBox().OKOnly(), info, 0);
  Shell().SafeMode = true;
  AudioRun().SafeMode = true;

  if (DialogBox().Query(Tx("do_you_want_to_use_the",
                             "Do you want to use the current settings? \r\n Choose NO to use the "
                             "default options"),
                        DialogBox().YesNo(), reset, kYes) == kNo) {
    // Both groups of options get their defaults before either is saved.
    SetDefaultOptions(0);
    std::string name;
    dbw::DBOpzioniDefault(name);
    SaveOptions();
    dbw::DBSalvaOpzioni();
  }
  if (DialogBox().Query(Tx("do_you_want_keep_current_database",
                             "Do you want keep current Database? (NO = RESET AND DELETE)\r\nNB. By "
                             "choosing NO the current database will be permanently lost, perform "
                             "this operation only if the database is damaged and prevents the "
                             "program from starting."),
                        DialogBox().YesNo(), reset, kYes) == kNo &&
      CopyWorkingDatabaseAside()) {
    // The copy is tried only after a No; with the two conditions swapped, answering Yes would also
    // leave a copy behind.
    dbw::RESET();
  }
}

}  // namespace tb
