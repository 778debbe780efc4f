/*
 * Holds one database connection and the rows of one record source: Refresh drops the old rows
 * first and keeps the connection while DatabaseName stays the same.
 */
#include "platform/dao/data_control.h"

namespace tb::dao {

void DataControl::SetRecordSource(std::string source, std::vector<Value> params) {
  source_ = std::move(source);
  params_ = std::move(params);
}

void DataControl::Refresh() {
  recordset_.reset();
  if (db_ && db_->Name() != DatabaseName) Close();
  if (!db_) db_ = Database::Open(DatabaseName);
  if (!source_.empty()) recordset_ = db_->OpenRecordset(source_, params_);
}

void DataControl::Close() {
  recordset_.reset();
  if (db_) db_->Close();
  db_.reset();
}

}  // namespace tb::dao
