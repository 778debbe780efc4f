/*
 * Drives the sound remapping window with fake MIDI ports, a recorded message box, scripted file
 * dialogs and a menu whose pick the test supplies. Each test starts from one instrument entry and
 * one drum entry, works the window through its public methods, then compares grid texts, remap
 * tables, files, sent bytes or a picture. A typed or picked sound is checked in its cell after
 * DeliverPicked has run. The tables and the drum page flag outlive a window, so they are reset on
 * both sides of a test.
 */
#include "sound/view/form_sound_remapping.h"

#include <gtest/gtest.h>

#include <QTest>

#include "cmake/reference_image.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "midi/midi_test_fakes.h"
#include "sound/sound_remap.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "testing/timers_due.h"

namespace tb::testing {
namespace {

// Stands in for the popup menu: choose runs at once, so the pick is made inside the call that
// shows the menu. With choose unset, nothing is picked.
class PickingMenu : public SoundMenuView {
 public:
  void ShowFamilyMenu(const FamilyMenu&, QWidget*, const QPoint&) override {
    if (choose) choose();
  }
  std::function<void()> choose;
};

// Both dialogs answer with the same preset path, passed back as it stands; an empty optional is a
// cancelled dialog.
class Dialogs : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return chosen; }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override { return chosen; }
  std::optional<std::string> chosen;
};

class RemapWindowTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    // Points the saved tables into the temporary folder before a window exists, so OK writes
    // there.
    Paths().SoundRemapPath = folder.Path("sremap.ini");
    FormSoundRemapping::DrumPage = false;
    ResetSoundRemap();
    // Program 24 in bank 0 is replaced by program 25 in bank 8; entry 0 appears as grid row 1.
    SoundRemap().SetInstrument(0, {24, 0, 25, 8});
    SoundRemap().SetDrum(2, {0, 0, 25, 0});
  }
  void TearDown() override {
    ResetSoundRemap();
    FormSoundRemapping::DrumPage = false;
    MidiEngineTest::TearDown();
  }
  // Rows count from 1 here, as in Cell, while setCurrentCell counts from 0: current cell 4 is row
  // 5.
  std::string Shown(FormSoundRemapping& w, int row, int column) {
    return w.FlexRemap->item(row - 1, column)->text().toStdString();
  }
  TempFolder folder{"remap_w"};
  RecordingDialogBox box;
  PickingMenu menu;
  Dialogs dialogs;
  // Declared after dialogs, so it is destroyed before the object it points at.
  InterfaceSlot<FileDialogView>::Scoped registered = FileDialogSlot.Register(&dialogs);
};

TEST_F(RemapWindowTest, TheCellsShowTheTablesWithTheSoundsNames) {
  FormSoundRemapping w(menu);
  EXPECT_TRUE(SoundChoice().RemapWindowOpen);
  EXPECT_EQ(SoundChoice().SelectedChannel, 1);
  EXPECT_EQ(w.FlexRemap->horizontalHeaderItem(0)->text(), "Initial Patch/Program");
  EXPECT_EQ(Shown(w, 1, 0), "24-0  " + Fixed24("NYLON GUITAR"));
  EXPECT_EQ(Shown(w, 1, 1), "25-8  @_" + Fixed24("STEEL GUITAR"));
  EXPECT_EQ(Shown(w, 2, 0), "-  ");
  w.SwitchPage(true);
  EXPECT_EQ(SoundChoice().SelectedChannel, 10);
  EXPECT_EQ(Shown(w, 3, 1), "25-0  " + Fixed24("TR 808 KIT"));
}

TEST_F(RemapWindowTest, TypedSoundsMustBeTwoNumbersUpTo192) {
  FormSoundRemapping w(menu);
  w.FlexRemap->setCurrentCell(4, 1);
  // The first has no second number, 200 and 300 pass the limit of 192, and a leading minus is
  // refused.
  for (const char* wrong : {"5", "5-200", "-1-2", "300-0"}) {
    box.typed = wrong;
    w.InsertSound();
    w.DeliverPicked();
    EXPECT_EQ(w.Cell(5, 1), "-") << wrong;
  }
  EXPECT_EQ(box.calls.back().text, "Error Inserting format");
  // Spaces around the hyphen are accepted and dropped from the stored pair.
  box.typed = "12 - 3";
  w.InsertSound();
  w.DeliverPicked();
  EXPECT_EQ(w.Cell(5, 1), "12-3");
  box.typed = "0-0";
  w.FlexRemap->setCurrentCell(5, 0);
  w.InsertSound();
  w.DeliverPicked();
  EXPECT_EQ(Shown(w, 6, 0), "0-0  " + Fixed24("GRAND PIANO"));
}

TEST_F(RemapWindowTest, AChooserPickFillsTheCellAndOkSavesTheTables) {
  int mainChoosers = 0;
  FormSoundRemapping picked(menu, [&] { ++mainChoosers; });
  picked.FlexRemap->setCurrentCell(1, 0);
  picked.SelectSound(picked.mapToGlobal(QPoint(10, 10)));
  EXPECT_EQ(mainChoosers, 1);
  // Family 20 starts at program 20 x 8 = 160, so choice 2 gives 162.
  menu.choose = [] { ChooseBankSound(2); };
  picked.EasyInstrument1->Family_Click(20);  // a user family: programs 160..167
  picked.DeliverPicked();
  EXPECT_EQ(picked.Cell(2, 0), "162-0");
  EXPECT_TRUE(Sent().empty());
  // Clearing the replacement takes effect at once; OK stores the source again from its cell.
  picked.FlexRemap->setCurrentCell(0, 1);
  picked.ClearCell();
  // 255 marks an empty program, and program 24 then maps to itself.
  EXPECT_EQ(SoundRemap().Instrument(0).ToProgram, 255);
  EXPECT_EQ(SoundRemap().RemapProgram(24, 0, false), std::make_pair(24, 0));
  picked.CmdOk_Click();
  EXPECT_EQ(SoundRemap().Instrument(0).FromProgram, 24);
  EXPECT_EQ(SoundRemap().Instrument(0).ToBankMsb, 8);
  EXPECT_EQ(SoundRemap().Instrument(1).FromProgram, 162);
  EXPECT_EQ(ReadBytes(folder.Path("sremap.ini")).size(), 32768u);
}

TEST_F(RemapWindowTest, RestoreEmptiesTheTablesAtOnceButNotTheFile) {
  FormSoundRemapping w(menu);
  box.answer = 1;
  w.Restore();
  EXPECT_EQ(box.calls.back().text, "Delete all sounds?");
  EXPECT_EQ(SoundRemap().Instrument(0).FromProgram, 255);
  EXPECT_EQ(w.Cell(1, 0), "-");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("sremap.ini")));
  w.CloseQuery();
  EXPECT_EQ(box.calls.back().text, "Close ?");
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(RemapWindowTest, TheTestPlaysTheCellsSoundAndItsNotesOnTimers) {
  FormSoundRemapping w(menu);
  w.FlexRemap->setCurrentCell(0, 1);
  w.StartTest();
  // In hex: controllers reset (79), eight sound controllers centred at 64, bank 8, program 25
  // (19), then note 66 (42) at velocity 120 (78).
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 79 00", "0:B0 47 40", "0:B0 4A 40", "0:B0 49 40", "0:B0 48 40",
                                              "0:B0 4B 40", "0:B0 4D 40", "0:B0 4E 40", "0:B0 4C 40", "0:B0 00 08",
                                              "0:B0 20 00", "0:C0 19", "0:90 42 78"}));
  Clear();
  w.TestNotesOff();
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:90 42 00"});
  w.SwitchPage(true);
  w.FlexRemap->setCurrentCell(2, 1);
  Clear();
  w.StartTest();
  ASSERT_EQ(Sent().size(), 13u);  // the drum notes follow one by one
  EXPECT_EQ(Sent().back(), "0:99 24 78");
  // Thirteen messages went out at once, the last being the first drum note; four more notes on the
  // timer make 17.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Sent().size() == 17u; }, 30000));
  EXPECT_EQ(Sent().back(), "0:99 31 78");
  // A cell whose name has a hyphen plays nothing.
  SoundTables().DrumKitNameTable[26] = Fixed24("HIP-HOP");
  w.Cell(3, 1) = "26-0";
  w.ShowRemapGrid();
  Clear();
  w.StartTest();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(RemapWindowTest, ClosingStopsTheDrumTestAndTheFilesGoInAndOut) {
  {
    FormSoundRemapping w(menu);
    w.SwitchPage(true);
    w.FlexRemap->setCurrentCell(2, 1);
    w.StartTest();
    // The name has no extension, and the export adds .tmap.
    dialogs.chosen = folder.Path("mine");
    w.ExportRemap();
    EXPECT_EQ(box.calls.back().text, "File saved successfully.");
    EXPECT_EQ(ReadBytes(folder.Path("mine.tmap")).size(), 32768u);
    dialogs.chosen = folder.Path("none.tmap");
    w.ImportRemap();
    EXPECT_EQ(box.calls.back().text, "* - Invalid file");
    EXPECT_EQ(SoundRemap().Drum(2).ToProgram, 25);
    // Empties the record while the window is still open, so what is counted below comes from its
    // closing.
    Clear();
  }
  EXPECT_FALSE(SoundChoice().RemapWindowOpen);
  const size_t offs = Sent().size();
  EXPECT_EQ(offs, 5u);  // the drum notes off, and no further note after the close
  // The drum test plays a note each 200 ms: a test still going would have sent two more.
  ASSERT_TRUE(TimersDueWithinFired(2 * 200));
  EXPECT_EQ(Sent().size(), offs);
}

TEST_F(RemapWindowTest, TheWindowLooksAsItShould) {
  FormSoundRemapping w(menu);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::string why;
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/form_sound_remapping.png", &why)) << why;
}

}  // namespace
}  // namespace tb::testing
