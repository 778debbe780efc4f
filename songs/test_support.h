#pragma once
// For tests only: a song database of our schema, default settings, the grid laid out in
// columns or in one list, and the song-list state fresh for each test.
#include <gtest/gtest.h>

#include <string>

#include "platform/dao/database.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "settings/test_defaults.h"
#include "songdb/test_support.h"
#include "songs/booking_list.h"
#include "songs/pushed_lists.h"
#include "songs/grid_test_support.h"
#include "songs/song_grid.h"

namespace tb::testing {

// The pre-load of the set lists without a window around it.
struct WindowlessPreloader : SongListPreloader {
  void SetMainWindowEnabled(bool) override {}
  void ShowNotificationLabel() override {}
  void ShowPreloadProgress(const std::string&, int) override {}
  void EnableNotifyTimer() override {}
};

class SongsTest : public SongDbTest {
 protected:
  SongsTest() {
    UseDefaultSettings();
    UseColumns(5);
  }

  static void UseColumns(int rows) {
    Settings().PosSlist = 1;
    Settings().RowsSlist = rows;
    SongGrid().SongGridRowsPerColumn = rows;
    SongGrid().SongGridColumnCount = *BandColumnCount(rows);
  }
  static void UseOneList() {
    Settings().PosSlist = 0;
    SongGrid().SongGridRowsPerColumn = kSongGridMaxEntries;
    SongGrid().SongGridColumnCount = 1;
  }

  struct Song {
    Song(int list, std::string title, std::string file = "", std::string type = "MID", std::string karaoke = "",
         std::string interpreter = "", std::string author = "", std::string genre = "", int tempo = 0)
        : list(list), title(std::move(title)), file(std::move(file)), type(std::move(type)),
          karaoke(std::move(karaoke)), interpreter(std::move(interpreter)), author(std::move(author)),
          genre(std::move(genre)), tempo(tempo) {}
    int list;
    std::string title, file, type, karaoke, interpreter, author, genre;
    int tempo;
  };
  // Adds songs to the working copy in one transaction.
  void AddSongs(const std::vector<Song>& songs) const {
    auto db = Open();
    db->ExecuteScript("BEGIN");
    for (const Song& s : songs) {
      db->Execute(
          "INSERT INTO Songs (SongList, Title, File, Type, Karaoke, Interpreter, Author, Extra3, Tempo) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
          {s.list, s.title, s.file.empty() ? "/songs/" + s.title + ".mid" : s.file, s.type, s.karaoke,
           s.interpreter, s.author, s.genre, s.tempo});
    }
    db->ExecuteScript("COMMIT");
  }
};

}  // namespace tb::testing
