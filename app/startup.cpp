#include "app/startup.h"

#include "core/system_info.h"
#include "settings/user_folders.h"

namespace tb {

bool PrepareUserFolders() {
  SetNamedPaths(GetSpecialFolderPath(kCsidlPersonal));
  if (!CreateDocumentFolders()) return false;
  WriteReadmeDisclaimer();
  return true;
}

}  // namespace tb
