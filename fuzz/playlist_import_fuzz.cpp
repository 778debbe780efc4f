// An outside player's playlist taken into a set list as the database window imports it: the
// playlist, a NUL, then the MIDI song its entries may name ("song.mid", beside the playlist).
// Every entry whose file reads as MIDI becomes one row of the list, with the playlist's
// tempo factor, channels, transposition, order and volume, whatever numbers they hold.
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/midi_support.h"
#include "platform/dao/database.h"
#include "settings/default_settings.h"
#include "songdb/song_file_info.h"
#include "songdb/song_tables.h"
#include "songdb/vpl_playlist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::SetDefaultOptions(0);
  tb::fuzz::RegisterImportNeighbours();
  // The entries' relative names are found beside the playlist.
  if (::chdir(tb::fuzz::ScratchFolder().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("target.tdb");
  static const std::shared_ptr<tb::dao::Database> db = [] {
    tb::CreateSongDatabase(path);
    return tb::dao::Database::Open(path);
  }();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string playlist(tb::fuzz::TakeUntilNul(input));
  tb::fuzz::WriteFile(tb::fuzz::ScratchPath("song.mid"), input);
  const auto entries = tb::ParseVplPlaylist(playlist);
  if (!entries) return 0;
  db->Execute("DELETE FROM Songs");
  tb::ImportReports().reset();
  const int64_t added = tb::ImportVplEntries(*db, *entries, 7);
  TB_FUZZ_CHECK(added >= 0 && added <= int64_t(entries->size()));
  TB_FUZZ_CHECK(db->Scalar("SELECT count(*) FROM Songs WHERE SongList = 7").AsLong() == added);
  TB_FUZZ_CHECK(db->Scalar("SELECT count(*) FROM Songs WHERE TempoP < -32768 OR TempoP > 32767").AsLong() == 0);
  return 0;
}
