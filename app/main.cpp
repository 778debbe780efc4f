#include <QApplication>

#include "app/dialog_box_window.h"
#include "app/mainw.h"
#include "app/startup.h"
#include "settings/user_folders.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tamboro Pro"));

  tb::DialogBoxWindow box;
  tb::SetDialogBoxView(&box);
  if (!tb::PrepareUserFolders()) return 1;

  tb::Mainw mainw;
  mainw.show();
  const int rc = QApplication::exec();
  tb::DeleteTempWorkFiles();
  tb::SetDialogBoxView(nullptr);
  return rc;
}
