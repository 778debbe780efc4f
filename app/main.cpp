#include <QApplication>

#include <memory>

#include "controls/dialog_box_window.h"
#include "app/form_loading.h"
#include "core/shell_state.h"
#include "app/startup.h"
#include "controls/window_helpers.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tb::Shell().CommandLine = tb::JoinCommandLine(argc, argv);
  tb::SetUpApplication();

  // Questions and the first-run list wait for a person; without one they are not asked.
  const bool person = tb::PersonAtDisplay();
  tb::DialogBoxWindow box;
  if (person) tb::SetDialogBoxView(&box);
  tb::InstallWaitingView();

  tb::RunningProgram program;
  {
    // The loading window stands as long as its load.
    auto loading = std::make_unique<tb::FormLoading>();
    if (person) tb::SetFirstRunLanguageView(loading->ComboLanguage);
    const tb::StartupOutcome outcome = loading->Form_Load(program);
    tb::SetFirstRunLanguageView(nullptr);
    switch (outcome) {
      case tb::StartupOutcome::Running:
        tb::UnloadAfterLoad(std::move(loading), program);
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
