/*
 * Tests the music sheet control, mostly by drawing a page and comparing its surface with a
 * reference image. A test loads a song and changes settings, then builds a sheet through the
 * fixture, which initialises, shows and draws it, so settings have to be in place before that
 * call. Other tests read the sheet's state, heights, signals and timer. The song, the settings and
 * the interface state are shared objects outside the sheet, which is why several tests switch a
 * value back before the next drawing.
 */
#include "controls/midi_sheet_ctl.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QFrame>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "controls/u_combo_box.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/view/sheet_view_test_support.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

// Gives the sheet fixed zoom factors and the same channel in its three slots, so that the images
// don't depend on stored settings. Slot 0 is the main window, slot 1 the monitor, and slot 2 is
// used with edit mode.
class MidiSheetCtlTest : public SheetViewTest {
 protected:
  void SetUp() override {
    SheetViewTest::SetUp();
    Settings().sheetfact = 1.0f;
    Settings().sheetfact2 = 1.21f;
    Settings().SheetTracks = {4, 4, 4};
  }
  // A sheet of the main window's size, shown and set for slot, its page drawn at position.
  std::unique_ptr<MidiSheetCtl> Sheet(int slot = 0, double position = 0, bool edit = false) {
    auto sheet = std::make_unique<MidiSheetCtl>();
    sheet->resize(800, 120);
    // Edit mode is chosen before the first initialisation, so that both passes already work with
    // it.
    if (edit) sheet->SetForEditMode();
    sheet->Init_sheet(slot);
    sheet->show();
    sheet->Init_sheet(slot);  // as a song load does: the score with the shown host's settings
    Song().SongPosition = position;
    sheet->DrawSheetPage();
    return sheet;
  }
  void ExpectPage(const MidiSheetCtl& sheet, const char* name) {
    std::string why;
    // On a mismatch the comparison fills in the reason, which is printed with the failed check.
    EXPECT_TRUE(MatchesReference(sheet.Surface(), std::string("midi/view/testdata/sheet_") + name + ".png", &why))
        << why;
  }
  // A bar of quarters, a bar of eighths and a half with rests, a dotted bar, low and high
  // notes with ledger lines; the first note starts at tick 0.
  static std::vector<SheetNote> Melody() {
    // Each entry is start tick, length and pitch, with 480 ticks to a quarter and 1920 to a bar.
    // The gaps give the rests: the note at 4800 ends at 5760, and the next begins at 6240.
    return {{0, 480, 60},     {480, 480, 62},   {960, 480, 64},   {1440, 480, 65},  {1920, 240, 67},
            {2160, 240, 69},  {2400, 240, 71},  {2640, 240, 72},  {2880, 960, 74},  {3840, 720, 76},
            {4560, 240, 48},  {4800, 960, 43},  {6240, 480, 57},  {6720, 960, 40}};
  }
};

TEST_F(MidiSheetCtlTest, StaffInCWithTheFirstNoteAtTickZero) {
  LoadSong(Melody());
  auto sheet = Sheet();
  EXPECT_EQ(sheet->State().currentPage, 0);
  EXPECT_EQ(sheet->State().pitchOffset, 0);
  ExpectPage(*sheet, "staff_c");
}

TEST_F(MidiSheetCtlTest, AccidentalsInABarByKey) {
  // F sharp, F, F sharp, then the next bar's F sharp; C sharp and C; B flat and B.
  const std::vector<SheetNote> notes = {{0, 480, 66},    {480, 480, 65},   {960, 480, 66},   {1440, 480, 61},
                                        {1920, 480, 66}, {2400, 480, 60},  {2880, 480, 70},  {3360, 480, 71},
                                        {3840, 480, 68}, {4320, 480, 69},  {4800, 960, 63},  {5760, 960, 64}};
  // The same notes in three keys, since the key decides which of them need a sign. The key's first
  // letter is enough to pick the image.
  for (const char* key : {"C", "D", "Eb"}) {
    SCOPED_TRACE(key);
    LoadSong(notes, key);
    auto sheet = Sheet();
    ExpectPage(*sheet, (std::string("accidentals_") + (key[0] == 'E' ? "eb" : key[0] == 'D' ? "d" : "c")).c_str());
  }
}

TEST_F(MidiSheetCtlTest, TablatureTripletsRestsAndChords) {
  LoadSong(Melody());
  Settings().guittabm = true;
  ExpectPage(*Sheet(), "tablature");
  // Switched off again, or the triplet and rest pages below would show tablature too.
  Settings().guittabm = false;

  std::vector<SheetNote> triplets;
  // A third of a quarter is 160 ticks. Even notes start exactly on it and odd ones 7 ticks late,
  // for example 0, 167, 320, 487, so the triplets have to be found in slightly uneven playing. The
  // 24 notes fill two bars.
  for (int i = 0; i < 24; ++i) triplets.push_back({160 * i + (i % 2 ? 4 : -3) + 3, 150, 60 + i % 7});
  LoadSong(triplets);
  auto sheet = Sheet();
  EXPECT_TRUE(sheet->State().tripletsFound);
  ExpectPage(*sheet, "triplets");

  // Notes with wide gaps between them, so that most of the page is rests, and a chord at the start
  // of each of four bars.
  LoadSong({{240, 240, 67}, {960, 480, 69}, {2880, 240, 71}, {4800, 1920, 72}});
  AddChord(0, "C");
  AddChord(1920, "Am");
  AddChord(3840, "F7");
  AddChord(5760, "G");
  ExpectPage(*Sheet(), "rests_and_chord_names");
}

TEST_F(MidiSheetCtlTest, ChordViews) {
  LoadSong(Melody());
  AddChord(0, "C");
  AddChord(1920, "Am");
  AddChord(3840, "Bb");
  AddChord(5760, "G7");
  Settings().mchrdguit = true;
  ExpectPage(*Sheet(), "guitar_diagrams");
  // Each view is switched off before the next one is switched on, so that an image shows one kind
  // of chord display.
  Settings().mchrdguit = false;
  Settings().sheetcpm = true;
  ExpectPage(*Sheet(), "piano_diagrams");
  Settings().sheetcpm = false;
  Settings().mchrdonly = true;
  auto names = Sheet();
  // The staff is left out, so the sheet is 32 high, against 109 with notes in the height test.
  EXPECT_EQ(names->GetHeight(), 13 + 9 + 10) << "chord names only";
  ExpectPage(*names, "chord_names_only");
}

TEST_F(MidiSheetCtlTest, AudioSongPageOfChordsAndLyrics) {
  Song().SongKind = kAudioSong;
  AddChord(1000, "D");
  AddChord(4000, "A7");
  AddChord(9500, "Bm");
  KaraokeLyrics& l = Lyrics();
  const char* words[] = {"When ", "the ", "night\n", "has ", "come"};
  // The syllables start at 800, 2000, 3200, 4400 and 5600 ms, all on the first page of 8000 ms;
  // the chord at 9500 ms belongs to the second.
  for (int i = 0; i < 5; ++i) {
    l.Syllable[size_t(i)] = words[i];
    l.SyllableMs[size_t(i)] = 800 + 1200 * i;
  }
  l.SyllableCount = 5;
  AudioState().SongPositionMs = 3000;
  auto sheet = Sheet();
  EXPECT_EQ(sheet->State().currentPage, 0);
  // An audio page runs at 0.08 pixels per millisecond, so 3000 ms puts the cursor at 240.
  EXPECT_FLOAT_EQ(sheet->State().cursorX, 0.08f * 3000);
  ExpectPage(*sheet, "audio_page");
  AudioState().SongPositionMs = 8100;
  sheet->DrawSheetPage();
  EXPECT_EQ(sheet->State().currentPage, 1) << "8000 ms a page";
}

TEST_F(MidiSheetCtlTest, EditModeAndTheMonitorsSettings) {
  LoadSong(Melody());
  auto edit = Sheet(2, 0, true);
  EXPECT_TRUE(edit->State().editMode);
  EXPECT_EQ(edit->State().staffTop, 0);
  ExpectPage(*edit, "edit_mode");
  QSignalSpy seeks(edit.get(), &MidiSheetCtl::SeekClicked);
  // The click is 100 pixels to the right of x = 64, and the signal has to carry the ticks of those
  // 100 pixels alone, which shows that the music begins at 64.
  QTest::mouseClick(edit.get(), Qt::LeftButton, {}, QPoint(64 + 100, 50));
  ASSERT_EQ(seeks.size(), 1);
  const double tpp = edit->State().ticksPerPixel;
  EXPECT_EQ(seeks[0][0].toInt(), int(std::nearbyint(tpp * 100)));

  Settings().sheetmes2 = 2;
  // The monitor's slot takes its own zoom and its own number of bars per row, not those of the
  // main window.
  auto monitor = Sheet(1);
  EXPECT_FLOAT_EQ(monitor->State().zoom, 1.21f);
  EXPECT_EQ(monitor->State().measuresPerRow, 2);
  ExpectPage(*monitor, "monitor_settings");
}

TEST_F(MidiSheetCtlTest, ThePageFollowsThePositionAndTheTimerRunsOnlyWhileShown) {
  LoadSong(Melody());
  Ui().MainWindowLoaded = true;
  auto sheet = Sheet();
  EXPECT_TRUE(sheet->TimerRunning());
  EXPECT_TRUE(Ui().MusicSheetShown);
  Song().SongPosition = 4 * 1920 + 10;  // the fifth bar: the second page of four bars
  // Waiting runs the event loop, so the sheet's own timer has to notice the new position and draw;
  // the test doesn't call for the page itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->State().currentPage == 1; }, 5000));
  EXPECT_EQ(sheet->State().lastDrawnPage, 1);
  sheet->hide();
  EXPECT_FALSE(sheet->TimerRunning());
  EXPECT_FALSE(Ui().MusicSheetShown);
  Ui().MainWindowLoaded = false;
}

TEST_F(MidiSheetCtlTest, HeightAndTheSettingsPanel) {
  LoadSong(Melody());
  auto sheet = Sheet();
  EXPECT_EQ(sheet->GetHeight(), 90 + 9 + 10);
  sheet->LabelSettings_Click();
  EXPECT_TRUE(sheet->FrameSettings->isVisible());
  EXPECT_EQ(sheet->ComboPerc->Text(), "100%");
  EXPECT_TRUE(sheet->CheckChordsSheet->isChecked());
  // The third entry stands for 125%, as the zoom factor of 1.25 after OK shows.
  sheet->ComboPerc->setListIndex(2);
  // The chord displays exclude each other: choosing the guitar diagrams clears the box for the
  // sheet.
  sheet->CheckChordsGuitar->click();
  EXPECT_FALSE(sheet->CheckChordsSheet->isChecked());
  sheet->cmdOK_Click();
  EXPECT_FALSE(sheet->FrameSettings->isVisible());
  EXPECT_FLOAT_EQ(Settings().sheetfact, 1.25f);
  EXPECT_TRUE(Settings().mchrdguit);
  EXPECT_EQ(sheet->GetHeight(), 89 + 9 + 10) << "diagrams on the main window";
  EXPECT_FALSE(sheet->ComboTrack->isVisible());
}

TEST_F(MidiSheetCtlTest, ASongLoadReinitialisesTheSheetOfItsHost) {
  LoadSong(Melody());
  auto sheet = Sheet();
  // Changing the setting alone does not reach the sheet; it takes up the new channel when its slot
  // is asked to initialise.
  Settings().SheetTracks[0] = 2;
  emit midi::Events().MusicSheetInitRequested(1);
  EXPECT_EQ(sheet->State().channel, 4) << "the monitor's sheet is another";
  emit midi::Events().MusicSheetInitRequested(0);
  EXPECT_EQ(sheet->State().channel, 2);
  EXPECT_EQ(sheet->State().lastDrawnPage, -1) << "the next tick draws the page anew";
}

// Closing the song resets the main window's sheet, shown or not: one never laid out has no
// page to clear, a shown one keeps its empty staff.
TEST_F(MidiSheetCtlTest, ResetClearsThePageToTheEmptyStaff) {
  MidiSheetCtl never;
  never.RESET();
  EXPECT_TRUE(never.Surface().isNull());
  LoadSong(Melody());
  auto sheet = Sheet();
  // Counts the pixels that are not pure white, a measure of how much is drawn that needs no
  // reference image.
  const auto inked = [](const QImage& page) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) n += page.pixel(x, y) != QColor(Qt::white).rgb();
    return n;
  };
  const int drawn = inked(sheet->Surface());
  sheet->RESET();
  const int staff = inked(sheet->Surface());
  // Five lines across 800 pixels would be 4000; the limit of 3200 leaves room for margins but
  // could not be met by four lines or fewer.
  EXPECT_GT(staff, 800 * 4) << "the five lines across the page";
  EXPECT_LT(staff, drawn) << "the notes gone";
}

// A bad song value leaves an empty page: no division by zero, no index outside a table.
TEST_F(MidiSheetCtlTest, BadSongValuesLeaveAnEmptyPage) {
  LoadSong(Melody());
  struct Case {
    const char* what;
    void (*spoil)();
  } cases[] = {
      {"tempo 0", [] { Song().SongBpm = 0; }},
      {"denominator 0", [] { Song().BeatDenominator = 0; }},
      {"PPQN 0", [] { Song().Ppqn = 0; }},
      {"no beats per bar", [] { Song().BeatsPerBar = 0; }},
      {"past the beat table", [] { Song().SongPosition = 1e12; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded anew for each case, so that the song value spoiled before does not carry over into
    // the next.
    LoadSong(Melody());
    auto sheet = std::make_unique<MidiSheetCtl>();
    sheet->resize(800, 120);
    sheet->show();
    // Spoiled after the sheet is shown and just before the drawing, so that the drawing itself has
    // to cope with the value.
    c.spoil();
    sheet->DrawSheetPage();
    // The middle of the 800 by 120 sheet has to be plain white.
    EXPECT_EQ(sheet->Surface().pixel(400, 60), QColor(Qt::white).rgb());
  }
  Settings().sheetmes = 9;
  auto sheet = Sheet();
  EXPECT_EQ(sheet->Surface().pixel(400, 60), QColor(Qt::white).rgb()) << "bars per page outside 1..6";
}

}  // namespace
}  // namespace tb::testing
