/*
 * Drives the real dialogs without a user: each dialog test first queues an action with
 * WhenDialogShows, then makes the call, which blocks until that action closes the dialog. The
 * filter test needs no dialog and only compares converted strings.
 */
#include "controls/file_dialog_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "controls/dialog_test_support.h"

namespace tb {
namespace {

using testing::WhenDialogShows;

TEST(FileDialogWindow, FiltersBecomeNameFilters) {
  struct Case { const char* filter; QStringList want; };
  // The second case ends in "|", which must not add a third filter; the last has a description
  // without patterns and yields no filter.
  for (const Case& c : {
           Case{"Tamboro Database  (*.tb6pro)|*.tb6pro", {"Tamboro Database (*.tb6pro)"}},
           Case{"Tamboro 4.5/4.6/4.7 Database  (*.tb45;*.tb46;*.tb47)|*.tb45;*.tb46;*.tb47|"
                "Tamboro Home 5 Database  (*.tb5db)|*.tb5db|",
                {"Tamboro 4.5/4.6/4.7 Database (*.tb45 *.tb46 *.tb47)", "Tamboro Home 5 Database (*.tb5db)"}},
           Case{"Songs|*.mid;*.kar", {"Songs (*.mid *.kar)"}},
           Case{"", {}},
           Case{"no patterns|", {}},
       }) {
    EXPECT_EQ(DialogNameFilters(c.filter), c.want) << c.filter;
  }
}

TEST(FileDialogWindow, OpenStartsAtThePresetAndCancelGivesNothing) {
  QTemporaryDir root;
  const QString file = root.path() + QStringLiteral("/mine.tb6pro");
  // The file has to exist, because ExistingFile mode does not accept a missing one.
  QFile(file).open(QIODevice::WriteOnly);
  FileDialogWindow dialogs;

  QString shownIn, filterShown;
  // Capturing locals by reference works because the action runs inside the ShowOpenDialog call
  // below, while they are still alive.
  WhenDialogShows([&](QFileDialog* dialog) {
    shownIn = dialog->directory().absolutePath();
    filterShown = dialog->selectedNameFilter();
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(dialogs.ShowOpenDialog(nullptr, file.toStdString(), "Tamboro Database  (*.tb6pro)|*.tb6pro"),
            file.toStdString());
  EXPECT_EQ(shownIn, QDir(root.path()).absolutePath());
  EXPECT_EQ(filterShown, QStringLiteral("Tamboro Database (*.tb6pro)"));

  WhenDialogShows([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(dialogs.ShowOpenDialog(nullptr, file.toStdString(), "Tamboro Database  (*.tb6pro)|*.tb6pro"),
            std::nullopt);
}

TEST(FileDialogWindow, SaveTakesAnExistingFileWithoutAsking) {
  QTemporaryDir root;
  const QString file = root.path() + QStringLiteral("/copy.tb6pro");
  QFile(file).open(QIODevice::WriteOnly);
  FileDialogWindow dialogs;
  bool asksOverwrite = true;
  WhenDialogShows([&](QFileDialog* dialog) {
    // Were the option off, accept would put up an overwrite question that nobody here answers.
    asksOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(dialogs.ShowSaveDialog(nullptr, file.toStdString(), "Tamboro Database  (*.tb6pro)|*.tb6pro"),
            file.toStdString());
  EXPECT_FALSE(asksOverwrite);
}

}  // namespace
}  // namespace tb
