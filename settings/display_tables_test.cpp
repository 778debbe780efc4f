/*
 * Checks the tables and the calls they make on the main window, using a fake view that records
 * them. The fixture owns one FakeDisplay, which is registered for just as long as the test runs.
 * Its calls list keeps the order of events, while items and selected keep the final state of the
 * lists. The key name tests need the shared table to be all NUL when they begin.
 */
#include "settings/display_tables.h"

#include <gtest/gtest.h>

#include <map>

#include "settings/program_settings.h"

namespace tb {
namespace {

class FakeDisplay : public MainDisplayView {
 public:
  FakeDisplay() { SetMainDisplayView(this); }
  // Without this the registered pointer would outlive the fake and the next call would go to a
  // destroyed object.
  ~FakeDisplay() override { SetMainDisplayView(nullptr); }
  std::vector<std::string> calls;
  std::map<EffectList, std::vector<std::string>> items;
  std::map<EffectList, int> selected;

  void SetTimerLedInterval(int ms) override { calls.push_back("interval " + std::to_string(ms)); }
  void ComboClear(EffectList list) override {
    calls.push_back("clear " + std::to_string(int(list)));
    items[list].clear();
  }
  void ComboAddItem(EffectList list, const std::string& text) override {
    // Logged for the first entry only, so twenty additions give one "fill". This relies on
    // ComboClear having emptied the list: one that still held an entry would log nothing.
    if (items[list].empty()) calls.push_back("fill " + std::to_string(int(list)));
    items[list].push_back(text);
  }
  void ComboSetListIndex(EffectList list, int index) override { selected[list] = index; }
};

class DisplayTables : public ::testing::Test {
 protected:
  FakeDisplay display;
};

TEST_F(DisplayTables, KeyNamesArePaddedAndTheRestStaysNul) {
  InitKeySignatureNames();
  const KeySignatureTable& t = KeySignatureNames();
  // "A m" has three characters and gains one space, while "F# m" below already has four.
  EXPECT_EQ(t.Name(0, 1), "A m ");
  EXPECT_EQ(t.Name(0, 0), "C   ");
  EXPECT_EQ(t.Name(3, 1), "F# m");
  EXPECT_EQ(t.Name(255, 0), "F   ");
  EXPECT_EQ(t.Name(249, 1), "Ab m");
  EXPECT_EQ(t.Name(248, 0), std::string(4, '\0'));  // eight flats
  // One past the seven sharps, the last key on that side.
  EXPECT_EQ(t.Name(8, 0), std::string(4, '\0'));
  EXPECT_EQ(t.Name(0, 2), std::string(4, '\0'));
}

TEST_F(DisplayTables, NotationHundredKeepsItsOwnKeyNames) {
  // Written before the call, so that an overwrite would show as "G   ".
  KeySignatureNames().Name(1, 0) = "own ";
  Settings().ChrdNotate = 100;
  InitKeySignatureNames();
  EXPECT_EQ(KeySignatureNames().Name(1, 0), "own ");
  EXPECT_EQ(KeySignatureNames().Name(0, 0), std::string(4, '\0'));
}

TEST_F(DisplayTables, TheDisplayTimerFollowsFps) {
  // Six values but four calls expected: 4 and 255 have no interval and must not reach the view.
  for (int fps : {0, 1, 2, 3, 4, 255}) {
    Settings().Fps = fps;
    SetLedTimerInterval();
  }
  EXPECT_EQ(display.calls, (std::vector<std::string>{"interval 50", "interval 100",
                                                     "interval 200", "interval 400"}));
}

TEST_F(DisplayTables, EffectListsAreEmptiedThenFilledInTheirOrder) {
  // An old entry that has to go: if it stayed, the list would count 21 instead of 20.
  display.items[EffectList::Comboefxa] = {"stale"};
  FillVocalEffectLists();
  // The numbers are the enum's positions, so the fill order 1, 3, 0, 2 means ComboefxB, Comboefxd,
  // Comboefxa, Comboefxc. All four clears must come before the first fill.
  EXPECT_EQ(display.calls, (std::vector<std::string>{"clear 0", "clear 1", "clear 2", "clear 3",
                                                     "fill 1", "fill 3", "fill 0", "fill 2"}));
  EXPECT_EQ(display.items[EffectList::Comboefxa].size(), 20u);
  EXPECT_EQ(display.items[EffectList::ComboefxB].size(), 8u);
  EXPECT_EQ(display.items[EffectList::Comboefxc].size(), 17u);
  EXPECT_EQ(display.items[EffectList::Comboefxd].size(), 12u);
  EXPECT_EQ(display.items[EffectList::Comboefxa].front(), "Vocal Delay");
  EXPECT_EQ(display.items[EffectList::Comboefxa].back(), "Overdrive");
  EXPECT_EQ(display.items[EffectList::Comboefxc][7], "St. Delay 2 ");
  EXPECT_EQ(display.items[EffectList::Comboefxd].back(), "Bass-Cut");
  for (auto list : {EffectList::Comboefxa, EffectList::ComboefxB, EffectList::Comboefxc,
                    EffectList::Comboefxd}) {
    EXPECT_EQ(display.selected[list], 0);
  }
}

}  // namespace
}  // namespace tb
