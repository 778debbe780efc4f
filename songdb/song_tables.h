#pragma once
#include <string>

#include "platform/dao/dao_value.h"

namespace tb {

// The installed template beside the working copy: "Database/TB6.tb6protmp".
std::string TemplateDatabasePath();
// A new song database with our tables (Songs, Locatori, SongList, SAMPLES), created from
// res/db/schema.sql beside the program. DaoError when the file exists or the schema fails.
void CreateSongDatabase(const std::string& path);
// A column's definition as res/db/schema.sql declares it ("MD5 TEXT(32) DEFAULT '0...'"), for
// adding it to an older file with the shipped type, collation and default. DaoError when the
// schema cannot be read or lacks the column.
std::string ShippedColumnDefinition(const std::string& table, const std::string& column);
// The build is the installation: the template and the working copy are made from the
// schema when they are missing. An existing file is never touched.
void EnsureShippedDatabases();
// A song database: a sound SQLite file with a Songs table. DaoError otherwise (3024, 3343,
// 3049, or 3078 for a database without our table).
void CheckSongDatabaseFile(const std::string& path);

// The bytes of a byte-coded column (per-channel strings, drum maps, extras) cut or filled to
// width. Null, an empty value and the missing tail of a short one read as 255, "not stored".
// A text (a row written by an older writer) gives its characters' Windows-1252 codes.
std::string ChannelCodes(const dao::Value& value, size_t width);
// The key of Extra1: "-" for four bytes 255 (no key stored), else its characters as text.
std::string KeyText(const dao::Value& extra1);

}  // namespace tb
