#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/database.h"

namespace tb::dao {

// A window's binding to a database file: a file name and a record source (a table name or
// a query with its bound values). Refresh opens the file when it is closed and runs the
// record source, leaving the recordset on its first row.
class DataControl {
 public:
  std::string DatabaseName;

  void SetRecordSource(std::string source, std::vector<Value> params = {});
  const std::string& RecordSource() const { return source_; }
  // Opens the file (error 3024 without a name or file) and runs the record source; an empty
  // record source leaves no recordset, so no query holds the tables.
  void Refresh();
  Recordset* GetRecordset() { return recordset_ ? &*recordset_ : nullptr; }
  std::shared_ptr<Database> GetDatabase() const { return db_; }  // nullptr while closed
  bool HasDatabase() const { return db_ != nullptr; }
  void Close();  // closes the database; the next Refresh opens it again

 private:
  std::string source_;
  std::vector<Value> params_;
  std::shared_ptr<Database> db_;
  std::optional<Recordset> recordset_;
};

}  // namespace tb::dao
