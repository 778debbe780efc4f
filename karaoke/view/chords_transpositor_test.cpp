/*
 * Drives the panel through its buttons, its methods and its show and hide events, and compares the
 * label, the song's stored shift and the chord names after each stage. Two sample chords, one of
 * them with a bass note, stand in for a loaded song.
 */
#include "karaoke/view/chords_transpositor.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <string>

#include "controls/kaw_button.h"
#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_settings.h"

namespace tb {
namespace {

class ChordsTranspositorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().ChrdTransposition = true;
    // The names are filled from index 1, so a count of 2 goes with entries 1 and 2.
    Chords().ChordCount = 2;
    Chords().ChordName[1] = "C";
    Chords().ChordName[2] = "Am/E";
  }
  std::string Label() const { return panel.LabelOffset->text().toStdString(); }
  ChordsTranspositor panel;
};

TEST_F(ChordsTranspositorTest, ButtonsShiftTheChordsWithinAnOctaveEachWay) {
  panel.show();
  EXPECT_TRUE(Ui().ChordsTranspositorVisible);
  EXPECT_EQ(Label(), "0");
  panel.ButtonOffset[2]->PerformClick();
  panel.ButtonOffset[2]->PerformClick();
  EXPECT_EQ(Label(), "2");
  EXPECT_EQ(Chords().ChordName[1], "D");
  // Both halves of a slash chord move: two semitones up, A becomes B and the bass E becomes Gb.
  EXPECT_EQ(Chords().ChordName[2], "Bm/Gb");
  for (int i = 0; i < 6; ++i) panel.ButtonOffset[0]->PerformClick();
  EXPECT_EQ(Label(), "-4");
  EXPECT_EQ(CurrentSongSettings().ChordOffset, -4);
  // Six steps down from 2 give -4, and four semitones below C is Ab.
  EXPECT_EQ(Chords().ChordName[1], "Ab");
  // Past -12 nothing moves any more.
  for (int i = 0; i < 10; ++i) panel.ButtonOffset[0]->PerformClick();
  // Ten more clicks from -4 would reach -14, but the shift stops at -12. That is a full octave, so
  // C reads C again.
  EXPECT_EQ(Label(), "-12");
  EXPECT_EQ(Chords().ChordName[1], "C");
}

TEST_F(ChordsTranspositorTest, HidingBringsTheStoredChordsBack) {
  CurrentSongSettings().ChordOffset = 0;
  panel.show();
  panel.ButtonOffset_Click(0);
  panel.ButtonOffset_Click(0);
  panel.ButtonOffset_Click(0);
  EXPECT_EQ(Chords().ChordName[1], "A");
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "karaoke/view/testdata/chords_transpositor.png", &why)) << why;
  panel.ButtonExit->PerformClick();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(Ui().ChordsTranspositorVisible);
  EXPECT_EQ(CurrentSongSettings().ChordOffset, 0);
  EXPECT_EQ(Chords().ChordName[1], "C");
  EXPECT_EQ(Chords().ChordName[2], "Am/E");
  // UserControl_Hide sets the shift to 0 without calling RefreshValue, so the old text remains.
  EXPECT_EQ(Label(), "-3") << "the label is set again by the next show";
  panel.show();
  EXPECT_EQ(Label(), "0");
}

TEST_F(ChordsTranspositorTest, ASongLoadedWithAShiftShowsIt) {
  CurrentSongSettings().ChordOffset = 5;
  panel.show();
  EXPECT_EQ(Label(), "5");
}

}  // namespace
}  // namespace tb
