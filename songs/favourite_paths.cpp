/*
 * Holds two favourite lists and the last choice made from each, and carries the lists to and from
 * one text file per kind. Slots count from 1, so element 0 of the arrays stays out of use. Only
 * paths are saved; Put makes the captions from them again on loading. A change reaches the disk
 * only through a save function.
 */
#include "songs/favourite_paths.h"

#include <vector>

#include "core/file_helpers.h"
#include "core/program_reset.h"
#include "platform/os/special_folders.h"

namespace tb {

namespace {

std::array<FavouriteList, 2>& Lists() {
  static std::array<FavouriteList, 2> lists;
  return lists;
}
std::array<FavouriteChoice, 2>& Choices() {
  static std::array<FavouriteChoice, 2> choices;
  return choices;
}
const ProgramStateReset kFavouritesReset("Favourites", [] {
  Lists() = {};
  Choices() = {};
});

// Without a file the list in memory stays as it is; with one, the file's content replaces it
// whole.
void LoadFavourites(FavouriteKind kind) {
  const std::string path = FavouritesFilePath(kind);
  if (!FileExists(path)) return;
  std::string text;
  LoadTextFile(path, text);
  Favourites(kind).ReadFileText(text);
}

}  // namespace

int FavouriteList::FreeSlot() const {
  for (int i = 1; i <= kFavouriteSlots; ++i) {
    if (Captions[size_t(i)].empty()) return i;
  }
  return 0;
}

void FavouriteList::Put(int slot, const std::string& path) {
  Paths[size_t(slot)] = path;
  Captions[size_t(slot)] = path;
}

// The paths are copied out before the list is emptied, then put back from slot 1. This closes
// earlier gaps too: with slots 1, 3 and 5 in use, Remove(3) leaves 1 and 2.
void FavouriteList::Remove(int index) {
  Paths[size_t(index)].clear();
  std::vector<std::string> kept;
  for (int i = 1; i <= kFavouriteSlots; ++i) {
    if (!Paths[size_t(i)].empty()) kept.push_back(Paths[size_t(i)]);
  }
  *this = {};
  for (size_t i = 0; i < kept.size(); ++i) Put(int(i) + 1, kept[i]);
}

// Built from the path, not the old caption, so a second call doesn't add a second "F3 |".
void FavouriteList::NumberCaptions() {
  for (int i = 1; i <= 9; ++i) {
    if (!Captions[size_t(i)].empty()) Captions[size_t(i)] = "F" + std::to_string(i) + " |" + Paths[size_t(i)];
  }
}

std::string FavouriteList::FileText() const {
  std::string text;
  for (int i = 1; i <= kFavouriteSlots; ++i) text += "\r\n" + Paths[size_t(i)];
  return text;
}

void FavouriteList::ReadFileText(const std::string& text) {
  *this = {};
  // Text before the first separator is skipped, and text without a separator gives an empty list.
  // "\r\n/a\r\n\r\n/c" fills slots 1 and 3.
  size_t at = text.find("\r\n");
  for (int i = 1; i <= kFavouriteSlots && at != std::string::npos; ++i) {
    const size_t from = at + 2;
    at = text.find("\r\n", from);
    // The last part counts only when a separator stands before it, as in a split.
    Put(i, text.substr(from, at == std::string::npos ? std::string::npos : at - from));
  }
}

FavouriteList& Favourites(FavouriteKind kind) { return Lists()[kind]; }

std::string FavouritesFilePath(FavouriteKind kind) {
  return os::ProgramDataFolder() + (kind == kFavouriteFolders ? "/tbfav.pathlist" : "/tbf10fav.pathlist");
}

FavouriteChoice& ChosenFavourite(FavouriteKind kind) { return Choices()[kind]; }

void LoadFavouritePaths() { LoadFavourites(kFavouriteFolders); }
void LoadF10FavouritePaths() { LoadFavourites(kFavouriteF10Lists); }

void SaveFavourites(FavouriteKind kind) {
  SaveTextFile(FavouritesFilePath(kind), Favourites(kind).FileText(), false);
}
void SaveFavouritePaths() { SaveFavourites(kFavouriteFolders); }
void SaveF10FavouritePaths() { SaveFavourites(kFavouriteF10Lists); }

}  // namespace tb
