/*
 * Drives the developer console as a user would: text goes into its fields, its click and timer
 * handlers are called directly, and the effects are read back from the settings, the save dialog
 * state and the window's own text. Every test stores a code through the fixture, because the
 * console opens only to a matching one. Message boxes and prompts go to a recording box, which
 * supplies the answers and keeps the calls for checking.
 */
#include "app/developer_console.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <filesystem>

#include "cmake/reference_image.h"
#include <QCheckBox>

#include "controls/kaw_button.h"
#include "core/error_log.h"
#include "editor/save_dialog_state.h"
#include "midi/midi_test_fakes.h"
#include "songs/song_grid.h"
#include "core/named_paths.h"
#include "editor/save_dialog_state.h"
#include "platform/os/files.h"
#include "settings/program_settings.h"
#include "settings/test_support.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

class ConsoleWindow : public testing::SettingsTest {
 protected:
  void SetCode(const std::string& code) { os::WriteFileAtomic(ConsoleCodePath(), ConsoleCodeRecord("s4lt", code)); }
  testing::RecordingDialogBox box;
};

TEST_F(ConsoleWindow, TheCodeIsASaltedHashAndNothingOpensWithoutOne) {
  EXPECT_FALSE(ConsoleCodeSet());
  // With no code stored, an empty entry must not count as a match.
  EXPECT_FALSE(ConsoleCodeMatches(""));
  SetCode("Open-Sesame");
  EXPECT_TRUE(ConsoleCodeSet());
  EXPECT_TRUE(ConsoleCodeMatches("Open-Sesame"));
  EXPECT_FALSE(ConsoleCodeMatches("open-sesame"));
  EXPECT_FALSE(ConsoleCodeMatches(""));
  EXPECT_EQ(ConsoleCodeRecord("s4lt", "Open-Sesame").find("Open"), std::string::npos);
  // The same code under two salts gives two records, so equal codes cannot be told from their
  // files.
  EXPECT_NE(ConsoleCodeRecord("salt", "x"), ConsoleCodeRecord("pepper", "x"));
}

TEST_F(ConsoleWindow, LockedItClosesOnAWrongCodeAndEscSavesNothing) {
  SetCode("Open-Sesame");
  auto* w = new DeveloperConsole(nullptr);
  w->show();
  EXPECT_FALSE(w->Unlocked());
  EXPECT_FALSE(w->Controls->isEnabled());
  // The console deletes itself when it closes; the pointer turning null is the sign of it, and
  // nothing here deletes the window.
  QPointer<DeveloperConsole> alive(w);
  const std::string options = Paths().OptionsFilePath;
  // The options file may or may not be there beforehand, so the check is that closing leaves its
  // existence unchanged.
  const bool existed = std::filesystem::exists(options);
  QTest::keyClick(w->Text1, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
  EXPECT_EQ(std::filesystem::exists(options), existed);

  w = new DeveloperConsole(nullptr);
  alive = w;
  w->Text1->setText("wrong");
  w->CmdPwdOk_Click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
}

TEST_F(ConsoleWindow, UnlockedItWorksAndSavesOnClose) {
  SetCode("Open-Sesame");
  DeveloperConsole w(nullptr);
  w.Text1->setText("Open-Sesame");
  w.CmdPwdOk_Click();
  EXPECT_TRUE(w.Unlocked());
  EXPECT_FALSE(w.Command13->isEnabled());  // no video player to silence

  // The value is held between 32 and 900: 20 is raised, 1000 lowered, 300 kept. Text that is no
  // number gives 32 and not the 900 left by the entry before it.
  for (auto [typed, want] : {std::pair{"20", 32}, {"1000", 900}, {"abc", 32}, {"300", 300}}) {
    w.TextPdfDpi->setText(typed);
    w.Command17_Click();
    EXPECT_EQ(Settings().PdfRenderDpi, want) << typed;
  }
  w.CmdLogMonDel_Click();
  EXPECT_TRUE(Settings().SmallLogoOff);
  w.CmdLogMonDel_Click();
  EXPECT_FALSE(Settings().SmallLogoOff);
  // The flag says off and the status line says on, so a cleared SmallLogoOff reads as ON.
  w.RSTimer1_Timer();
  EXPECT_TRUE(w.TextMidiExcept->toPlainText().endsWith("External small logo : ON"));

  w.Command8_Click();
  EXPECT_TRUE(SaveDialog().VudurUziduzuSaveMode);
  w.Command8_Click();
  EXPECT_FALSE(SaveDialog().VudurUziduzuSaveMode);
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].text, "Metro drummer midi mode save :True");
  EXPECT_EQ(box.calls[1].text, "Metro drummer midi mode save :False");
  box.calls.clear();

  box.typed = "wtime";
  box.answer = 1;
  int asked = 0;
  // The hook runs during each box and empties the typed text at the second one, so the command
  // prompt is not answered with wtime again.
  box.during = [&] {
    if (++asked == 2) box.typed.clear();
  };
  Settings().WasTim = 9;
  w.Command10_Click();
  // The timer writes to the same text field, so it has to be stopped for the command's answer to
  // stay.
  EXPECT_FALSE(w.RSTimer1.isActive());
  EXPECT_EQ(w.TextMidiExcept->toPlainText(), "W-api time to clear buffer:9\n");
}

// The developer switches and one-shot tests, and the errors the program logged since.
TEST_F(ConsoleWindow, SwitchesTestsAndCollectedErrors) {
  SetCode("Open-Sesame");
  DeveloperConsole w(nullptr);
  w.RSTimer1.stop();
  w.Text1->setText("Open-Sesame");
  w.CmdPwdOk_Click();

  w.Command8_Click();
  EXPECT_TRUE(SaveDialog().VudurUziduzuSaveMode);
  EXPECT_EQ(box.calls.back().text, "Metro drummer midi mode save :True");
  w.Command8_Click();
  EXPECT_FALSE(SaveDialog().VudurUziduzuSaveMode);

  testing::FakeSounds synth;
  SynthCallsSlot.Set(&synth);
  Settings().SoundFonts = true;
  w.Command4_Click();
  EXPECT_EQ(synth.synthResets, 1);

  // The number is held between 5 and 13. Leading digits count, so 9x becomes 9, while abc has none
  // and ends at the lower limit.
  for (auto [typed, want] : {std::pair{"4", "5"}, {"14", "13"}, {"abc", "5"}, {"9x", "9"}}) {
    w.TextScroll->setText(typed);
    w.TextScroll_LostFocus();
    EXPECT_EQ(w.TextScroll->text().toStdString(), want) << typed;
  }

  box.typed.clear();
  // Exactly one more box means that only the prompt itself appeared, with no result after it.
  const size_t asked = box.calls.size();
  w.CommandSimUpgrade_Click();  // cancelled: nothing is checked
  EXPECT_EQ(box.calls.size(), asked + 1);

  LogError({53, "File not found", "LoadFileGeneric", 2}, "LoadFileGeneric()");
  w.RSTimer1_Timer();
  w.RSTimer1_Timer();  // taken once
  // The blank line straight after the entry shows that the second tick did not add the error
  // again.
  EXPECT_TRUE(w.TextMidiExcept->toPlainText().startsWith("| e:53 s:LoadFileGeneric d:2\n\n"));

  // Any slot but 0 would do: it makes the return to 0 by the click visible.
  SongLists().CurrentSlot = 45;
  w.ChecKYtbTest->click();
  EXPECT_EQ(SongLists().CurrentSlot, 0);  // the web-video list is read again
  EXPECT_FALSE(Ui().YoutubeTestMode);     // until saved
  w.CheckMtdTest->click();
  EXPECT_FALSE(Ui().VudurUziduzuTestMode);
  w.SaveAndClose();
  EXPECT_TRUE(Ui().YoutubeTestMode);
  EXPECT_TRUE(Ui().VudurUziduzuTestMode);
  Ui().VudurUziduzuTestMode = false;
}

TEST_F(ConsoleWindow, DrawnConsoleMatchesItsPictures) {
  SetCode("Open-Sesame");
  DeveloperConsole w(nullptr);
  w.RSTimer1.stop();
  // A fixed text keeps the picture independent of the database engine installed.
  w.LabelDaoVersion->setText("Database engine version:3");
  w.show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "app/testdata/console_locked.png", &why)) << why;
  w.Text1->setText("Open-Sesame");
  w.CmdPwdOk_Click();
  // One tick fills the status text for the picture, then the timer is stopped again so that
  // nothing changes before the grab.
  w.RSTimer1_Timer();
  w.RSTimer1.stop();
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "app/testdata/console_unlocked.png", &why)) << why;
}

}  // namespace
}  // namespace tb
