/*
 * Runs SQL on SQLite files and presents them as databases, recordsets and table definitions with
 * Jet's field types and error codes. Statement carries the prepared runs: it takes a statement
 * from the connection's cache or prepares one, binds, steps and hands it back, and Fail turns
 * SQLite's errors into a DaoError. A Recordset loads its whole result at once and writes back by
 * rowid, keeping a new row inside a savepoint until Update. Hooks gather the rows written to
 * watched tables, and ReportCommittedRows passes them to the listeners once no transaction is
 * open.
 */
#include "platform/dao/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>
#include <utility>

#include "platform/dao/busy_wait.h"
#include "platform/dao/text_fold.h"
#include "platform/os/input_file.h"

namespace tb::dao {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Letters, digits and underscores, with no digit in front. OpenRecordset uses it to tell a table
// name from a query: Orders is a table, while SELECT 1 fails on its space. Append and Rename
// accept only such names for fields.
bool IsIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

std::atomic<int32_t> gMaxBufferKb{0};

struct RowChangeWatch {
  std::string table;  // lower case
  RowChangeListener listener;
};
// Guards gWatches, which all connections in the process share. No code here holds it together with
// a connection's ChangedRows mutex, so the two locks cannot block each other.
std::mutex gWatchMutex;
std::vector<RowChangeWatch> gWatches;
std::atomic<bool> gAnyWatch{false};

// Called for every row written: no copy of the name.
bool IsWatchedTable(const char* table) {
  if (!gAnyWatch.load(std::memory_order_acquire) || !table) return false;
  std::lock_guard<std::mutex> lock(gWatchMutex);
  return std::any_of(gWatches.begin(), gWatches.end(),
                     [&](const RowChangeWatch& w) { return sqlite3_stricmp(w.table.c_str(), table) == 0; });
}

// The engine options every new connection takes.
void ApplyEngineOptions(Database& db) {
  const int32_t kb = gMaxBufferKb.load();
  // SQLite reads a negative cache_size as KiB and a positive one as pages, so 8192 becomes -8192,
  // a cache of 8 MiB.
  if (kb > 0) db.Execute("PRAGMA cache_size = -" + std::to_string(kb));
}

// SQLite's count of its memory in use takes a process-wide lock at every allocation, and a
// row written takes several; nothing here reads that count. Set before SQLite starts.
const bool kMemoryNotCounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

// A statement that is finalized whatever happens. Its values are bound where they stand, not
// copied: the caller's values outlive the statement's run, which ends before it is kept.
class Statement {
 public:
  // Takes a kept statement with the same text, or prepares a new one. A statement in use is out of
  // the cache, so a nested run of the same text gets its own.
  Statement(const Database& db, std::string_view sql) : db_(db) {
    stmt_ = db.TakePrepared(sql, sql_);
    if (stmt_) return;
    sql_.assign(sql);
    const char* tail = nullptr;
    // Only the first statement of the text is compiled. When this fails, or the text holds nothing
    // but blanks, stmt_ stays null, so a throw from here, which skips the destructor, leaves
    // nothing to finalize.
    const int rc = sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()),
                                      &stmt_, &tail);
    if (rc != SQLITE_OK) db.Fail(rc);
    if (!stmt_) throw DaoError(kSyntaxError, "Syntax error: empty statement");
  }
  ~Statement() { db_.KeepPrepared(std::move(sql_), stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Values that would be gone before the statement runs are refused here.
  void Bind(const std::vector<Value>&& params) = delete;
  void Bind(const std::vector<Value>& params) {
    const int wanted = sqlite3_bind_parameter_count(stmt_);
    // The count is the highest parameter number, so ?1 used twice counts once. Three placeholders
    // with one value give "Expected 2."; surplus values are ignored.
    if (static_cast<int>(params.size()) < wanted) {
      throw DaoError(kTooFewParameters, "Too few parameters. Expected " +
                                            std::to_string(wanted - params.size()) + ".");
    }
    for (int i = 0; i < wanted; ++i) BindOne(i + 1, params[static_cast<size_t>(i)]);
  }
  void BindOne(int index, const Value& v) {
    int rc;
    if (v.IsNull()) {
      rc = sqlite3_bind_null(stmt_, index);
    } else if (v.IsInteger()) {
      rc = sqlite3_bind_int64(stmt_, index, v.AsLong());
    } else if (v.IsDouble()) {
      rc = sqlite3_bind_double(stmt_, index, v.AsDouble());
    } else if (v.IsBlob()) {
      const std::string& b = v.RawBytes();
      rc = sqlite3_bind_blob64(stmt_, index, b.data(), b.size(), SQLITE_STATIC);
    } else {
      const std::string& t = v.RawBytes();
      rc = sqlite3_bind_text64(stmt_, index, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) db_.Fail(rc);
  }
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // The statement has ended, done or failed, and its end may have committed the transaction, so
    // the gathered rows are offered to the listeners now. While a transaction is still open the
    // call does nothing.
    const_cast<Database&>(db_).ReportCommittedRows();
    if (rc == SQLITE_DONE) return false;
    db_.Fail(rc);
  }
  Value Column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
      case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(stmt_, i)));
      case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, i));
      case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(stmt_, i);
        const int n = sqlite3_column_bytes(stmt_, i);
        return Value::Blob(std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)));
      }
      case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        // Asked after sqlite3_column_text, which can convert the value and so change its length.
        // The std::string copies the bytes, because SQLite's buffer is not valid after the next
        // step.
        const int n = sqlite3_column_bytes(stmt_, i);
        return Value(std::string(p, static_cast<size_t>(n)));
      }
      default: return Value();
    }
  }
  int ColumnCount() const { return sqlite3_column_count(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  const Database& db_;
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
};

bool HasSqliteHeader(const std::string& path) {
  // A pipe or a folder named like a database is none, and is never waited on.
  return os::InputFile(path).Read(0, 16) == std::string_view("SQLite format 3\0", 16);
}

// Jet's width of a field type.
int TypeWidth(int type) {
  switch (type) {
    case kBoolean: case kByte: return 1;
    case kInteger: return 2;
    case kLong: return 4;
    case kDouble: return 8;
    default: return 0;
  }
}

// Maps a declared SQL type to a field type by its first letters, ignoring case. The number after
// the first parenthesis separates text from memo: TEXT(50) gives kText with size 50, while TEXT
// without a length, or no type at all, gives kMemo.
void ParseDeclaredType(std::string_view declared, int& type, int& size) {
  const std::string up = [&] {
    std::string s(declared);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }();
  int n = 0;
  if (const size_t open = up.find('('); open != std::string::npos) n = std::atoi(up.c_str() + open + 1);
  auto starts = [&](const char* p) { return up.rfind(p, 0) == 0; };
  if (starts("BOOL") || starts("BIT")) type = kBoolean;
  else if (starts("TINYINT") || starts("BYTE")) type = kByte;
  else if (starts("SMALLINT")) type = kInteger;
  else if (starts("INT") || starts("LONG") || starts("BIGINT")) type = kLong;
  else if (starts("DOUBLE") || starts("REAL") || starts("FLOAT")) type = kDouble;
  else if (starts("BLOB") || starts("BINARY")) type = kBinary;
  else if (n == 0 && (starts("TEXT") || starts("MEMO") || up.empty())) type = kMemo;
  else type = kText;
  size = (type == kText || type == kBinary) ? n : TypeWidth(type);
}

// The counterpart of ParseDeclaredType: each type listed here reads back as itself. A text field
// without a size gets 255, since a bare TEXT would come back as a memo.
std::string DeclaredType(const FieldDef& f) {
  const std::string n = std::to_string(f.Size > 0 ? f.Size : 255);
  switch (f.Type) {
    case kBoolean: return "BOOLEAN";
    case kByte: return "TINYINT";
    case kInteger: return "SMALLINT";
    case kLong: return "INTEGER";
    case kDouble: return "DOUBLE";
    case kBinary: return "BLOB(" + n + ")";
    case kMemo: return std::string("TEXT COLLATE ") + kFoldCollation;
    default: return "TEXT(" + n + ") COLLATE " + kFoldCollation;
  }
}

// Writes a value as SQL text for the DEFAULT clause in Append, which takes no bound parameter.
// Quotes are doubled, so it's becomes 'it''s', and a blob of the byte 0x4A becomes X'4A'.
std::string SqlLiteral(const Value& v) {
  if (v.IsNull()) return "NULL";
  if (v.IsInteger() || v.IsDouble()) return v.AsText();
  if (v.IsBlob()) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "X'";
    for (unsigned char c : v.RawBytes()) out += {hex[c >> 4], hex[c & 15]};
    return out + "'";
  }
  std::string out = "'";
  for (char c : v.RawBytes()) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out + "'";
}

// Reads a column default back from its text in the schema, in the forms SqlLiteral writes. A null
// pointer means that the column has no default and gives a null value, as the text NULL does.
Value ParseLiteral(const char* text) {
  if (!text) return Value();
  std::string_view t(text);
  if (t == "NULL") return Value();
  if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') {
    std::string out;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
      out.push_back(t[i]);
      // A doubled quote stands for one, so the second is skipped: 'it''s' gives it's. The loop
      // ends before the closing quote, which keeps t[i + 1] in range.
      if (t[i] == '\'' && t[i + 1] == '\'') ++i;
    }
    return Value(out);
  }
  if (t.size() >= 3 && (t[0] == 'X' || t[0] == 'x') && t[1] == '\'') {
    std::string out;
    for (size_t i = 2; i + 2 < t.size(); i += 2) {
      out.push_back(static_cast<char>(std::stoi(std::string(t.substr(i, 2)), nullptr, 16)));
    }
    return Value::Blob(out);
  }
  if (t.find_first_of(".eE") != std::string_view::npos) return Value(std::atof(text));
  return Value(static_cast<int64_t>(std::atoll(text)));
}

// The column definitions of a CREATE TABLE text, split at its top-level commas.
std::vector<std::string> SplitDefinitions(std::string_view sql) {
  std::vector<std::string> parts;
  // The definitions lie between the first opening and the last closing parenthesis: t (a TEXT(50),
  // b INTEGER) gives "a TEXT(50)" and "b INTEGER". A text without such a pair gives an empty list.
  const size_t open = sql.find('(');
  const size_t close = sql.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return parts;
  int depth = 0;
  char quote = 0;
  std::string cur;
  for (size_t i = open + 1; i < close; ++i) {
    const char c = sql[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      quote = c == '[' ? ']' : c;
    } else if (c == '(') {
      // Only a comma at depth zero ends a definition, so the one in DECIMAL(10,2) stays inside its
      // column.
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(cur);
      cur.clear();
      continue;
    }
    cur.push_back(c);
  }
  parts.push_back(cur);
  for (std::string& p : parts) {
    const size_t a = p.find_first_not_of(" \t\r\n");
    const size_t b = p.find_last_not_of(" \t\r\n");
    p = a == std::string::npos ? "" : p.substr(a, b - a + 1);
  }
  return parts;
}

std::string DefinitionName(const std::string& def) {
  if (def.empty()) return {};
  const char q = def[0];
  if (q == '"' || q == '`' || q == '[') {
    const char end = q == '[' ? ']' : q;
    const size_t e = def.find(end, 1);
    return def.substr(1, e == std::string::npos ? std::string::npos : e - 1);
  }
  return def.substr(0, def.find_first_of(" \t\r\n"));
}

// Twelve characters are enough, as the longest keyword has ten. A quoted column name starts with
// its quote, so a column named "check" in quotes is not taken for a constraint.
bool IsTableConstraint(const std::string& def) {
  const std::string l = Lower(def.substr(0, 12));
  for (const char* k : {"primary ", "primary(", "unique", "check", "foreign", "constraint"}) {
    if (l.rfind(k, 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::string ColumnDefinition(std::string_view createTableSql, std::string_view column) {
  for (const std::string& d : SplitDefinitions(createTableSql)) {
    if (!IsTableConstraint(d) && Lower(DefinitionName(d)) == Lower(std::string(column))) return d;
  }
  return {};
}

FieldDef CreateField(std::string name, int type, int size) {
  FieldDef f;
  f.Name = std::move(name);
  f.Type = type;
  f.Size = (type == kText || type == kBinary) ? size : TypeWidth(type);
  return f;
}

// Lets reserved words and names with blanks stand in SQL text, where a name cannot be a bound
// parameter. A quote inside is doubled: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  return out + "\"";
}

// ---------------------------------------------------------------- Database

std::shared_ptr<Database> Database::Open(const std::string& path, bool readOnly) {
  // Checked before SQLite sees the path: an absent file, a folder or a pipe gets the file error,
  // and a file without the signature gets the format error.
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    throw DaoError(kFileNotFound, "Could not find file '" + path + "'.");
  }
  if (!HasSqliteHeader(path)) {
    throw DaoError(kUnrecognizedFormat, "Unrecognized database format '" + path + "'.");
  }
  std::shared_ptr<Database> db(new Database());
  db->path_ = path;
  // Without SQLITE_OPEN_CREATE a file that vanishes after the check is not made anew.
  // SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so two threads must not
  // use it at the same time.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags, nullptr);
  if (rc != SQLITE_OK) db->Fail(rc);
  WaitWhenBusy(db->db_);
  sqlite3_extended_result_codes(db->db_, 0);
  if (!SetUpConnection(db->db_)) db->Fail(SQLITE_ERROR);
  if (!readOnly) db->WatchRowChanges();
  db->Scalar("PRAGMA schema_version");  // reads the header: a damaged file fails here
  ApplyEngineOptions(*db);
  return db;
}

std::shared_ptr<Database> Database::Create(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    throw DaoError(kDatabaseExists, "Database already exists: '" + path + "'.");
  }
  std::shared_ptr<Database> db(new Database());
  db->path_ = path;
  const int rc = sqlite3_open_v2(path.c_str(), &db->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) db->Fail(rc);
  WaitWhenBusy(db->db_);
  if (!SetUpConnection(db->db_)) db->Fail(SQLITE_ERROR);
  db->WatchRowChanges();
  ApplyEngineOptions(*db);
  return db;
}

// A negative value counts as zero, which leaves SQLite's own cache size alone. Connections already
// open keep the size they took.
void SetMaxBufferSize(int32_t kilobytes) { gMaxBufferKb = std::max<int32_t>(0, kilobytes); }

// The statements prepared by earlier runs, the last used first. Preparing costs more than
// running a short statement, and the tools run the same few texts for every row.
struct Database::PreparedStatements {
  static constexpr size_t kKept = 24;
  static constexpr size_t kLongestText = 2000;  // longer texts carry their values and never recur
  std::mutex mutex;
  // Holds only statements that are not running: TakePrepared removes the entry and KeepPrepared
  // puts it back, so one statement never has two users. After a nested run the same text can stand
  // here twice.
  std::vector<std::pair<std::string, sqlite3_stmt*>> kept;
  void FinalizeAll() {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& [text, statement] : kept) sqlite3_finalize(statement);
    kept.clear();
  }
};

// The rows of watched tables that the open transaction touched, by table.
struct Database::ChangedRows {
  std::mutex mutex;
  std::string canonicalPath;
  std::string droppedTable;  // the authorizer's: a DROP TABLE of a watched table being prepared
  std::vector<std::pair<std::string, std::vector<int64_t>>> byTable;
};

// Defined below the two structs because make_unique needs their full definitions. The hooks keep
// the raw address of the ChangedRows object, so it must not be replaced while the connection is
// open.
Database::Database()
    : prepared_(std::make_unique<PreparedStatements>()), changed_(std::make_unique<ChangedRows>()) {}

void Database::WatchRowChanges() {
  std::error_code ec;
  // Listeners are told the file by this path. Links and relative parts are resolved, so two
  // spellings of one file report the same path; if that fails, path_ is used as given.
  changed_->canonicalPath = std::filesystem::weakly_canonical(path_, ec).string();
  if (ec) changed_->canonicalPath = path_;
  // SQLite calls this in the middle of a write, when the connection must not be used, so the hook
  // only notes the rowid and ReportCommittedRows delivers it later. For an update that moves a
  // row, the rowid is the new one.
  sqlite3_update_hook(
      db_,
      [](void* arg, int, const char* dbName, const char* table, sqlite3_int64 rowid) {
        if (std::strcmp(dbName, "main") != 0 || !IsWatchedTable(table)) return;
        auto* changed = static_cast<ChangedRows*>(arg);
        std::lock_guard<std::mutex> lock(changed->mutex);
        const std::string name = Lower(table);
        auto it = std::find_if(changed->byTable.begin(), changed->byTable.end(),
                               [&](const auto& t) { return t.first == name; });
        if (it == changed->byTable.end()) it = changed->byTable.insert(it, {name, {}});
        it->second.push_back(rowid);
      },
      changed_.get());
  sqlite3_rollback_hook(
      db_,
      [](void* arg) {
        auto* changed = static_cast<ChangedRows*>(arg);
        std::lock_guard<std::mutex> lock(changed->mutex);
        changed->byTable.clear();
      },
      changed_.get());
  // SQLITE_IGNORE on a DELETE keeps the whole-table shortcut off, which would skip the hook.
  // A DROP TABLE asks for the table's DELETE right after its own: that one must pass, or the
  // drop is silently left out.
  sqlite3_set_authorizer(
      db_,
      [](void* arg, int action, const char* table, const char*, const char* dbName, const char*) {
        auto* changed = static_cast<ChangedRows*>(arg);
        if (action != SQLITE_DELETE && action != SQLITE_DROP_TABLE) return SQLITE_OK;
        if (!dbName || std::strcmp(dbName, "main") != 0 || !IsWatchedTable(table)) return SQLITE_OK;
        if (action == SQLITE_DROP_TABLE) {
          changed->droppedTable = table;
          return SQLITE_OK;
        }
        if (!changed->droppedTable.empty() && sqlite3_stricmp(changed->droppedTable.c_str(), table) == 0) {
          changed->droppedTable.clear();
          return SQLITE_OK;
        }
        return SQLITE_IGNORE;
      },
      changed_.get());
}

void Database::ReportCommittedRows() {
  // With autocommit off a transaction or savepoint is still open and may yet be undone. The rows
  // wait in byTable until a later statement ends with autocommit on.
  if (!db_ || !sqlite3_get_autocommit(db_)) return;
  std::vector<std::pair<std::string, std::vector<int64_t>>> committed;
  {
    std::lock_guard<std::mutex> lock(changed_->mutex);
    if (changed_->byTable.empty()) return;
    // Swapped out under the lock so that the listeners run without it. A listener that writes
    // through this connection fills a new list and does not disturb the one being walked.
    committed.swap(changed_->byTable);
  }
  std::vector<RowChangeListener> listeners;
  for (auto& [table, rowids] : committed) {
    {
      std::lock_guard<std::mutex> lock(gWatchMutex);
      for (const RowChangeWatch& w : gWatches) {
        // Listeners are copied and called after the lock is released, so one may itself call
        // ListenToRowChanges. Both names are lower case, hence the plain comparison.
        if (w.table == table) listeners.push_back(w.listener);
      }
    }
    for (const RowChangeListener& l : listeners) l(changed_->canonicalPath, rowids);
    listeners.clear();
  }
}

void ListenToRowChanges(const std::string& table, RowChangeListener listener) {
  std::lock_guard<std::mutex> lock(gWatchMutex);
  // Lower case, to match the names the update hook gathers. Nothing removes an entry, so whatever
  // the listener captures must outlive the last write to the table.
  gWatches.push_back({Lower(table), std::move(listener)});
  gAnyWatch.store(true, std::memory_order_release);
}

Database::~Database() { Close(); }

void Database::Close() {
  // Kept statements go first, since SQLite holds a connection open as long as one is left.
  // sqlite3_close_v2 allows for a Statement still in use: the connection lingers until its
  // destructor calls KeepPrepared, which finalizes it because db_ is null by then.
  prepared_->FinalizeAll();
  if (db_) sqlite3_close_v2(db_);
  {
    std::lock_guard<std::mutex> lock(changed_->mutex);
    changed_->byTable.clear();
  }
  db_ = nullptr;
}

sqlite3_stmt* Database::TakePrepared(std::string_view sql, std::string& text) const {
  std::lock_guard<std::mutex> lock(prepared_->mutex);
  auto& kept = prepared_->kept;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->first != sql) continue;
    sqlite3_stmt* statement = it->second;
    text = std::move(it->first);
    kept.erase(it);
    return statement;
  }
  return nullptr;
}

void Database::KeepPrepared(std::string text, sqlite3_stmt* statement) const {
  if (!statement) return;
  // The reset ends the run and its locks; an error it repeats was already raised by Step, so the
  // result is ignored. The bindings are cleared because they point into the caller's values, which
  // may soon be gone.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (!db_ || text.size() > PreparedStatements::kLongestText) {
    sqlite3_finalize(statement);
    return;
  }
  std::lock_guard<std::mutex> lock(prepared_->mutex);
  auto& kept = prepared_->kept;
  // The newest goes to the front, so the back holds the one unused for longest: with 24 kept, the
  // twenty-fifth pushes it out.
  kept.emplace(kept.begin(), std::move(text), statement);
  if (kept.size() > PreparedStatements::kKept) {
    sqlite3_finalize(kept.back().second);
    kept.pop_back();
  }
}

bool Database::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

void Database::Fail(int rc) const {
  // Every path below throws, so Fail never returns. The message is taken first, as a later call on
  // the connection can replace it.
  const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  const std::string detail = " (" + msg + ")";
  // The low byte is the primary code, so extended codes reach the same case: 2067, a unique
  // violation, gives 19, which is SQLITE_CONSTRAINT.
  switch (rc & 0xFF) {
    case SQLITE_NOTADB:
      throw DaoError(kUnrecognizedFormat, "Unrecognized database format '" + path_ + "'.");
    case SQLITE_CORRUPT:
      throw DaoError(kCannotOpen, "Cannot open database '" + path_ +
                                      "'. It may not be a database that your application "
                                      "recognizes, or the file may be corrupt." + detail);
    case SQLITE_CANTOPEN:
      throw DaoError(kFileNotFound, "Could not find file '" + path_ + "'." + detail);
    case SQLITE_BUSY: case SQLITE_LOCKED:
      throw DaoError(kLocked, "Could not update; currently locked." + detail);
    case SQLITE_FULL:
      throw DaoError(kDiskFull, "System resource exceeded." + detail);
    case SQLITE_READONLY:
      throw DaoError(kNotUpdatable, "Cannot update. Database or object is read-only." + detail);
    case SQLITE_CONSTRAINT:
      throw DaoError(kDuplicateKey, "The changes you requested to the table were not successful "
                                    "because they would create duplicate values." + detail);
    default: break;
  }
  // The remaining errors share one code and are told apart by SQLite's message. In "no such table:
  // Orders" the colon is at 13, so the name starts at 15.
  if (msg.rfind("no such table", 0) == 0) {
    throw DaoError(kTableNotFound, "Cannot find the input table or query '" +
                                       msg.substr(msg.find(':') + 2) + "'.");
  }
  // Jet takes an unknown name in a query for a parameter without a value, so an unknown column
  // gets the parameter error.
  if (msg.rfind("no such column", 0) == 0) {
    throw DaoError(kTooFewParameters, "Too few parameters. Expected 1." + detail);
  }
  if (msg.rfind("duplicate column", 0) == 0) {
    throw DaoError(kFieldExists, "Cannot define field more than once." + detail);
  }
  throw DaoError(kSyntaxError, "Syntax error in query expression." + detail);
}

int64_t Database::Execute(std::string_view sql, const std::vector<Value>& params) {
  if (!db_) throw DaoError(kObjectNotSet, "Object variable or With block variable not set");
  Statement st(*this, sql);
  st.Bind(params);
  while (st.Step()) {
  }
  return sqlite3_changes64(db_);
}

void Database::ExecuteScript(std::string_view sql) {
  if (!db_) throw DaoError(kObjectNotSet, "Object variable or With block variable not set");
  const std::string text(sql);
  const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
  // Comes before the failure is raised: statements ahead of the failing one may already be
  // committed, and their rows are due to the listeners.
  ReportCommittedRows();
  if (rc != SQLITE_OK) Fail(rc);
}

Value Database::Scalar(std::string_view sql, const std::vector<Value>& params) {
  if (!db_) throw DaoError(kObjectNotSet, "Object variable or With block variable not set");
  Statement st(*this, sql);
  st.Bind(params);
  return st.Step() && st.ColumnCount() > 0 ? st.Column(0) : Value();
}

bool Database::TableExists(std::string_view table) {
  return !Scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                 {Value(table)})
              .IsNull();
}

TableDef Database::TableDefs(std::string_view table) {
  // Fetches the name as the schema spells it. SetOrdinalPosition looks it up again with case
  // counted, so the caller's spelling would not always match.
  const Value name = Scalar(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
      {Value(table)});
  if (name.IsNull()) throw DaoError(kItemNotFound, "Item not found in this collection.");
  return TableDef(shared_from_this(), name.AsText());
}

// Loads the rows of a table or a query. For a plain SELECT from one table it adds the rowid as a
// hidden first column, so that rows can be written back; other queries leave table_ empty, and
// AddNew and Edit then refuse.
Recordset Database::OpenRecordset(std::string_view source, const std::vector<Value>& params) {
  if (!db_) throw DaoError(kObjectNotSet, "Object variable or With block variable not set");
  Recordset rs;
  rs.db_ = shared_from_this();
  std::string sql(source);
  std::string selectList, table;
  const std::string lower = Lower(sql);
  if (IsIdentifier(sql)) {
    table = sql;
    selectList = "*";
  } else if (lower.rfind("select ", 0) == 0 && lower.rfind("select distinct", 0) != 0) {
    // One table, no joins or grouping: the rows can be written back by their key.
    const size_t from = lower.find(" from ");
    if (from != std::string::npos) {
      size_t a = from + 6;
      while (a < lower.size() && lower[a] == ' ') ++a;
      size_t b = a;
      while (b < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[b])) || lower[b] == '_')) ++b;
      const std::string rest = lower.substr(b);
      const size_t r = rest.find_first_not_of(' ');
      // After the table name only WHERE, ORDER BY, LIMIT or the end of the text may follow; an
      // alias there makes the recordset read-only.
      const bool clauseNext = r == std::string::npos || rest.compare(r, 5, "where") == 0 ||
                              rest.compare(r, 5, "order") == 0 || rest.compare(r, 5, "limit") == 0;
      const bool simple = b > a && clauseNext && rest.find(" join ") == std::string::npos &&
                          rest.find(',') == std::string::npos &&
                          rest.find("group by") == std::string::npos &&
                          rest.find(" union ") == std::string::npos &&
                          lower.substr(7, from - 7).find(" from ") == std::string::npos;
      if (simple) {
        // In SELECT Name FROM People WHERE Id = 3, from is 11, a is 17 and b is 23, so the table
        // is People and the list is Name. The text then begins SELECT "People".rowid AS
        // _tb_rowid_, Name FROM People.
        table = sql.substr(a, b - a);
        selectList = sql.substr(7, from - 7);
        sql = "SELECT " + QuoteIdentifier(table) + ".rowid AS _tb_rowid_, " + selectList + sql.substr(from);
      }
    }
  }
  if (IsIdentifier(source)) {
    if (!TableExists(table)) {
      throw DaoError(kTableNotFound, "Cannot find the input table or query '" + table + "'.");
    }
    sql = "SELECT rowid AS _tb_rowid_, * FROM " + QuoteIdentifier(table);
  }
  Statement st(*this, sql);
  st.Bind(params);
  const int first = table.empty() ? 0 : 1;
  // The first step prepares the statement again when another connection changed the
  // schema: only then do its columns tell the table as it is now.
  bool more = st.Step();
  const int n = st.ColumnCount();
  for (int i = first; i < n; ++i) {
    rs.names_.emplace_back(sqlite3_column_name(st.get(), i));
    const char* origin = sqlite3_column_origin_name(st.get(), i);
    const char* otable = sqlite3_column_table_name(st.get(), i);
    // An empty origin marks a computed column or one of another table, which SetField refuses. For
    // an aliased column the origin is its real name, the one Update must write to.
    rs.origins_.emplace_back(origin && otable && Lower(otable) == Lower(table) ? origin : "");
  }
  // The whole result is read now, so the recordset keeps no statement open and holds no read lock.
  // rows_ and rowids_ grow together: the same index in both means the same row.
  for (; more; more = st.Step()) {
    std::vector<Value> row;
    row.reserve(static_cast<size_t>(n - first));
    for (int i = first; i < n; ++i) row.push_back(st.Column(i));
    rs.rows_.push_back(std::move(row));
    if (first) rs.rowids_.push_back(sqlite3_column_int64(st.get(), 0));
  }
  if (!table.empty()) {
    rs.table_ = table;
    // Repeats the select list without the query's own WHERE clause, so a row can be read again
    // after an edit even when it no longer meets that condition.
    rs.rowQuery_ = "SELECT " + selectList + " FROM " + QuoteIdentifier(table) + " WHERE " +
                   QuoteIdentifier(table) + ".rowid = ?1";
  }
  return rs;
}

void Database::ForEachRow(std::string_view sql, const std::vector<Value>& params,
                          const std::function<bool(const RowView&)>& visit) {
  Statement st(*this, sql);
  st.Bind(params);
  const RowView row(st.get());
  while (st.Step()) {
    if (!visit(row)) break;
  }
}

// Ask this before Text or Long: they can convert the value, after which SQLite's answer about its
// type is undefined.
bool RowView::IsNull(int index) const { return sqlite3_column_type(st_, index) == SQLITE_NULL; }

std::string_view RowView::Text(int index) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, index));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st_, index))) : std::string_view();
}

int64_t RowView::Long(int index) const { return sqlite3_column_int64(st_, index); }

Value RowView::Get(int index) const {
  switch (sqlite3_column_type(st_, index)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(st_, index)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(st_, index));
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, index));
      return Value::Blob(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st_, index))));
    }
    default: return Value(Text(index));
  }
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&& other) noexcept {
  if (this != &other) {
    // This recordset's own pending row is undone first, while db_ still names the connection that
    // holds its savepoint.
    if (inSavepoint_) EndSavepoint(false);
    db_ = std::move(other.db_);
    names_ = std::move(other.names_);
    origins_ = std::move(other.origins_);
    rows_ = std::move(other.rows_);
    rowids_ = std::move(other.rowids_);
    table_ = std::move(other.table_);
    rowQuery_ = std::move(other.rowQuery_);
    keyColumn_ = std::move(other.keyColumn_);
    pos_ = other.pos_;
    mode_ = other.mode_;
    buffer_ = std::move(other.buffer_);
    changed_ = std::move(other.changed_);
    editRowid_ = other.editRowid_;
    inSavepoint_ = std::exchange(other.inSavepoint_, false);
    other.mode_ = Mode::None;
  }
  return *this;
}

Recordset::~Recordset() {
  try {
    if (inSavepoint_) EndSavepoint(false);
  } catch (...) {
  }
}

void Recordset::MoveFirst() {
  if (rows_.empty()) throw DaoError(kNoCurrentRecord, "No current record.");
  pos_ = 0;
}
void Recordset::MoveLast() {
  if (rows_.empty()) throw DaoError(kNoCurrentRecord, "No current record.");
  pos_ = RecordCount() - 1;
}
void Recordset::MoveNext() {
  // Stepping off the last row is allowed: with 3 rows pos_ goes from 2 to 3, which is Eof, and the
  // next call throws.
  if (Eof()) throw DaoError(kNoCurrentRecord, "No current record.");
  ++pos_;
}
void Recordset::MovePrevious() {
  // Position -1 stands before the first row, and only a move back from there is refused.
  if (pos_ < 0) throw DaoError(kNoCurrentRecord, "No current record.");
  --pos_;
}

int Recordset::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i].size() == name.size() &&
        std::equal(name.begin(), name.end(), names_[i].begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const std::string& Recordset::FieldName(int index) const {
  if (index < 0 || index >= FieldCount()) throw DaoError(kItemNotFound, "Item not found in this collection.");
  return names_[static_cast<size_t>(index)];
}

const Value& Recordset::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) throw DaoError(kItemNotFound, "Item not found in this collection.");
  // During AddNew or Edit the buffer answers, so a caller reads back what SetField stored before
  // Update writes it. An empty recordset can thus show the defaults of a new row.
  if (mode_ != Mode::None) return buffer_[static_cast<size_t>(index)];
  if (Eof() || pos_ < 0) throw DaoError(kNoCurrentRecord, "No current record.");
  return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(index)];
}

const Value& Recordset::Fields(std::string_view name) const {
  const int i = IndexOf(name);
  if (i < 0) throw DaoError(kItemNotFound, "Item not found in this collection.");
  return Fields(i);
}

std::vector<Value> Recordset::ReadRow(int64_t rowid) const {
  Statement st(*db_, rowQuery_);
  const std::vector<Value> key{Value(rowid)};
  st.Bind(key);
  std::vector<Value> row;
  if (st.Step()) {
    for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.Column(i));
  }
  // Keeps the row as wide as names_ even when the rowid is gone; its fields are then null and
  // indexing stays in range.
  row.resize(names_.size());
  return row;
}

void Recordset::EndSavepoint(bool keep) {
  // Cleared first, so that a failure below does not make the destructor try again.
  inSavepoint_ = false;
  if (!db_ || !db_->IsOpen()) return;
  // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE has to follow in both
  // cases.
  if (!keep) db_->ExecuteScript("ROLLBACK TO tb_addnew");
  db_->ExecuteScript("RELEASE tb_addnew");
}

// Inserts a row of defaults at once, inside a savepoint, so that the buffer shows the defaults and
// the new key before Update. Update keeps the row and CancelUpdate undoes it; until then the open
// write keeps other connections from writing to the file.
void Recordset::AddNew() {
  if (table_.empty() || !db_) throw DaoError(kNotUpdatable, "Cannot update. Database or object is read-only.");
  if (mode_ != Mode::None) CancelUpdate();
  db_->ExecuteScript("SAVEPOINT tb_addnew");
  inSavepoint_ = true;
  try {
    db_->Execute("INSERT INTO " + QuoteIdentifier(table_) + " DEFAULT VALUES");
    editRowid_ = sqlite3_last_insert_rowid(db_->Handle());
    buffer_ = ReadRow(editRowid_);
  } catch (...) {
    EndSavepoint(false);
    throw;
  }
  changed_.assign(names_.size(), false);
  mode_ = Mode::AddNew;
}

void Recordset::Edit() {
  if (table_.empty() || !db_) throw DaoError(kNotUpdatable, "Cannot update. Database or object is read-only.");
  if (Eof() || pos_ < 0) throw DaoError(kNoCurrentRecord, "No current record.");
  buffer_ = rows_[static_cast<size_t>(pos_)];
  changed_.assign(names_.size(), false);
  editRowid_ = rowids_[static_cast<size_t>(pos_)];
  mode_ = Mode::Edit;
}

void Recordset::SetField(std::string_view name, Value value) {
  if (mode_ == Mode::None) throw DaoError(kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
  const int i = IndexOf(name);
  if (i < 0) throw DaoError(kItemNotFound, "Item not found in this collection.");
  if (origins_[static_cast<size_t>(i)].empty()) {
    throw DaoError(kNotUpdatable, "Field '" + std::string(name) + "' cannot be updated.");
  }
  buffer_[static_cast<size_t>(i)] = std::move(value);
  changed_[static_cast<size_t>(i)] = true;
}

void Recordset::Update() {
  if (mode_ == Mode::None) throw DaoError(kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
  const Mode mode = mode_;
  // Cleared before the work starts, so a failed Update leaves no pending edit and the caller
  // begins again with AddNew or Edit.
  mode_ = Mode::None;
  try {
    std::string sql;
    std::vector<Value> params;
    int64_t newRowid = editRowid_;
    // An INTEGER primary key is another name for the rowid, so changing it moves the row. The
    // column is looked up once per recordset; without one, "rowid" is stored instead.
    if (keyColumn_.empty()) {
      const Value key = db_->Scalar("SELECT name FROM pragma_table_info(?1) WHERE pk = 1 AND "
                                    "upper(type) = 'INTEGER'", {Value(table_)});
      keyColumn_ = key.IsNull() ? "rowid" : Lower(key.AsText());
    }
    for (size_t i = 0; i < names_.size(); ++i) {
      if (!changed_[i]) continue;
      sql += (sql.empty() ? "" : ", ") + QuoteIdentifier(origins_[i]) + " = ?" + std::to_string(params.size() + 1);
      params.push_back(buffer_[i]);
      // Setting Id from 5 to 9 runs SET "Id" = ?1 WHERE rowid = ?2 with the values 9 and 5, and
      // the row is then read back under 9.
      if (Lower(origins_[i]) == keyColumn_) newRowid = buffer_[i].AsLong();
    }
    // With no field set there is no UPDATE, and after AddNew the row of defaults is kept as it is.
    if (!sql.empty()) {
      params.push_back(Value(editRowid_));
      db_->Execute("UPDATE " + QuoteIdentifier(table_) + " SET " + sql + " WHERE rowid = ?" +
                       std::to_string(params.size()),
                   params);
    }
    // Read back so that the recordset holds what SQLite stored, which may differ from the buffer
    // after type conversion. It comes before the savepoint is released, so a failure here still
    // undoes a new row.
    std::vector<Value> row = ReadRow(newRowid);
    if (mode == Mode::AddNew) {
      EndSavepoint(true);
      rows_.push_back(std::move(row));
      rowids_.push_back(newRowid);
    } else {
      rows_[static_cast<size_t>(pos_)] = std::move(row);
      rowids_[static_cast<size_t>(pos_)] = newRowid;
    }
  } catch (...) {
    if (inSavepoint_) EndSavepoint(false);
    throw;
  }
  buffer_.clear();
}

void Recordset::CancelUpdate() {
  if (mode_ == Mode::AddNew && inSavepoint_) EndSavepoint(false);
  mode_ = Mode::None;
  buffer_.clear();
}

void Recordset::Close() {
  // Comes first, because undoing a new row needs db_.
  CancelUpdate();
  rows_.clear();
  rowids_.clear();
  db_.reset();
}

// ---------------------------------------------------------------- TableDef

std::vector<FieldDef> TableDef::Fields() const {
  Statement st(*db_, "SELECT name, type, dflt_value FROM pragma_table_info(?1) ORDER BY cid");
  const std::vector<Value> tableName{Value(name_)};
  st.Bind(tableName);
  std::vector<FieldDef> fields;
  while (st.Step()) {
    FieldDef f;
    f.Name = st.Column(0).AsText();
    ParseDeclaredType(st.Column(1).IsNull() ? "" : st.Column(1).AsText(), f.Type, f.Size);
    // The default arrives as SQL text, with the quotes still around a string, so ParseLiteral has
    // to turn it into a value.
    const auto* dflt = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
    f.DefaultValue = ParseLiteral(dflt);
    f.OrdinalPosition = static_cast<int>(fields.size());
    fields.push_back(std::move(f));
  }
  return fields;
}

bool TableDef::HasField(std::string_view name) const {
  for (const FieldDef& f : Fields()) {
    if (Lower(f.Name) == Lower(name)) return true;
  }
  return false;
}

FieldDef TableDef::Field(std::string_view name) const {
  for (FieldDef& f : Fields()) {
    if (Lower(f.Name) == Lower(name)) return f;
  }
  throw DaoError(kItemNotFound, "Item not found in this collection.");
}

void TableDef::Append(const FieldDef& field) {
  if (!IsIdentifier(field.Name)) throw DaoError(kSyntaxError, "Invalid field name '" + field.Name + "'.");
  if (HasField(field.Name)) throw DaoError(kFieldExists, "Cannot define field more than once.");
  std::string def = QuoteIdentifier(field.Name) + " " + DeclaredType(field);
  if (!field.DefaultValue.IsNull()) def += " DEFAULT " + SqlLiteral(field.DefaultValue);
  // Adding the column and clearing it succeed or fail together. A savepoint also works inside a
  // transaction the caller has open, where BEGIN would fail.
  db_->ExecuteScript("SAVEPOINT tb_append");
  try {
    db_->ExecuteScript("ALTER TABLE " + QuoteIdentifier(name_) + " ADD COLUMN " + def);
    // The default is for rows added later; rows already there hold no value, as in Jet.
    if (!field.DefaultValue.IsNull()) {
      db_->Execute("UPDATE " + QuoteIdentifier(name_) + " SET " + QuoteIdentifier(field.Name) + " = NULL");
    }
    db_->ExecuteScript("RELEASE tb_append");
  } catch (...) {
    db_->ExecuteScript("ROLLBACK TO tb_append; RELEASE tb_append");
    throw;
  }
}

void TableDef::Delete(std::string_view name) {
  // Throws for an unknown column and otherwise gives the name as stored. SQLite itself refuses to
  // drop a column that belongs to the primary key or an index.
  const FieldDef f = Field(name);
  db_->ExecuteScript("ALTER TABLE " + QuoteIdentifier(name_) + " DROP COLUMN " + QuoteIdentifier(f.Name));
}

void TableDef::Rename(std::string_view from, std::string_view to) {
  const FieldDef f = Field(from);
  if (!IsIdentifier(to)) throw DaoError(kSyntaxError, "Invalid field name '" + std::string(to) + "'.");
  db_->ExecuteScript("ALTER TABLE " + QuoteIdentifier(name_) + " RENAME COLUMN " +
                     QuoteIdentifier(f.Name) + " TO " + QuoteIdentifier(to));
}

// SQLite has no command to move a column, so the table is built anew: its definitions are split
// and reordered, a second table is created from them, the rows are copied, the old table is
// dropped and the new one takes its name.
void TableDef::SetOrdinalPosition(std::string_view name, int position) {
  const FieldDef moving = Field(name);
  const std::string createSql =
      db_->Scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", {Value(name_)}).AsText();
  std::vector<std::string> defs = SplitDefinitions(createSql);
  std::vector<std::string> columns, constraints;
  std::string movingDef;
  for (const std::string& d : defs) {
    if (IsTableConstraint(d)) constraints.push_back(d);
    else if (Lower(DefinitionName(d)) == Lower(moving.Name)) movingDef = d;
    else columns.push_back(d);
  }
  if (movingDef.empty()) throw DaoError(kItemNotFound, "Item not found in this collection.");
  // The moving column is not in the list, so position is its final index. With A, B, C and D,
  // moving D to 1 turns A, B, C into A, D, B, C; a position of 99 becomes 3, the last place.
  position = std::clamp(position, 0, static_cast<int>(columns.size()));
  columns.insert(columns.begin() + position, movingDef);
  // Nothing has been written up to here, so an unchanged place costs no rebuild.
  if (moving.OrdinalPosition == position) return;

  std::string list, names;
  for (const std::string& c : columns) {
    list += (list.empty() ? "" : ", ") + c;
    names += (names.empty() ? "" : ", ") + QuoteIdentifier(DefinitionName(c));
  }
  for (const std::string& c : constraints) list += ", " + c;

  std::vector<std::string> indexes;
  {
    // Read before the drop, which removes the indexes with the table. Those without SQL text
    // belong to PRIMARY KEY and UNIQUE clauses and come back with the definitions. The block ends
    // the statement, because an open read would make DROP TABLE fail as locked.
    Statement st(*db_, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL");
    const std::vector<Value> tableName{Value(name_)};
    st.Bind(tableName);
    while (st.Step()) indexes.push_back(st.Column(0).AsText());
  }
  const std::string table = QuoteIdentifier(name_);
  db_->ExecuteScript("SAVEPOINT tb_reorder");
  try {
    db_->ExecuteScript("CREATE TABLE \"_tb_reorder\" (" + list + ")");
    // Naming the columns on both sides pairs them by name, since their order now differs between
    // the tables.
    db_->ExecuteScript("INSERT INTO \"_tb_reorder\" (" + names + ") SELECT " + names + " FROM " + table);
    db_->ExecuteScript("DROP TABLE " + table);
    db_->ExecuteScript("ALTER TABLE \"_tb_reorder\" RENAME TO " + table);
    // Has to wait for the rename, because the saved texts refer to the table by its own name.
    for (const std::string& sql : indexes) db_->ExecuteScript(sql);
    db_->ExecuteScript("RELEASE tb_reorder");
  } catch (...) {
    db_->ExecuteScript("ROLLBACK TO tb_reorder; RELEASE tb_reorder");
    throw;
  }
}

}  // namespace tb::dao
