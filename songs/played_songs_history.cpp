/*
 * Keeps a readable log, a list of records and a comma-separated royalty list of the songs played,
 * and saves them to three files. A starting song gets its log line at once, but its royalty line
 * waits without a duration until the next start, or the end of the program, gives the elapsed
 * time. LogPlayedSong therefore closes the line of the song before, then sets the new start tick
 * and pending line. ResetRoyaltyList writes the headers the log and the royalty list begin with.
 */
#include "songs/played_songs_history.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <mutex>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/player_interfaces.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

constexpr size_t kFieldLength = 64;
constexpr int64_t kShortestRoyaltyMs = 5000;
const char* const kNoAuthor = "No auth.";
const char* const kRoyaltyHeader = "Titolo,Autore,Compositore,Performer,Durata\r\n";

std::string TimeText() {
  return QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
}

// A royalty field: cleaned of quotes, line breaks and commas, then cut.
std::string RoyaltyField(const std::string& text) { return Utf8Left(CleanCsvField(text, ","), kFieldLength); }
// A record field keeps its commas.
std::string RecordField(const std::string& text) { return CleanCsvField(text, ""); }

void AddLogLine(const std::string& author, const std::string& title) {
  History().PlayedSongsLog += TimeText() + "\t - " + author + "\t\t\t" + Utf8Left(title, kFieldLength) + "\r\n";
}

// The song before leaves its royalty line when it ran more than 5 s.
void ClosePendingRoyaltyLine() {
  PlayedSongs& log = PlayedSongLog();
  // 0 means that no song is being timed. Tick and pending line are left as they are here, so a
  // caller must replace or clear them, or the next call would add the line twice.
  if (log.RoyaltyStartTick <= 0) return;
  const int64_t elapsed = GetTickCount() - log.RoyaltyStartTick;
  // Exactly 5000 ms gives no line. The seconds are cut, not rounded: 125500 ms becomes 125.
  if (elapsed > kShortestRoyaltyMs && Utf8Length(log.PendingRoyaltyLine) > 3) {
    log.RoyaltyList += log.PendingRoyaltyLine + std::to_string(elapsed / 1000) + "\r\n";
  }
}

}  // namespace

PlayedSongsHistory& History() {
  static PlayedSongsHistory history;
  return history;
}
// A program reset leaves both texts empty, without the log's header.
const ProgramStateReset kHistoryReset("History", [] { History().reset(); });

std::string LogPlayedSong(const std::string& title, const std::string& author, const std::string& performer) {
  SongSettings& song = CurrentSongSettings();
  PlayedSongs& log = PlayedSongLog();
  std::string authorField = author.empty() ? kNoAuthor : author;
  // Stored in the shared song settings before the fallback below reads them.
  if (!performer.empty()) song.Interpreter = performer;
  // A name counts from three characters on: without an author, the interpreter "Al" leaves "No
  // auth.", while "Ann" gives "Ann*", the star marking an interpreter in the author's place.
  if (Utf8Length(song.Author) > 2) {
    authorField = song.Author;
  } else if (Utf8Length(song.Interpreter) > 2) {
    authorField = song.Interpreter + "*";
  }
  // Must come before the tick and the pending line are overwritten, since it still needs those of
  // the song before.
  ClosePendingRoyaltyLine();
  // A preview is no performance: the song before it ends there, and no line is added.
  if (Ui().PreviewStartPending) {
    // Used up here, so the next start counts as a performance again.
    Ui().PreviewStartPending = false;
    log.RoyaltyStartTick = 0;
    log.PendingRoyaltyLine.clear();
    return author;
  }
  log.RoyaltyStartTick = GetTickCount();

  if (title.empty()) {
    const SongEntry& entry = CurrentSongSlot();
    std::string royaltyTitle;
    // Outside the database the log takes the title on display and "No auth.", even if the settings
    // name an author; the royalty line below does use that author.
    if (entry.Id < 1) {
      royaltyTitle = Ui().LabelTitleCaption;
      AddLogLine(kNoAuthor, royaltyTitle);
    } else {
      royaltyTitle = entry.Title;
      AddLogLine(authorField, royaltyTitle);
    }
    // The composer between the double commas stays empty, and the last comma waits for the
    // duration.
    log.PendingRoyaltyLine = RoyaltyField(royaltyTitle) + "," + RoyaltyField(authorField) + ",," +
                             RoyaltyField(song.Interpreter) + ",";
    // Only the loaded song gets a record; texts given by the caller add none.
    AppendHistoryRecord();
  } else {
    const std::string given = author.empty() ? kNoAuthor : author;
    AddLogLine(given, RoyaltyField(title));
    log.PendingRoyaltyLine = RoyaltyField(title) + "," + RoyaltyField(given) + ",," + RoyaltyField(performer) + ",";
  }
  if (Settings().Siaesavetipo == 1) FlushHistoryFiles();
  return title.empty() || !author.empty() ? author : kNoAuthor;
}

void AppendHistoryRecord() {
  std::string& records = History().HistoryRecords;
  // The line break goes before a record, so the list never ends in one.
  if (records.size() > 1) records += "\r\n";
  SongEntry& entry = CurrentSongSlot();
  // entry is the shared slot itself, so the title, type and key filled in here stay there for
  // later readers.
  if (entry.Id == 0) {
    entry.Title = Utf8Left(GetFileNameFromPath(entry.File, false), kFieldLength);
    entry.Type = AsciiUpper(GetFileExtension(entry.File).substr(0, 3));
    int kind = kNoSong;
    int32_t transposition = 0;
    {
      std::lock_guard lock(EngineMutex());
      kind = Song().SongKind;
      transposition = Song().Transpose;
    }
    // The audio key lives with the audio mixer; before it is there audio songs have key 0.
    const int32_t audioKey = AudioPlayerSideSlot.Registered() ? AudioSide().AudioKey() : 0;
    entry.Extra = kind == kMidiSong ? transposition : audioKey;
  }
  std::string type = AsciiUpper(entry.Type);
  // Padded to three characters, so an empty type becomes three spaces; a longer one is not cut.
  type.resize(std::max<size_t>(type.size(), 3), ' ');
  // Only karaoke files carry the karaoke flag: the entry keeps no flag of its own.
  const bool karaoke = type == "KAR";
  // Texts are cleaned first and cut afterwards, so removed characters do not use up the length.
  // The file's path is cleaned but never cut.
  records += std::to_string(entry.Id) + ",\"" + Utf8Left(RecordField(entry.SecondText), kFieldLength) + "\"," +
             (karaoke ? "#TRUE#" : "#FALSE#") + ",\"" + Utf8Left(RecordField(entry.Title), kFieldLength) +
             "\",\"" + RecordField(entry.File) + "\",\"" + type + "\"," + std::to_string(entry.Extra);
}

void FlushHistoryFiles() {
  const NamedPaths& p = Paths();
  const PlayedSongsHistory& h = History();
  const std::string& royalties = PlayedSongLog().RoyaltyList;
  // The texts stay in memory after a save, so a file that could not be written gets everything at
  // the next flush.
  if (h.PlayedSongsLog.size() > 80) SaveTextFile(p.HistoryTextPath, h.PlayedSongsLog, false);
  if (h.HistoryRecords.size() > 10) SaveTextFile(p.HistoryListPath, h.HistoryRecords, false);
  if (royalties.size() > 10) SaveTextFile(p.HistoryCsvPath, royalties, false);
}

void FinishHistory() {
  ClosePendingRoyaltyLine();
  PlayedSongs& log = PlayedSongLog();
  // Cleared once the line is closed, so a second call adds nothing.
  log.PendingRoyaltyLine.clear();
  log.RoyaltyStartTick = 0;
  FlushHistoryFiles();
}

void ResetRoyaltyList() {
  const QLocale system = QLocale::system();
  History().PlayedSongsLog = "------------SIAE LIST  (Date)" +
                             system.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString() +
                             " (Time)" + TimeText() + "----------------\r\n\r\n";
  History().HistoryRecords.clear();
  PlayedSongLog().RoyaltyList = kRoyaltyHeader;
}

}  // namespace tb
