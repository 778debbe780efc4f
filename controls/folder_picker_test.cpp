/*
 * Checks what the folder picker returns and when it offers a new folder, with the answers queued
 * before each blocking call.
 */
#include "controls/folder_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "controls/dialog_test_support.h"

namespace tb {
namespace {

using testing::WhenDialogShows;

TEST(FolderPicker, ChosenFolderComesBackAndCancelGivesNothing) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Songs")));
  const QString songs = root.path() + QStringLiteral("/Songs");

  QString title;
  // Queued ahead of the answer, so the title is read while the dialog is still up.
  WhenDialogShows([&](QFileDialog* dialog) { title = dialog->windowTitle(); });
  testing::ChooseFolderWhenAsked(songs);
  EXPECT_EQ(BrowseForFolder(0, nullptr), songs.toStdString());
  EXPECT_EQ(title, QStringLiteral("Browse For Folder"));

  WhenDialogShows([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(BrowseForFolder(81, nullptr), "");
}

TEST(FolderPicker, NewFolderButtonOnlyWhereTheFlagsAllowIt) {
  // 593 is 0x251 and contains the 0x200 flag; 81 is 0x51 and does not.
  for (int flags : {81, 593}) {
    bool buttonShown = false;
    WhenDialogShows([&](QFileDialog* dialog) {
      auto* button = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
      // Visibility has to be read before reject, which hides the dialog and its children with it.
      buttonShown = button && button->isVisible();
      dialog->reject();
    });
    BrowseForFolder(flags, nullptr);
    EXPECT_EQ(buttonShown, flags == 81) << flags;
  }
}

}  // namespace
}  // namespace tb
