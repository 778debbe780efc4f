/*
 * Checks the window that detects a song's chords, lists them in a grid and saves them into the
 * MIDI file. Detector writes a small shell script that stands in for the real detector, and Window
 * opens the window, whose click and key handlers the tests call directly. Results are read from
 * the grid's model, the shared chord and song state, the dialogs recorded in box and the lyrics
 * read back from the file. The script must be in place before Cmd_calculate_Click, and a later
 * Detector call replaces it for the next run.
 */
#include "karaoke/view/auto_chords.h"
#include "app/mainw/menu_browse_w.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/u_combo_box.h"
#include "app/mainw/mainw_test_support.h"
#include "cmake/reference_image.h"
#include "karaoke/chord_detector.h"
#include "midi/smf_file_builder.h"
#include "midi/song_loading.h"
#include "platform/midifile/midi_file.h"
#include "platform/os/special_folders.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

// The loaded song is a small MIDI file with one chord of its own; the detector is a script
// in the program folder that notes its arguments and prints the records given.
class AutoChordsWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    Open(1024, 600);
    // The program folder is shared by the whole process, so the old one is kept for TearDown to
    // put back.
    programFolder_ = os::ProgramFolder();
    std::string folder = dir_.Path("");
    folder.pop_back();
    os::SetProgramFolder(folder);
    Settings().mticks = true;
    song_ = dir_.Path("song.mid");
    FileBuilder b(96);
    // The note is on channel 4 (0x93, low digit 3 counted from 0), and the lyric "%C " is the
    // chord that FileLyrics finds until a save replaces it.
    b.Track().Meta(0, 5, "%C ").Add(0, 0x93, 60, 100).Add(96, 0x83, 60, 0);
    b.Save(song_);
    Song().SongKind = kMidiSong;
    LoadState().CurrentSongPath = song_;
    Chords().ChordCount = 1;
    // The song's chord table is filled from index 1. This "C" lets a test see whether the song's
    // own chords were touched.
    Chords().ChordName[1] = "C";
    Chords().HasChords = true;
  }
  void TearDown() override {
    // The chord window goes first, while the main window that its hooks were made from is still
    // there.
    win.reset();
    os::SetProgramFolder(programFolder_);
  }
  // A second call destroys the earlier window, so a reference from the call before must not be
  // used any more.
  AutoChords& Window() {
    win = std::make_unique<AutoChords>(AutoChordsHooks(w->Mixer, w->TempoKey));
    return *win;
  }
  // The script writes its arguments one per line to TBC.args, then prints the records. A record is
  // four fields split by bars and ended by a semicolon: 960|1|2|G7 is time 960, position 1 - 2,
  // chord G7. The records serve as printf's format, so a percent sign must be doubled.
  void Detector(const std::string& records) {
    const std::string path = dir_.Path("TBC");
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nprintf '"
                        << records << "'\n";
    ::chmod(path.c_str(), 0755);
  }
  // Arguments of the latest run only, since the script overwrites the file each time; the list is
  // empty if it never ran.
  std::vector<std::string> ArgsSeen() {
    std::ifstream in(dir_.Path("TBC.args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& row : win->Model().Rows()) names.push_back(row[0].toStdString());
    return names;
  }
  // The lyric texts of the song file's first track.
  std::vector<std::string> FileLyrics() const {
    MidiFileControl f;
    f.FileName = song_;
    std::vector<std::string> texts;
    if (!f.Command(1) || !f.CurrentTrack(1)) return texts;
    for (int64_t e = 1; f.CurrentEvent(e); ++e) {
      // 0xFF with type 5 is a MIDI lyric event; other events are passed over.
      if (f.MsgStatus == 0xFF && f.MsgData1 == 5) texts.push_back(f.MsgText);
    }
    return texts;
  }

  tb::testing::TempFolder dir_{"tb_auto_chords"};
  std::string programFolder_, song_;
  RecordingDialogBox box;
  std::unique_ptr<AutoChords> win;
};

TEST_F(AutoChordsWindow, DetectsWithTheWindowsOptionsAndFillsTheGrid) {
  // The third record has no name and appears as "?"; its fields 2 and 1 become the position "2 -
  // 1".
  Detector("0|1|1|C;960|1|2|G7;1920|2|1|;");
  AutoChords& a = Window();
  EXPECT_TRUE(a.MidiFrame->isEnabled());
  EXPECT_EQ(a.LabelFile->text().toStdString(), song_);
  EXPECT_EQ(w->SongTitles.labelTitleNext->text(), QStringLiteral("STOP"));
  a.Cmd_calculate_Click();
  // "-e" carries the channels as a sum of bits: channel 4 alone is bit 3, which gives 8.
  EXPECT_THAT(ArgsSeen(), ElementsAre("-h", "-e8", "-qz514", "-t", "-m", song_));
  // Every record has its row: the last one too.
  EXPECT_THAT(Names(), ElementsAre("C", "G7", "?"));
  EXPECT_EQ(a.Model().Rows()[1][1], QStringLiteral("960"));
  EXPECT_EQ(a.Model().Rows()[2][2], QStringLiteral("2 - 1"));
  EXPECT_TRUE(a.TimerScroll.isActive());
  EXPECT_TRUE(box.calls.empty());

  // One chord a measure, channels 1 and 10, simplified.
  a.ComboMeasure->setListIndex(1);
  a.CheckSave[4]->setChecked(false);
  a.CheckSave[1]->setChecked(true);
  a.CheckSave[10]->setChecked(true);
  a.CheckSimplyChords->setChecked(true);
  a.Cmd_calculate_Click();
  // Channels 1 and 10 are bits 0 and 9, so 1 + 512 = 513.
  EXPECT_THAT(ArgsSeen(), ElementsAre("-e513", "-s", "-qz514", "-t", "-m", song_));
}

TEST_F(AutoChordsWindow, AFailedDetectionSaysSoAndKeepsTheGrid) {
  Detector("0|1|1|C;");
  AutoChords& a = Window();
  a.Cmd_calculate_Click();
  // A record with two fields instead of four makes the second detection fail, after the first has
  // filled the grid with one row to be kept.
  Detector("0|1;");
  a.Cmd_calculate_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "ERROR EXCTRACT CHORD");
  EXPECT_EQ(box.calls[0].title, "Error!");
  EXPECT_FALSE(a.TimerScroll.isActive());
  EXPECT_THAT(Names(), ElementsAre("C"));
  EXPECT_EQ(Chords().ChordName[1], "C") << "the song's own chords stay";
}

TEST_F(AutoChordsWindow, OptimiseKeepsTheLastOfEqualNeighbours) {
  // The C run keeps time 100 and the G run, 200 to 400, keeps 400. The unnamed record at 500 is
  // dropped, so seven records leave three rows.
  Detector("0|1|1|C;100|1|2|C;200|2|1|G;300|2|2|G;400|3|1|G;500|3|2|;600|4|1|Am;");
  AutoChords& a = Window();
  a.Cmd_calculate_Click();
  a.CmdMagic_Click();
  EXPECT_THAT(Names(), ElementsAre("C", "G", "Am"));
  EXPECT_EQ(a.Model().Rows()[0][1], QStringLiteral("100"));
  EXPECT_EQ(a.Model().Rows()[1][1], QStringLiteral("400"));
  EXPECT_EQ(DetectedChordTable()[1].Name, "G");
}

TEST_F(AutoChordsWindow, EditingNamesMovesRowByRow) {
  Detector("0|1|1|C;100|1|2|G;200|2|1|F;");
  AutoChords& a = Window();
  a.show();
  a.Cmd_calculate_Click();
  // Grid rows count from 1, while Names and DetectedChordTable count from 0: row 1 is Names()[0].
  a.SetCurrentRow(1);
  a.MSHFlexChords_Click();
  ASSERT_TRUE(a.TextFlex->isVisible());
  EXPECT_EQ(a.TextFlex->text(), QStringLiteral("C"));
  a.TextFlex->setText(QStringLiteral("Cmaj7"));
  a.TextFlex_KeyDown(38);  // Up on the first row stores nothing and stays
  EXPECT_EQ(a.CurrentRow(), 1);
  EXPECT_EQ(Names()[0], "C");
  // Key 40 stores the text in both the grid and the detected table, then moves to row 2.
  a.TextFlex_KeyDown(40);
  EXPECT_EQ(Names()[0], "Cmaj7");
  EXPECT_EQ(DetectedChordTable()[0].Name, "Cmaj7");
  EXPECT_EQ(a.CurrentRow(), 2);
  a.SetCurrentRow(3);
  a.MSHFlexChords_Click();
  a.TextFlex->setText(QStringLiteral("Fm"));
  a.TextFlex_KeyDown(40);  // the last row: stored, and the editor opens on it again
  EXPECT_EQ(a.CurrentRow(), 3);
  EXPECT_EQ(Names()[2], "Fm");
  EXPECT_TRUE(a.TextFlex->isVisible());
  a.TextFlex_KeyDown(27);
  EXPECT_FALSE(a.TextFlex->isVisible());
}

TEST_F(AutoChordsWindow, SavingAsksFirstAndWritesTheGridIntoTheFile) {
  // The detected name is A%m. Saving drops the inner percent sign and puts one in front as the
  // chord mark, so the file gets "%Am" and the song's table "Am".
  Detector("0|1|1|A%%m;96|1|2|G;");  // printf: %% is one %
  AutoChords& a = Window();
  a.Cmd_calculate_Click();
  box.answer = 2;  // No: nothing of the song changes
  a.CommandSAVEfile_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Save the chords within the midifile?");
  EXPECT_EQ(Chords().ChordName[1], "C");
  EXPECT_TRUE(Chords().HasChords);
  EXPECT_THAT(FileLyrics(), ElementsAre("%C "));

  box.answer = 1;
  AutoChords& again = Window();
  again.Cmd_calculate_Click();
  again.CommandSAVEfile_Click();
  // The old "%C " is gone: the detected chords replace the file's chord lyrics instead of joining
  // them.
  EXPECT_THAT(FileLyrics(), ElementsAre("%Am", "%G"));
  EXPECT_EQ(Chords().ChordCount, 2);
  EXPECT_EQ(Chords().ChordName[1], "Am");
  EXPECT_EQ(Chords().ChordTime[2], 96);
}

TEST_F(AutoChordsWindow, SavingRefusesWhenAnotherSongIsLoaded) {
  Detector("0|1|1|Am;");
  AutoChords& a = Window();
  a.Cmd_calculate_Click();
  // The loaded song changes after the detection, so the grid no longer belongs to it. The one
  // dialog is then a message other than the save question, and neither the chord table nor the
  // first file changes.
  LoadState().CurrentSongPath = dir_.Path("other.mid");
  a.CommandSAVEfile_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_NE(box.calls[0].text, "Save the chords within the midifile?");
  EXPECT_EQ(Chords().ChordName[1], "C");
  EXPECT_THAT(FileLyrics(), ElementsAre("%C "));
}

TEST_F(AutoChordsWindow, AnAudioSongHasNoMidiPartAndSavesNothing) {
  Song().SongKind = kAudioSong;
  AutoChords& a = Window();
  a.show();
  EXPECT_FALSE(a.MidiFrame->isEnabled());
  // With an audio song the button closes the window without asking anything.
  a.CommandSAVEfile_Click();
  EXPECT_TRUE(box.calls.empty());
  EXPECT_FALSE(a.isVisible());
  EXPECT_THAT(FileLyrics(), ElementsAre("%C "));
}

TEST_F(AutoChordsWindow, ATransposedSongIsSetBackBeforeTheDetection) {
  Detector("0|1|1|C;");
  // The notice about the key comes before any other dialog, and the transposition is 0 afterwards.
  Song().Transpose = 3;
  AutoChords& a = Window();
  a.Cmd_calculate_Click();
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls[0].text, "Key pitch will be set to 0");
  EXPECT_EQ(Song().Transpose, 0);
}

TEST_F(AutoChordsWindow, Picture) {
  Detector("0|1|1|C;960|1|2|G7;1920|2|1|Am;2880|2|2|F;");
  AutoChords& a = Window();
  a.Cmd_calculate_Click();
  a.LabelFile->setText(QStringLiteral("/songs/song.mid"));  // the test's folder has a new name every run
  std::string why;
  // The grid as detected; whether the window has the focus depends on the tests run before.
  a.MSHFlexChords->clearFocus();
  a.MSHFlexChords->setFocusPolicy(Qt::NoFocus);
  // Only the grid is compared with the reference picture, not the whole window.
  EXPECT_TRUE(MatchesReference(a.MSHFlexChords->grab().toImage(), "app/mainw/testdata/auto_chords.png", &why)) << why;
}

}  // namespace
}  // namespace tb::testing
