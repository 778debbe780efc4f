#include "app/startup.h"

#include <QApplication>

#include <malloc.h>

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
#include "settings/online_addresses.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "settings/user_folders.h"
#include "songdb/drum_note_map.h"
#include "sound/channel_banks.h"

namespace tb {
namespace {

// glibc's own thresholds before it adjusts them, and the most it raises them to.
constexpr int kStartHeapThreshold = 128 * 1024;
constexpr int kPlayingMmapThreshold = 32 * 1024 * 1024;

}  // namespace

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void SetUpApplication() {
  // Until the start has ended (KeepFreedBlocksForReuse), each large block has pages of its
  // own, handed back when freed. Left to adjust itself, glibc raises its thresholds once the
  // start frees its first large buffers (the banks unpacked, the SoundFont read for its names),
  // and the heaps of the threads that read them then keep megabytes that no trim returns.
  ::mallopt(M_MMAP_THRESHOLD, kStartHeapThreshold);
  ::mallopt(M_TRIM_THRESHOLD, kStartHeapThreshold);
  QApplication::setApplicationName(QStringLiteral("Tamboro Pro"));
  // The desktop matches the windows to the installed entry, and so to its icon.
  QApplication::setDesktopFileName(QStringLiteral("org.tamboro.TamboroPro"));
  // The program ends through its exit command only, never because a window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  WireEngines();
  InstallDeviceBackends();
  forms::InstallKeyStateTracker();
}

void KeepFreedBlocksForReuse() {
  ::mallopt(M_MMAP_THRESHOLD, kPlayingMmapThreshold);
  ::mallopt(M_TRIM_THRESHOLD, 2 * kPlayingMmapThreshold);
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
  LoadOnlineAddresses();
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
