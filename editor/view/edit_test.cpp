/*
 * Drives the song editor panel through the clicks, keys and timer ticks a user would cause, and
 * checks the song, the settings, the controls and two reference pictures. Each test starts from
 * the fixture's ten second MIDI song and changes the shared state before it acts. Timer ticks are
 * called by hand, so results don't wait on the clock. Calls that leave the panel are read from the
 * list the hooks write, and dialogs from the recording box, whose answer a test sets before the
 * click.
 */
#include "editor/view/edit.h"

#include <gmock/gmock.h>

#include <QTest>

#include <mutex>
#include <optional>

#include "core/dialog_box.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit_mixer.h"
#include "editor/view/edit_score.h"
#include "editor/view/edit_test_fixture.h"
#include "editor/view/edit_timeline.h"
#include "editor/view/edit_track_view.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/player_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "testing/registrations.h"

namespace tb {
namespace {

using testing::EditTest;

// A detector stand-in that hands back the chords it was told to find.
class DetectorLyrics : public testing::FakeLyricsEngine {
 public:
  // Keeps the arguments of each run and returns what the test put in detected; an empty value
  // stands for a detector that couldn't run.
  std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& args) override {
    runs.push_back(args);
    return detected;
  }
  std::vector<std::vector<std::string>> runs;
  std::optional<int32_t> detected;
};

TEST_F(EditTest, TheEditLayoutShowsTheLocatorsOnTheGridAndTheTrack) {
  panel.resize(1100, 420);
  panel.show();
  EXPECT_TRUE(Ui().SongEditorOpen);
  EXPECT_TRUE(panel.Refresh().TimerNotify.isActive());
  EXPECT_EQ(panel.SongLengthMs(), 10000);
  panel.LocatorFrame().CmdLocMT->PerformClick();  // raw positions in place of bar and beat
  // Grid column n shows locator n + 1: column 2 holds locator 3, which the fixture puts at 6000
  // with the name "Chorus".
  EXPECT_EQ(Cell(0, 2), "6000");
  EXPECT_EQ(Cell(1, 2), "Chorus");
  EXPECT_EQ(panel.LocatorFrame().LabelLoc->text(), "Song markers");
  EXPECT_EQ(panel.LocatorFrame().LocDec[0]->Caption(), "-30");
  EXPECT_EQ(panel.LocatorFrame().LocInc[2]->Caption(), "+1");
  EXPECT_TRUE(panel.MixerStrips().ButtonQMode[0]->isVisible());
  EXPECT_TRUE(panel.Timeline().CmdKarEditor->isEnabled());
  EXPECT_TRUE(panel.Timeline().CmdChordEditor->isEnabled());
  EXPECT_EQ(panel.MixerStrips().MidiTrackVol[1]->Pos(), 100) << "a fader at the base volume";
  // A base volume of 0 leaves the faders where they are rather than dividing by it.
  Settings().BaseMidiVol = 0;
  {
    std::lock_guard lock(EngineMutex());
    // 30 differs from the volume behind the fader's 100, so a fader still at 100 after InitEDIT
    // shows that the base of 0 was passed over. The scope lets the engine's lock go before the
    // panel is called.
    Channels().ChannelState[1].ChannelVolumePercent = 30;
  }
  panel.InitEDIT();
  EXPECT_EQ(panel.MixerStrips().MidiTrackVol[1]->Pos(), 100);
  Settings().BaseMidiVol = 75;
  // One tick by hand brings the meters and the cursor up to date before the picture is taken.
  panel.Refresh().TimerNotify_Timer();
  ExpectPicture("edit_layout");

  // The bare panel's click hands the keys back; the close button leaves the layout.
  calls.clear();
  panel.Discard->PerformClick();
  // ElementsAre asks for exactly this one call. What the earlier steps recorded was cleared just
  // before the click.
  EXPECT_THAT(calls, ::testing::ElementsAre("performance"));
}

TEST_F(EditTest, TheVisualMixerLayoutIsTheMixerAlone) {
  SongEditor().VisualMixerLayoutOn = true;
  panel.resize(1000, 420);
  panel.SoloMixer();  // as the layout asks, before the panel's first show
  panel.show();
  // SoloMixer shrinks the panel from the 420 set above to the mixer plus 75, and moves the mixer
  // to the top.
  EXPECT_EQ(panel.height(), panel.FrameMixer->height() + 75);
  EXPECT_EQ(panel.FrameMixer->y(), 1);
  EXPECT_EQ(panel.FrameMixer->width(), 1000);
  EXPECT_FALSE(panel.FrameLoc->isVisible());
  EXPECT_FALSE(panel.MixerStrips().ButtonQMode[0]->isVisible()) << "narrower than 1064";
  EXPECT_FALSE(panel.ScoreView().PictureMetrica->isVisible()) << "a MIDI song's strips stay in sight";
  panel.Refresh().TimerNotify_Timer();
  ExpectPicture("edit_visual_mixer");
  panel.RestoreAllGraph();
  // The checks below would catch a second call that moved or resized the panel again.
  panel.RestoreAllGraph();  // a second time changes nothing
  EXPECT_EQ(panel.height(), 420);
  EXPECT_EQ(panel.FrameMixer->y(), 212);
  SongEditor().VisualMixerLayoutOn = false;
  // 1100 is above the limit of 1064, so the buttons hidden at 1000 come back, and the mixer leaves
  // room for the button column on the right.
  panel.resize(1100, 420);
  EXPECT_EQ(panel.FrameMixer->width(), 1100 - panel.Timeline().CmdChordEditor->width() - 10);
  EXPECT_TRUE(panel.MixerStrips().ButtonQMode[0]->isVisible());
}

// Takes locator 2, empty in the fixture, through recording, stepping, renaming, a number typed too
// large and deletion. The steps build on each other, so their order matters.
TEST_F(EditTest, RecordingStepsAndTheCellEditor) {
  panel.show();
  panel.LocatorFrame().CmdLocMT->PerformClick();
  panel.LocatorFrame().FlexLocatori->setCurrentCell(0, 1);
  // The play index is 2 and event 2 lies at 2 x 2000, hence 4000. Column 1 is selected, so the
  // position goes into locator 2.
  panel.LocatorFrame().VbkRec_Click();  // the play position: the event at the play index
  EXPECT_EQ(Locators().Current[2].Position, 4000);
  EXPECT_EQ(Cell(1, 1), "Mkr2");
  EXPECT_TRUE(CurrentSongSettings().LocatorsEdited);
  // Button 0 steps by 30 and button 2 by 1: 4000 goes up to 4030, then down to 4029.
  panel.LocInc_MouseDown(0);
  EXPECT_EQ(Locators().Current[2].Position, 4030);
  panel.LocDec_MouseDown(2);
  EXPECT_EQ(Locators().Current[2].Position, 4029);

  // A name typed is cut to 16 characters; Esc leaves the locator as it was.
  panel.LocatorFrame().FlexLocatori->setCurrentCell(1, 1);
  emit panel.LocatorFrame().FlexLocatori->cellDoubleClicked(1, 1);
  ASSERT_TRUE(panel.LocatorFrame().TextFlex->isVisible());
  panel.LocatorFrame().TextFlex->setText("A name longer than sixteen");
  QTest::keyClick(panel.LocatorFrame().TextFlex, Qt::Key_Return);
  // The first 16 characters, spaces counted, end within "than".
  EXPECT_EQ(Locators().Current[2].Name, "A name longer th");
  emit panel.LocatorFrame().FlexLocatori->cellDoubleClicked(1, 1);
  panel.LocatorFrame().TextFlex->setText("Other");
  QTest::keyClick(panel.LocatorFrame().TextFlex, Qt::Key_Escape);
  EXPECT_FALSE(panel.LocatorFrame().TextFlex->isVisible());
  EXPECT_EQ(Locators().Current[2].Name, "A name longer th");

  // A number past the song's end is held to it.
  panel.LocatorFrame().FlexLocatori->setCurrentCell(0, 1);
  emit panel.LocatorFrame().FlexLocatori->cellDoubleClicked(0, 1);
  panel.LocatorFrame().TextFlex->setText("99999");
  QTest::keyClick(panel.LocatorFrame().TextFlex, Qt::Key_Return);
  // 10000 is the time of the fifth and last event, which is the length of the song.
  EXPECT_EQ(Locators().Current[2].Position, 10000);

  // The current cell is still in column 1, so the button empties both the position and the name of
  // locator 2.
  panel.LocatorFrame().CmdDelete->PerformClick();
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_EQ(Cell(1, 1), "");
}

// Runs the same tick twice, first with the save dialog open and then with it closed, so that the
// difference comes from the dialog alone.
TEST_F(EditTest, TheTimerFollowsTheChannelsAndFreezesBehindTheSaveDialog) {
  panel.show();
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[1].LastVelocity = 50;
    // Channel 2 has a low velocity but an active note; channel 1 has a high velocity and no
    // activity set. The two bars below tell these cases apart.
    Channels().ChannelState[2].ChannelActivity = true;
    Channels().ChannelState[2].LastVelocity = 5;
    Channels().ChannelState[3].ChannelMute = true;
  }
  panel.Refresh().ShowHoverTime("0:4:000");
  SaveDialog().SaveDialogOpen = true;
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.MixerStrips().ProgressControlLev[1]->Position(), 0) << "frozen while the save dialog is open";
  // The hover time given above isn't lost in the frozen tick: it appears with the next one that
  // runs.
  EXPECT_EQ(panel.Refresh().Label1->text(), "");
  SaveDialog().SaveDialogOpen = false;
  panel.Refresh().TimerNotify_Timer();
  EXPECT_EQ(panel.MixerStrips().ProgressControlLev[1]->Position(), 40);
  EXPECT_EQ(panel.MixerStrips().ProgressControlLev[2]->Position(), 20) << "a held note keeps the bar up";
  EXPECT_EQ(panel.MixerStrips().ChkMute[3]->Value(), 1);
  EXPECT_EQ(panel.Refresh().Label1->text(), "0:4:000");
  EXPECT_EQ(panel.Track().PictureEdit->CursorX, 16);  // 4000 ms at 250 ms a pixel

  SongEditor().LyricEditActive = true;
  // Hiding the panel must stop its timer and clear both flags, or the rest of the program would
  // still take the editor to be open.
  panel.hide();
  EXPECT_FALSE(panel.Refresh().TimerNotify.isActive());
  EXPECT_FALSE(SongEditor().LyricEditActive);
  EXPECT_FALSE(Ui().SongEditorOpen);
}

// The right button on a strip's sound name or on its number opens the strip's voice menu, the
// left button the instrument chooser at the strip, over the panel (above it in the visual mixer).
TEST_F(EditTest, AStripsNameOrNumberOpensItsVoiceMenuOrItsInstrumentChooser) {
  panel.show();
  calls.clear();
  QTest::mousePress(panel.MixerStrips().PicPCNG[4], Qt::RightButton);
  QTest::mousePress(panel.MixerStrips().LabelEtCh[16], Qt::RightButton);
  QTest::mousePress(panel.MixerStrips().PicPCNG[2], Qt::LeftButton);
  // The chooser is asked for 15 pixels left of the strip's fader and at the panel's top edge, in
  // screen coordinates.
  EXPECT_EQ(chooserAt, panel.mapToGlobal(QPoint(panel.MixerStrips().MidiTrackVol[2]->x() - 15, 0)));
  EXPECT_FALSE(chooserAbove);
  SongEditor().VisualMixerLayoutOn = true;
  QTest::mousePress(panel.MixerStrips().LabelEtCh[10], Qt::LeftButton);
  EXPECT_TRUE(chooserAbove);
  SongEditor().VisualMixerLayoutOn = false;
  // The hooks write in the order of the presses, so this one comparison covers the button, the
  // widget and the channel of each.
  EXPECT_EQ(calls, (std::vector<std::string>{"voice menu 4", "voice menu 16", "instruments 2", "instruments 10"}));
}

// Presses the button with the answer no, with the answer yes and a detector that works, and with
// one that can't run, then turns the song into an audio song.
TEST_F(EditTest, AutoChordsAskFirstAndReplaceTheSongsChords) {
  DetectorLyrics lyrics;
  // Declared after the engine, so it is destroyed while the engine still exists.
  testing::Registrations registered;
  registered.Add(LyricsEngineSlot, &lyrics);
  // The connections are tied to this object and end with the test; the event object they listen to
  // is shared and lives on.
  QObject context;
  std::vector<std::string> steps;
  QObject::connect(&midi::Events(), &midi::MidiEvents::MapChordsToLyricLinesRequested, &context,
                   [&] { steps.push_back("lines"); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::NormalizeChordNotationRequested, &context,
                   [&](bool) { steps.push_back("notation"); });
  // The quotes and the space check that the path reaches the detector as one argument, unchanged.
  LoadState().CurrentSongPath = "/songs/my \"best\" song.mid";
  Settings().achdsmiple = false;
  Settings().mticks = false;
  {
    std::lock_guard lock(EngineMutex());
    // Values other than 0, so that the test can see both that a no leaves the count at 9 and that
    // a yes sets the current chord back to 0.
    Chords().ChordCount = 9;
    Chords().CurrentChord = 7;
  }
  panel.InitEDIT();
  ASSERT_TRUE(panel.cmdAutoChords->isEnabled());

  box.answer = 2;  // No
  panel.cmdAutoChords->PerformClick();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "NB Chords will be replaced with auto chords. Are you sure?");
  EXPECT_EQ(box.calls[0].title, "Auto-Extraction Chords from Midifile");
  EXPECT_EQ(box.calls[0].buttons, DialogBox().YesNo());
  EXPECT_TRUE(lyrics.runs.empty());
  EXPECT_EQ(Chords().ChordCount, 9);

  box.answer = 1;
  lyrics.detected = 3;
  panel.cmdAutoChords->PerformClick();
  // One run after two presses: the press answered with no never got as far as the detector.
  ASSERT_EQ(lyrics.runs.size(), 1u);
  EXPECT_THAT(lyrics.runs[0], ::testing::ElementsAre(os::ProgramFolder() + "/TBC", "-h", "-qz514", "-o",
                                                     "/songs/my \"best\" song.mid"));
  EXPECT_EQ(Chords().ChordCount, 3);
  EXPECT_TRUE(Chords().ChordsFromExtractor);
  EXPECT_EQ(Chords().CurrentChord, 0) << "the tracking starts over";
  EXPECT_THAT(steps, ::testing::ElementsAre("lines", "notation"));
  // Two questions from two presses, and no message besides.
  EXPECT_EQ(box.calls.size(), 2u) << "a detection that ran tells nothing";

  // A detector that cannot run is told of every time; the list it left is taken all the same.
  lyrics.detected = std::nullopt;
  steps.clear();
  for (int press = 0; press < 2; ++press) panel.cmdAutoChords->PerformClick();
  // Two calls so far, then a question and a message for each of the two presses: 2 + 2 x 2 = 6.
  // Calls 3 and 5 are the messages.
  ASSERT_EQ(box.calls.size(), 6u);
  EXPECT_EQ(box.calls[3].text, "File or command not found");
  EXPECT_EQ(box.calls[5].buttons, DialogBox().OKOnly());
  // With nothing detected the old count of 3 isn't kept, and the two follow-up steps still run
  // after each press.
  EXPECT_EQ(Chords().ChordCount, 0);
  EXPECT_THAT(steps, ::testing::ElementsAre("lines", "notation", "lines", "notation"));

  // Only MIDI songs have notes to detect chords from.
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
  }
  panel.InitEDIT();
  EXPECT_FALSE(panel.cmdAutoChords->isEnabled());
  // Its chords can be timed; its lyrics once they were read timed.
  EXPECT_TRUE(panel.Timeline().CmdChordEditor->isEnabled());
  EXPECT_FALSE(panel.Timeline().CmdKarEditor->isEnabled());
  {
    std::lock_guard lock(EngineMutex());
    // This flag alone is changed between the two checks, so it is what frees the lyrics button for
    // an audio song.
    Lyrics().SyllablesTimed = true;
  }
  panel.InitEDIT();
  EXPECT_TRUE(panel.Timeline().CmdKarEditor->isEnabled());
}

}  // namespace
}  // namespace tb
