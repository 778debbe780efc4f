#pragma once
// Tests of windows that open a modal file or folder dialog.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace tb::testing {

// Runs act on the dialog once it is up and modal.
inline void WhenDialogShows(std::function<void(QFileDialog*)> act, int tries = 0) {
  QTimer::singleShot(10, [act, tries] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog) {
      act(dialog);
    } else if (tries < 300) {
      WhenDialogShows(act, tries + 1);
    }
  });
}

// Answers the next folder picker: the folder shown, with no name typed, is the folder chosen;
// an empty folder cancels.
inline void ChooseFolderWhenAsked(const QString& folder) {
  WhenDialogShows([folder](QFileDialog* dialog) {
    if (folder.isEmpty()) {
      dialog->reject();
      return;
    }
    dialog->setDirectory(folder);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->clear();
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

}  // namespace tb::testing
