/*
 * Works the user drum kit window through its widgets and public methods, and checks the kit table,
 * shown cells, dialog texts, sent MIDI bytes and two pictures. Tests often write to the global kit
 * table directly, even while the window is open, which works because the grid model reads that
 * table at each call. SetUp restores the kits and the note map, which outlive a window, and turns
 * the synth off; a test that edits columns 3 to 8 turns it on first.
 */
#include "sound/view/form_user_drums.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <filesystem>

#include "cmake/reference_image.h"
#include "core/file_dialogs.h"
#include "settings/program_settings.h"
#include "songdb/drum_note_map.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds.h"
#include "sound/view/sound_window_test_fixture.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {

// Export and import get the same path, so a kit just saved can be read straight back; an empty
// optional is a cancelled dialog.
class KitDialogs : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return chosen; }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override { return chosen; }
  std::optional<std::string> chosen;
};

class FormUserDrumsTest : public SoundWindowTest {
 protected:
  FormUserDrumsTest() : SoundWindowTest("form_user_drums") {}
  void SetUp() override {
    SoundWindowTest::SetUp();
    InitDrumNoteMap();
    InitUserDrumKits();
    Settings().SoundFonts = false;
  }
  // Types text into a value cell (note row, column) and leaves the field with key.
  static void Type(FormUserDrums& w, int row, int column, const QString& text, Qt::Key key = Qt::Key_Return) {
    w.SetCurrentCell(row, column);
    w.BeginCellEdit();
    w.TextFlex->setText(text);
    // The key passes through the window's event filter, which hides the field, and hiding it
    // stores the text. With Esc the filter empties the field first. For columns 3 to 8 the synth
    // must be on, or the field never opens.
    QTest::keyClick(w.TextFlex, key);
  }
  static QString Shown(FormUserDrums& w, int row, int column) {
    return w.Model->data(w.Model->index(row, column), Qt::DisplayRole).toString();
  }
  // Red in the sound column marks a row whose sound another row plays too.
  static bool Red(FormUserDrums& w, int row) {
    return w.Model->data(w.Model->index(row, 1), Qt::BackgroundRole).value<QColor>() == QColor(255, 0, 0);
  }
  // Indexed by kit number: 1 is the first kit in the window's list.
  UserDrumKitRecord& Kit(int k) { return UserSounds().Kits[size_t(k)]; }
  RecordingDialogBox box;
  KitDialogs dialogs;
  // Declared after dialogs, so it is destroyed before the object it points at.
  InterfaceSlot<FileDialogView>::Scoped registered = FileDialogSlot.Register(&dialogs);
};

TEST_F(FormUserDrumsTest, OpeningShowsKitOneFromNote35AndSoundsItsBaseKit) {
  // Set before the window exists, because the constructor already sends the base kit with its
  // bank.
  Kit(1).BaseKit = 25;
  Kit(1).BankMsb = 3;
  Kit(1).BankLsb = 2;
  FormUserDrums w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.SelectedKit(), 1);
  EXPECT_EQ(w.TextName->text().toStdString(), Kit(1).Name);
  EXPECT_EQ(w.E_MSB->text(), "3");
  EXPECT_EQ(w.MSFlexGridSounds->rowAt(0), 35);
  // Channel 10 gets bank 3 and 2 through controllers 0 and 32 (20 hex), then program 25 (19 hex).
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B9 00 03", "0:B9 20 02", "0:C9 19"}));
  Clear();
  w.ComboUdrum->setListIndex(4);  // another kit: its header, no preview
  EXPECT_EQ(w.TextName->text().trimmed(), "User Kit 5");
  EXPECT_EQ(w.E_MSB->text(), "0");
  EXPECT_TRUE(Sent().empty());
  w.ComboPatch->setListIndex(8);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B9 00 00", "0:B9 20 00", "0:C9 08"}));
}

TEST_F(FormUserDrumsTest, TypedValuesAreRoundedAndLimitedPerColumn) {
  Settings().SoundFonts = true;
  FormUserDrums w;
  w.show();
  // Refers to the live record, so each edit can be read through it.
  const UserDrumKitNote& n = Kit(1).Notes[36];
  struct Case {
    int column;
    const char* typed;
    int stored;
    const uint8_t* field;
  };
  // Volume stops at 200 and the others at 0 and 127. Halves go to the even neighbour, so 12.5
  // gives 12 but 13.5 gives 14, and text without a number gives 0.
  for (const Case c : {Case{2, "300", 200, &n.Volume}, Case{3, "-5", 0, &n.Tune}, Case{4, "12.5", 12, &n.ReverbAdd},
                       Case{5, "13.5", 14, &n.ChorusAdd}, Case{6, "abc", 0, &n.Cutoff}, Case{8, "90", 90, &n.Pan}}) {
    Type(w, 36, c.column, c.typed);
    EXPECT_EQ(*c.field, c.stored) << c.typed;
    EXPECT_EQ(Shown(w, 36, c.column), QString::number(c.stored)) << c.typed;
  }
  Type(w, 36, 8, "20", Qt::Key_Escape);  // Esc keeps the old value
  EXPECT_EQ(n.Pan, 90);
  // Down moves the editor on, and stays on the last row.
  Type(w, 126, 2, "7", Qt::Key_Down);
  EXPECT_EQ(Kit(1).Notes[126].Volume, 7);
  EXPECT_EQ(w.CurrentRow(), 127);
  QTest::keyClick(w.TextFlex, Qt::Key_Down);
  EXPECT_EQ(w.CurrentRow(), 127);
  EXPECT_TRUE(w.TextFlex->isVisible());
  // A click on another cell stores the value in the cell it was typed for.
  w.TextFlex->setText("55");
  w.SetCurrentCell(10, 2);
  w.BeginCellEdit();
  EXPECT_EQ(Kit(1).Notes[127].Volume, 55);
  // Row 10 keeps its initial 100: the text went to the cell the editor was opened on, although row
  // 10 was already current.
  EXPECT_EQ(Kit(1).Notes[10].Volume, 100);

  // The limit applies after each key: 20 stands, and the last 0 turns 200 into 127.
  QTest::keyClicks(w.E_MSB, "200");
  EXPECT_EQ(w.E_MSB->text(), "127");
}

TEST_F(FormUserDrumsTest, SynthOnlyColumnsRefuseEditingWhileTheSynthIsOff) {
  FormUserDrums w;
  w.show();
  w.SetCurrentCell(40, 3);
  w.BeginCellEdit();
  EXPECT_FALSE(w.TextFlex->isVisible());
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Field available only with Vivod active"});
  EXPECT_EQ(w.Model->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  Type(w, 40, 2, "80");  // the volume is the synth's and the MIDI output's alike
  EXPECT_EQ(Kit(1).Notes[40].Volume, 80);
}

TEST_F(FormUserDrumsTest, ASoundPlayedTwiceIsRedAndResetNoteFreesIt) {
  FormUserDrums w;
  w.show();
  w.SetCurrentCell(38, 1);
  w.BeginCellEdit();
  ASSERT_TRUE(w.KeyCombo->isVisible());
  // Setting the index raises Click, which stores the key for row 38 and works out the red marks
  // again.
  w.KeyCombo->setListIndex(36);
  EXPECT_EQ(Kit(1).Notes[38].SoundKey, 36);
  EXPECT_TRUE(Red(w, 38));
  EXPECT_TRUE(Red(w, 36));
  EXPECT_FALSE(Red(w, 40));

  // Row 38 now plays the sound of note 40, and note 40 has changed values, so the reset has both
  // to deal with.
  Kit(1).Notes[38].SoundKey = 40;
  Kit(1).Notes[40].Tune = 10;
  Kit(1).Notes[40].Pan = 0;
  w.SetCurrentCell(40, 0);
  box.answer = 2;  // No
  w.CommandResetNote_Click();
  EXPECT_EQ(Kit(1).Notes[38].SoundKey, 40);
  box.answer = 1;
  w.CommandResetNote_Click();
  EXPECT_EQ(box.calls.back().text, "Reset for note" + Drums().Names[40]);
  // Resetting note 40 gives it back its own sound and the middle value 64; row 38, which had
  // borrowed that sound, drops to key 0.
  EXPECT_EQ(Kit(1).Notes[38].SoundKey, 0);
  EXPECT_EQ(Kit(1).Notes[40].SoundKey, 40);
  EXPECT_EQ(Kit(1).Notes[40].Tune, 64);
  EXPECT_EQ(Kit(1).Notes[40].Pan, 64);
  EXPECT_EQ(Shown(w, 38, 1).toStdString(), Drums().Names[0]);
}

TEST_F(FormUserDrumsTest, TheTestPlaysTheEditedKitOnChannelTen) {
  FormUserDrums w;
  w.show();
  // Row 36 plays key 38 (26 hex), and volume 50 (32 hex) is the velocity of the Ctrl test.
  Kit(1).Notes[36].SoundKey = 38;
  Kit(1).Notes[36].Volume = 50;
  w.SetCurrentCell(36, 0);
  Clear();
  w.KeyTestDown();
  w.KeyTestDown();  // a held key starts no second test
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:99 26 32"});
  Clear();
  w.KeyTestUp();
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:99 26 00"});
  // Above the MIDI maximum, so the velocity is sent as 127 (7F hex).
  Kit(1).Notes[36].Volume = 200;
  Clear();
  // Ctrl tests from any control: the name field leaves the key to the window.
  QTest::keyPress(w.TextName, Qt::Key_Control);
  QTest::keyRelease(w.TextName, Qt::Key_Control);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:99 26 7F", "0:99 26 00"}));
  // The pad: velocity by height, scaled by the note's volume.
  Kit(1).Notes[36].Volume = 100;
  Clear();
  // The top of the pad gives 0 x 1.5 + 30 = 30 (1E hex), unchanged at volume 100.
  w.PadDown(0);
  w.PadUp();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:99 26 1E", "0:99 26 00"}));
  Kit(1).Notes[36].Volume = 50;
  Clear();
  w.PadDown(40);  // 1.5 x 40 + 30 = 90, at half volume 45
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:99 26 2D"});
  // The kit's header goes into the kit with the test.
  w.TextName->setText("Rock");
  w.PadUp();
  // The press stores the typed name; PadUp only ends the note.
  w.PadDown(0);
  EXPECT_EQ(Kit(1).Name, "Rock" + std::string(28, ' '));
}

TEST_F(FormUserDrumsTest, ApplySavesResetAndDiscardGoBackAndKitsTravelAsUdk) {
  FormUserDrums w;
  w.show();
  w.TextName->setText("Jazz");
  Kit(1).Notes[50].Tune = 30;
  // No answer is set, and the recorded box's default counts as Yes. Kit 1 is thus saved with tune
  // 30 before the reset below.
  w.CommandApply_Click();
  EXPECT_EQ(box.calls.back().text, "Are you sure you want to save the User DrumKits changes?");
  EXPECT_EQ(w.ComboUdrum->Text(), "Jazz");
  const std::string udk = (std::filesystem::path(folder.path()) / "jazz.udk").string();
  dialogs.chosen = udk;
  w.saveCustumKit();
  ASSERT_TRUE(std::filesystem::exists(udk));

  w.CommandResetKit_Click();
  // The question shows the name as stored, padded to 32 characters.
  EXPECT_EQ(box.calls.back().text, "Reset for the User DrumKit" + ("Jazz" + std::string(28, ' ')));
  EXPECT_EQ(Kit(1).Name, "User Kit 1");
  EXPECT_EQ(Kit(1).Notes[50].Tune, 64);
  EXPECT_EQ(w.SelectedKit(), 1);
  EXPECT_EQ(w.TextName->text().trimmed(), "User Kit 1");

  // List index 2 is kit 3, and the import goes into the selected kit.
  w.ComboUdrum->setListIndex(2);
  w.ImportCustomKIT();
  EXPECT_EQ(Kit(3).Notes[50].Tune, 30);
  EXPECT_EQ(Shown(w, 50, 3), "30");
  EXPECT_EQ(w.TextName->text().trimmed(), "Jazz");
  // A cancelled dialog gives the same message as a file that can't be read.
  dialogs.chosen.reset();
  w.ImportCustomKIT();
  EXPECT_EQ(box.calls.back().text, "* - Invalid file");

  w.Discard_Click();  // every kit back as saved
  // Neither the reset of kit 1 nor the import into kit 3 was applied, so both return to what Apply
  // saved: 30 and the initial 64.
  EXPECT_EQ(Kit(1).Notes[50].Tune, 30);
  EXPECT_EQ(Kit(3).Notes[50].Tune, 64);
}

TEST_F(FormUserDrumsTest, TheWindowLooksAsItShould) {
  // Gives the picture a pair of red rows, 36 and 38.
  Kit(1).Notes[38].SoundKey = 36;
  Kit(1).Notes[40].Volume = 150;
  struct State {
    bool synth;
    const char* image;
  };
  // With the synth off its six columns are greyed; with it on a tune is being typed.
  for (const State s : {State{false, "form_user_drums.png"}, State{true, "form_user_drums_editing.png"}}) {
    Settings().SoundFonts = s.synth;
    FormUserDrums w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    if (s.synth) {
      w.SetCurrentCell(40, 3);
      w.BeginCellEdit();
      // No key follows, so the field is still open with its text when the picture is taken.
      w.TextFlex->setText("72");
    }
    std::string why;
    EXPECT_TRUE(MatchesReference(w.grab().toImage(), std::string("sound/view/testdata/") + s.image, &why)) << why;
  }
}

}  // namespace
}  // namespace tb::testing
