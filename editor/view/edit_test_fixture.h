/*
 * Gives each panel test the same start: a MIDI song of five events with three locators, fake
 * player services and an Edit panel whose hooks write their names into a list. The panel is a
 * member, so it is built before SetUp fills the song. Tests therefore show it or call InitEDIT to
 * have it take up the song, then read the list, the dialog box and the grid.
 */
#pragma once
// For the song editor panel's tests: a MIDI song with its locators, the player's fakes and the
// panel with its hooks recorded.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/view/edit.h"
#include "editor/view/edit_refresh.h"
#include "editor/view/edit_locators.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "settings/test_defaults.h"
#include "testing/recording_dialog_box.h"
#include "testing/registrations.h"

namespace tb::testing {

// A MIDI song of ten seconds in milliseconds, its play index on the event at 4 s.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    fakes.Register();
    songFacts.Add(CurrentSongFactsSlot, &facts);  // a seek asks it
    Ui().MainWindowLoaded = true;
    // Held to the end of SetUp, since the channels, the song and the locators are written below.
    std::lock_guard lock(EngineMutex());
    Channels().reset();  // the faders at the default base volume
    SongModel& m = Song();
    m.SongKind = kMidiSong;
    m.msTimeBase = true;
    for (int k = 1; k <= 5; ++k) {
      m.SongEventList[size_t(k)] = SongEvent{};
      m.SongEventList[size_t(k)].EventStatus = 0x90;
      // Events 1 to 5 lie at 2000 to 10000, two seconds apart; index 0 is left unused.
      m.SongEventList[size_t(k)].EventTime = 2000 * k;
    }
    m.EventCount = 5;
    m.PlayIndex = 2;
    // Locators 2 and 4 stay empty, which leaves room for tests that record one.
    Locators().Current[1] = {1000, "Intro", "x", "x", "0"};
    Locators().Current[3] = {6000, "Chorus", "x", "1", "2"};
    Locators().Current[5] = {8000, "Bridge", "3", "x", "0"};
    Locators().StartLocator = 1;
    Locators().EndLocator = 5;
  }
  void TearDown() override {
    std::lock_guard lock(EngineMutex());
    // The song is shared by the whole process, so it is emptied for the next test.
    Song().reset();
  }
  void ExpectPicture(const std::string& name) {
    // On a mismatch the comparison puts its reason here, and the failure message prints it.
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "editor/view/testdata/" + name + ".png", &why))
        << why;
  }
  std::string Cell(int row, int column) {
    // The cell must already have an item, since the pointer isn't checked.
    return panel.LocatorFrame().FlexLocatori->item(row, column)->text().toStdString();
  }

  testing::PlayerFakes fakes;
  testing::FakeSongFacts facts;
  testing::Registrations songFacts;
  testing::RecordingDialogBox box;
  std::vector<std::string> calls;
  // The hooks are matched by position, so a member added to or moved in EditHooks needs the same
  // change here. The empty braces leave a hook unset. The list of calls is declared above the
  // panel, so it is there for as long as the panel is.
  Edit panel{EditHooks{[this] { calls.push_back("performance"); }, {}, {}, [this] { calls.push_back("focus"); },
                       [] { return QStringLiteral("Night Song"); }, {}, [this] { calls.push_back("pause"); },
                       [] { return 75; }, {}, [this] { calls.push_back("play"); },
                       [this] { calls.push_back(SaveDialog().AllowOverwriteSongFile ? "save form, overwrite" : "save form"); },
                       [this](bool shown) { calls.push_back(shown ? "logo" : "no logo"); },
                       [this] { calls.push_back("sync editor"); },
                       [this](int channel) { calls.push_back("voice menu " + std::to_string(channel)); },
                       [this](int channel, QPoint at, bool above) {
                         calls.push_back("instruments " + std::to_string(channel));
                         chooserAt = at;
                         chooserAbove = above;
                       }}};
  // Written by the instrument hook above, for tests that check where the chooser opens.
  QPoint chooserAt;
  bool chooserAbove = false;
};

}  // namespace tb::testing
