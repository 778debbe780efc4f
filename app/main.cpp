#include <QApplication>

#include "app/dialog_box_window.h"
#include "app/engine_wiring.h"
#include "app/first_run_language_list.h"
#include "app/mainw.h"
#include "app/startup.h"
#include "app/window_helpers.h"
#include "settings/user_folders.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tamboro Pro"));
  tb::WireEngines();

  tb::DialogBoxWindow box;
  tb::SetDialogBoxView(&box);
  tb::InstallWaitingView();
  tb::FirstRunLanguageList languageList;
  tb::SetFirstRunLanguageView(&languageList);
  if (!tb::RunStartup()) return 1;
  tb::SetFirstRunLanguageView(nullptr);

  tb::Mainw mainw;
  mainw.show();
  const int rc = QApplication::exec();
  tb::DeleteTempWorkFiles();
  tb::SetDialogBoxView(nullptr);
  return rc;
}
