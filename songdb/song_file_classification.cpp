/*
 * Fills the shared song record from a path: the extension picks the type code and the reader, and
 * the reader or a fixed default supplies the rest. The record is emptied first, and later steps
 * overwrite earlier ones, so the multitrack type and the "db" status win over what the extension
 * gave. Callers must take what they need before the next classification.
 */
#include "songdb/song_file_classification.h"

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "songdb/audio_file_info.h"
#include "songdb/import_events.h"
#include "songdb/midi_file_info.h"
#include "songdb/song_file_info.h"
#include "songdb/web_video_link.h"

namespace tb {
namespace {

using E = SongFileInfoRecord;

void SetOk(const char* karaoke) {
  SongFileInfo()[E::kStatus] = "ok";
  SongFileInfo()[E::kKaraoke] = karaoke;
  SongFileInfo()[E::kTempo].clear();
}

// A karaoke song packed as MP3 or WAV, with its CD+G entry when it has one.
void ReadZipKaraoke(const std::string& path) {
  SongFileInfoRecord& info = SongFileInfo();
  archive::Archive zip;
  // An archive that cannot be opened leaves the status empty, as does one without an audio entry.
  if (!zip.Open(path, "")) return;
  std::string audio;
  for (int32_t i = 0; i < zip.Count() && audio.empty(); ++i) {
    bool folder = false;
    const std::string name = zip.Name(i, &folder);
    const std::string e3 = UpperLastThree(name);
    if (e3 == "MP3" || (e3 == "WAV" && !folder)) {
      audio = name;
      info[E::kType] = e3;
      info[E::kKaraoke] = "N";
      // The last four characters go: "Volare.mp3" becomes "Volare-ZIP". The minimum covers a name
      // shorter than that.
      info[E::kTitle] = name.substr(0, name.size() - std::min<size_t>(name.size(), 4)) + "-ZIP";
      info[E::kStatus] = "ok";
    }
  }
  if (audio.empty()) return;
  // Compared in lower case, so "Song.MP3" finds "SONG.CDG". A second pass from the start makes the
  // order of the entries irrelevant.
  const std::string cdg = AsciiLower(audio.substr(0, audio.size() - 3) + "cdg");
  for (int32_t i = 0; i < zip.Count(); ++i) {
    bool folder = false;
    if (AsciiLower(zip.Name(i, &folder)) == cdg) {
      info[E::kKaraoke] = "Y";
      info[E::kType] = "CDG";
      break;
    }
  }
}

// A stored song of the same file name, in whatever folder: its last path component equal.
bool IsStored(dao::Database& db, const std::string& path) {
  const std::string name = GetFileNameFromPath(path, true);
  // The slash in the second test keeps "a.mid" from matching "/music/xa.mid". Comparing with
  // substr instead of LIKE lets % and _ in a file name stand for themselves.
  return !db.Scalar("SELECT ID FROM Songs WHERE File = ?1 OR substr(File, -length(?2)) = ?2 LIMIT 1",
                    {dao::Value(name), dao::Value("/" + name)})
              .IsNull();
}

}  // namespace

void Check(const std::string& path, bool fromExternal, const ClassifyOptions& options) {
  SongFileInfoRecord& info = SongFileInfo();
  info.reset();
  if (!fromExternal) emit songdb::ImportEventsHub().WaitInfoShown(path);
  const bool groove = !fromExternal && options.groove;
  // Four characters are needed for "midi", whose last three are "IDI".
  const std::string e3 = UpperLastThree(path), e4 = AsciiUpper(path.substr(path.size() - std::min<size_t>(path.size(), 4)));
  if (e3 == "MID" || e3 == "KAR" || e4 == "MIDI") {
    info[E::kType] = groove ? "MGV" : (e4 == "MIDI" ? "MID" : e3);
    ReadMidiFileInfo(path, fromExternal);
  }
  if (e3 == "MP3" || e3 == "CDG" || e3 == "WAV" || e3 == "WMA") {
    info[E::kType] = e3;
    ReadAudioFileInfo(path, {options.quickImport, false, options.mp3ReadAhead}, fromExternal);
    // Set after the reader, so the record holds the plain extension while the tags are read.
    if (groove) info[E::kType] = "AGV";
  }
  if (e3 == "TMT") {
    info[E::kType] = "TMT";
    ReadMultitrackFileInfo(path);
  }
  if (e3 == "MPG" || e3 == "AVI" || e3 == "MP4" || e3 == "FLV" || e3 == "WMV") {
    info[E::kType] = e3;
    ReadVideoFileInfo();
  }
  if (e3 == "TXT" || e3 == "RTF") {
    info[E::kType] = e3;
    SetOk("Y");
  }
  if (e3 == "JPG" || e3 == "BMP" || e3 == "GIF" || e3 == "PDF") {
    info[E::kType] = e3;
    SetOk("N");
  }
  if (e3 == "YTB") {
    info[E::kType] = "YTB";
    SetOk("Y");
    info[E::kTitle] = ReadYoutubeSongInfo(path, 1);
    info[E::kInterpreter] = ReadYoutubeSongInfo(path, 2);
    info[E::kAuthor] = ReadYoutubeSongInfo(path, 3);
  }
  if (e3 == "ZIP") {
    ReadZipKaraoke(path);
    if (groove) info[E::kType] = "AGV";
  }
  if (options.multitrackImport) {
    info[E::kType] = "TMT";
    info[E::kTitle] = GetFolderName(Utf8Left(path, 255), false);
  }
  // Comes last so that "db" replaces the reader's status. The cheap conditions stand first: the
  // query runs only when they hold, and a null database is not dereferenced.
  if (!fromExternal && options.duplicateCheck && options.database && IsStored(*options.database, path)) {
    info[E::kStatus] = "db";
    ImportReports().AddExisting(path);
  }
}

}  // namespace tb
