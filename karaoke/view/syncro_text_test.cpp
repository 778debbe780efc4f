/*
 * Drives the sync text window through its widgets, click methods and key presses, with fake
 * players, file choices and message box answers. A test opens the window, may start a run, and
 * moves the song by hand through Ui().VideoPositionMs, the time an Enter stamps. Results are read
 * back from the labels, SyncEditList(), the call log, the recorded message boxes and the written
 * files. Much of this state is global, so a value has to be set before the window or run that
 * reads it.
 */
#include "karaoke/view/syncro_text.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "testing/call_log.h"
#include "songdb/sync_test_support.h"
#include "testing/fake_file_dialogs.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

using testing::RecordingDialogBox;


// The closing line break counts: the start is refused by the number of breaks, and without it
// these five lines would have four.
const char kFiveLines[] = "One two\nthree\nfour five\nsix\nseven\n";

class SyncroTextTest : public ::testing::Test {
 protected:
  // Defaults are loaded first so that the single settings changed below them stay in force. The
  // song is a real file on disk, and its name, Clip.mp4, reappears in the name of the side file a
  // finished run writes.
  void SetUp() override {
    testing::UseDefaultSettings();
    Paths().TempFolderPath = tmp_.Path("tmp");
    Paths().StoreFolderPath = tmp_.Path("store");
    std::filesystem::create_directories(Paths().TempFolderPath);
    std::filesystem::create_directories(Paths().StoreFolderPath);
    LanguageCode() = "EN";
    Settings().swfsize = 12;
    Settings().sybkagn = true;
    Song().SongKind = kVideoSong;
    song_ = tmp_.Path("Clip.mp4");
    std::ofstream(song_, std::ios::binary) << "video bytes";
    CurrentSongSlot().File = song_;
    players_.Register();
    hooks_.playVideo = [this] { log_.Add("playVideo"); };
    hooks_.pauseResume = [this] { log_.Add("pauseResume"); };
    hooks_.tempoUp = [this] { log_.Add("tempoUp"); };
    hooks_.tempoDown = [this] { log_.Add("tempoDown"); };
  }
  // Lets pending events run, so work the window queued while being shown is done before the test
  // looks at it. The window belongs to the test body and is therefore destroyed before the fixture
  // members its hooks write to.
  std::unique_ptr<SyncroText> Open() {
    auto w = std::make_unique<SyncroText>(hooks_);
    w->show();
    QApplication::processEvents();
    return w;
  }
  // Sends the key to the text box rather than the window, so a test also covers the window taking
  // keys away from its child.
  void Key(SyncroText& w, int key) { QTest::keyClick(w.RTB, static_cast<Qt::Key>(key)); }
  void ExpectPicture(SyncroText& w, const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "karaoke/view/testdata/" + name + ".png", &why)) << why;
  }
  // Starts a run of five lines, one entry each, at video time 1000.
  void StartRun(SyncroText& w) {
    w.RTB->setPlainText(QString::fromLatin1(kFiveLines));
    w.OptionMode[0]->setChecked(true);
    Ui().VideoPositionMs = 1000;
    w.Calculate_Click();
  }

  testing::TempFolder tmp_;
  testing::PlayerFakes players_;
  std::string song_;
  testing::CallLog log_;
  SyncroTextHooks hooks_;
  RecordingDialogBox box_;
  testing::FakeFileDialogs dialogs_;
  testing::ReloadLog loader_;
};

TEST_F(SyncroTextTest, LoadsWithTheSongsLyricsAndItsKeysTakenUntilItUnloads) {
  {
    // The braces release the engine lock before the window opens, leaving it free for code that
    // loads the lyrics.
    std::lock_guard lock(EngineMutex());
    Lyrics().Syllable[0] = "Hel";
    Lyrics().Syllable[1] = "lo";
    Lyrics().SyllableCount = 2;
  }
  auto w = Open();
  // Syllables are joined without a separator, so "Hel" and "lo" give one word.
  EXPECT_EQ(w->RTB->toPlainText(), QStringLiteral("Hello"));
  EXPECT_TRUE(SyncEditList().SyncKeysActive);
  EXPECT_TRUE(w->OptionMode[2]->isChecked());
  EXPECT_TRUE(w->Calculate->isEnabled() && w->Frame1->isEnabled());
  EXPECT_FALSE(w->CmdRegistra->isEnabled() || w->CmdBack->isEnabled() || w->CmdAbort->isEnabled());
  EXPECT_EQ(w->ComboFontsize->Text(), QStringLiteral("12"));
  EXPECT_TRUE(w->CmdPause->isEnabled());
  ExpectPicture(*w, "syncro_text_lyrics");
  QSignalSpy unloaded(w.get(), &SyncroText::Unloaded);
  Key(*w, Qt::Key_Escape);  // no run: Esc closes
  EXPECT_EQ(unloaded.count(), 1);
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
}

TEST_F(SyncroTextTest, ASongThatCannotBeSynchronisedClosesTheWindowAtOnce) {
  Song().SongKind = kDocumentSong;
  // Built by hand instead of through Open(), because the spy must be listening before show() for
  // the early close to be counted.
  auto w = std::make_unique<SyncroText>(hooks_);
  QSignalSpy unloaded(w.get(), &SyncroText::Unloaded);
  w->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return unloaded.count() == 1; }, 5000));
  EXPECT_EQ(box_.Texts(), std::vector<std::string>{"Synchronization not supported for this type of file."});
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
  EXPECT_TRUE(w->RTB->toPlainText().isEmpty());
}

TEST_F(SyncroTextTest, ChordModeShowsItsHintDisablesTheMethodsAndCutsLongNames) {
  // Must be set before the window opens, since the hint and the disabled methods are checked right
  // after loading.
  SyncEditList().ChordMode = true;
  auto w = Open();
  ASSERT_FALSE(box_.calls.empty());
  EXPECT_EQ(box_.calls[0].title, "Chord mode");
  for (QRadioButton* option : w->OptionMode) EXPECT_FALSE(option->isEnabled());
  ExpectPicture(*w, "syncro_text_chords");
  // The percent sign is dropped and a name is cut after 16 characters: "Cmaj7add9sus4/G#" is
  // exactly 16, so "b7" goes. The result also ends in a line break, which the lyrics case below
  // does not gain.
  w->RTB->setPlainText(QStringLiteral("Am%\nCmaj7add9sus4/G#b7"));
  w->NormalizeSyncText();
  EXPECT_EQ(w->RTB->toPlainText(), QStringLiteral("Am\nCmaj7add9sus4/G#\n"));
}

TEST_F(SyncroTextTest, NormalisingMergesBreaksAndKeepsTypedBarsFromSplitting) {
  auto w = Open();
  // The plain bar separates times and texts in the stored sync text, so a typed one is swapped for
  // a broken bar. Three CR LF pairs shrink to one break, and a lone CR counts as a break too.
  w->RTB->setPlainText(QStringLiteral("a|b%c\r\n\r\n\r\nd\re"));
  w->NormalizeSyncText();
  EXPECT_EQ(w->RTB->toPlainText(), QString::fromUtf8("a¦bc\nd\ne"));
  // A long line: formatted only when the performer agrees.
  const QString longLine = QString(36, QLatin1Char('x')) + QStringLiteral(" tail");
  // The line has 41 characters. Answer 2 leaves it alone; answer 1 agrees, and the break then
  // replaces the space after the 36 letters.
  for (auto [answer, expected] : {std::pair{2, longLine}, {1, QString(36, QLatin1Char('x')) + QStringLiteral("\ntail")}}) {
    box_.answer = answer;
    w->RTB->setPlainText(longLine);
    w->NormalizeSyncText();
    EXPECT_EQ(w->RTB->toPlainText(), expected) << answer;
  }
}

TEST_F(SyncroTextTest, FewerThanFiveLineBreaksRefuseTheStart) {
  auto w = Open();
  // Five lines but four breaks, one short of what a start needs.
  w->RTB->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
  w->Calculate_Click();
  ASSERT_EQ(box_.calls.size(), 1u);
  EXPECT_EQ(box_.calls[0].text.rfind("It is not possible to synchronize less than 5 lines", 0), 0u);
  EXPECT_TRUE(w->Calculate->isEnabled());
  EXPECT_FALSE(log_.Has("playVideo()"));
}

TEST_F(SyncroTextTest, ATapRunRecordsEveryLineAndTheLastEnterSavesAndCloses) {
  auto w = Open();
  box_.answer = 1;
  StartRun(*w);
  EXPECT_TRUE(log_.Has("playVideo()"));
  EXPECT_FALSE(w->Calculate->isEnabled() || w->Frame1->isEnabled());
  EXPECT_TRUE(w->CmdRegistra->isEnabled() && w->CmdBack->isEnabled() && w->CmdAbort->isEnabled());
  EXPECT_EQ(SyncEditList().NextIndex, 1);  // the start entry
  EXPECT_EQ(w->LabelKNext[0]->text(), QStringLiteral("One two"));
  EXPECT_EQ(w->LabelTCurrent->text(), QStringLiteral("*****Press 'ENTER' to synchronize the text."));
  for (int ms : {1500, 2000, 2500}) {
    Ui().VideoPositionMs = ms;
    Key(*w, Qt::Key_Return);
  }
  // Entry 0 is the start and three taps filled entries 1 to 3, so the current label shows entry 4,
  // the one the next Enter stamps.
  EXPECT_EQ(w->LabelTCurrent->text(), QStringLiteral("six"));
  EXPECT_EQ(w->LabelKNext[0]->text(), QStringLiteral("seven"));
  ExpectPicture(*w, "syncro_text_mid_run");
  // Backspace takes the last line back and the video seeks to the one before.
  Key(*w, Qt::Key_Backspace);
  EXPECT_EQ(SyncEditList().NextIndex, 3);
  // A time of -1 marks an entry as not stamped. Entry 3, "four five", loses its 2500 here and gets
  // 2600 from the next tap.
  EXPECT_EQ(SyncEditList().Times[3], -1);
  for (int ms : {2600, 3000, 3500}) {
    Ui().VideoPositionMs = ms;
    Key(*w, Qt::Key_Return);
  }
  EXPECT_EQ(w->LabelKNext[0]->text(), QString());
  EXPECT_EQ(w->LabelKNext[1]->text(), QStringLiteral("******FINISHED!******"));
  QSignalSpy unloaded(w.get(), &SyncroText::Unloaded);
  // Entries 1 to 5 are all stamped, so this extra Enter has nothing left to time and ends the run
  // instead.
  Key(*w, Qt::Key_Return);  // every line has its time: saved into the side file
  EXPECT_EQ(unloaded.count(), 1);
  // The start entry is stored with time 0 although the video stood at 1000, and an empty entry
  // with time 0 closes the list. The retaken line carries 2600, with no trace of 2500.
  EXPECT_EQ(testing::ReadBytes(Paths().StoreFolderPath + "/Clip.mp4.ttx"),
            "<TB5SYNCT>0||1500|\nOne two|2000|\nthree|2600|\nfour five|3000|\nsix|3500|\nseven|0||/<TB5SYNCT>");
  EXPECT_EQ(loader_.loads, std::vector<std::string>{"video " + song_});
  EXPECT_FALSE(SyncEditList().SyncKeysActive);
}

// An Enter while the start still waits for the song has no song time: it is not taken, so the
// first line gets the first Enter after the song has started, and the times run in order.
TEST_F(SyncroTextTest, AnEnterBeforeTheSongStartsIsNotTaken) {
  auto w = Open();
  box_.answer = 1;
  // The tap comes once the text is prepared for the run and before the start entry has its time.
  bool tapped = false;
  QTimer early;
  early.setInterval(5);
  QObject::connect(&early, &QTimer::timeout, w.get(), [&] {
    // Waits for the narrow moment wanted: UnitCount is above zero once the text is split, and
    // NextIndex leaves 0 when the start entry is stamped. The flag keeps it to one tap.
    if (tapped || SyncEditList().UnitCount == 0 || SyncEditList().NextIndex != 0) return;
    Key(*w, Qt::Key_Return);
    tapped = true;
  });
  early.start();
  StartRun(*w);
  early.stop();
  // The timer can fire inside StartRun because the start lets events run while it waits. If no tap
  // happened, the checks below would prove nothing, so the test stops here.
  ASSERT_TRUE(tapped);
  EXPECT_EQ(SyncEditList().NextIndex, 1);  // the start entry only
  Ui().VideoPositionMs = 1400;
  Key(*w, Qt::Key_Return);
  EXPECT_EQ(SyncEditList().Times[1], 1400);
  EXPECT_EQ(SyncEditList().Texts[1], "\nOne two");
}

TEST_F(SyncroTextTest, KeysDuringARunAndAbortKeepTheWindow) {
  auto w = Open();
  StartRun(*w);
  for (int key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Pause}) Key(*w, key);
  // Space and Pause share one hook, hence two equal calls at the end.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"playVideo()", "tempoUp()", "tempoDown()", "pauseResume()", "pauseResume()"}));
  QSignalSpy unloaded(w.get(), &SyncroText::Unloaded);
  QTest::keyClick(w.get(), Qt::Key_Escape);  // at the window itself
  // Esc during a run aborts it and leaves the window open, whereas without a run it closes the
  // window.
  EXPECT_EQ(unloaded.count(), 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->Calculate->isEnabled() && w->Frame1->isEnabled());
  EXPECT_FALSE(w->CmdRegistra->isEnabled() || w->CmdPause->isEnabled());
  // Without a run the letters are typed, not taken.
  Key(*w, Qt::Key_F);
  EXPECT_EQ(log_.calls.size(), 5u);
}

TEST_F(SyncroTextTest, SavingTheTextFollowsTheNamesEnding) {
  auto w = Open();
  w->RTB->setPlainText(QStringLiteral("line one\nline two"));
  dialogs_.chosen = tmp_.Path("words.TXT");
  w->CommandSAVEfile_Click();
  // Line breaks are written as CR LF, and the last line gets one as well. The ending is matched
  // without regard to case, as .TXT and .Rtf both show.
  EXPECT_EQ(testing::ReadBytes(*dialogs_.chosen), "line one\r\nline two\r\n");
  EXPECT_EQ(dialogs_.filters.back(), "File TXT(*.txt)|*.txt|File RTF (*.rtf)|*.rtf");
  dialogs_.chosen = tmp_.Path("words.Rtf");
  w->CommandSAVEfile_Click();
  const std::string rtf = testing::ReadBytes(*dialogs_.chosen);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("line one"), std::string::npos);
  // An existing file is written only after a Yes.
  box_.answer = 2;
  // The text differs from what was saved, so unchanged bytes prove that the refused overwrite
  // wrote nothing.
  w->RTB->setPlainText(QStringLiteral("other"));
  w->CommandSAVEfile_Click();
  EXPECT_EQ(testing::ReadBytes(*dialogs_.chosen), rtf);
  EXPECT_EQ(box_.calls.back().text, "File already exists, overwrite the file?");
}

TEST(CanModifySongFile, SongbookModeAndZipSongsAreRefused) {
  RecordingDialogBox box;
  // Both reasons to refuse hold for the first call, and the songbook message shows that this check
  // comes first. The second call leaves just the ZIP reason. Empty hooks suffice because neither
  // call gets as far as opening the window.
  Ui().SongbookMode = true;
  CurrentSongSlot().Type = "ZIP";
  CanModifySongFile({}, nullptr);
  Ui().SongbookMode = false;
  CanModifySongFile({}, nullptr);
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].text, "Cannot save or modify in SONGBOOK MODE, please turn in normal mode before");
  EXPECT_EQ(box.calls[1].text, "Cannot save or modify in ZIP file, please unzip before");
}

}  // namespace
}  // namespace tb
