#include "songs/set_list_names.h"

#include <QObject>
#include <QString>

#include "core/interface_texts.h"
#include "platform/dao/database.h"
#include "settings/program_settings.h"
#include "songdb/database_path.h"
#include "songdb/songdb_events.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

constexpr char kOff = char(255);

// The option characters of one list: Stop, Melody off, order code.
std::string OptionBytes(bool stop, bool melodyOff, uint8_t order) {
  std::string bytes;
  bytes.push_back(stop ? char(1) : kOff);
  bytes.push_back(melodyOff ? char(1) : kOff);
  bytes.push_back(order != 0 ? char(order) : kOff);
  return bytes;
}

}  // namespace

void SetFixedSongListNames() {
  auto& names = SongLists().SongListNames;
  const InterfaceTextTable& t = InterfaceTexts();
  names[0] = t.GetOr("no_song_list_open", "No song list open");
  names[10] = "Song list TEMP";
  names[41] = t.GetOr("song_folder_list_1_f11", "Song Folder list 1 - F11");
  names[42] = t.GetOr("song_folder_list_2_f12", "Song Folder list 2 - F12");
  names[43] = t.GetOr("the_whole_database", "The whole database");
  names[44] = "Demo Songs";
  names[45] = "Youtube SongList";
}

void AddSongListName() {
  SongListState& lists = SongLists();
  std::shared_ptr<dao::Database> db;
  try {
    db = dao::Database::Open(GetDatabasePath(false), true);
  } catch (...) {
  }
  std::optional<dao::Recordset> rows;
  try {
    if (db) rows = db->OpenRecordset("SELECT Nome, ID, OPZIONI FROM SongList ORDER BY ID");
  } catch (...) {
  }
  for (int n = 1; n <= 40; ++n) {
    lists.SongListStop[n] = false;
    lists.SongListMelodyOff[n] = false;
    try {
      if (!rows || rows->Eof()) {
        lists.SongListOrderCode[n] = 0;
        continue;
      }
      try {
        const dao::Value& name = rows->Fields(0);
        if (!name.IsNull() && !name.AsText().empty()) lists.SongListNames[n] = name.AsText();
      } catch (...) {
      }
      try {
        const dao::Value& options = rows->Fields(2);
        const std::string bytes = options.IsNull() ? std::string() : options.RawBytes();
        lists.SongListStop[n] = bytes.size() >= 1 && bytes[0] == char(1);
        lists.SongListMelodyOff[n] = bytes.size() >= 2 && bytes[1] == char(1);
        if (bytes.size() >= 3) {
          const auto code = static_cast<unsigned char>(bytes[2]);
          lists.SongListOrderCode[n] = code == 255 ? 0 : code;
        }
      } catch (...) {
      }
      rows->MoveNext();
    } catch (...) {
    }
  }
  SetFixedSongListNames();
}

void SaveSongListName() {
  auto db = dao::Database::Open(GetDatabasePath(false));
  const SongListState& lists = SongLists();
  db->ExecuteScript("BEGIN");
  try {
    for (int n = 1; n <= 40; ++n) {
      db->Execute("UPDATE SongList SET Nome = ?1 WHERE ID = ?2", {dao::Value(lists.SongListNames[n]), n});
      db->Execute("UPDATE SongList SET OPZIONI = ?1 WHERE ID = ?2",
                  {dao::Value::Blob(OptionBytes(lists.SongListStop[n], lists.SongListMelodyOff[n],
                                                lists.SongListOrderCode[n])),
                   n});
    }
    db->ExecuteScript("COMMIT");
  } catch (...) {
    try {
      db->ExecuteScript("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
  SetFixedSongListNames();
}

std::string OrderByExpression(uint8_t orderCode) {
  static const char* const kFixed[20] = {
      nullptr,          "ID",         "TITLE",          "INTERPRETER",       "AUTHOR",
      "TYPE,ID",        "TYPE,TITLE", "TYPE,INTERPRETER", "TYPE,AUTHOR",     "INTERPRETER,TITLE",
      "AUTHOR,TITLE",   "ORDINE",     "TEMPO,TITLE",    "ID DESC",           "TITLE DESC",
      "ORDINE DESC",    "TEMPO DESC,TITLE", "Extra3",   "Extra3,TITLE",      "TYPE,Extra3"};
  if (orderCode >= 1 && orderCode <= 19) return kFixed[orderCode];
  QString order = QString::fromStdString(Settings().ListOrder);
  order.replace("GENRE_NOTES", "Extra3", Qt::CaseInsensitive);
  order.replace("CUSTOM_ORDER", "ORDINE", Qt::CaseInsensitive);
  return order.toStdString();
}

void ConnectSongListDatabaseEvents() {
  using E = songdb::SongDbEvents;
  static QObject context;
  static bool connected = false;
  if (connected) return;
  connected = true;
  QObject::connect(&songdb::Events(), &E::SongListNameAddRequested, &context, [] { AddSongListName(); });
  QObject::connect(&songdb::Events(), &E::SongListEntrySet, &context,
                   [](int list, const std::string& name, uint8_t stop, uint8_t melodyOff, uint8_t order) {
                     if (list < 1 || list > 40) return;
                     SongListState& lists = SongLists();
                     lists.SongListNames[size_t(list)] = name;
                     lists.SongListStop[size_t(list)] = stop != 0;
                     lists.SongListMelodyOff[size_t(list)] = melodyOff != 0;
                     lists.SongListOrderCode[size_t(list)] = order;
                   });
}

}  // namespace tb
