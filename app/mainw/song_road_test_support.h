#pragma once
// For tests only: the main window loaded offscreen over the song engines as a new run leaves
// them (MIDI on the null backend, the audio control on its null output), with a folder of
// generated songs of every kind the grid lists.
#include <QImage>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/mainw/mainw.h"
#include "karaoke/karaoke_test_support.h"
#include "midi/smf_test_support.h"
#include "platform/audioctl/audio_test_support.h"
#include "settings/song_list_layout.h"
#include "songdb/song_load_services.h"
#include "songdb/working_database_stub.h"
#include "songs/booking_list.h"
#include "songs/grid_test_support.h"
#include "songs/song_grid.h"
#include "songs/song_road.h"
#include "songs/songs_test_support.h"
#include "testing/registrations.h"

namespace tb::testing {

class SongRoadTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    // A program folder of the test's own: nothing a run of the program left is read.
    os::SetProgramFolder(dir.Path("program"));
    PlaceWorkingDatabaseStub();
    audioctl::testing::PlaceSoundBanks();
    registrations.Add(LowerPanelsSlot, &panels);
    registrations.Add(SongLoadMutesSlot, &mutes);
    Settings().Autostart = 0;
    w = std::make_unique<Mainw>();
    w->Form_Load();
    w->resize(1024, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The tests tick the key timer themselves.
    w->KeyTick.TimerKey.stop();
  }
  void TearDown() override {
    w.reset();
    SongLoadTest::TearDown();
  }

  std::string Midi(const std::string& name) {
    FileBuilder b;
    b.Track().Tempo(0, 500000);
    for (int i = 0; i < 4; ++i) b.Add(240 + i * 480, 0x90, 60 + i, 100).Add(480 + i * 480, 0x80, 60 + i, 0);
    b.Save(dir.Path(name));
    return dir.Path(name);
  }
  std::string Mp3(const std::string& name) {
    EXPECT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path(name), 440, 1.0));
    return dir.Path(name);
  }
  std::string Jpg(const std::string& name) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 200));
    EXPECT_TRUE(picture.save(QString::fromStdString(dir.Path(name)), "JPG"));
    return dir.Path(name);
  }
  // One song of each kind, listed by name: the folder list F11 shows them.
  void OpenSongFolder() {
    std::filesystem::create_directories(dir.Path("songs"));
    Midi("songs/A Night.mid");
    Midi("songs/B Sing.kar");
    Mp3("songs/C Tone.mp3");
    dir.Write("songs/D Words.txt", "First line\r\nSecond line\r\n");
    dir.Write("songs/E Charts.pdf", PdfBytes(2));
    Jpg("songs/F Photo.jpg");
    Settings().DefaultFolder = dir.Path("songs");
    w->SongList.OpenSongList(41);
  }
  // The grid's cell of the nth entry of the list.
  static void Select(int n) {
    const int32_t rows = Settings().PosSlist == 1 ? Settings().RowsSlist : FilesGrid().Rows();
    FilesGrid().SetCurrentCell(n % rows, n / rows);
  }
  // The nth entry loaded as a double click loads it, or booked.
  void LoadRow(int n) {
    Select(n);
    w->Road.loadFromList();
  }
  void Book(int n) {
    Select(n);
    w->Road.PrenotaSong(false, true);
  }
  std::string Title() const { return w->SongTitles.LabelTitle->text().toStdString(); }
  std::string NextTitle() const { return w->SongTitles.labelTitleNext->text().toStdString(); }

  RecordingKaraokeWindow panels;
  MidiEngineMutes mutes;
  std::unique_ptr<Mainw> w;
  Registrations registrations;
};

}  // namespace tb::testing
