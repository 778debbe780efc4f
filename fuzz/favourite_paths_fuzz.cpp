// A favourites file (tbfav.pathlist, tbf10fav.pathlist) as its text reads: at most the
// twenty slots, written again it reads back the same, and taking a slot out keeps the rest.
#include <string>
#include <string_view>

#include "core/cp1252.h"
#include "fuzz/fuzz_support.h"
#include "songs/favourite_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = tb::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
  tb::FavouriteList list;
  list.ReadFileText(text);
  tb::FavouriteList again;
  again.ReadFileText(list.FileText());
  TB_FUZZ_CHECK(again.Paths == list.Paths);
  int used = 0;
  for (int i = 1; i <= tb::kFavouriteSlots; ++i) used += list.Paths[size_t(i)].empty() ? 0 : 1;
  const int free = list.FreeSlot();
  TB_FUZZ_CHECK(free >= 0 && free <= tb::kFavouriteSlots);
  list.NumberCaptions();
  if (used > 0) {
    int first = 1;
    while (list.Paths[size_t(first)].empty()) ++first;
    list.Remove(first);
    int left = 0;
    for (int i = 1; i <= tb::kFavouriteSlots; ++i) left += list.Paths[size_t(i)].empty() ? 0 : 1;
    TB_FUZZ_CHECK(left == used - 1);
  }
  return 0;
}
