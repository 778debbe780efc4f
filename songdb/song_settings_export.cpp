#include "songdb/song_settings_export.h"

#include <QCoreApplication>

#include <filesystem>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/folder_scans.h"
#include "core/named_paths.h"
#include "core/text_helpers.h"
#include "platform/dao/database.h"
#include "platform/os/files.h"
#include "songdb/song_settings_file.h"
#include "songdb/song_tables.h"

namespace tb {
namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string Text(const dao::Recordset& rs, const char* name) {
  return rs.Fields(name).TextOrEmpty();
}

bool Defaults(const SongSettingsRecord& r) {
  const SongSettingsRecord d;
  return r.transpose == d.transpose && r.tempo == d.tempo && r.volume == d.volume && r.channelVolumes == d.channelVolumes &&
         r.programs == d.programs && r.pans == d.pans && r.reverbs == d.reverbs && r.choruses == d.choruses &&
         r.linkedFile.empty();
}

}  // namespace

int32_t ExportSongDatabaseLinked(dao::Database& db, const dbw::SqlQuery& filter) {
  dao::Recordset rs = db.OpenRecordset(
      "SELECT SongList,Title,Interpreter,File,Author,Type,Tempo,TempoP,Transpose,ChOff,Volume,Karaoke,TrackVol,TrackPan,"
      "TrackRev,TrackCho,TrackPCG,trackBANK,Media,TextFile FROM Songs" + filter.text, filter.params);
  int32_t count = 0;
  ImportStopRequested = false;
  SongSettingsFileNames full, older;
  try {
    for (; !rs.Eof(); rs.MoveNext()) {
      QCoreApplication::processEvents();
      if (ImportStopRequested) break;
      if (rs.Fields("File").IsNull() || rs.Fields("SongList").IsNull()) break;
      const std::string file = rs.Fields("File").AsText();
      const std::string type = AsciiUpper(Utf8Left(Text(rs, "Type"), 3));
      StoredSongSettings s;
      s.midiOrKar = type == "MID" || type == "KAR";
      s.transposition = int(rs.Fields("Transpose").IsNull() ? 0 : rs.Fields("Transpose").AsLong());
      if (!rs.Fields("TempoP").IsNull()) s.TempoP = rs.Fields("TempoP").AsDouble();
      // A MIDI row of no tempo of its own plays at 100 %.
      s.Tempo = rs.Fields("Tempo").IsNull() ? 1 : rs.Fields("Tempo").AsDouble();
      if (!rs.Fields("Volume").IsNull()) s.volume = int(rs.Fields("Volume").AsLong());
      s.ChOff = Text(rs, "ChOff");
      if (s.midiOrKar) {
        s.TrackVol = ChannelCodes(rs.Fields("TrackVol"), 16);
        s.TrackPan = ChannelCodes(rs.Fields("TrackPan"), 16);
        s.TrackRev = ChannelCodes(rs.Fields("TrackRev"), 16);
        s.TrackCho = ChannelCodes(rs.Fields("TrackCho"), 16);
        s.TrackPCG = ChannelCodes(rs.Fields("TrackPCG"), 16);
        s.trackBANK = ChannelCodes(rs.Fields("trackBANK"), 32);
      }
      // Only a linked file that is there goes along.
      if (Exists(Text(rs, "Media"))) s.linkedMedia = Text(rs, "Media");
      if (Exists(Text(rs, "TextFile"))) s.linkedText = Text(rs, "TextFile");
      const SongSettingsRecord record = SongSettingsFromStored(s);
      if (Defaults(record)) continue;
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, "_%02lld", static_cast<long long>(rs.Fields("SongList").AsLong()));
      WriteSongSettingsFile(file, suffix, Paths().TempFolderPath, false, record, full);
      WriteSongSettingsFile(file, suffix, Paths().TempFolderPath + "/compat", true, record, older);
      ++count;
    }
  } catch (const std::exception&) {
  }
  ImportStopRequested = false;
  return count;
}

std::string SaveSongListsConfig(const std::array<SongListConfigEntry, 40>& lists) {
  std::string bytes;
  for (const SongListConfigEntry& list : lists) {
    std::string name = Utf8ToCp1252(Utf8Left(list.name, 64));
    name.resize(64, ' ');
    bytes += name;
    for (const bool flag : {list.stop, list.melodyOff}) bytes += flag ? std::string("\xFF\xFF", 2) : std::string(2, '\0');
    bytes += std::string(4, '\0');
  }
  const std::string path = Paths().TempFolderPath + "/songlists.cfg";
  if (!os::WriteFileAtomic(path, bytes)) throw std::system_error(errno, std::generic_category(), "cannot write " + path);
  return path;
}

}  // namespace tb
