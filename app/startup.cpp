#include "app/startup.h"

#include <QApplication>

#include "app/apply_options.h"
#include "app/engine_wiring.h"
#include "app/key_table.h"
#include "core/named_paths.h"
#include "core/system_info.h"
#include "karaoke/guitar_chord_diagram.h"
#include "karaoke/piano_chord_diagram.h"
#include "midi/xf_chords.h"
#include "platform/os/special_folders.h"
#include "platform/os/temporary_files.h"
#include "settings/debug_options.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "settings/user_folders.h"
#include "songdb/drum_note_map.h"
#include "sound/channel_banks.h"

namespace tb {
std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Tamboro Pro"));
  // The desktop matches the windows to the installed entry, and so to its icon.
  QApplication::setDesktopFileName(QStringLiteral("org.tamboro.TamboroPro"));
  // The program ends through its exit command only, never because a window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  WireEngines();
  InstallDeviceBackends();
  forms::InstallKeyStateTracker();
}

bool PersonAtDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool PrepareUserFolders() {
  SetNamedPaths(GetSpecialFolderPath(kCsidlPersonal));
  return CreateDocumentFolders();
}

void SweepInterruptedRewrites() {
  const NamedPaths& p = Paths();
  const std::string record = p.UserFolderPath + "/tempfolders.lst";
  os::SweepLeftTemporaries(record, {p.ExportedSongsPath, p.ExportedAudioPath, p.UserFolderPath,
                                    p.HistoryFolderPath, p.DatabaseFolderPath, p.StoreFolderPath,
                                    p.TempFolderPath, p.MediaAndTextPath, os::ProgramDataFolder()});
  os::RememberTemporaryFolders(record);
}

void ReadOptions() {
  WriteReadmeDisclaimer();
  LoadDebugOptions();
  ReloadOptions();
  InitDrumNoteMap();
}

void LoadPicturesAndTables() {
  LoadInterfacePictures();
  LoadChannelBankFile(ChannelBankFilePath());
  InitXfChordNames();
  BuildGuitarChordTable();
  BuildPianoKeyTable();
}

}  // namespace tb
