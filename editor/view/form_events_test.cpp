/*
 * Drives the events editor against a temporary song file and checks what ends up in its grid, its
 * events file and the MIDI messages sent. A test opens the form through Open, works its controls
 * or calls its handlers directly, and reads the result back with the fixture's helpers. Form and
 * tests meet in shared state such as SongEvents, Song and Ui, so a play position is set simply by
 * writing it there. Message boxes are recorded by box_, and its answer has to be in place before
 * the call that asks.
 */
#include "editor/view/form_events.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include "cmake/reference_image.h"
#include <fstream>

#include "audio/audio_song_state.h"
#include "core/file_helpers.h"
#include "core/ui_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_events_file.h"
#include "songdb/song_state.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class FormEventsTest : public MidiEngineTest {
 protected:
  // The base class prepares first. Then the shared state gets a known start: no events, position
  // 0, and a song file that exists, so that an events file can be placed beside it.
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    SongEvents().reset();
    Song().SongKind = kVideoSong;  // its position is a plain value of the UI state
    Ui().VideoPositionMs = 0;
    CurrentSongSlot().File = dir_.Path("song.mp4");
    std::ofstream(CurrentSongSlot().File) << "x";
  }
  // The song kind is shared state too, so it goes back to no song before the base class takes down
  // its own part.
  void TearDown() override {
    Song().SongKind = kNoSong;
    MidiEngineTest::TearDown();
  }
  // The ending is added to the whole file name: song.mp4 gives song.mp4.tevn, not song.tevn.
  std::string EventsPath() const { return CurrentSongSlot().File + ".tevn"; }
  // Binary mode lets the \r\n of the test strings reach the file unchanged. The temporary stream
  // closes at the end of the statement, so the form can read the file right after.
  void WriteEvents(const std::string& lines) const { std::ofstream(EventsPath(), std::ios::binary) << lines; }
  std::string ReadEvents() const { return dir_.Read("song.mp4.tevn"); }
  // The form as the tests drive it: its own timer stopped, ticks called by the test.
  std::unique_ptr<FormEvents> Open() {
    auto form = std::make_unique<FormEvents>(FormEventsHooks{});
    form->RSTimer1->stop();
    form->Form_Activate();
    return form;
  }
  // Row 0 is the header and is left out. The closing "Ending list" row is included, so a list of
  // three events gives four cells.
  static std::vector<std::string> Column(FormEvents& f, int column) {
    std::vector<std::string> cells;
    for (int r = 1; r < f.Grid().RowCount(); ++r) cells.push_back(f.Grid().Row(r)[size_t(column)]);
    return cells;
  }
  // List entries count from 0 and types from 1: type 3 is entry 2.
  static void Choose(FormEvents& f, int type) { f.ComboFunction->setListIndex(type - 1); }
  // r counts like the grid's rows, with the header as 0, while the model's index starts below the
  // header: r = 1 selects index 0.
  static void Select(FormEvents& f, int r) { f.Grid1->setCurrentIndex(f.Grid().index(r - 1, 1)); }
  // fileLabel: what the file label shows in the picture, the temporary folder's name changing.
  void ExpectPicture(FormEvents& f, const std::string& name, const QString& fileLabel = {}) {
    f.show();
    if (!fileLabel.isEmpty()) f.LabelFile->setText(fileLabel);
    std::string why;
    EXPECT_TRUE(MatchesReference(f.grab().toImage(), "editor/view/testdata/" + name + ".png", &why)) << why;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& c : box_.calls) texts.push_back(c.text);
    return texts;
  }

  TempFolder dir_;
  RecordingDialogBox box_;
};

TEST_F(FormEventsTest, WithoutAnEventsFileTheGridIsEmptyAndThereIsNothingToSave) {
  SongEvents().List.push_back({1000, 3, "", 0, 0, 0, 2});  // the opening starts afresh
  {
    auto form = Open();
    EXPECT_TRUE(SongEvents().List.empty());
    EXPECT_TRUE(Ui().SideWindowOpenFlag);
    EXPECT_THAT(Column(*form, 1), ElementsAre("Ending list"));
    EXPECT_EQ(form->LabelFile->text(), "No tevn file");
    ExpectPicture(*form, "form_events_empty");
    // With nothing but the closing row in the grid, a save ends at the message and creates no
    // file.
    form->ButtonSave_Click();
    EXPECT_THAT(Texts(), ElementsAre("Nothing to save!"));
    EXPECT_FALSE(FileExists(EventsPath()));
    // The flag follows the check box, and closing the form clears it even though the box is still
    // checked.
    form->CheckRealtime->click();
    EXPECT_TRUE(SongEvents().RealtimeEventsTest);
    form->close();
    EXPECT_FALSE(SongEvents().RealtimeEventsTest);
    EXPECT_FALSE(Ui().SideWindowOpenFlag);
  }
}

TEST_F(FormEventsTest, LoadedRowsAreNumberedInFileOrderAndSavedSorted) {
  // A line holds the time in ms, the type, four numbers and a quoted text, in which a quote is
  // doubled and a line break may stand. The times are out of order, so that file order and sorted
  // order can be told apart.
  WriteEvents("5000,3,0,0,0,2,\"\"\r\n1200,25,1,2,3,4,\"odd\"\r\n3000,15,1,0,0,0,\"Say \"\"hi\"\", then\r\ngo\"\r\n");
  auto form = Open();
  EXPECT_EQ(form->LabelFile->text().toStdString(), EventsPath());
  EXPECT_THAT(Column(*form, 0), ElementsAre("0", "1", "2", "3"));
  EXPECT_THAT(Column(*form, 1), ElementsAre("5000", "1200", "3000", "Ending list"));
  EXPECT_EQ(form->Grid().Row(2)[2], "");  // type 25 has no caption
  ExpectPicture(*form, "form_events_filled", "song.mp4.tevn");
  // Saving sorts the grid and the list along with the file. The row of type 25 is written back as
  // type 0, its numbers and text unchanged.
  form->ButtonSave_Click();
  EXPECT_THAT(Texts(), ElementsAre("Saved in :\r\n" + EventsPath()));
  EXPECT_THAT(Column(*form, 1), ElementsAre("1200", "3000", "5000", "Ending list"));
  EXPECT_EQ(ReadEvents(), "1200,0,1,2,3,4,\"odd\"\r\n3000,15,1,0,0,0,\"Say \"\"hi\"\", then\r\ngo\"\r\n5000,3,0,0,0,2,\"\"\r\n");
  ASSERT_EQ(SongEvents().List.size(), 3u);
  EXPECT_EQ(SongEvents().List[1].Data, "Say \"hi\", then\r\ngo");
}

TEST_F(FormEventsTest, AFileThatFailedToLoadIsOverwrittenOnlyOnYes) {
  // The first line is a good event, the second is not. The grid stays empty below, so one bad line
  // drops the whole load and not just itself.
  const std::string bad = "1000,3,0,0,0,2,\"\"\r\nnot an event\r\n";
  WriteEvents(bad);
  auto form = Open();
  EXPECT_THAT(Texts(), ElementsAre("elinimare il file tevn"));
  EXPECT_THAT(Column(*form, 1), ElementsAre("Ending list"));
  Ui().VideoPositionMs = 4000;
  Choose(*form, 19);
  form->ButtonADD_Click();
  // After the failed load a save asks first. No leaves the old bytes in the file; Yes replaces
  // them with the one added row, since nothing of the bad file reached the list.
  box_.answer = 2;  // No
  form->ButtonSave_Click();
  EXPECT_EQ(ReadEvents(), bad);
  box_.answer = 1;
  form->ButtonSave_Click();
  EXPECT_EQ(ReadEvents(), "4000,19,0,0,0,0,\"0\"\r\n");  // an unused text field reads 0
}

TEST_F(FormEventsTest, DeletingRemovesTheSongsOwnFileOnlyAndKeepsTheRows) {
  WriteEvents("1000,19,0,0,0,0,\"\"\r\n");
  const std::string other = dir_.Write("other.tevn", "keep");
  auto form = Open();
  form->LabelFile->setText(QString::fromStdString(other));  // a label is no path
  // The callback runs inside each box once the call is recorded, so a size of 1 means the first
  // question.
  box_.during = [this] { box_.answer = box_.calls.size() == 1 ? 1 : 2; };  // Yes to the file, No to leaving
  form->CommandDelete_Click();
  EXPECT_THAT(Texts(), ElementsAre(StartsWith("Are you sure you want to delete the .tevn"), "Exit Events"));
  EXPECT_FALSE(FileExists(EventsPath()));
  EXPECT_TRUE(FileExists(other));
  form->CommandDelete_Click();  // no file: nothing asked
  EXPECT_EQ(box_.calls.size(), 2u);
  // The rows outlived their file, so this save writes it anew with the same content.
  form->ButtonSave_Click();
  EXPECT_EQ(ReadEvents(), "1000,19,0,0,0,0,\"\"\r\n");
}

TEST_F(FormEventsTest, AddTakesThePlayTimeAndTheChecksOfItsType) {
  auto form = Open();
  Song().SongKind = kMidiSong;
  // A MIDI song's position counts in ticks: 9840 * 1.25 ms gives the 12300 ms expected in the time
  // field.
  LoadState().MsPerTickFirstTempo = 1.25f;
  Song().SongPosition = 9840;
  Choose(*form, 3);
  // Return on the grid adds the event; it gets counter 0.
  QTest::keyClick(form->Grid1, Qt::Key_Return);
  EXPECT_EQ(form->Par[0]->text(), "12300");
  // At position 0 the new events get the time 1, not 0, as the first two rows show at the end.
  Song().SongPosition = 0;
  Choose(*form, 1);
  form->ButtonADD_Click();
  // Types 2 and 6 are both turned down by their checks. They add no row and use up no counter, so
  // the next event that passes gets 2.
  Choose(*form, 2);
  form->Par[5]->setText("f0 7e 7f 09 01 f7");
  form->ButtonADD_Click();
  EXPECT_THAT(Texts(), ElementsAre("Sysex not valid"));
  Choose(*form, 6);
  form->Par[5]->setText("C");
  form->ButtonADD_Click();
  EXPECT_EQ(box_.calls.back().text, "SELECT ONLY 'F' or PART 'A' or  'B'");
  EXPECT_EQ(form->Par[5]->text(), "F");
  Choose(*form, 16);
  // Par[4] lands in column 6, because the type caption in column 2 sits between Par[0] and Par[1].
  // The -9 is raised to -2.
  form->Par[4]->setText("-9");
  form->ButtonADD_Click();
  EXPECT_THAT(Column(*form, 0), ElementsAre("1", "2", "0", ""));  // counter order, sorted by time
  EXPECT_THAT(Column(*form, 1), ElementsAre("1", "1", "12300", "Ending list"));
  EXPECT_EQ(form->Grid().Row(1)[7], "0: Tse or Default port");
  EXPECT_EQ(form->Grid().Row(2)[6], "-2");
  EXPECT_EQ(form->Grid().Row(3)[2], "03 KEY CHANGE");
  EXPECT_EQ(form->CurrentRow(), 0);
}

TEST_F(FormEventsTest, SetChangesTheSelectedRowAndStopsAfterItsTimeOnAMissingFile) {
  WriteEvents("1000,5,0,0,0,0,\"/gone.jpg\"\r\n2000,2,0,0,0,0,\"F0 7E 7F 09 01 F7\"\r\n");
  auto form = Open();
  Select(*form, 1);
  EXPECT_EQ(form->ComboFunction->ListIndex(), 4);
  EXPECT_TRUE(form->Par[0]->isEnabled());
  // The time is stored before the file is looked for, so 1500 stays in the row although the
  // missing file ends the set with a message.
  form->Par[0]->setText("1500");
  form->ButtonSet_Click();
  EXPECT_THAT(Texts(), ElementsAre("FILE NOT FOUND! Add a valid file first."));
  EXPECT_THAT(form->Grid().Row(1), ElementsAre("0", "1500", "05 IMAGE/TXT/PDF", "0", "0", "0", "0", "/gone.jpg"));
  Select(*form, 2);  // its text begins with no number: port 0
  EXPECT_EQ(form->ComboPort->ListIndex(), 0);
  QTest::keyClick(form->Grid1, Qt::Key_S);
  EXPECT_THAT(form->Grid().Row(2), ElementsAre("1", "2000", "02 MIDI SYSEX", "0", "0", "0", "0", "F0 7E 7F 09 01 F7"));
  // A MIDI message's data bytes typed past 127 are held at the set.
  Choose(*form, 1);
  form->Par[2]->setText("200");
  form->ButtonSet_Click();
  EXPECT_EQ(form->Grid().Row(2)[4], "127");
  // Keys act nowhere while the text field has the focus.
  form->show();
  Choose(*form, 15);
  form->Par[5]->setFocus();
  QTest::keyClick(form->Par[5], Qt::Key_S);
  EXPECT_EQ(form->Par[5]->text(), "<New text>s");
}

TEST_F(FormEventsTest, TheTimeEditBoxWritesItsLimitedNumberWithoutSorting) {
  WriteEvents("1000,19,0,0,0,0,\"\"\r\n2000,19,0,0,0,0,\"\"\r\n");
  // The song's length is the upper limit for a typed time.
  AudioState().SongLengthMs = 200000;
  auto form = Open();
  form->show();
  Select(*form, 1);
  form->popEditTime_Click();
  ASSERT_TRUE(form->TextFlex->isVisible());
  EXPECT_EQ(form->TextFlex->text(), "1000");
  form->TextFlex->setText("999999999");
  QTest::keyClick(form->TextFlex, Qt::Key_Return);  // not an add
  EXPECT_FALSE(form->TextFlex->isVisible());
  // Row 1 keeps its place although 200000 is later than 2000: adding and saving sort the rows,
  // this edit does not.
  EXPECT_THAT(Column(*form, 1), ElementsAre("200000", "2000", "Ending list"));
}

TEST_F(FormEventsTest, TheTimerMarksOneRowATickAndFiresItInTestMode) {
  // Program changes whose program names the row.
  WriteEvents("1000,1,192,1,0,0,\"0\"\r\n2000,1,192,2,0,0,\"0\"\r\n3000,1,192,3,0,0,\"0\"\r\n");
  auto form = Open();
  form->CheckRealtime->click();
  // Sent messages are cleared first, so the result holds those of this one tick.
  const auto tick = [&](int32_t ms) {
    Clear();
    Ui().VideoPositionMs = ms;
    form->RSTimer1_Timer();
    return Sent();
  };
  EXPECT_THAT(tick(0), ElementsAre());
  // At 3500 all three rows are due, but a tick takes just the next one. Three ticks at the same
  // position send programs 1, 2 and 3, and a fourth finds nothing left.
  EXPECT_THAT(tick(3500), ElementsAre("0:C0 01"));
  EXPECT_EQ(form->Grid().NumberColor(1), EventsGrid::kMarked);
  EXPECT_EQ(form->Grid().NumberColor(2), EventsGrid::kUnmarked);
  EXPECT_THAT(tick(3500), ElementsAre("0:C0 02"));
  EXPECT_THAT(tick(3500), ElementsAre("0:C0 03"));
  EXPECT_THAT(tick(3500), ElementsAre());
  EXPECT_EQ(form->LabelCurrent[0]->text(), "3500");
  EXPECT_THAT(tick(1500), ElementsAre("0:C0 01"));  // back: the last passed row again
  form->CheckRealtime->click();
  EXPECT_THAT(tick(2500), ElementsAre());  // marks only
  EXPECT_EQ(form->Grid().NumberColor(2), EventsGrid::kMarked);
  EXPECT_THAT(tick(0), ElementsAre());
  EXPECT_EQ(form->Grid().NumberColor(1), EventsGrid::kUnmarked);
}

TEST_F(FormEventsTest, TestingMovesTheSongAndFiresTheSelectedRow) {
  WriteEvents("5000,1,176,20,99,0,\"0\"\r\n");  // a controller no chase sends
  auto form = Open();
  Song().SongKind = kMidiSong;
  // One tick lasts 60000 / (96 * 120) = 5.2083 ms, so 5000 ms is tick 960 and the 2500 ms used
  // further down is tick 480.
  LoadState().MsPerTickFirstTempo = float(60000.0 / (96 * 120));
  Select(*form, 1);
  form->popTest_Click();
  EXPECT_EQ(Song().SongPosition, 960);
  EXPECT_THAT(Sent(), ::testing::Contains("0:B0 14 63"));
  form->Grid1->setCurrentIndex({});  // the header: moves, fires nothing
  form->Par[0]->setText("2500");
  Clear();
  form->ButtonTestingPoint_Click();
  EXPECT_EQ(Song().SongPosition, 480);
  EXPECT_THAT(Sent(), ::testing::Not(::testing::Contains("0:B0 14 63")));
}

TEST_F(FormEventsTest, TheCommonMessagesFrameAddsItsMessages) {
  Settings().PCfrom1 = true;
  auto form = Open();
  Ui().VideoPositionMs = 2000;
  form->CmdCommonMidi->PerformClick();
  // Channel 10 is 9 in the status byte: 176 + 9 = 185 for controllers 32 and 0, then 192 + 9 = 201
  // for the program change. The rows lie 1 ms apart, which keeps them in this order when sorted by
  // time.
  form->midic[0]->setText("10");
  form->ButtonADD_Click();
  EXPECT_THAT(Column(*form, 1), ElementsAre("2000", "2001", "2002", "Ending list"));
  EXPECT_THAT(Column(*form, 3), ElementsAre("185", "185", "201", ""));
  EXPECT_THAT(Column(*form, 4), ElementsAre("32", "0", "0", ""));
  form->ComboMidiCommon->setListIndex(kPlayNote);
  EXPECT_EQ(form->LabelCommon[3]->text(), "Duration");
  EXPECT_FALSE(form->midic[3]->isEnabled());
  form->midic_Validate(0);
  EXPECT_EQ(form->midic[0]->text(), "10");
  Choose(*form, 3);  // another type's layout hides the frame
  EXPECT_TRUE(form->FrameCommonMidi->isHidden());
}

TEST_F(FormEventsTest, ASongWithoutAUsableKindClosesTheEditor) {
  auto form = Open();
  form->show();
  // The kind changes after a normal opening, so it is the second activation that refuses the song
  // and closes the form.
  Song().SongKind = kWebVideoSong;
  form->Form_Activate();
  EXPECT_THAT(Texts(), ElementsAre("Format not supported"));
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace tb::testing
