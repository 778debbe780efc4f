// The converter: its job in the job file of its own folder, the folder of this program.
#include <QApplication>

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "converter/view/form_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  char self[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string folder = (n > 0 ? std::filesystem::path(std::string(self, size_t(n))).parent_path().string() : std::string(".")) + "/";
  tb::converter::FormMain form(folder);
  form.show();
  return app.exec();
}
