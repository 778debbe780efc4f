/*
 * Finds the song database file and runs a few jobs around it: resetting sample pads, digesting
 * folder paths and preloading the set lists. GetDatabasePath supplies the file name to the others
 * that open the database; it reports a missing file but still returns the path, so opening it may
 * fail later. The pad reset works on the main window's data control, while the preload opens a
 * connection of its own.
 */
#include "songdb/database_path.h"

#include <cctype>

#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/md5_digest.h"
#include "core/numbered_kinds.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "songdb/database_controls.h"

namespace tb {

std::string GetDatabasePath(bool quiet) {
  const std::string path = os::ProgramDataFolder() + "/Database/TB6.tb6pro";
  if (!quiet && !FileExists(path)) {
    DialogBox().QueryEx(nullptr, DbText("Database not found please reinstall tamboro."),
                        DbText("Error!"), DialogBox().OKOnly(), 0, false);
  }
  return path;
}

void ResetSamplesTable(int32_t bank, int32_t pad) {
  dao::DataControl& main = DbControls().MainwData1;
  // Binds the control only if it has no database yet; the name must be set before Refresh, which
  // opens it.
  if (!main.HasDatabase()) {
    main.DatabaseName = GetDatabasePath(false);
    main.Refresh();
  }
  const auto db = main.GetDatabase();
  // A single -1 is enough to rebuild everything: (3, -1) replaces all 100 pads, not just bank 3.
  if (bank != -1 && pad != -1) {
    db->Execute("UPDATE SAMPLES set Perc = '' WHERE Bank = ?1 AND Chan = ?2", {bank, pad});
    return;
  }
  // One transaction: a table left half rebuilt would give the sample player missing pads.
  db->ExecuteScript("BEGIN");
  try {
    db->Execute("DELETE FROM SAMPLES");
    for (int b = 1; b <= 10; ++b) {
      for (int c = 1; c <= 10; ++c) {
        // No column names are given, so SAMPLES must have exactly four columns in this order.
        db->Execute("INSERT INTO SAMPLES VALUES (?1, ?2, 100, '')", {b, c});
      }
    }
    db->ExecuteScript("COMMIT");
  } catch (...) {
    db->ExecuteScript("ROLLBACK");
    throw;
  }
  main.Refresh();
}

std::string FolderPathMD5(std::string_view path, bool keepCase) {
  const std::string folder = GetFolderOfPath(path);
  if (keepCase) return MD5HexString(folder);
  // Lower case as the system's code page has it: ASCII, the Latin-1 capitals and the four
  // capitals 1252 keeps at 0x8A..0x9F.
  std::string bytes = Utf8ToCp1252(folder);
  // Adding 0x20 turns 0xC0 into 0xE0. 0xD7 is left out because it is the multiplication sign, not
  // a letter.
  for (char& c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) c = static_cast<char>(b + 0x20);
    else if (b == 0x8A || b == 0x8C || b == 0x8E) c = static_cast<char>(b + 0x10);
    else if (b == 0x9F) c = static_cast<char>(0xFF);
  }
  // Back to UTF-8, so that both branches digest the same encoding.
  return MD5HexString(Cp1252ToUtf8(bytes));
}

void PreloadAllSongLists(SongListPreloadLink& link) {
  // Swallows whatever a step throws, so the steps that enable the window and the timer are
  // reached.
  auto step = [](auto&& f) {
    try {
      f();
    } catch (...) {
    }
  };
  step([&] { link.SetMainWindowEnabled(false); });
  // Stays 0 if the database cannot be opened; the lists then get two entries.
  int64_t count = 0;
  step([&] {
    auto db = dao::Database::Open(GetDatabasePath(false));
    count = db->OpenRecordset("select ID from Songs").RecordCount();
  });
  step([&] { link.ShowNotificationLabel(); });
  // Seven songs give nine entries, 0 to 8, in every list.
  step([&] { link.ResizePreloadedLists(count + 2); });
  for (int n = kFirstSetList; n <= kLastSetList; ++n) {
    if (n == kBookingListSlot) continue;  // the booking list does not come from the database
    step([&] {
      link.ShowPreloadProgress(DbText("Pre-loading song lists ") + std::to_string(n) + "/40", n);
    });
    step([&] { link.LoadListFromDatabase(n); });
  }
  step([&] { link.SetMainWindowEnabled(true); });
  step([&] { link.EnableNotifyTimer(); });
}

}  // namespace tb
