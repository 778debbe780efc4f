#include "editor/view/edit.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include <mutex>

#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/song_editor_state.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "controls/midi_sheet_ctl.h"
#include "platform/audioctl/audio_control.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "testing/recording_dialog_box.h"
#include "testing/registrations.h"
#include "testing/wait_until.h"

namespace tb {
namespace {

// A MIDI song of ten seconds in milliseconds, its play index on the event at 4 s.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    fakes.Register();
    songFacts.Add(CurrentSongFactsSlot, &facts);  // a seek asks it
    Ui().MainWindowLoaded = true;
    std::lock_guard lock(EngineMutex());
    Channels().reset();  // the faders at the default base volume
    SongModel& m = Song();
    m.SongKind = kMidiSong;
    m.msTimeBase = true;
    for (int k = 1; k <= 5; ++k) {
      m.SongEventList[size_t(k)] = SongEvent{};
      m.SongEventList[size_t(k)].EventStatus = 0x90;
      m.SongEventList[size_t(k)].EventTime = 2000 * k;
    }
    m.EventCount = 5;
    m.PlayIndex = 2;
    Locators().Current[1] = {1000, "Intro", "x", "x", "0"};
    Locators().Current[3] = {6000, "Chorus", "x", "1", "2"};
    Locators().Current[5] = {8000, "Bridge", "3", "x", "0"};
    Locators().StartLocator = 1;
    Locators().EndLocator = 5;
  }
  void TearDown() override {
    std::lock_guard lock(EngineMutex());
    Song().reset();
  }
  void ExpectPicture(const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "editor/view/testdata/" + name + ".png", &why))
        << why;
  }
  std::string Cell(int row, int column) const {
    return panel.FlexLocatori->item(row, column)->text().toStdString();
  }

  testing::PlayerFakes fakes;
  testing::FakeSongFacts facts;
  testing::Registrations songFacts;
  testing::RecordingDialogBox box;
  std::vector<std::string> calls;
  Edit panel{EditHooks{[this] { calls.push_back("performance"); }, {}, {}, [this] { calls.push_back("focus"); },
                       [] { return QStringLiteral("Night Song"); }, {}, [this] { calls.push_back("pause"); },
                       [] { return 75; }, {}, [this] { calls.push_back("play"); },
                       [this] { calls.push_back(SaveDialog().AllowOverwriteSongFile ? "save form, overwrite" : "save form"); },
                       [this](bool shown) { calls.push_back(shown ? "logo" : "no logo"); },
                       [this] { calls.push_back("sync editor"); },
                       [this](int channel) { calls.push_back("voice menu " + std::to_string(channel)); }}};
};

TEST_F(EditTest, TheEditLayoutShowsTheLocatorsOnTheGridAndTheTrack) {
  panel.resize(1100, 420);
  panel.show();
  EXPECT_TRUE(Ui().SongEditorOpen);
  EXPECT_TRUE(panel.TimerNotify.isActive());
  EXPECT_EQ(panel.SongLengthMs, 10000);
  panel.CmdLocMT->PerformClick();  // raw positions in place of bar and beat
  EXPECT_EQ(Cell(0, 2), "6000");
  EXPECT_EQ(Cell(1, 2), "Chorus");
  EXPECT_EQ(panel.LabelLoc->text(), "Song markers");
  EXPECT_EQ(panel.LocDec[0]->Caption(), "-30");
  EXPECT_EQ(panel.LocInc[2]->Caption(), "+1");
  EXPECT_TRUE(panel.ButtonQMode[0]->isVisible());
  EXPECT_TRUE(panel.CmdKarEditor->isEnabled());
  EXPECT_TRUE(panel.CmdChordEditor->isEnabled());
  EXPECT_EQ(panel.MidiTrackVol[1]->Pos(), 100) << "a fader at the base volume";
  // A base volume of 0 leaves the faders where they are rather than dividing by it.
  Settings().BaseMidiVol = 0;
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[1].ChannelVolumePercent = 30;
  }
  panel.InitEDIT();
  EXPECT_EQ(panel.MidiTrackVol[1]->Pos(), 100);
  Settings().BaseMidiVol = 75;
  panel.TimerNotify_Timer();
  ExpectPicture("edit_layout");

  // The bare panel's click hands the keys back; the close button leaves the layout.
  calls.clear();
  panel.Discard->PerformClick();
  EXPECT_THAT(calls, ::testing::ElementsAre("performance"));
}

TEST_F(EditTest, TheVisualMixerLayoutIsTheMixerAlone) {
  SongEditor().VisualMixerLayoutOn = true;
  panel.resize(1000, 420);
  panel.SoloMixer();  // as the layout asks, before the panel's first show
  panel.show();
  EXPECT_EQ(panel.height(), panel.FrameMixer->height() + 75);
  EXPECT_EQ(panel.FrameMixer->y(), 1);
  EXPECT_EQ(panel.FrameMixer->width(), 1000);
  EXPECT_FALSE(panel.FrameLoc->isVisible());
  EXPECT_FALSE(panel.ButtonQMode[0]->isVisible()) << "narrower than 1064";
  EXPECT_FALSE(panel.PictureMetrica->isVisible()) << "a MIDI song's strips stay in sight";
  panel.TimerNotify_Timer();
  ExpectPicture("edit_visual_mixer");
  panel.RestoreAllGraph();
  panel.RestoreAllGraph();  // a second time changes nothing
  EXPECT_EQ(panel.height(), 420);
  EXPECT_EQ(panel.FrameMixer->y(), 212);
  SongEditor().VisualMixerLayoutOn = false;
  panel.resize(1100, 420);
  EXPECT_EQ(panel.FrameMixer->width(), 1100 - panel.CmdChordEditor->width() - 10);
  EXPECT_TRUE(panel.ButtonQMode[0]->isVisible());
}

TEST_F(EditTest, RecordingStepsAndTheCellEditor) {
  panel.show();
  panel.CmdLocMT->PerformClick();
  panel.FlexLocatori->setCurrentCell(0, 1);
  panel.VbkRec_Click();  // the play position: the event at the play index
  EXPECT_EQ(Locators().Current[2].Position, 4000);
  EXPECT_EQ(Cell(1, 1), "Mkr2");
  EXPECT_TRUE(CurrentSongSettings().LocatorsEdited);
  panel.LocInc_MouseDown(0);
  EXPECT_EQ(Locators().Current[2].Position, 4030);
  panel.LocDec_MouseDown(2);
  EXPECT_EQ(Locators().Current[2].Position, 4029);

  // A name typed is cut to 16 characters; Esc leaves the locator as it was.
  panel.FlexLocatori->setCurrentCell(1, 1);
  emit panel.FlexLocatori->cellDoubleClicked(1, 1);
  ASSERT_TRUE(panel.TextFlex->isVisible());
  panel.TextFlex->setText("A name longer than sixteen");
  QTest::keyClick(panel.TextFlex, Qt::Key_Return);
  EXPECT_EQ(Locators().Current[2].Name, "A name longer th");
  emit panel.FlexLocatori->cellDoubleClicked(1, 1);
  panel.TextFlex->setText("Other");
  QTest::keyClick(panel.TextFlex, Qt::Key_Escape);
  EXPECT_FALSE(panel.TextFlex->isVisible());
  EXPECT_EQ(Locators().Current[2].Name, "A name longer th");

  // A number past the song's end is held to it.
  panel.FlexLocatori->setCurrentCell(0, 1);
  emit panel.FlexLocatori->cellDoubleClicked(0, 1);
  panel.TextFlex->setText("99999");
  QTest::keyClick(panel.TextFlex, Qt::Key_Return);
  EXPECT_EQ(Locators().Current[2].Position, 10000);

  panel.CmdDelete->PerformClick();
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_EQ(Cell(1, 1), "");
}

TEST_F(EditTest, TheTimerFollowsTheChannelsAndFreezesBehindTheSaveDialog) {
  panel.show();
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[1].LastVelocity = 50;
    Channels().ChannelState[2].ChannelActivity = true;
    Channels().ChannelState[2].LastVelocity = 5;
    Channels().ChannelState[3].ChannelMute = true;
  }
  panel.HoverTimeText = "0:4:000";
  SaveDialog().SaveDialogOpen = true;
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.ProgressControlLev[1]->Position(), 0) << "frozen while the save dialog is open";
  EXPECT_EQ(panel.Label1->text(), "");
  SaveDialog().SaveDialogOpen = false;
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.ProgressControlLev[1]->Position(), 40);
  EXPECT_EQ(panel.ProgressControlLev[2]->Position(), 20) << "a held note keeps the bar up";
  EXPECT_EQ(panel.ChkMute[3]->Value(), 1);
  EXPECT_EQ(panel.Label1->text(), "0:4:000");
  EXPECT_EQ(panel.PictureEdit->CursorX, 16);  // 4000 ms at 250 ms a pixel

  SongEditor().LyricEditActive = true;
  panel.hide();
  EXPECT_FALSE(panel.TimerNotify.isActive());
  EXPECT_FALSE(SongEditor().LyricEditActive);
  EXPECT_FALSE(Ui().SongEditorOpen);
}

// The right button on a strip's sound name or on its number opens the strip's voice menu.
TEST_F(EditTest, TheRightButtonOnAStripsNameOrNumberOpensItsVoiceMenu) {
  panel.show();
  calls.clear();
  QTest::mousePress(panel.PicPCNG[4], Qt::RightButton);
  QTest::mousePress(panel.LabelEtCh[16], Qt::RightButton);
  QTest::mousePress(panel.PicPCNG[2], Qt::LeftButton);
  EXPECT_EQ(calls, (std::vector<std::string>{"voice menu 4", "voice menu 16"}));
}

// A detector stand-in that hands back the chords it was told to find.
class DetectorLyrics : public testing::FakeLyricsEngine {
 public:
  std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& args) override {
    runs.push_back(args);
    return detected;
  }
  std::vector<std::vector<std::string>> runs;
  std::optional<int32_t> detected;
};

TEST_F(EditTest, AutoChordsAskFirstAndReplaceTheSongsChords) {
  DetectorLyrics lyrics;
  testing::Registrations registered;
  registered.Add(LyricsEngineSlot, &lyrics);
  QObject context;
  std::vector<std::string> steps;
  QObject::connect(&midi::Events(), &midi::MidiEvents::MapChordsToLyricLinesRequested, &context,
                   [&] { steps.push_back("lines"); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::NormalizeChordNotationRequested, &context,
                   [&](bool) { steps.push_back("notation"); });
  LoadState().CurrentSongPath = "/songs/my \"best\" song.mid";
  Settings().achdsmiple = false;
  Settings().mticks = false;
  {
    std::lock_guard lock(EngineMutex());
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
  ASSERT_EQ(lyrics.runs.size(), 1u);
  EXPECT_THAT(lyrics.runs[0], ::testing::ElementsAre(os::ProgramFolder() + "/TBC", "-h", "-qz514", "-o",
                                                     "/songs/my \"best\" song.mid"));
  EXPECT_EQ(Chords().ChordCount, 3);
  EXPECT_TRUE(Chords().ChordsFromExtractor);
  EXPECT_EQ(Chords().CurrentChord, 0) << "the tracking starts over";
  EXPECT_THAT(steps, ::testing::ElementsAre("lines", "notation"));
  EXPECT_EQ(box.calls.size(), 2u) << "a detection that ran tells nothing";

  // A detector that cannot run is told of every time; the list it left is taken all the same.
  lyrics.detected = std::nullopt;
  steps.clear();
  for (int press = 0; press < 2; ++press) panel.cmdAutoChords->PerformClick();
  ASSERT_EQ(box.calls.size(), 6u);
  EXPECT_EQ(box.calls[3].text, "File or command not found");
  EXPECT_EQ(box.calls[5].buttons, DialogBox().OKOnly());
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
  EXPECT_TRUE(panel.CmdChordEditor->isEnabled());
  EXPECT_FALSE(panel.CmdKarEditor->isEnabled());
  {
    std::lock_guard lock(EngineMutex());
    Lyrics().SyllablesTimed = true;
  }
  panel.InitEDIT();
  EXPECT_TRUE(panel.CmdKarEditor->isEnabled());
}

// The song's lyrics: a line break before "Hel" at 4 s, "lo" at 6 s.
class EditTimelineTest : public EditTest {
 protected:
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
  void SetPlayIndex(int index) {
    std::lock_guard lock(EngineMutex());
    Song().PlayIndex = index;
  }
  std::vector<std::string> LabelTexts() const {
    std::vector<std::string> texts;
    for (const TimelineLabel& l : panel.Timeline.Labels) texts.push_back(l.Text);
    return texts;
  }
};

TEST_F(EditTimelineTest, RefusedOpensLeaveThePanelAsItWas) {
  panel.resize(1100, 420);
  panel.show();
  calls.clear();
  Ui().SongbookMode = true;
  panel.CmdKarEditor->PerformClick();
  Ui().SongbookMode = false;
  {
    std::lock_guard lock(EngineMutex());
    Lyrics().ControllerSync = true;
  }
  box.answer = 1;
  panel.CmdChordEditor->PerformClick();
  EXPECT_THAT(box.Texts(), ::testing::ElementsAre(
                               "Cannot save or modify in SONGBOOK MODE, please turn in normal mode before",
                               ::testing::StartsWith("The Midi song uses the text encapsulated in the SysEx messages!")));
  EXPECT_EQ(box.calls[1].buttons, DialogBox().YesNo());
  EXPECT_THAT(calls, ::testing::ElementsAre("save form, overwrite")) << "the song is saved in the standard format";
  EXPECT_FALSE(SaveDialog().AllowOverwriteSongFile) << "the option gets its value back";
  EXPECT_FALSE(panel.FrameKarEd->isVisible());
  EXPECT_TRUE(panel.FrameLoc->isVisible());
  EXPECT_FALSE(SongEditor().LyricEditActive);
}

TEST_F(EditTimelineTest, TheLyricTimelineFollowsThePagesAndTheZoom) {
  panel.resize(1100, 420);
  panel.show();
  EXPECT_THAT(calls, ::testing::ElementsAre("focus")) << "the mixer view hands the keys back";
  calls.clear();
  panel.CmdKarEditor->PerformClick();
  EXPECT_THAT(calls, ::testing::ElementsAre("play", "no logo", "focus"));
  EXPECT_TRUE(panel.FrameKarEd->isVisible());
  EXPECT_FALSE(panel.FrameMixer->isVisible());
  EXPECT_FALSE(panel.CmdKarEditor->isEnabled());
  EXPECT_FALSE(panel.CmdChordEditor->isEnabled());
  EXPECT_TRUE(SongEditor().LyricEditActive);
  EXPECT_FALSE(panel.ButtonLyr3->isEnabled()) << "the Lyrics3 export is for MP3 songs";
  EXPECT_THAT(LabelTexts(), ::testing::ElementsAre("$", "Hel", "lo"));
  EXPECT_EQ(panel.Timeline.SelEnd, 10000);
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Song().PlayIndex, 0) << "the song starts over";
  }
  SetPlayIndex(2);

  // A page of 13350 ms at zoom 1x: the syllables stand at their times, the pointer at the play position.
  EXPECT_EQ(panel.TimelineWidthTwips, 13350);
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.Timeline.Labels[1].Left, 4000);
  EXPECT_EQ(panel.Timeline.LinePointX, 4000);
  panel.Timeline.SelectionMode = true;
  panel.Timeline.SelStart = 3500;
  panel.Timeline.SelEnd = 6500;
  panel.TimelineRefresh = true;
  panel.TimerNotify_Timer();
  EXPECT_TRUE(panel.PictureEdit->SelectionShown) << "the track view shows the selection too";
  EXPECT_EQ(panel.PictureEdit->SelectionX, 3500 / 250);
  ExpectPicture("edit_lyric_timeline");

  // Closer: two steps in, paused around each reload; 10 s falls on the second page.
  calls.clear();
  panel.Zoom[0]->PerformClick();
  panel.Zoom[0]->PerformClick();
  EXPECT_EQ(panel.LabelZoom->text(), "ZOOM : 1.4x");
  EXPECT_THAT(calls, ::testing::ElementsAre("pause", "pause", "focus", "pause", "pause", "focus"));
  SetPlayIndex(5);
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.Timeline.Labels[1].Left, kParkedLeft);
  EXPECT_EQ(panel.Timeline.LinePointX, (10000 - 8010) * 200 / 120);

  // The mixer closes the time line; the next tick ends the editing.
  panel.CmdMidiMixer->PerformClick();
  EXPECT_FALSE(panel.FrameKarEd->isVisible());
  EXPECT_TRUE(panel.CmdKarEditor->isEnabled());
  EXPECT_FALSE(panel.PictureEdit->SelectionShown);
  panel.TimerNotify_Timer();
  EXPECT_FALSE(SongEditor().LyricEditActive);
}

TEST_F(EditTimelineTest, ChordsScrollUnderThePointerOnceAsked) {
  {
    std::lock_guard lock(EngineMutex());
    ChordList& c = Chords();
    c.ChordName[1] = "C";
    c.ChordTime[1] = 4000;
    c.ChordName[2] = "G7";
    c.ChordTime[2] = 8000;
    c.ChordCount = 2;
    c.HasChords = true;
  }
  panel.resize(1100, 420);
  panel.show();
  panel.CmdChordEditor->PerformClick();
  SetPlayIndex(2);
  EXPECT_TRUE(panel.Timeline.SyncChordMode);
  EXPECT_THAT(LabelTexts(), ::testing::ElementsAre("C", "G7"));
  ASSERT_EQ(panel.Timeline.CompareLabels.size(), 2u) << "the lyrics below";

  box.answer = 2;  // No: the mode stays
  panel.CheckScroll->click();
  EXPECT_FALSE(panel.CheckScroll->isChecked());
  EXPECT_FALSE(panel.Timeline.TimelineScrolls);
  box.answer = 1;
  panel.CheckScroll->click();
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].text,
            "Change scrolling mode? Use screen on slow computers, this will reset the changes made so far.");
  EXPECT_TRUE(panel.Timeline.TimelineScrolls);
  EXPECT_TRUE(panel.Timeline.SyncChordMode) << "the chords are loaded again";
  EXPECT_TRUE(panel.TimerNotify.isActive());
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.Timeline.Labels[0].Left, kLinePointScrollX) << "the chord at the play position";
  ExpectPicture("edit_chord_timeline");
}

// Typing, the edit box's rules and the insert refusal, on the lyric time line of the song.
TEST_F(EditTimelineTest, TypedSyllablesLoseTheirBreaksAndTestPlayIntoTheLines) {
  panel.resize(1100, 420);
  panel.show();
  panel.CmdKarEditor->PerformClick();
  ASSERT_THAT(LabelTexts(), ::testing::ElementsAre("$", "Hel", "lo"));
  panel.TimerNotify_Timer();
  // A press on the line break shows it, a press on "lo" puts its text into the box.
  const auto at = [&](int i) {
    const TimelineLabel& l = panel.Timeline.Labels[size_t(i)];
    return QPoint(l.Left / 15 + 3, l.Top / 15 + 3);
  };
  QTest::mousePress(panel.FrameKarEd, Qt::LeftButton, {}, at(0));
  EXPECT_EQ(panel.TextKarPart->text(), "*** LINE INTERRUPTION ****");
  EXPECT_FALSE(panel.TextKarPart->isEnabled());
  QTest::mouseRelease(panel.FrameKarEd, Qt::LeftButton, {}, at(0));
  QTest::mousePress(panel.FrameKarEd, Qt::LeftButton, {}, at(2));
  QTest::mouseRelease(panel.FrameKarEd, Qt::LeftButton, {}, at(2));
  EXPECT_EQ(panel.Timeline.KarSelected, 2);
  EXPECT_EQ(panel.LabelKarPos->text().toStdString(), "00:06:000") << "the label's time";
  EXPECT_EQ(panel.TextKarPart->text(), "lo");
  QFocusEvent focusIn(QEvent::FocusIn);
  QApplication::sendEvent(panel.TextKarPart, &focusIn);
  EXPECT_TRUE(SongEditor().TextEntryActive);
  panel.TextKarPart->selectAll();
  QTest::keyClicks(panel.TextKarPart, "l$a");
  QTest::keyClick(panel.TextKarPart, Qt::Key_Return);
  EXPECT_EQ(panel.Timeline.Labels[2].Text, "la") << "a typed dollar sign is gone, the letters stay";
  EXPECT_FALSE(SongEditor().TextEntryActive);

  // The test play writes the lyric events and the lines; the stopped song starts playing.
  panel.TEST_KAR();
  {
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
  panel.NEW_INSERT("$");
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls.back().text, "Unable to insert beyond the last syllable\\word\\chord");
  EXPECT_EQ(box.calls.back().title, "Info");
  EXPECT_EQ(panel.Timeline.Labels.size(), 3u);
}

// A MIDI song in 4/4 at 120 BPM: a beat every 500 ms.
class EditScoreTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    Settings().shtrack = 4;
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    for (int i = 0; i < 200; ++i) m.BeatTable[size_t(i)] = 500 * i;
    m.BeatsPerBar = 4;
    m.BeatDenominator = 4;
    m.SongBpm = 120;
    m.SongPosition = 4200;
  }
  void SetPosition(double position) {
    std::lock_guard lock(EngineMutex());
    Song().SongPosition = position;
  }
};

TEST_F(EditScoreTest, TheRulerShowsFourBarsABlockAndTheScoreChannel) {
  panel.resize(1100, 420);
  panel.show();
  panel.CmdMScore->PerformClick();
  EXPECT_TRUE(panel.PictureMetrica->isVisible());
  EXPECT_EQ(SongEditor().EditLowerViewMixer, 0);
  EXPECT_TRUE(panel.MidiSheetCtl1->isVisible());
  EXPECT_FALSE(panel.MidiSheetCtl1->ComboTrack->isVisible()) << "one chooser names the staff's channel";
  {
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[4].KeyShift = 2;
  }
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.RulerBlockNow, 0);
  EXPECT_EQ(panel.WaveBlockDrawn, 0);
  ExpectPicture("edit_score_midi");
  // Bars 4 to 7 are the next block; a click on its first beat seeks there.
  SetPosition(8200);
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.RulerBlockNow, 1);
  EXPECT_EQ(panel.ScoreScrollX, int(std::nearbyint(8000 / panel.ScoreTimePerPixel)));
  QTest::mouseClick(panel.PictureMetrica, Qt::LeftButton, {}, QPoint(64, 20));
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_NEAR(Song().SongEventList[size_t(Song().PlayIndex)].EventTime, 8000, 2000) << "the event at or after it";
  }
  // Choosing a channel writes both settings that name it.
  panel.ComboTrack->setCurrentIndex(6);
  emit panel.ComboTrack->activated(6);
  EXPECT_EQ(Settings().shtrack, 7);
  EXPECT_EQ(Settings().SheetTracks[2], 7);
  EXPECT_EQ(panel.WaveBlockDrawn, -1) << "the ruler is drawn again";
}

TEST_F(EditTest, TheTrackViewPansAndAddsLocatorsUnlessLocked) {
  panel.resize(1100, 420);
  panel.show();
  for (int press = 0; press < 4; ++press) panel.move_av->PerformClick();
  EXPECT_EQ(panel.PictureEdit->Offset, -2400);
  panel.move_ind->PerformClick();
  EXPECT_EQ(panel.PictureEdit->Offset, -1600);
  for (int press = 0; press < 3; ++press) panel.move_ind->PerformClick();
  EXPECT_EQ(panel.PictureEdit->Offset, 0);

  SongEditor().LocatorsLocked = true;
  QTest::mouseClick(panel.PictureEdit, Qt::RightButton, {}, QPoint(20, 10));  // 5 s
  EXPECT_EQ(Locators().Current[2].Position, 0) << "locked: a seek only";
  SongEditor().LocatorsLocked = false;
  QTest::mouseClick(panel.PictureEdit, Qt::RightButton, {}, QPoint(20, 10));
  EXPECT_EQ(Locators().Current[2].Position, 5000);
  EXPECT_EQ(Locators().Current[2].Name, "Mrk2");
  ExpectPicture("edit_track_view");
}

// An audio song of 20 s, silent for its first 9 s and a tone after; a chord and a syllable
// at 10 s.
TEST_F(EditTest, TheWaveformOfTheShownWindowOnceTheAnalysisEnded) {
  audioctl::AudioControl control;
  control.ForceNullOutput(true);
  control.Initialise(3, 0, 0, 0, -1, 0);
  SetViz3od(&control);
  auto sound = std::make_shared<std::vector<float>>();
  for (int i = 0; i < 44100 * 20; ++i) {
    const float v = i < 44100 * 9 ? 0.0f : float(0.8 * std::sin(i * 0.05) * (i % 44100) / 44100.0);
    sound->push_back(v);
    sound->push_back(v);
  }
  ASSERT_EQ(control.LoadEditorSound(0, sound), 0);
  AudioState().CurrentMainPlayer = 0;
  AudioState().SongLengthMs = 20000;
  AudioState().SongPositionMs = 8500;
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
    Chords().ChordName[1] = "Am";
    Chords().ChordTime[1] = 10000;
    Chords().ChordCount = 1;
    Lyrics().Syllable[0] = "la";
    Lyrics().SyllableMs[0] = 10000;
    Lyrics().SyllableCount = 0;
  }
  panel.resize(1100, 420);
  panel.show();  // the score picture, the analysis started
  EXPECT_TRUE(panel.PictureMetrica->isVisible());
  EXPECT_TRUE(panel.WaveAnalysisPending);
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.RulerBlockNow, 1) << "8.5 s: the window of 8 s to 18 s";
  ASSERT_TRUE(testing::WaitUntil([&] { return !control.Waveform().Peaks(0).empty(); }));
  panel.WaveAnalysisDone();
  panel.TimerNotify_Timer();
  ExpectPicture("edit_waveform");
  AudioState().SongPositionMs = 15900;
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.RulerBlockNow, 1);
  AudioState().SongPositionMs = 16000;
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.RulerBlockNow, 2);
  EXPECT_EQ(panel.PictureMetrica->LineX, 0);
  panel.hide();
  SetViz3od(nullptr);
}

TEST_F(EditTest, AVideoSongShowsItsTimeScale) {
  AudioState().SongLengthMs = 60000;
  Ui().VideoPositionMs = 17000;
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kVideoSong;
  }
  panel.resize(1100, 420);
  panel.show();
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.WaveBlockDrawn, 2);
  ExpectPicture("edit_time_scale");
  // A negative position leaves the picture as it was.
  Ui().VideoPositionMs = -1;
  const int line = panel.PictureMetrica->LineX;
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.PictureMetrica->LineX, line);
  EXPECT_EQ(panel.WaveBlockDrawn, 2);
}

}  // namespace
}  // namespace tb
