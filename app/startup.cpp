#include "app/startup.h"

#include "core/system_info.h"
#include "settings/debug_options.h"
#include "settings/options_file.h"
#include "settings/user_folders.h"
#include "texts/language_loading.h"

namespace tb {

bool RunStartup() {
  SetNamedPaths(GetSpecialFolderPath(kCsidlPersonal));
  if (!CreateDocumentFolders()) return false;
  RunStartupLanguageStep();
  WriteReadmeDisclaimer();
  LoadDebugOptions();
  LoadOptions(9999, false);
  return true;
}

}  // namespace tb
