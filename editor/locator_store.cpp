/*
 * Saves the current song's locators to two places: a row of the Locatori table and the song's own
 * file. The database save runs StoreRow in one transaction, which keeps the row and the Locators
 * flag in Songs in step, and then reports the outcome by a notice or a dialog. The file save
 * depends on the kind of song: for MIDI the live table is first packed by PackLocators, for audio
 * the players are closed around the write.
 */
#include "editor/locator_store.h"

#include <mutex>
#include <string>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "platform/dao/data_control.h"
#include "platform/dao/database.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/midi_locators_save.h"
#include "songdb/song_locators.h"
#include "songdb/song_settings.h"
#include "songdb/songdb_events.h"
#include "songdb/sync_save.h"
#include "songs/audio_song_play.h"

namespace tb {
namespace {

constexpr size_t kLocatorCount = 10;

// Jump and loop targets of locators 1 to 10, two characters each, then their repeat counts.
std::string LocStruct(const std::array<SongLocator, 12>& table) {
  // Fixed width, 30 characters: locator n has its jump and loop at 2n - 2 and 2n - 1, and its
  // count at 19 + n, counted from 0. Empty flags are therefore filled with "x" or "0" and longer
  // ones cut to one character.
  std::string targets, counts;
  auto one = [](const std::string& c) { return c.empty() ? std::string("x") : c.substr(0, 1); };
  for (size_t n = 1; n <= kLocatorCount; ++n) {
    targets += one(table[n].Flag1) + one(table[n].Flag2);
    counts += table[n].Flag3.empty() ? std::string("0") : table[n].Flag3.substr(0, 1);
  }
  return targets + counts;
}

// Only fills the fields; the caller must have begun with AddNew or Edit and must finish with
// Update. Positions are multiplied by the storage scale.
void WriteRowValues(dao::Recordset& rs, const LocatorState& s, double scale) {
  for (size_t n = 1; n <= kLocatorCount; ++n) {
    const std::string k = std::to_string(n);
    rs.SetField("Loc" + k, dao::Value(s.Current[n].Position * scale));
    rs.SetField("Name" + k, dao::Value(s.Current[n].Name));
  }
  rs.SetField("StartLoc", dao::Value(int{s.StartLocator}));
  rs.SetField("EndLoc", dao::Value(int{s.EndLocator}));
  rs.SetField("LocStruct", dao::Value(LocStruct(s.Current)));
}

// What the save did, for the notice: false when the song's row was flagged but missing.
bool StoreRow(dao::Database& db, int32_t id) {
  // The flag and whether any locator is set decide the action: no flag inserts a row or does
  // nothing, a flag updates the row or deletes it.
  const LocatorState& s = Locators();
  bool anySet = false;
  for (size_t n = 1; n <= kLocatorCount; ++n) anySet = anySet || s.Current[n].Position > 0;
  // The text column is added when the table lacks it, before a row is written that needs it.
  if (!db.TableDefs("Locatori").HasField("LocStruct")) {
    db.TableDefs("Locatori").Append(dao::CreateField("LocStruct", dao::kText, 255));
  }
  const dao::Value flag = db.Scalar("SELECT Locators FROM Songs WHERE ID = ?1", {dao::Value(id)});
  // A null flag, or no such song, counts as not flagged.
  const bool flagged = !flag.IsNull() && flag.AsBool();
  const double scale = LocatorStorageScale();
  auto setFlag = [&](bool on) {
    db.Execute("UPDATE Songs SET Locators = ?1 WHERE ID = ?2", {dao::Value(on), dao::Value(id)});
  };
  if (!flagged) {
    if (!anySet) return true;
    dao::Recordset rs = db.OpenRecordset("Locatori");
    rs.AddNew();
    rs.SetField("ID_SONG", dao::Value(id));
    WriteRowValues(rs, s, scale);
    rs.Update();
    setFlag(true);
    return true;
  }
  dao::Recordset rs = db.OpenRecordset("SELECT * FROM Locatori WHERE ID_SONG = ?1", {dao::Value(id)});
  if (rs.RecordCount() == 0) {
    // The flag without its row: cleared, so that the next save inserts the row.
    setFlag(false);
    return false;
  }
  if (!anySet) {
    // The inner select with LIMIT 1 removes a single row, even if the song has several.
    db.Execute("DELETE FROM Locatori WHERE rowid = (SELECT rowid FROM Locatori WHERE ID_SONG = ?1 LIMIT 1)",
               {dao::Value(id)});
    setFlag(false);
    return true;
  }
  rs.Edit();
  WriteRowValues(rs, s, scale);
  rs.Update();
  return true;
}

// Digits 1 to 9 are themselves and "0" is locator 10; "x" or anything else gives 0, no target.
int TargetNumber(const std::string& c) {
  if (c.size() != 1 || c[0] < '0' || c[0] > '9') return 0;
  return c[0] == '0' ? 10 : c[0] - '0';
}

std::string TargetDigit(int n) { return n == 10 ? "0" : std::to_string(n); }

}  // namespace

void SaveLocatorsToDatabase() {
  const int32_t id = CurrentSongSlot().Id;
  const std::string& title = CurrentSongSlot().Title;
  songdb::SongDbEvents& ev = songdb::Events();
  // Id 0 is a song not yet in the database, so there is no row to tie the markers to.
  if (id == 0) {
    emit ev.SettingsSavedNoticeShown(Tx("markers_unsaved", "Unsaved markers.") + " ' " + title + " ' " +
                                     Tx("markers_import_first", "It must first be imported into the database!"));
    return;
  }
  bool rowFound = true;
  try {
    auto db = dao::Database::Open(GetDatabasePath(false));
    // Takes the write lock at once, so that no other connection can change the flag between
    // reading it and writing the row.
    db->Execute("BEGIN IMMEDIATE");
    try {
      rowFound = StoreRow(*db, id);
      db->Execute("COMMIT");
    } catch (const dao::DaoError&) {
      // The error may already have ended the transaction, and a ROLLBACK without one would fail
      // and hide the first error. The rethrow takes that error to the notice below.
      if (db->InTransaction()) db->Execute("ROLLBACK");
      throw;
    }
  } catch (const dao::DaoError& e) {
    emit ev.SettingsSavedNoticeShown(Tx("markers_not_saved", "Markers not saved in the database") + ": " +
                                     e.what());
    return;
  }
  try {
    dao::DataControl& data = DbControls().MainwData1;
    // The markers are committed by now, so a failed refresh of the data control is ignored and the
    // save still counts.
    if (data.HasDatabase()) data.Refresh();
  } catch (const dao::DaoError&) {
  }
  // The cleared flag was committed too, so saving again takes the insert path.
  if (!rowFound) {
    DialogBox().Query(Tx("markers_table_repaired",
                         "Error in the 'markers' table structure. Regeneration completed please save again"),
                      Tx("ok", "OK"), "", 0);
    return;
  }
  emit ev.SettingsSavedNoticeShown(Tx("markers_saved", "Markers saved in the database") + " : " + title +
                                   "  ID: " + std::to_string(id));
}

// Moves the set locators down to 1, 2, 3 and so on, and makes targets, start and end follow. With
// 2, 5 and 10 set they become 1, 2 and 3: a jump "5" turns into "2", a "0" (locator 10) into "3",
// and a target that was unset into "x". Returns how many are set.
int32_t PackLocators(std::array<SongLocator, 12>& table, uint8_t& start, uint8_t& end) {
  std::array<int, 11> renumbered{};  // old number to new, 0 for an unset one
  // Filled from the untouched table, so no slot is overwritten before it is read.
  std::array<SongLocator, 12> packed = table;
  int32_t count = 0;
  for (size_t n = 1; n <= kLocatorCount; ++n) {
    if (table[n].Position <= 0) continue;
    packed[size_t(++count)] = table[n];
    renumbered[n] = count;
  }
  for (size_t n = size_t(count) + 1; n <= kLocatorCount; ++n) packed[n] = SongLocator{};
  // A second pass, because a target may lie further on and its new number is known only after the
  // first.
  for (size_t n = 1; n <= size_t(count); ++n) {
    for (std::string* flag : {&packed[n].Flag1, &packed[n].Flag2}) {
      const int target = TargetNumber(*flag);
      if (target > 0) *flag = renumbered[size_t(target)] > 0 ? TargetDigit(renumbered[size_t(target)]) : "x";
    }
  }
  // A start or end that is 0, out of range or on an unset locator becomes 0.
  auto renumber = [&](uint8_t& n) { n = n >= 1 && n <= kLocatorCount ? uint8_t(renumbered[n]) : 0; };
  renumber(start);
  renumber(end);
  table = packed;
  return count;
}

bool SaveLOCATORS_Fisically() {
  SongKind kind = kNoSong;
  {
    // The lock covers only the reading of the kind and is released before the file work.
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
  }
  const std::string path = CurrentSongSlot().File;
  if (kind == kMidiSong) {
    LocatorState& s = Locators();
    // This renumbers the live table, so the new numbers stay in the session whether or not the
    // write succeeds.
    const int32_t count = PackLocators(s.Current, s.StartLocator, s.EndLocator);
    CurrentSongSettings().HasLocators = count > 0;
    // A song whose locators were all cleared keeps the markers of its file.
    return count == 0 || WriteLocatorsToMidiFile(path, count);
  }
  if (kind == kAudioSong) {
    // Playback is stopped and both players closed before the file is written, so neither is still
    // playing it then.
    StopSong();
    for (int16_t player : {kSongPlayerA, kSongPlayerB}) Viz3od().ClosePlayer(player);
    const bool ok = SaveLocatorsToAudioFile(path, 1.0f);
    StopAudioSongPlayers();
    return ok;
  }
  // Other kinds of song have nothing to write here, which counts as success.
  return true;
}

}  // namespace tb
