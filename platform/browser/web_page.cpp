#include "platform/browser/web_page.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QOpenGLContext>

#include "platform/os/program_library.h"

// Qt Gui's setter of the context every later one shares with; it has no public one once the
// application exists.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace tb::browser {
namespace {

// Chromium draws in a context shared with the windows'. Asked for before the application
// exists, Qt would make that context at every start (on a software renderer its libraries
// cost more than the rest of the start and doubled the memory); it is made here, before
// Qt WebEngine loads and looks for it.
void ShareDrawingContextsOnce() {
  static QOpenGLContext* made = nullptr;
  if (made || QOpenGLContext::globalShareContext()) return;
  made = new QOpenGLContext;
  made->create();
  qt_gl_set_global_share_context(made);
  // Freed while the display is still open.
  qAddPostRoutine([] {
    qt_gl_set_global_share_context(nullptr);
    delete made;
    made = nullptr;
  });
}

}  // namespace

using CreatePage = WebPage*(QWidget*, std::function<void(const std::string&)>*);

WebPage* CreateWebPage(QWidget* parent, std::function<void(const std::string&)> openExternal, std::string* error) {
  // Called on the UI thread only. A mapped library stays mapped; a missing one is looked for
  // again at the next page.
  static std::unique_ptr<os::SharedLibrary> library;
  static CreatePage* create = nullptr;
  if (!create) {
    ShareDrawingContextsOnce();
    library = os::OpenProgramLibrary(kBrowserLibraryFile);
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
