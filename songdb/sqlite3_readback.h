#pragma once
// For tests only: what a database file holds, as the sqlite3 tool reads it back.
#include <cstdio>
#include <memory>
#include <string>

namespace tb::testing {

// The rows of one query, a line each, without the last line end.
inline std::string Sqlite3(const std::string& db, const std::string& sql) {
  const std::string cmd = "sqlite3 '" + db + "' \"" + sql + "\"";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[256];
  while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace tb::testing
