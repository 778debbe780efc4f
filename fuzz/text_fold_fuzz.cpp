// The song database's case- and accent-blind text: the folding key and the LIKE that search
// texts reach (text, a NUL, then the pattern). Every pattern runs in linear time; a text is
// like itself when it holds no wildcard, and like "%" always.
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/dao/text_fold.h"

namespace {

sqlite3* g_db = nullptr;
sqlite3_stmt* g_like = nullptr;

// -1 when SQLite refuses the pattern.
int Like(std::string_view text, std::string_view pattern) {
  sqlite3_reset(g_like);
  sqlite3_bind_text(g_like, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(g_like, 2, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(g_like) != SQLITE_ROW) return -1;
  return sqlite3_column_int(g_like, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TB_FUZZ_CHECK(sqlite3_open(":memory:", &g_db) == SQLITE_OK);
  TB_FUZZ_CHECK(tb::dao::RegisterTextFolding(g_db));
  TB_FUZZ_CHECK(sqlite3_prepare_v2(g_db, "SELECT ?1 LIKE ?2", -1, &g_like, nullptr) == SQLITE_OK);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string_view text = input.substr(0, nul);
  const std::string_view pattern = nul == std::string_view::npos ? text : input.substr(nul + 1);

  const std::string key = tb::dao::FoldText(text);
  TB_FUZZ_CHECK(tb::dao::FoldText(key) == key);
  Like(text, pattern);
  TB_FUZZ_CHECK(Like(text, "%") == 1);
  if (text.find_first_of("%_") == std::string_view::npos) TB_FUZZ_CHECK(Like(text, text) == 1);
  return 0;
}
