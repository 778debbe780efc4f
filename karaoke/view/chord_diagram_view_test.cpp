/*
 * Compares guitar and piano chord diagrams with reference pictures and checks that both kinds
 * follow the current chord. The name and diagram tables are built once for the suite, while the
 * shared chord list is reset around each test. Pictures come from ShowChord directly; the
 * following test goes through the karaoke signal instead.
 */
#include "karaoke/view/chord_diagram_view.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <memory>
#include <string>
#include <vector>

#include "cmake/reference_image.h"
#include "karaoke/guitar_chord_diagram.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/piano_chord_diagram.h"
#include "midi/lyric_chord_state.h"
#include "midi/xf_chords.h"

namespace tb {
namespace {

class ChordDiagramViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitXfChordNames();
    BuildGuitarChordTable();
    BuildPianoKeyTable();
  }
  void SetUp() override { Chords().reset(); }
  void TearDown() override { Chords().reset(); }

  // The diagrams of the chords side by side in one picture.
  static QImage Row(ChordDiagramView::Kind kind, const std::vector<std::string>& names) {
    // Widgets can't be copied or moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<ChordDiagramView>> views;
    for (const std::string& n : names) {
      views.push_back(std::make_unique<ChordDiagramView>(kind));
      views.back()->ShowChord(n);
    }
    // The views of one kind share a fixed size, so the first gives the cell size; the list of
    // names must not be empty.
    const QSize one = views.front()->size();
    QImage image(one.width() * static_cast<int>(names.size()), one.height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (size_t i = 0; i < views.size(); ++i) views[i]->render(&p, QPoint(static_cast<int>(i) * one.width(), 0));
    return image;
  }
  static void Expect(const QImage& image, const char* picture) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(image, picture, &why)) << why;
  }
};

TEST_F(ChordDiagramViewTest, GuitarDiagramsAtTheNutAndUpTheNeck) {
  Expect(Row(ChordDiagramView::Guitar, {"C", "Am", "F", "G7", "C/E", "Eb", "N.C."}),
         "karaoke/view/testdata/chord_diagram_guitar.png");
}

TEST_F(ChordDiagramViewTest, PianoDiagramsMarkTheChordTones) {
  Expect(Row(ChordDiagramView::Piano, {"C", "Am", "F", "G7", "C/E", "B7+"}), "karaoke/view/testdata/chord_diagram_piano.png");
}

TEST_F(ChordDiagramViewTest, DiagramFollowsTheChordThatSounds) {
  // Both views connect in their constructors, so one signal below updates the two of them.
  ChordDiagramView guitar(ChordDiagramView::Guitar), piano(ChordDiagramView::Piano);
  ChordList& c = Chords();
  c.ChordCount = 4;
  c.ChordName[1] = "Am";
  c.ChordName[2] = "G7/B";
  c.ChordName[3] = "N.C.";
  c.ChordName[4] = "Ccc";
  const struct {
    int current;
    const char* name;
    // The indexes are root * 16 + class: 145 is 9 * 16 + 1 and 120 is 7 * 16 + 8. Index 192 has a
    // guitar diagram but no piano one, and the last step shows that a diagram returns after a
    // chord without any.
    int guitar, piano;
  } steps[] = {{1, "Am", 145, 145}, {2, "G7/B", 120, 120}, {3, "N.C.", 192, -1}, {4, "Ccc", -1, -1}, {1, "Am", 145, 145}};
  for (const auto& s : steps) {
    // The current chord must be set before the signal, because the views read it while the signal
    // is being handled.
    c.CurrentChord = s.current;
    emit karaoke::Events().HighlightChordCellRequested(false);
    EXPECT_EQ(guitar.ChordName(), s.name);
    EXPECT_EQ(guitar.DiagramIndex(), s.guitar) << s.name;
    EXPECT_EQ(piano.DiagramIndex(), s.piano) << s.name;
  }
}

}  // namespace
}  // namespace tb
