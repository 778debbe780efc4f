#include <QApplication>

#include "controls/dialog_box_window.h"
#include "app/engine_wiring.h"
#include "app/form_loading.h"
#include "app/key_table.h"
#include "core/shell_state.h"
#include "app/startup.h"
#include "controls/window_helpers.h"

int main(int argc, char** argv) {
  // The embedded browser shares its drawing contexts with the windows', set before they exist.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tamboro Pro"));
  // The desktop matches the windows to the installed entry, and so to its icon.
  QApplication::setDesktopFileName(QStringLiteral("org.tamboro.TamboroPro"));
  // The program ends through its exit command only, never because a window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  tb::Shell().CommandLine = tb::JoinCommandLine(argc, argv);
  tb::WireEngines();
  tb::InstallDeviceBackends();
  tb::forms::InstallKeyStateTracker();

  // Questions and the first-run list wait for a person; without one they are not asked.
  const bool person = tb::PersonAtDisplay();
  tb::DialogBoxWindow box;
  if (person) tb::SetDialogBoxView(&box);
  tb::InstallWaitingView();

  tb::RunningProgram program;
  {
    // The loading window lives as long as its load.
    tb::FormLoading loading;
    if (person) tb::SetFirstRunLanguageView(loading.ComboLanguage);
    const tb::StartupOutcome outcome = loading.Form_Load(program);
    tb::SetFirstRunLanguageView(nullptr);
    switch (outcome) {
      case tb::StartupOutcome::Running:
        break;
      case tb::StartupOutcome::Forwarded:
        return 0;
      case tb::StartupOutcome::Failed:
        return 1;
      case tb::StartupOutcome::ForwardUnconfirmed:
        return 2;
    }
  }
  const int rc = QApplication::exec();
  tb::SetDialogBoxView(nullptr);
  return rc;
}
