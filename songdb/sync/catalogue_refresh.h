#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace tb {

// What the catalogue panel gives its refresh: the stop button's flag, and the pump that lets
// the window's events run while the file comes in.
struct CatalogueRefreshHooks {
  const std::atomic<bool>* stop = nullptr;
  std::function<void()> pump;
};

// Leggi_catalogo: fetches VendorInfoHost's "/admin/temp/catalogue.csv" into the program's data folder
// (into a file beside it, renamed once whole) and rebuilds catalog.mdb there from it. True
// when the catalogue was rebuilt; a stop is not reported, a failed download or a file that
// cannot be taken is, and both leave the old catalogue as it was.
bool Leggi_catalogo(const CatalogueRefreshHooks& hooks);
// The largest catalogue file taken in (the vendor's is a few megabytes); a longer answer is
// refused as it comes, and nothing of it is kept.
inline constexpr size_t kMaxCatalogueBytes = 64u << 20;

std::string CatalogueFilePath();      // catalogue.csv in the program's data folder
std::string CatalogueDatabasePath();  // catalog.mdb in the program's data folder

}  // namespace tb
