#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/dao_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tb::dao {

// Field type codes, as the Jet engine numbered them.
enum FieldType : int {
  kBoolean = 1,
  kByte = 2,
  kInteger = 3,
  kLong = 4,
  kDouble = 7,
  kBinary = 9,  // a byte-coded column: a BLOB
  kText = 10,
  kMemo = 12,
};

struct FieldDef {
  std::string Name;
  int Type = kText;
  int Size = 0;             // characters of a text, bytes of a binary; the type's width otherwise
  int OrdinalPosition = 0;  // 0-based place among the table's columns
  bool AllowZeroLength = true;
  Value DefaultValue;       // Null: none
};
FieldDef CreateField(std::string name, int type, int size = 0);
// The definition of one column ("Name TYPE ..." as written) in a CREATE TABLE text; empty when
// the table has no such column. Names compare without regard to case.
std::string ColumnDefinition(std::string_view createTableSql, std::string_view column);

class Database;

// The rows of one query, read whole when it is opened, so RecordCount is always exact and
// no statement stays open behind it. A query on one table (or the table itself) is
// updatable: AddNew and Edit write by the row's key. AddNew inserts the row at once, in a
// savepoint, so that the new ID can be read before Update; CancelUpdate takes it back.
class Recordset {
 public:
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;
  ~Recordset();

  int64_t RecordCount() const { return static_cast<int64_t>(rows_.size()); }
  bool Eof() const { return pos_ >= RecordCount(); }
  bool Bof() const { return pos_ < 0 || rows_.empty(); }
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();

  int FieldCount() const { return static_cast<int>(names_.size()); }
  const std::string& FieldName(int index) const;
  bool HasField(std::string_view name) const { return IndexOf(name) >= 0; }
  // Names match whatever their case; a missing one is error 3265, no current row 3021.
  const Value& Fields(std::string_view name) const;
  const Value& Fields(int index) const;

  void AddNew();
  void Edit();
  void SetField(std::string_view name, Value value);
  void Update();
  void CancelUpdate();
  bool Editing() const { return mode_ != Mode::None; }
  void Close();

 private:
  friend class Database;
  Recordset() = default;
  enum class Mode { None, Edit, AddNew };
  int IndexOf(std::string_view name) const;
  std::vector<Value> ReadRow(int64_t rowid) const;
  void EndSavepoint(bool keep);

  std::shared_ptr<Database> db_;
  std::vector<std::string> names_;
  std::vector<std::string> origins_;  // the table column behind each field; empty: computed
  std::vector<std::vector<Value>> rows_;
  std::vector<int64_t> rowids_;
  std::string table_;        // empty: not updatable
  std::string rowQuery_;     // the query for one row by its key
  std::string keyColumn_;    // the column that is the row key (ID), lower case; may be empty
  int64_t pos_ = 0;
  Mode mode_ = Mode::None;
  std::vector<Value> buffer_;
  std::vector<bool> changed_;
  int64_t editRowid_ = 0;
  bool inSavepoint_ = false;
};

// A table's definition; read afresh on every call, so it never goes stale.
class TableDef {
 public:
  const std::string& Name() const { return name_; }
  std::vector<FieldDef> Fields() const;
  FieldDef Field(std::string_view name) const;  // error 3265 when missing
  bool HasField(std::string_view name) const;
  // Appends a column; rows already in the table hold no value (Null) in it.
  void Append(const FieldDef& field);
  void Delete(std::string_view name);
  void Rename(std::string_view from, std::string_view to);
  // Moves a column to a 0-based place; the table is rebuilt with its rows and indexes.
  void SetOrdinalPosition(std::string_view name, int position);

 private:
  friend class Database;
  TableDef(std::shared_ptr<Database> db, std::string name) : db_(std::move(db)), name_(std::move(name)) {}
  std::shared_ptr<Database> db_;
  std::string name_;
};

// One row of a forward pass over a query, its columns read in place; valid only while the
// pass hands it over.
class RowView {
 public:
  bool IsNull(int index) const;
  std::string_view Text(int index) const;  // a number as its decimal text; "" for Null
  int64_t Long(int index) const;           // 0 for Null or a text that is no number
  Value Get(int index) const;              // the column as SQLite holds it

 private:
  friend class Database;
  explicit RowView(sqlite3_stmt* statement) : st_(statement) {}
  sqlite3_stmt* st_;
};

// One open database file. Every text column compares and sorts with our folding
// collation; outside values reach statements only as bound parameters (?1, ?2 ...).
class Database : public std::enable_shared_from_this<Database> {
 public:
  // An existing file: error 3024 when it is missing, 3343 when it is not a database.
  static std::shared_ptr<Database> Open(const std::string& path, bool readOnly = false);
  // A new, empty database file; error 3204 when the file exists.
  static std::shared_ptr<Database> Create(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // One statement; gives the number of rows it changed.
  int64_t Execute(std::string_view sql, const std::vector<Value>& params = {});
  // Several statements without parameters (our own schema texts).
  void ExecuteScript(std::string_view sql);
  // A query, or a bare table name for the whole table.
  Recordset OpenRecordset(std::string_view sql, const std::vector<Value>& params = {});
  // A query read once from start to end without keeping its rows (the big lists): each row
  // goes to visit, which returns false to stop.
  void ForEachRow(std::string_view sql, const std::vector<Value>& params,
                  const std::function<bool(const RowView&)>& visit);
  // The first column of the first row; Null without rows.
  Value Scalar(std::string_view sql, const std::vector<Value>& params = {});
  TableDef TableDefs(std::string_view table);  // error 3265 when there is no such table
  bool TableExists(std::string_view table);

  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // A transaction or savepoint is open: SQLite may end one by itself after some errors.
  bool InTransaction() const;
  const std::string& Name() const { return path_; }
  sqlite3* Handle() const { return db_; }

  // Turns SQLite's failure into the Jet number callers test; used by the layer's own units.
  [[noreturn]] void Fail(int rc) const;
  // The layer's own: a statement of that text prepared by an earlier run, taken out while it
  // runs (nullptr when none is kept) with its kept text moved into text, and handed back,
  // reset, with that text for the next run: a statement run for every row copies no text.
  sqlite3_stmt* TakePrepared(std::string_view sql, std::string& text) const;
  void KeepPrepared(std::string text, sqlite3_stmt* statement) const;
  // The layer's own: after a statement ended, the rows a committed change touched go to the
  // row change listeners.
  void ReportCommittedRows();

 private:
  Database();
  void WatchRowChanges();
  struct PreparedStatements;
  struct ChangedRows;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::unique_ptr<PreparedStatements> prepared_;
  std::unique_ptr<ChangedRows> changed_;
};

// Told, on the writer's thread and only once the change is committed, the keys of the rows of
// one table that a connection of this process inserted, changed or deleted, with the
// database's file as a canonical path. A DELETE of the whole table deletes row by row on
// such a table so that no row goes untold.
using RowChangeListener = std::function<void(const std::string& path, const std::vector<int64_t>& rowids)>;
void ListenToRowChanges(const std::string& table, RowChangeListener listener);

// The engine's maximum buffer size (DAO's engine option 8), in kilobytes: the page cache of
// every database opened from now on. 0 or less gives SQLite's own again.
void SetMaxBufferSize(int32_t kilobytes);

// Double quotes around an identifier (a table or column name of ours, never user text).
std::string QuoteIdentifier(std::string_view name);

}  // namespace tb::dao
