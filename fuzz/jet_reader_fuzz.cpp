// An older Jet database: whatever the bytes, the reader opens or refuses them with the
// database engine's number, and every row it reads has one value per column.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dao/dao_value.h"
#include "platform/dao/jet_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const tb::dao::JetReader reader = tb::dao::JetReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* table : {"tblSongs", "Songs", "Locatori"}) {
      if (!reader.HasTable(table)) continue;
      const tb::dao::JetTable rows = reader.ReadTable(table);
      for (const auto& row : rows.rows) TB_FUZZ_CHECK(row.size() == rows.columns.size());
    }
  } catch (const tb::dao::DaoError& error) {
    TB_FUZZ_CHECK(error.number == tb::dao::kUnrecognizedFormat || error.number == tb::dao::kTableNotFound ||
                  error.number == tb::dao::kCannotOpen);
  }
  return 0;
}
