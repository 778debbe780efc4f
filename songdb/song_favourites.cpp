/*
 * Reads and rewrites the comma-separated marks in the Karaoke column of one Songs row, opening the
 * working database anew on each call. Both writers read the old marks, rebuild the text in the
 * order K, F, + and store it with one UPDATE. That order matters, because the flag query looks at
 * the beginning of the text alone.
 */
#include "songdb/song_favourites.h"

#include <exception>
#include <string>

#include "platform/dao/database.h"
#include "songdb/database_path.h"

namespace tb {

bool ToggleSongFavourite(bool add, int32_t songId, uint8_t listNumber, bool karaoke) {
  if (songId == 0 || listNumber < 1 || listNumber > 40 || listNumber == 10) return false;
  // Built from the arguments, not from the stored text, so an old K or F does not survive by
  // itself: "K" with add and no karaoke becomes "F".
  std::string marks = add ? (karaoke ? "K,F" : "F") : (karaoke ? "K" : "");
  try {
    const std::shared_ptr<dao::Database> db = dao::Database::Open(GetDatabasePath(false));
    dao::Recordset stored = db->OpenRecordset("SELECT Karaoke AS Info FROM Songs WHERE ID = ?1", {dao::Value(songId)});
    if (stored.Eof()) return false;
    const dao::Value& info = stored.Fields("Info");
    // The comma needs a mark before it: "K,F" grows to "K,F,+", while empty marks become "+".
    if (!info.IsNull() && info.AsText().find('+') != std::string::npos) marks += marks.empty() ? "+" : ",+";
    db->Execute("UPDATE Songs SET Karaoke = ?1 WHERE ID = ?2", {dao::Value(marks), dao::Value(songId)});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool StoredKaraokeFlag(int32_t songId) {
  if (songId == 0) return false;
  try {
    const std::shared_ptr<dao::Database> db = dao::Database::Open(GetDatabasePath(false));
    dao::Recordset stored = db->OpenRecordset("SELECT Karaoke AS Info FROM Songs WHERE ID = ?1", {dao::Value(songId)});
    if (stored.Eof()) return false;
    const dao::Value& info = stored.Fields("Info");
    return !info.IsNull() && info.AsText().rfind('K', 0) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

void MarkSongKaraoke(int32_t songId) {
  const std::shared_ptr<dao::Database> db = dao::Database::Open(GetDatabasePath(false));
  dao::Recordset stored = db->OpenRecordset("SELECT Karaoke AS Info FROM Songs WHERE ID = ?1", {dao::Value(songId)});
  // A missing row reads as no marks; the UPDATE below then matches nothing, so an unknown ID
  // passes silently.
  const std::string info = stored.Eof() || stored.Fields("Info").IsNull() ? "" : stored.Fields("Info").AsText();
  std::string marks = "K";
  if (info.find('F') != std::string::npos) marks += ",F";
  if (info.find('+') != std::string::npos) marks += ",+";
  db->Execute("UPDATE Songs SET Karaoke = ?1 WHERE ID = ?2", {dao::Value(marks), dao::Value(songId)});
}

}  // namespace tb
