#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dao/database.h"

namespace tb {

// The three marks of a song's Karaoke text: "K" (or an older "Y" first), "F" and "+".
struct SongMarks {
  bool Karaoke = false;
  bool Favourite = false;
  bool Mp3Plus = false;
  bool operator==(const SongMarks&) const = default;
};
SongMarks ReadSongMarks(std::string_view flags);
// The marks that are on, "K", "F", "+" in that order, joined by ","; anything else is dropped.
std::string SongMarksText(const SongMarks& marks);

// The columns of one Songs row that the quick edit shows and saves. An empty text read from
// the row means "not stored": the window keeps its own text there.
struct QuickEditRecord {
  std::string Title, Interpreter, Author, File, Key, Genre, Media, TextFile;
  int32_t SongList = 0;  // 1 to 40; 0 none
  SongMarks Marks;
};
std::optional<QuickEditRecord> LoadSongRecord(dao::Database& db, int64_t id);
// Every column in one transaction with the values bound: a failure keeps none of them. The
// song file is written only when it was chosen anew; the key and genre lose their apostrophes.
// Gives whether a row was changed.
bool SaveQuickEditRecord(dao::Database& db, int64_t id, const QuickEditRecord& record, bool fileChosen);
// The Songs row and its Locatori rows, as one; no file is touched.
void DeleteSongRecord(dao::Database& db, int64_t id);
// A new row with every setting of the song (its list replaced when list is not 0) and a copy
// of its locators; the files are shared, not copied. Gives the new ID, 0 when there is no row.
int64_t DuplicateSongRecord(dao::Database& db, int64_t id, int32_t list);

std::string WithoutApostrophes(std::string_view text);
// A booking entry's own key shift from its box: the number at the start (0 when none),
// within -12 to +12, taken to the nearest whole number with halves to even.
int32_t KeyTransposeValue(std::string_view text);
// A linked text file the song can hold: a TXT must stay below 65535 bytes; an RTF may be any size.
bool TextLinkAccepted(const std::string& path, uint64_t size);

}  // namespace tb
