/*
 * Tests the drummer panel and the style selector against the style engine's test fixture, with the
 * views driven by direct calls and clicks and the player read back through its shared state. Time
 * is moved by hand where it matters: StyleTick advances the player, and TimerInfo_Timer refreshes
 * the panel. Settings such as the test mode and the song's kind are shared state, so tests that
 * change them for their own use put them back.
 */
#include "sound/view/vudur_uziduzu_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "cmake/reference_image.h"
#include "core/file_dialogs.h"
#include "midi/smf_file_builder.h"
#include "sound/styles/style_test_support.h"
#include "songdb/song_settings.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"
#include "sound/view/style_selector.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

class DrummerViewTest : public StyleEngineTest {
 protected:
  void SetUp() override {
    StyleEngineTest::SetUp();
    // The panel's show, hide and resize handlers return early without this, so no style would be
    // loaded.
    Ui().MainWindowLoaded = true;
  }
  void TearDown() override {
    Ui().MainWindowLoaded = false;
    StyleEngineTest::TearDown();
  }
  // Counts the slots a group offers, as free ones stay in the array but are hidden.
  static int VisibleItems(const std::array<QAction*, 48>& items) {
    int n = 0;
    for (QAction* a : items) n += a->isVisible();
    return n;
  }
  RecordingDialogBox box;
};

TEST_F(DrummerViewTest, TheFirstShowLoadsSixteenBeatOneAtItsTempo) {
  CtrVudurUziduzu w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.LabelStyleName->text(), "16 Beat 1");
  EXPECT_EQ(w.LabelInfoSt->text(), "Std");
  // The constructor sets 120; 100 shows that the load at the first show replaced it with the
  // style's own tempo.
  EXPECT_EQ(w.LabelTempo->text(), "100");
  EXPECT_EQ(w.LabelTimingInfo->text(), "4/4 (1)");
  EXPECT_FALSE(w.Shape1->isVisibleTo(&w));
  EXPECT_TRUE(Ui().DrummerPanelShown);
  std::string why;
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/drummer_panel.png", &why)) << why;
  w.hide();
  EXPECT_FALSE(Ui().DrummerPanelShown);
}

// On the main window's black, the style, timing, tempo, section and dynamics labels read.
TEST_F(DrummerViewTest, ItsLabelsReadLightOnTheDarkPanelOverABlackWindow) {
  QWidget host;
  PaintLikeTheMainWindow(host);
  host.resize(600, 400);
  auto* w = new CtrVudurUziduzu(&host);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  w->show();
  ASSERT_EQ(w->LabelStyleName->text(), "16 Beat 1");
  const QImage shot = w->grab().toImage();
  // Each label is measured in its own rectangle of the picture, so light text elsewhere cannot
  // make up for one that is too dark.
  for (QLabel* label : {w->LabelStyleName, w->LabelTimingInfo, w->LabelTempo, w->LabelInfoSt, w->LabelDynscr, w->LabelDyn})
    EXPECT_GT(GreySpread(shot, QRect(label->mapTo(w, QPoint(0, 0)), label->size())), 128) << label->text().toStdString();
  w->hide();
}

TEST_F(DrummerViewTest, GroupMenusOfferTheirNamedSlotsAndAStyleChosenWhileRunningWaits) {
  CtrVudurUziduzu w;
  w.show();
  w.FillStyleMenu(0);
  EXPECT_EQ(VisibleItems(w.popSty), 19);
  // A free slot inside the group's range is hidden, and the slots after it keep their indexes.
  EXPECT_FALSE(w.popSty[13]->isVisible());
  w.FillStyleMenu(4);
  EXPECT_EQ(VisibleItems(w.popSty), 39);
  START_();
  w.popSty_Click(7);  // "Salsa"
  EXPECT_EQ(w.SelectedGroup(), 4);
  w.TimerInfo_Timer();
  // The name changes as soon as the style is queued, while the ticks per quarter still belong to
  // the old file: 480 until the change is made, 1920 after it.
  EXPECT_EQ(w.LabelStyleName->text(), "Salsa");
  EXPECT_TRUE(StylePlayer().PendingChange);
  EXPECT_EQ(StylePpqn(), 480);  // "16 Beat 1" plays its pass out
  while (StylePlayer().PendingChange) StyleTick();
  EXPECT_EQ(StylePpqn(), 1920);
  // Command 5 is the fill to the variation, so hint 5 lights and its neighbour 4 stays grey.
  METRO_COMMAND(5);
  w.TimerInfo_Timer();
  EXPECT_EQ(w.LabelInfoSt->text(), "Fill>Var");
  EXPECT_EQ(w.LabelLabel[5]->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_NE(w.LabelLabel[4]->palette().color(QPalette::Window), QColor(255, 255, 0));
}

// The console's test mode shows the load button, which takes any MIDI file as the style with
// four bars at the typed tempo; a tempo that is no number keeps the table's, no file loads
// nothing.
TEST_F(DrummerViewTest, TheTestModeLoadsAnyMidiFileAtTheTypedTempo) {
  // Answers the open dialog with a preset path; an empty optional stands for a cancelled dialog.
  struct Dialog : FileDialogView {
    std::optional<std::string> chosen;
    std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return chosen; }
    std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override { return {}; }
  } dialog;
  auto registered = FileDialogSlot.Register(&dialog);
  TempFolder folder;
  // 96 ticks per quarter differs from the 480 of the table's style, which lets StylePpqn tell
  // below which file is loaded.
  FileBuilder b(96);
  b.Track().Meta(0, 0x58, {3, 2, 24, 8});
  b.Add(0, 0x90, 36, 100).Add(48, 0x80, 36, 0).Meta(287, 0x2F, "");
  const std::string path = folder.Path("my groove.mid");
  b.Save(path);

  CtrVudurUziduzu w;
  w.show();
  EXPECT_FALSE(w.ButtonLoadStyle->isVisibleTo(&w));
  // The test mode is read when the panel is shown, so it has to be hidden and shown again for the
  // button to appear.
  w.hide();
  Ui().VudurUziduzuTestMode = true;
  w.show();
  EXPECT_TRUE(w.ButtonLoadStyle->isVisibleTo(&w));

  struct Case {
    std::string typed;
    std::optional<std::string> file;
    int32_t bpm;
    const char* name;
  };
  const Case cases[] = {
      {"132", path, 132, "my groove"},
      {"fast", path, 100, "16 Beat 1"},  // the file, at the selection's table tempo and name
      {"140", std::nullopt, 100, "16 Beat 1"},
  };
  for (const Case& c : cases) {
    // Puts the table's style back before each case, so that a result left by the case before
    // cannot pass for this one's.
    Load_Style(StyleFilePath(StyleTable()[1][0].File), 1, 0);
    box.typed = c.typed;
    dialog.chosen = c.file;
    w.ButtonLoadStyle->PerformClick();
    EXPECT_EQ(box.calls.back().text, "tempo");
    EXPECT_EQ(box.calls.back().title, "Inserisci");
    EXPECT_EQ(box.calls.back().input, "120");
    EXPECT_EQ(StylePlayer().Bpm.load(), c.bpm) << c.typed;
    EXPECT_EQ(StylePlayer().StyleName, c.name) << c.typed;
    // Needed for the "fast" case, whose tempo and name equal the table's: 96 is the sole sign
    // there that the chosen file was loaded.
    EXPECT_EQ(StylePpqn(), c.file ? 96 : 480) << c.typed;
  }
  Ui().VudurUziduzuTestMode = false;
}

// Adds nothing to the panel's fixture; it groups the selector's tests under a name of their own.
class SelectorTest : public DrummerViewTest {};

TEST_F(SelectorTest, AChoiceOnTheMainWindowLoadsTheStyleAndOnlyRecordsItInSelectionMode) {
  Song().SongKind = kMidiSong;
  StyleSelector s;
  s.show();
  EXPECT_FALSE(StylePlayer().MidiSync.load());
  ASSERT_TRUE(s.FillStyleMenu(3));
  s.popSty_Click(9);  // "Gems Big Band 1"
  // The first byte is the group and the second the slot within it.
  EXPECT_EQ(CurrentSongSettings().StyleBytes[0], 3);
  EXPECT_EQ(CurrentSongSettings().StyleBytes[1], 9);
  EXPECT_TRUE(CurrentSongSettings().StyleFlag);
  EXPECT_EQ(StylePlayer().StyleName, "gems_bigband1.");  // at the song's tempo: the file's name
  EXPECT_FALSE(s.isVisible());

  StyleSelector events;
  events.SET_SELECTION_ONLY();
  // A marker no style is called by, so any load in selection mode would show as a changed name.
  StylePlayer().StyleName = "untouched";
  ASSERT_TRUE(events.FillStyleMenu(1));
  events.popSty_Click(2);
  EXPECT_EQ(CurrentSongSettings().StyleBytes[1], 2);
  // The first selector left this flag set, so finding it down shows that the second choice was
  // recorded differently.
  EXPECT_FALSE(CurrentSongSettings().StyleFlag);
  EXPECT_EQ(StylePlayer().StyleName, "untouched");
}

TEST_F(SelectorTest, WithAnAudioSongTheGroupsAndOriginalDoNothing) {
  Song().SongKind = kAudioSong;
  // Values other than zero, so that a reset by the Original button would be seen as well as a new
  // choice.
  CurrentSongSettings().StyleBytes = {3, 9, 0};
  StyleSelector s;
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  std::string why;
  EXPECT_TRUE(MatchesReference(s.grab().toImage(), "sound/view/testdata/style_selector.png", &why)) << why;
  // False tells the caller that no menu was filled; with a MIDI song the same call returns true.
  EXPECT_FALSE(s.FillStyleMenu(2));
  s.StyleOriginal_Click();
  EXPECT_EQ(CurrentSongSettings().StyleBytes[0], 3);
  bool hidden = false;
  QObject::connect(&s, &StyleSelector::Hidden, [&] { hidden = true; });
  s.ButtonExit->PerformClick();
  EXPECT_TRUE(hidden);
  // The song is shared between tests, so its kind goes back to MIDI.
  Song().SongKind = kMidiSong;
}

}  // namespace
}  // namespace tb::testing
