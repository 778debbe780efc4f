#include "platform/dao/jet_reader.h"

#include <mdbtools.h>
#include <strings.h>

#include <filesystem>

#include "platform/dao/dao_value.h"
#include "platform/os/input_file.h"

namespace tb::dao {
namespace {

// Song databases of the older versions hold a few thousand rows in a few megabytes.
constexpr size_t kLargestJetFile = 512u * 1024 * 1024;

bool SameName(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

}  // namespace

struct JetReader::Handle {
  MdbHandle* mdb = nullptr;
  ~Handle() {
    if (mdb) mdb_close(mdb);
  }
  MdbCatalogEntry* Table(const std::string& name) const {
    for (unsigned i = 0; mdb->catalog && i < mdb->catalog->len; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      if (entry->object_type == MDB_TABLE && SameName(entry->object_name, name)) return entry;
    }
    return nullptr;
  }
};

int JetTable::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (SameName(columns[i].c_str(), name)) return static_cast<int>(i);
  }
  return -1;
}

JetReader::JetReader(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw DaoError(kFileNotFound, "Could not find file '" + path + "'.");
  os::InputFile in(path);
  if (!in.ok() || in.size() > int64_t(kLargestJetFile)) throw DaoError(kUnrecognizedFormat, "Unrecognized database format '" + path + "'.");
  bytes_ = in.Read(0, kLargestJetFile);
  OpenBytes();
}

JetReader JetReader::FromBytes(std::string bytes) {
  JetReader reader;
  reader.bytes_ = std::move(bytes);
  reader.OpenBytes();
  return reader;
}

void JetReader::OpenBytes() {
  handle_ = std::make_unique<Handle>();
  // Only the Jet formats of the older versions: the Access 2007 and later formats are refused.
  if (bytes_.size() >= 0x15 && static_cast<unsigned char>(bytes_[0x14]) <= MDB_VER_JET4) {
    handle_->mdb = mdb_open_buffer(bytes_.data(), bytes_.size(), MDB_NOFLAGS);
  }
  if (!handle_->mdb || !mdb_read_catalog(handle_->mdb, MDB_TABLE)) {
    throw DaoError(kUnrecognizedFormat, "Unrecognized database format.");
  }
}

JetReader::~JetReader() = default;
JetReader::JetReader(JetReader&&) noexcept = default;

bool JetReader::HasTable(const std::string& name) const { return handle_->Table(name) != nullptr; }

JetTable JetReader::ReadTable(const std::string& name) const {
  MdbCatalogEntry* entry = handle_->Table(name);
  MdbTableDef* table = entry ? mdb_read_table(entry) : nullptr;
  if (!table) throw DaoError(kTableNotFound, "The Microsoft Jet database engine cannot find the input table or query '" + name + "'.");
  JetTable out;
  mdb_read_columns(table);
  mdb_rewind_table(table);
  const unsigned count = table->num_cols;
  std::vector<std::vector<char>> values(count, std::vector<char>(MDB_BIND_SIZE + 1));
  std::vector<int> lengths(count);
  for (unsigned i = 0; i < count; ++i) {
    out.columns.push_back(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name);
    mdb_bind_column(table, int(i) + 1, values[i].data(), &lengths[i]);
  }
  while (mdb_fetch_row(table)) {
    std::vector<std::string> row;
    for (unsigned i = 0; i < count; ++i) {
      const size_t length = std::min<size_t>(size_t(std::max(lengths[i], 0)), MDB_BIND_SIZE);
      row.emplace_back(values[i].data(), length);
    }
    out.rows.push_back(std::move(row));
  }
  mdb_free_tabledef(table);
  return out;
}

}  // namespace tb::dao
