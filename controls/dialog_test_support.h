#pragma once
// Tests of windows that open a modal file or folder dialog.
#include <QApplication>
#include <QFileDialog>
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

}  // namespace tb::testing
