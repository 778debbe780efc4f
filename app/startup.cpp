#include "app/startup.h"

#include "core/system_info.h"
#include "settings/user_folders.h"
#include "texts/language_loading.h"

namespace tb {

bool RunStartup() {
  SetNamedPaths(GetSpecialFolderPath(kCsidlPersonal));
  if (!CreateDocumentFolders()) return false;
  RunStartupLanguageStep();
  WriteReadmeDisclaimer();
  return true;
}

}  // namespace tb
