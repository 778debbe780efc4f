// The online catalogue's database (catalog.mdb) as its panel queries it: the sort order and
// the typed title, artist and artist ID, each up to a NUL, then the file. A file that cannot
// be read gives nothing, never a fault; a filtered query finds no more rows than all rows.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songdb/sync/catalogue_data.h"

namespace {

const char* const kColumns[] = {"", "idSong", "titleSong", "nameArtist", "rankSong", "rankArtist", "Perc"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("catalog.mdb");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto pick = tb::fuzz::Take<uint8_t>(input);
  tb::CatalogueOrder order{kColumns[pick % std::size(kColumns)], (pick & 0x80) != 0};
  const std::string title(tb::fuzz::TakeUntilNul(input));
  const std::string artist(tb::fuzz::TakeUntilNul(input));
  const std::string artistId(tb::fuzz::TakeUntilNul(input));
  tb::fuzz::WriteFile(path, input);
  const auto all = tb::LoadCatalogueQuery(path, tb::BuildCatalogueQuery("", "", order, ""));
  const auto some = tb::LoadCatalogueQuery(path, tb::BuildCatalogueQuery(title, artist, order, artistId));
  if (all && some) TB_FUZZ_CHECK(some->size() <= all->size());
  return 0;
}
