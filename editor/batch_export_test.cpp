/*
 * Runs the batch on small MIDI files written to a temporary program folder, with the player and
 * export services replaced by fakes. The fixture books songs into chosen slots; the test then
 * checks the count, the files, their names and order, the restored setting, and a stop raised from
 * the pump hook.
 */
#include "editor/batch_export.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/http_requests.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_test_fakes.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_file_builder.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/test_support.h"
#include "songs/booking_list.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

class BatchExport : public testing::SongDbTest {
 protected:
  // The defaults come first, as they would overwrite Autostart; 1 lets the test tell a restored
  // value from the 0 used during the batch.
  BatchExport() {
    testing::UseDefaultSettings();
    Settings().Autostart = 1;
    fakes.Register();
    Booking().reset();
  }
  ~BatchExport() override {
    // Runs before the members are destroyed, so the fakes still exist while the song stops.
    StopSong();
    Booking().reset();
  }
  std::string Song(const std::string& name) {
    fs::create_directories(fs::path(program.Path(name)).parent_path());
    testing::FileBuilder b;
    // One note, key 60, from tick 0 to 480 at 120 beats a minute.
    b.Track().Tempo(0, 500000).Add(0, 0x90, 60, 90).Add(480, 0x80, 60, 0);
    b.Save(program.Path(name));
    return program.Path(name);
  }
  void Book(size_t slot, const std::string& path, const std::string& type) {
    FileEntry& e = Booking().F10List[slot];
    e.FilePath = path;
    e.FileType = type;
    e.Title = fs::path(path).stem().string();
  }
  testing::PlayerFakes fakes;
  testing::NoExportServices services;
  // Declared after services, so it is destroyed first and the slot is released while the object
  // still exists.
  InterfaceSlot<ExportServices>::Scoped servicesSlot{ExportServicesSlot, &services};
};

// Slots 0, 7 and the last are playable; slot 3 has the wrong type and slot 9 no file, hence three
// songs.
TEST_F(BatchExport, EveryBookedMidiSongToTheLastSlotWithDistinctNames) {
  Book(0, Song("one/a.mid"), "mid");
  Book(3, program.Path("song.mp3"), "MP3");
  Book(7, Song("two/a.mid"), "MID");
  Book(kF10Slots - 1, Song("last.kar"), "KAR");
  Book(9, program.Path("gone.mid"), "MID");  // no longer there
  EXPECT_EQ(CountBookedMidiFiles(), 3);
  EXPECT_EQ(Booking().F10List[0].FileType, "MID") << "stored upper-cased";
  const std::string out = program.Path("out");
  fs::create_directories(out);
  int loaded = 0;
  BatchExportHooks hooks;
  hooks.songLoaded = [&loaded] {
    ++loaded;
    MidiSaveOptions o;
    o.Selection.fill(true);
    for (int c = 1; c <= 16; ++c) o.OutChannel[size_t(c)] = uint8_t(c);
    return o;
  };
  const BatchExportResult r = ExportAllF10(out, false, hooks);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(loaded, 3);
  // Slot order decides who keeps the plain name: slot 0 gets "a.mid", slot 7 "a (2).mid".
  EXPECT_THAT(r.Written, ::testing::ElementsAre(out + "/a.mid", out + "/a (2).mid", out + "/last.kar"));
  for (const std::string& f : r.Written) EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_EQ(Settings().Autostart, 1) << "back after the batch";

  // Abort before the next entry: nothing more, and the result says so.
  hooks.pump = [] { StopRequested = true; };
  // The export clears the flag on entry, so the stop has to come from the pump, which runs before
  // the first load.
  const BatchExportResult stopped = ExportAllF10(program.Path("out2"), false, hooks);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_TRUE(stopped.Written.empty());
  // The flag is global and would otherwise stay raised for later tests.
  StopRequested = false;
}

}  // namespace
}  // namespace tb
