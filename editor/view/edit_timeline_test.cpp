/*
 * Drives the lyric and chord time line through real clicks, key presses and hand-fired refresh
 * ticks, and checks the labels, positions, message boxes and recorded host calls that result. The
 * song, lyric and chord state is shared with the engine, so the tests touch it under EngineMutex.
 * Opening the time line only fills its model. The positions come with the next TimerNotify_Timer
 * call, so a test opens, sets the play index, fires a tick and then looks.
 */
#include "editor/view/edit.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include <mutex>
#include <string>
#include <vector>

#include "core/dialog_box.h"
#include "core/ui_state.h"
#include "editor/lyric_timeline.h"
#include "editor/save_dialog_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit_lyric_files.h"
#include "editor/view/edit_syllables.h"
#include "editor/view/edit_test_fixture.h"
#include "editor/view/edit_timeline.h"
#include "editor/view/edit_track_view.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"

namespace tb {
namespace {

using testing::EditTest;

// The song's lyrics: a line break before "Hel" at 4 s, "lo" at 6 s.
class EditTimelineTest : public EditTest {
 protected:
  // Status 0xFF with first data byte 0x05 is the lyric meta event of MIDI files. The line feed
  // before "Hel" turns into a label of its own, "$", so these two events give three labels. The
  // flags are put back because a test may leave them changed, as the first one does with
  // ControllerSync.
  void SetUp() override {
    EditTest::SetUp();
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    for (const auto& [k, text] : {std::pair{2, "\nHel"}, std::pair{3, "lo"}}) {
      SongEvent& e = m.SongEventList[size_t(k)];
      e.EventStatus = 0xFF;
      e.EventData1 = 0x05;
      e.sTesto = text;
    }
    Lyrics().ControllerSync = false;
    Lyrics().LyricsFromTextEvents = false;
    Chords().reset();
  }
  // Moves the song to an event without playing it; nothing on the panel follows until the next
  // refresh tick. Index 2 is the event at 4 s, index 5 the one at 10 s.
  void SetPlayIndex(int index) {
    std::lock_guard lock(EngineMutex());
    Song().PlayIndex = index;
  }
  // Texts in the model's order, so an ElementsAre check covers order and number as well as
  // wording.
  std::vector<std::string> LabelTexts() {
    std::vector<std::string> texts;
    for (const TimelineLabel& l : panel.Timeline().Model().Labels) texts.push_back(l.Text);
    return texts;
  }
};

TEST_F(EditTimelineTest, RefusedOpensLeaveThePanelAsItWas) {
  panel.resize(1100, 420);
  panel.show();
  // Showing the panel records a "focus" call of its own; clearing the list leaves only what the
  // clicks cause.
  calls.clear();
  Ui().SongbookMode = true;
  panel.Timeline().CmdKarEditor->PerformClick();
  // Has to be off again before the second click, or that click would meet the songbook message
  // instead of the SysEx question.
  Ui().SongbookMode = false;
  {
    std::lock_guard lock(EngineMutex());
    Lyrics().ControllerSync = true;
  }
  // Answer 1 is Yes, 2 is No. Yes here saves the song, yet the time line still stays closed.
  box.answer = 1;
  panel.Timeline().CmdChordEditor->PerformClick();
  EXPECT_THAT(box.Texts(), ::testing::ElementsAre(
                               "Cannot save or modify in SONGBOOK MODE, please turn in normal mode before",
                               ::testing::StartsWith("The Midi song uses the text encapsulated in the SysEx messages!")));
  // Entry 0 is the songbook message, entry 1 the question about the SysEx texts.
  EXPECT_EQ(box.calls[1].buttons, DialogBox().YesNo());
  EXPECT_THAT(calls, ::testing::ElementsAre("save form, overwrite")) << "the song is saved in the standard format";
  EXPECT_FALSE(SaveDialog().AllowOverwriteSongFile) << "the option gets its value back";
  EXPECT_FALSE(panel.Timeline().FrameKarEd->isVisible());
  EXPECT_TRUE(panel.FrameLoc->isVisible());
  EXPECT_FALSE(SongEditor().LyricEditActive);
}

TEST_F(EditTimelineTest, TheLyricTimelineFollowsThePagesAndTheZoom) {
  panel.resize(1100, 420);
  panel.show();
  EXPECT_THAT(calls, ::testing::ElementsAre("focus")) << "the mixer view hands the keys back";
  calls.clear();
  panel.Timeline().CmdKarEditor->PerformClick();
  EXPECT_THAT(calls, ::testing::ElementsAre("play", "no logo", "focus"));
  EXPECT_TRUE(panel.Timeline().FrameKarEd->isVisible());
  EXPECT_FALSE(panel.FrameMixer->isVisible());
  EXPECT_FALSE(panel.Timeline().CmdKarEditor->isEnabled());
  EXPECT_FALSE(panel.Timeline().CmdChordEditor->isEnabled());
  EXPECT_TRUE(SongEditor().LyricEditActive);
  EXPECT_FALSE(panel.LyricFiles().ButtonLyr3->isEnabled()) << "the Lyrics3 export is for MP3 songs";
  EXPECT_THAT(LabelTexts(), ::testing::ElementsAre("$", "Hel", "lo"));
  // An untouched selection reaches to 10 s, the time of event 5 used further down.
  EXPECT_EQ(panel.Timeline().Model().SelEnd, 10000);
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Song().PlayIndex, 0) << "the song starts over";
  }
  // Set after the click, because opening puts the play index back to 0.
  SetPlayIndex(2);

  // A page of 13350 ms at zoom 1x: the syllables stand at their times, the pointer at the play position.
  EXPECT_EQ(panel.Timeline().WidthTwips(), 13350);
  panel.Refresh().TimerNotify_Timer();
  // At zoom 1x one twip stands for one ms, so the syllable at 4000 ms has Left 4000 and the
  // pointer meets it there.
  EXPECT_EQ(panel.Timeline().Model().Labels[1].Left, 4000);
  EXPECT_EQ(panel.Timeline().Model().LinePointX, 4000);
  panel.Timeline().Model().SelectionMode = true;
  panel.Timeline().Model().SelStart = 3500;
  panel.Timeline().Model().SelEnd = 6500;
  // The selection was written straight into the model, so a new layout has to be asked for before
  // the tick can show it.
  panel.Timeline().RelayoutAtNextTick();
  panel.Refresh().TimerNotify_Timer();
  EXPECT_TRUE(panel.Track().PictureEdit->SelectionShown) << "the track view shows the selection too";
  // The track view has one pixel per 250 ms: 3500 / 250 = 14.
  EXPECT_EQ(panel.Track().PictureEdit->SelectionX, 3500 / 250);
  ExpectPicture("edit_lyric_timeline");

  // Closer: two steps in, paused around each reload; 10 s falls on the second page.
  calls.clear();
  panel.Timeline().Zoom[0]->PerformClick();
  panel.Timeline().Zoom[0]->PerformClick();
  EXPECT_EQ(panel.Timeline().LabelZoom->text(), "ZOOM : 1.4x");
  // Each zoom click records pause, pause, focus, so two clicks give the series twice.
  EXPECT_THAT(calls, ::testing::ElementsAre("pause", "pause", "focus", "pause", "pause", "focus"));
  SetPlayIndex(5);
  panel.Refresh().TimerNotify_Timer();
  // "Hel" at 4 s belongs to the first page, so its label is parked while the second page shows.
  EXPECT_EQ(panel.Timeline().Model().Labels[1].Left, kParkedLeft);
  // The page now holds 13350 * 120 / 200 = 8010 ms, so the second one starts at 8010. The pointer
  // stands 1990 ms into it, 1990 * 200 / 120 = 3316 twips from the left.
  EXPECT_EQ(panel.Timeline().Model().LinePointX, (10000 - 8010) * 200 / 120);

  // The mixer closes the time line; the next tick ends the editing.
  panel.CmdMidiMixer->PerformClick();
  EXPECT_FALSE(panel.Timeline().FrameKarEd->isVisible());
  EXPECT_TRUE(panel.Timeline().CmdKarEditor->isEnabled());
  EXPECT_FALSE(panel.Track().PictureEdit->SelectionShown);
  panel.Refresh().TimerNotify_Timer();
  EXPECT_FALSE(SongEditor().LyricEditActive);
}

TEST_F(EditTimelineTest, ChordsScrollUnderThePointerOnceAsked) {
  {
    std::lock_guard lock(EngineMutex());
    ChordList& c = Chords();
    // The chord lists are filled from index 1, and ChordCount is the last index in use.
    c.ChordName[1] = "C";
    c.ChordTime[1] = 4000;
    c.ChordName[2] = "G7";
    c.ChordTime[2] = 8000;
    c.ChordCount = 2;
    c.HasChords = true;
  }
  panel.resize(1100, 420);
  panel.show();
  panel.Timeline().CmdChordEditor->PerformClick();
  SetPlayIndex(2);
  EXPECT_TRUE(panel.Timeline().Model().SyncChordMode);
  EXPECT_THAT(LabelTexts(), ::testing::ElementsAre("C", "G7"));
  ASSERT_EQ(panel.Timeline().Model().CompareLabels.size(), 2u) << "the lyrics below";

  box.answer = 2;  // No: the mode stays
  panel.Timeline().CheckScroll->click();
  // Qt has already ticked the box when the question appears, so answering No must untick it again.
  EXPECT_FALSE(panel.Timeline().CheckScroll->isChecked());
  EXPECT_FALSE(panel.Timeline().Model().TimelineScrolls);
  box.answer = 1;
  panel.Timeline().CheckScroll->click();
  // One question per click: taking the tick back after No did not ask a second time.
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].text,
            "Change scrolling mode? Use screen on slow computers, this will reset the changes made so far.");
  EXPECT_TRUE(panel.Timeline().Model().TimelineScrolls);
  EXPECT_TRUE(panel.Timeline().Model().SyncChordMode) << "the chords are loaded again";
  EXPECT_TRUE(panel.Refresh().TimerNotify.isActive());
  panel.Refresh().TimerNotify_Timer();
  // In scroll mode the labels move and the pointer stays put. Event 2 is at 4 s, the time of "C",
  // so that chord lies exactly at the pointer's x.
  EXPECT_EQ(panel.Timeline().Model().Labels[0].Left, kLinePointScrollX) << "the chord at the play position";
  ExpectPicture("edit_chord_timeline");
}

// Typing, the edit box's rules and the insert refusal, on the lyric time line of the song.
TEST_F(EditTimelineTest, TypedSyllablesLoseTheirBreaksAndTestPlayIntoTheLines) {
  panel.resize(1100, 420);
  panel.show();
  panel.Timeline().CmdKarEditor->PerformClick();
  ASSERT_THAT(LabelTexts(), ::testing::ElementsAre("$", "Hel", "lo"));
  // The tick gives the labels their places, which the mouse positions below are worked out from.
  panel.Refresh().TimerNotify_Timer();
  // A press on the line break shows it, a press on "lo" puts its text into the box.
  const auto at = [&](int i) {
    // Label positions are twips, 15 to a pixel, and 3 pixels more land inside the label. Left 6000
    // gives x = 403.
    const TimelineLabel& l = panel.Timeline().Model().Labels[size_t(i)];
    return QPoint(l.Left / 15 + 3, l.Top / 15 + 3);
  };
  QTest::mousePress(panel.Timeline().FrameKarEd, Qt::LeftButton, {}, at(0));
  EXPECT_EQ(panel.Syllables().TextKarPart->text(), "*** LINE INTERRUPTION ****");
  EXPECT_FALSE(panel.Syllables().TextKarPart->isEnabled());
  QTest::mouseRelease(panel.Timeline().FrameKarEd, Qt::LeftButton, {}, at(0));
  QTest::mousePress(panel.Timeline().FrameKarEd, Qt::LeftButton, {}, at(2));
  QTest::mouseRelease(panel.Timeline().FrameKarEd, Qt::LeftButton, {}, at(2));
  EXPECT_EQ(panel.Timeline().Model().KarSelected, 2);
  EXPECT_EQ(panel.Syllables().LabelKarPos->text().toStdString(), "00:06:000") << "the label's time";
  EXPECT_EQ(panel.Syllables().TextKarPart->text(), "lo");
  // Sent by hand so that the test does not depend on the window system giving the window focus.
  QFocusEvent focusIn(QEvent::FocusIn);
  QApplication::sendEvent(panel.Syllables().TextKarPart, &focusIn);
  EXPECT_TRUE(SongEditor().TextEntryActive);
  // With the whole text selected, the typed keys replace "lo" instead of adding to it.
  panel.Syllables().TextKarPart->selectAll();
  QTest::keyClicks(panel.Syllables().TextKarPart, "l$a");
  QTest::keyClick(panel.Syllables().TextKarPart, Qt::Key_Return);
  EXPECT_EQ(panel.Timeline().Model().Labels[2].Text, "la") << "a typed dollar sign is gone, the letters stay";
  EXPECT_FALSE(SongEditor().TextEntryActive);

  // The test play writes the lyric events and the lines; the stopped song starts playing.
  panel.TEST_KAR();
  {
    // The line is joined from "Hel" and the edited "la"; the break before "Hel" is not part of its
    // text.
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Lyrics().LyricLine[1], "Hella");
  }
  EXPECT_FALSE(SongEditor().PausedByEditor);
  panel.TEST_KAR();  // the next one pauses it again
  EXPECT_TRUE(SongEditor().PausedByEditor);

  {
    std::lock_guard lock(EngineMutex());
    Song().PlayIndex = Song().EventCount;  // the last event, past the last syllable
  }
  panel.Syllables().NEW_INSERT("$");
  // An ASSERT, because back() on an empty list would be undefined.
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls.back().text, "Unable to insert beyond the last syllable\\word\\chord");
  EXPECT_EQ(box.calls.back().title, "Info");
  // Still the break and two syllables: the refused insert added nothing.
  EXPECT_EQ(panel.Timeline().Model().Labels.size(), 3u);
}

}  // namespace
}  // namespace tb
