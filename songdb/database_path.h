#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The program's data folder followed by "/Database/TB6.tb6pro", whether the file exists or not;
// unless quiet, a missing file is first reported ("Database not found please reinstall
// tamboro.").
std::string GetDatabasePath(bool quiet);

// With bank and pad both other than -1, clears that pad's file; otherwise rebuilds the
// SAMPLES table as 10 banks of 10 pads, volume 100, no file. Runs on the main window's
// connection; a failing statement goes to the caller.
void ResetSamplesTable(int32_t bank, int32_t pad);

// MD5 (32 upper-case digits) of the folder part of a path, lower-cased unless keepCase.
std::string FolderPathMD5(std::string_view path, bool keepCase);

// What the preload of the set lists needs of the song-list panel and the main window.
struct SongListPreloadLink {
  virtual ~SongListPreloadLink() = default;
  virtual void SetMainWindowEnabled(bool enabled) = 0;
  virtual void ShowNotificationLabel() = 0;
  // Discards the preloaded lists and makes lists 0 to 40 of entries 0 to entries - 1.
  virtual void ResizePreloadedLists(int64_t entries) = 0;
  virtual void ShowPreloadProgress(const std::string& text, int list) = 0;
  // BrowseW.AggiornaFilesDaDB_ALL with empty interpreter, author and title filters.
  virtual void LoadListFromDatabase(int list) = 0;
  virtual void EnableNotifyTimer() = 0;
};
// Loads every database set list (1 to 40 but 10) into the preloaded lists; every step goes
// on after a failure and the main window is always enabled again.
void PreloadAllSongLists(SongListPreloadLink& link);

}  // namespace tb
