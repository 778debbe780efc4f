#include "platform/browser/web_page.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/os/shared_library.h"
#include "platform/os/special_folders.h"

namespace tb::browser {

using CreatePage = WebPage*(QWidget*, std::function<void(const std::string&)>*);

WebPage* CreateWebPage(QWidget* parent, std::function<void(const std::string&)> openExternal, std::string* error) {
  // Called on the UI thread only. A mapped library stays mapped; a missing one is looked for
  // again at the next page.
  static std::unique_ptr<os::SharedLibrary> library;
  static CreatePage* create = nullptr;
  if (!create) {
    const std::string beside = os::ProgramFolder() + "/" + kBrowserLibraryFile;
    library = std::make_unique<os::SharedLibrary>(std::filesystem::exists(beside) ? beside : kBrowserLibraryFile);
    if (!library->Find(create, kBrowserLibraryEntry)) {
      if (error) *error = "The embedded browser cannot be loaded: " + library->Error();
      return nullptr;
    }
  }
  return create(parent, &openExternal);
}

bool WebEngineCanRun() {
  if (::geteuid() != 0) return true;
  const char* off = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  return off && std::strcmp(off, "1") == 0;
}

}  // namespace tb::browser
