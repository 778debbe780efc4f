#include "app/startup.h"

#include <QGuiApplication>

#include "core/system_info.h"
#include "midi/xf_chords.h"
#include "settings/debug_options.h"
#include "settings/options_file.h"
#include "settings/user_folders.h"
#include "songdb/drum_note_map.h"

namespace tb {

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

bool PersonAtDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool PrepareUserFolders() {
  SetNamedPaths(GetSpecialFolderPath(kCsidlPersonal));
  return CreateDocumentFolders();
}

void ReadOptions() {
  WriteReadmeDisclaimer();
  LoadDebugOptions();
  LoadOptions(9999, false);
  InitDrumNoteMap();
}

void LoadPicturesAndTables() {
  // The interface pictures are loaded here first once their loader is in.
  InitXfChordNames();
}

}  // namespace tb
