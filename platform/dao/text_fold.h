#pragma once
#include <string>
#include <string_view>

struct sqlite3;

namespace tb::dao {

// The collation name every text column of ours carries: compares and sorts without regard
// to case or Latin accents, as Jet did ("été" = "ETE" = "Été").
inline constexpr const char* kFoldCollation = "TBFOLD";

// The comparison key of a UTF-8 text: Latin letters without case or accents, Greek and
// Cyrillic capitals made small; other characters, and bytes that are not UTF-8, unchanged.
std::string FoldText(std::string_view utf8);

// Registers the collation and a LIKE of the same folding (with an optional ESCAPE) on one
// connection. False when SQLite refuses.
bool RegisterTextFolding(sqlite3* db);
// What every connection of ours gets: SQLite's defensive mode (no writable schema, no
// journal switched off), a schema that is not trusted (views, triggers and schema
// expressions may call only harmless functions) and the folding above. A file from outside
// then runs nothing that is not plainly ours. False when SQLite refuses one of them.
bool SetUpConnection(sqlite3* db);

}  // namespace tb::dao
