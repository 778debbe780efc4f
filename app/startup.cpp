#include "app/startup.h"

#include "app/apply_options.h"
#include "core/named_paths.h"
#include "core/system_info.h"
#include "core/transfer_limits.h"
#include "platform/os/files.h"
#include "platform/os/special_folders.h"
#include "settings/debug_options.h"
#include "settings/program_settings.h"
#include "settings/user_folders.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// Files a run cut short was rewriting: the old files stand, the half-written copies go.
void SweepInterruptedRewrites() {
  const NamedPaths& p = Paths();
  for (const std::string* folder :
       {&p.ExportedSongsPath, &p.ExportedAudioPath, &p.UserFolderPath, &p.HistoryFolderPath,
        &p.DatabaseFolderPath, &p.StoreFolderPath, &p.TempFolderPath, &p.MediaAndTextPath}) {
    os::SweepAtomicTemporaries(*folder);
  }
  os::SweepAtomicTemporaries(os::ProgramFolder());
}

}  // namespace

bool RunStartup() {
  SetNamedPaths(GetSpecialFolderPath(kCsidlPersonal));
  if (!CreateDocumentFolders()) return false;
  SweepInterruptedRewrites();
  RunStartupLanguageStep();
  WriteReadmeDisclaimer();
  LoadDebugOptions();
  ReloadOptions();
  SetTransferLimits(Settings().Limits);
  return true;
}

}  // namespace tb
