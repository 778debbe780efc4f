#include "platform/dao/jet_reader.h"

#include <mdbtools.h>
#include <strings.h>

#include <cstdio>
#include <filesystem>

#include "platform/dao/dao_value.h"
#include "platform/os/input_file.h"
#include "platform/os/shared_library.h"

namespace tb::dao {
namespace {

// libmdb reads only the older databases an import brings: it is mapped at the first one, and
// every call goes through the functions bound here.
#define TB_MDB_FUNCTIONS(X)                                                                        \
  X(mdb_open_buffer) X(mdb_close) X(mdb_read_table) X(mdb_free_tabledef) X(mdb_read_catalog)      \
  X(mdb_read_columns) X(mdb_rewind_table) X(mdb_bind_column) X(mdb_fetch_row)

struct MdbLibrary {
  TB_MDB_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Nothing when libmdb cannot be had.
const MdbLibrary* BoundMdb() {
  TB_BIND_LIBRARY_ONCE(MdbLibrary, "libmdb.so.3", TB_MDB_FUNCTIONS);
}
// Only once OpenBytes found the library.
const MdbLibrary& Mdb() { return *BoundMdb(); }

// Song databases of the older versions hold a few thousand rows in a few megabytes.
constexpr size_t kLargestJetFile = 512u * 1024 * 1024;

bool SameName(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

// A text as the page holds it, since libmdb's own strings end at a NUL, which per-channel
// texts hold: Jet 3 keeps the bytes; Jet 4 stores UCS-2, or its compressed form (FF FE, then
// runs of one-byte characters, each NUL switching between one and two bytes).
std::string JetText(const MdbHandle* mdb, const unsigned char* raw, size_t length) {
  if (mdb->f->jet_version == MDB_VER_JET3) return std::string(reinterpret_cast<const char*>(raw), length);
  std::string out;
  const bool compressed = length >= 2 && raw[0] == 0xFF && raw[1] == 0xFE;
  bool wide = !compressed;
  for (size_t i = compressed ? 2 : 0; i < length;) {
    if (compressed && raw[i] == 0) {
      wide = !wide;
      ++i;
    } else if (wide) {
      if (i + 1 >= length) break;
      AppendUtf8(out, char32_t(raw[i] | (raw[i + 1] << 8)));
      i += 2;
    } else {
      AppendUtf8(out, char32_t(raw[i++]));
    }
  }
  return out;
}

// libmdb walks a table's pages by its usage map without checking it: a map too short for its
// header reads past its end, and one that names a page past the file ends the program.
bool UsageMapIsSound(const MdbTableDef* table, size_t pages) {
  const unsigned char* map = table->usage_map;
  if (!map || table->map_sz < 5) return false;
  if (map[0] == 0) return true;
  if (map[0] != 1) return false;
  for (size_t at = 1; at + 4 <= table->map_sz; at += 4) {
    const uint32_t page = uint32_t(map[at]) | uint32_t(map[at + 1]) << 8 | uint32_t(map[at + 2]) << 16 | uint32_t(map[at + 3]) << 24;
    if (page >= pages) return false;
  }
  return true;
}

}  // namespace

struct JetReader::Handle {
  MdbHandle* mdb = nullptr;
  ~Handle() {
    if (mdb) Mdb().mdb_close(mdb);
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
  if (!BoundMdb()) throw DaoError(kUnrecognizedFormat, "Unrecognized database format.");
  // Only the Jet formats of the older versions: the Access 2007 and later formats are refused.
  if (bytes_.size() >= 0x15 && static_cast<unsigned char>(bytes_[0x14]) <= MDB_VER_JET4) {
    handle_->mdb = Mdb().mdb_open_buffer(bytes_.data(), bytes_.size(), MDB_NOFLAGS);
  }
  if (handle_->mdb) {
    // The catalog is a table too, read by libmdb with the same unchecked walk.
    MdbCatalogEntry catalog{};
    catalog.mdb = handle_->mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::snprintf(catalog.object_name, sizeof catalog.object_name, "%s", "MSysObjects");
    MdbTableDef* table = Mdb().mdb_read_table(&catalog);
    const bool sound = table && UsageMapIsSound(table, bytes_.size() / size_t(handle_->mdb->fmt->pg_size));
    if (table) Mdb().mdb_free_tabledef(table);
    if (!sound) throw DaoError(kUnrecognizedFormat, "Unrecognized database format.");
  }
  if (!handle_->mdb || !Mdb().mdb_read_catalog(handle_->mdb, MDB_TABLE)) {
    throw DaoError(kUnrecognizedFormat, "Unrecognized database format.");
  }
}

JetReader::~JetReader() = default;
JetReader::JetReader(JetReader&&) noexcept = default;

bool JetReader::HasTable(const std::string& name) const { return handle_->Table(name) != nullptr; }

JetTable JetReader::ReadTable(const std::string& name) const {
  MdbCatalogEntry* entry = handle_->Table(name);
  MdbTableDef* table = entry ? Mdb().mdb_read_table(entry) : nullptr;
  if (!table) throw DaoError(kTableNotFound, "The Microsoft Jet database engine cannot find the input table or query '" + name + "'.");
  JetTable out;
  out.textBytes = handle_->mdb->f->jet_version == MDB_VER_JET3;
  Mdb().mdb_read_columns(table);
  const size_t pages = bytes_.size() / size_t(handle_->mdb->fmt->pg_size);
  if (!table->columns || !UsageMapIsSound(table, pages)) {
    Mdb().mdb_free_tabledef(table);
    throw DaoError(kCannotOpen, "The database '" + name + "' table is damaged.");
  }
  Mdb().mdb_rewind_table(table);
  const unsigned count = table->columns->len;
  std::vector<std::vector<char>> values(count, std::vector<char>(MDB_BIND_SIZE + 1));
  std::vector<int> lengths(count);
  for (unsigned i = 0; i < count; ++i) {
    out.columns.push_back(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name);
    Mdb().mdb_bind_column(table, int(i) + 1, values[i].data(), &lengths[i]);
  }
  while (Mdb().mdb_fetch_row(table)) {
    std::vector<std::string> row;
    for (unsigned i = 0; i < count; ++i) {
      const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
      const size_t page = size_t(handle_->mdb->fmt->pg_size);
      const size_t start = size_t(std::max(column->cur_value_start, 0)), length = size_t(std::max(column->cur_value_len, 0));
      if (column->col_type == MDB_TEXT && start + length <= page) {
        row.push_back(JetText(handle_->mdb, static_cast<const unsigned char*>(handle_->mdb->pg_buf) + start, length));
      } else {
        row.emplace_back(values[i].data(), std::min<size_t>(size_t(std::max(lengths[i], 0)), MDB_BIND_SIZE));
      }
    }
    out.rows.push_back(std::move(row));
  }
  Mdb().mdb_free_tabledef(table);
  return out;
}

}  // namespace tb::dao
