#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tb::dao {

// The rows of one table of an older Jet (3 or 4) database: its column names and each row's
// values as text, numbers in C-locale digits ("" for Null). Texts are UTF-8 from a Jet 4 file,
// and from a Jet 3 file the Windows-1252 bytes it stores (textBytes), NULs included.
struct JetTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  bool textBytes = false;
  // The column's place, -1 when the table has none of that name (any case).
  int IndexOf(const std::string& name) const;
};

// A Jet database file read through libmdb, never written; the passwords older versions set
// are not needed to read it. The file is read whole first (only a regular file opens).
class JetReader {
 public:
  // DaoError 3024 when the file is missing, 3343 when it is not a Jet database.
  explicit JetReader(const std::string& path);
  static JetReader FromBytes(std::string bytes);
  ~JetReader();
  JetReader(JetReader&&) noexcept;
  JetReader(const JetReader&) = delete;
  JetReader& operator=(const JetReader&) = delete;

  bool HasTable(const std::string& name) const;
  // DaoError 3078 when there is no such user table.
  JetTable ReadTable(const std::string& name) const;

 private:
  JetReader() = default;
  void OpenBytes();
  struct Handle;
  std::string bytes_;
  std::unique_ptr<Handle> handle_;
};

}  // namespace tb::dao
