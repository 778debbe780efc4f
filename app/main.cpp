#include <QApplication>
#include <QScreen>

#include "app/dialog_box_window.h"
#include "app/engine_wiring.h"
#include "app/first_run_language_list.h"
#include "app/mainw.h"
#include "app/startup.h"
#include "app/window_helpers.h"
#include "settings/program_settings.h"
#include "settings/user_folders.h"

namespace {

// The loaded main window takes the size of its window mode: 1 a 1024 x 600 window, 2 the
// desktop's work area, any other full screen without a border.
void ShowInWindowMode(tb::Mainw& mainw) {
  switch (tb::Settings().WindowMode) {
    case 1:
      mainw.resize(1024, 600);
      mainw.show();
      break;
    case 2:
      mainw.setGeometry(mainw.screen()->availableGeometry());
      mainw.show();
      break;
    default:
      mainw.setWindowFlag(Qt::FramelessWindowHint);
      mainw.showFullScreen();
      break;
  }
}

}  // namespace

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
  mainw.Form_Load();
  ShowInWindowMode(mainw);
  const int rc = QApplication::exec();
  tb::DeleteTempWorkFiles();
  tb::SetDialogBoxView(nullptr);
  return rc;
}
