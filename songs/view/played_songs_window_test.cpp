#include "songs/view/played_songs_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>
#include <optional>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "songs/played_songs_history.h"
#include "testing/env_var.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb {
namespace {

class PlayedSongsWindow : public ::testing::Test {
 protected:
  // Runs before a test creates its window, which reads the text path while it is being built.
  PlayedSongsWindow() {
    Paths().HistoryFolderPath = "/home/me/Documents/TamboroPro/HISTORY";
    Paths().HistoryTextPath = Paths().HistoryFolderPath + "/2026-12-19 21.30.txt";
    History().PlayedSongsLog = "------------SIAE LIST----------------\r\n\r\n21:30 Lennon - Imagine\r\n";
  }
};

TEST_F(PlayedSongsWindow, ShowsTheLogAndKeepsASelectionWhileItIsUnchanged) {
  SiaeList w;
  EXPECT_EQ(w.LabelFile->text(), "/home/me/Documents/TamboroPro/HISTORY/2026-12-19 21.30.txt");
  EXPECT_EQ(w.RefreshTimer.interval(), 4000);
  EXPECT_TRUE(w.RefreshTimer.isActive());
  w.RefreshPlayedList();
  EXPECT_EQ(w.Text1->toPlainText().toStdString(), "------------SIAE LIST----------------\n\n21:30 Lennon - Imagine\n");
  // Equal lengths show that the first refresh has selected the whole text.
  EXPECT_EQ(w.Text1->textCursor().selectedText().size(), w.Text1->toPlainText().size());
  QTextCursor c = w.Text1->textCursor();
  // Characters 2 to 5 lie within the opening dashes. The refresh that follows finds the same text
  // and must leave this selection alone.
  c.setPosition(2);
  c.setPosition(5, QTextCursor::KeepAnchor);
  w.Text1->setTextCursor(c);
  w.RefreshPlayedList();
  EXPECT_EQ(w.Text1->textCursor().selectedText(), "---");
  History().PlayedSongsLog += "21:34 Berry - Johnny B. Goode\r\n";
  w.RefreshPlayedList();
  EXPECT_TRUE(w.Text1->toPlainText().endsWith("Johnny B. Goode\n"));
  // A changed log replaces the text, and the cursor moves to the end.
  EXPECT_EQ(w.Text1->textCursor().position(), w.Text1->toPlainText().size());
}

TEST_F(PlayedSongsWindow, ResetAsksFirstAndTheOptionsTakeEffect) {
  testing::RecordingDialogBox box;
  SiaeList w;
  // An answer other than 1 counts as a refusal, so the song must still be in the log.
  box.answer = 2;
  w.CmdReset_Click();
  EXPECT_NE(History().PlayedSongsLog.find("Imagine"), std::string::npos);
  box.answer = 1;
  w.CmdReset_Click();
  EXPECT_EQ(History().PlayedSongsLog.find("Imagine"), std::string::npos);
  EXPECT_EQ(box.Texts().back(), "Are you sure you want to delete all the elements from the list of songs played?");
  EXPECT_EQ(box.calls.back().title, "Warning!");

  w.CheckNotInsert->setChecked(true);
  EXPECT_TRUE(Ui().RoyaltyLogOff);
  w.ComboSaveTipo->setListIndex(1);
  EXPECT_EQ(Settings().Siaesavetipo, 1);
  SiaeList again;  // a new window shows the state it finds
  EXPECT_TRUE(again.CheckNotInsert->isChecked());
  EXPECT_EQ(again.ComboSaveTipo->ListIndex(), 1);
  // Building the second window must not write its initial values back over the setting.
  EXPECT_EQ(Settings().Siaesavetipo, 1);
  w.CheckTop->setChecked(true);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(PlayedSongsWindow, SmallSizesLeaveTheLayoutAlone) {
  SiaeList w;
  w.show();
  // The window is already shown, so the resize reaches the layout at once.
  w.resize(900, 600);
  EXPECT_EQ(w.Frame1->x(), w.Text1->width());
  EXPECT_EQ(w.Text1->width(), 900 - w.Frame1->width());
  EXPECT_EQ(w.LabelFile->y(), w.Text1->height() + 32);
  const QRect text = w.Text1->geometry();
  // Both sides sit exactly on the limit, where the layout must still be left as it was.
  w.resize(320, 240);
  EXPECT_EQ(w.Text1->geometry(), text);
}

TEST_F(PlayedSongsWindow, TheFolderOpensAsOneArgument) {
  testing::TempFolder bin{"tb_bin"};
  // The script writes to one name and then renames the file, so args is complete as soon as it
  // exists. Its first line is the argument count, its second the first argument.
  const std::string script =
      bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + bin.Path("part") + "'\nmv '" +
                                bin.Path("part") + "' '" + bin.Path("args") + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  testing::EnvVar path("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
  // A quote, a space and a command substitution in the name would change the result if a shell
  // read it.
  Paths().HistoryFolderPath = bin.Path("it's $(touch pwned)");
  SiaeList w;
  w.CmdShell_Click();
  // The opener runs as a separate process, so the test waits for its file.
  ASSERT_TRUE(testing::WaitUntil([&] { return std::filesystem::exists(bin.Path("args")); }));
  std::ifstream in(bin.Path("args"));
  const std::string args(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(args.substr(0, 2), "1\n");
  // The space arrives as %20, the other characters unchanged, with the slash added at the end.
  EXPECT_NE(args.find("it's%20$(touch%20pwned)/"), std::string::npos) << args;
}

TEST_F(PlayedSongsWindow, DrawnWindowMatchesItsPicture) {
  SiaeList w;
  w.RefreshPlayedList();
  w.show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "songs/view/testdata/played_songs.png", &why)) << why;
}

}  // namespace
}  // namespace tb
