#include "controls/folder_picker.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QToolButton>

namespace tb {
namespace {
constexpr int kNoNewFolderButton = 0x200;
}

std::string BrowseForFolder(int flags, QWidget* owner) {
  QCoreApplication::processEvents();
  // Our own dialog rather than the desktop's: it is the same on every desktop and its
  // new-folder button can be taken away.
  QFileDialog dialog(owner, QStringLiteral("Browse For Folder"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (flags & kNoNewFolderButton) {
    if (auto* button = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton"))) {
      button->hide();
    }
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : chosen.first().toStdString();
}

}  // namespace tb
