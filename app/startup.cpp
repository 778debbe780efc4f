#include "app/startup.h"

#include "app/apply_options.h"
#include "core/system_info.h"
#include "settings/debug_options.h"
#include "settings/user_folders.h"
#include "texts/language_loading.h"

namespace tb {

bool RunStartup() {
  SetNamedPaths(GetSpecialFolderPath(kCsidlPersonal));
  if (!CreateDocumentFolders()) return false;
  RunStartupLanguageStep();
  WriteReadmeDisclaimer();
  LoadDebugOptions();
  ReloadOptions();
  return true;
}

}  // namespace tb
