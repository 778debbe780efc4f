#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

inline constexpr int kFavouriteSlots = 20;

// One favourite list: slots 1 to 20, each a path and the caption its menu item shows, both
// empty where the slot is free. The captions of slots 1 to 9 carry the F-key once the menu
// has been shown; the path never does.
struct FavouriteList {
  std::array<std::string, kFavouriteSlots + 1> Paths;
  std::array<std::string, kFavouriteSlots + 1> Captions;
  // The first slot without a caption; 0 when all are taken.
  int FreeSlot() const;
  void Put(int slot, const std::string& path);
  // Empties the slot and closes the gap: the rest keep their order, their captions plain.
  void Remove(int index);
  // "F<n> |path" for the slots 1 to 9 in use.
  void NumberCaptions();
  // Line 1 empty, then one line per slot; free slots as empty lines.
  std::string FileText() const;
  void ReadFileText(const std::string& text);
};

enum FavouriteKind : uint8_t { kFavouriteFolders = 0, kFavouriteF10Lists = 1 };
FavouriteList& Favourites(FavouriteKind kind);
std::string FavouritesFilePath(FavouriteKind kind);  // in the program's data folder

// The last favourite taken from a favourites menu. A fixed folder entry sets only the path.
struct FavouriteChoice {
  std::string Path;
  int32_t Index = 0;
};
FavouriteChoice& ChosenFavourite(FavouriteKind kind);

void LoadFavouritePaths();
void LoadF10FavouritePaths();
void SaveFavouritePaths();
void SaveF10FavouritePaths();
void SaveFavourites(FavouriteKind kind);

}  // namespace tb
