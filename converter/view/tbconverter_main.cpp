// The converter: its job in the job file of the folder where the station beside it keeps
// what it writes (this program's folder, or the user's copy of an installed one).
#include <QApplication>

#include "converter/view/form_main.h"
#include "platform/os/special_folders.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tb::converter::FormMain form(tb::os::ProgramDataFolder() + "/");
  form.show();
  return app.exec();
}
