#include "songdb/database_export.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "core/folder_scans.h"
#include "core/cp1252.h"
#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "platform/dao/database.h"
#include "platform/os/files.h"
#include "songdb/import_events.h"
#include "songdb/song_file_info.h"
#include "songdb/song_tables.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

std::string Without(std::string value, const std::string& separator) {
  if (separator.empty()) return value;
  for (size_t at = value.find(separator); at != std::string::npos; at = value.find(separator, at)) {
    value.erase(at, separator.size());
  }
  return value;
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(',', start)) != std::string::npos; start = at + 1) pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// The last piece of a path, whichever separator an older row used.
std::string FileNameOf(const std::string& path) {
  const size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string WithoutExtension(const std::string& path) { return path.substr(0, path.size() - std::min<size_t>(path.size(), 4)); }

// Every "255" (a channel with nothing stored) becomes an empty entry.
std::string ChannelList(const dao::Value& value, size_t from, bool minusOne) {
  const std::string codes = ChannelCodes(value, from + 16).substr(from, 16);
  std::vector<std::string> entries = SplitCommas(ChannelFieldToList(codes, minusOne));
  std::string list;
  for (size_t i = 0; i < entries.size(); ++i) list += (i ? "," : "") + (entries[i] == "255" ? std::string() : entries[i]);
  return list;
}

std::string Text(const dao::Recordset& rs, const char* name) {
  return rs.Fields(name).TextOrEmpty();
}

// Copies of one export: a file name given to one source folder; another folder's file of
// that name gets the name with its folder's digest, so neither copy replaces the other.
class CopyNames {
 public:
  std::string For(const std::string& path) {
    const std::string name = FileNameOf(path);
    const std::string folder = path.substr(0, path.size() - name.size());
    const auto [it, fresh] = owners_.emplace(name, folder);
    if (fresh || it->second == folder) return name;
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    return stem + "_" + MD5HexString(folder).substr(0, 8) + (dot == std::string::npos ? "" : name.substr(dot));
  }

 private:
  std::map<std::string, std::string> owners_;  // file name -> the folder whose file has it
};

void Copy(const std::string& from, const std::string& to) {
  if (!os::CopyFileAtomic(from, to)) throw std::runtime_error("cannot copy " + from);
}

}  // namespace

std::string ChannelFieldToList(const std::string& field, bool minusOne) {
  std::string list;
  for (size_t i = 0; i < field.size(); ++i) {
    int code = static_cast<unsigned char>(field[i]);
    if (minusOne && code >= 1 && code <= 254) --code;
    list += (i ? "," : "") + std::to_string(code);
  }
  return list;
}

std::string ZeroChannelsOff(const std::string& list, const std::string& channelsOff) {
  if (list.empty() || channelsOff.empty()) return list;
  std::set<long> off;
  for (const std::string& c : SplitCommas(channelsOff)) off.insert(std::strtol(c.c_str(), nullptr, 10));
  std::vector<std::string> entries = SplitCommas(list);
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + (off.count(long(i) + 1) ? std::string("0") : entries[i]);
  return out;
}

std::string ExportSongDatabase(const std::string& databasePath, const std::string& separator,
                               const std::string& exportPath, std::string& targetFolder, bool mobile,
                               std::vector<std::string>* skipped) {
  const std::string& sep = separator;
  std::string folderName;
  if (!mobile) folderName = GetLastFolderName(targetFolder);
  std::string text;
  bool complete = true;
  try {
    const std::shared_ptr<dao::Database> db = dao::Database::Open(databasePath, true);
    dao::Recordset rs = db->OpenRecordset(
        "SELECT SongList,Title,Interpreter,File,Author,Type,Tempo,TempoP,Transpose,ChOff,Volume,Karaoke,TrackVol,"
        "TrackPan,TrackRev,TrackCho,TrackPCG,trackBANK,Media,TextFile FROM Songs");
    const int64_t count = rs.RecordCount();
    if (count == 0) return {};
    ImportStopRequested = false;
    CopyNames copies;
    for (int64_t i = 1; !rs.Eof(); rs.MoveNext(), ++i) {
      QCoreApplication::processEvents();
      if (ImportStopRequested) {
        complete = false;
        break;
      }
      const std::string file = Without(Text(rs, "File"), sep);
      try {
        if (rs.Fields("SongList").IsNull() || rs.Fields("File").IsNull() || rs.Fields("Type").IsNull()) {
          throw std::runtime_error("no list, file or type");
        }
        const std::string list = Without(Text(rs, "SongList"), sep);
        char listNumber[16];
        std::snprintf(listNumber, sizeof listNumber, "list%02lld\\", static_cast<long long>(rs.Fields("SongList").AsLong()));
        std::string type = AsciiUpper(Utf8Left(Without(Text(rs, "Type"), sep), 3));
        type.resize(3, ' ');
        const bool midi = type == "MID" || type == "KAR";
        const std::string tempo = rs.Fields("Tempo").IsNull() ? "1" : Without(Text(rs, "Tempo"), sep);
        std::string percent = "100";
        if (!rs.Fields("TempoP").IsNull()) {
          const double tempoP = rs.Fields("TempoP").AsDouble();
          const double bpm = std::strtod(tempo.c_str(), nullptr);
          // A MIDI row of no tempo of its own plays at its speed: 100 %.
          if (!midi) percent = Without(std::to_string(static_cast<long long>(std::floor(tempoP))), sep);
          else if (bpm > 0) percent = std::to_string(static_cast<long long>(std::floor(100 * tempoP / bpm)));
        }
        std::string channels[7];
        if (midi) {
          channels[0] = ZeroChannelsOff(ChannelList(rs.Fields("TrackVol"), 0, false), Without(Text(rs, "ChOff"), sep));
          channels[1] = ChannelList(rs.Fields("TrackPan"), 0, false);
          channels[2] = ChannelList(rs.Fields("TrackRev"), 0, false);
          channels[3] = ChannelList(rs.Fields("TrackCho"), 0, false);
          channels[4] = ChannelList(rs.Fields("TrackPCG"), 0, true);
          channels[5] = ChannelList(rs.Fields("trackBANK"), 0, true);
          channels[6] = ChannelList(rs.Fields("trackBANK"), 16, true);
        }
        const std::string media = Without(Text(rs, "Media"), sep), textFile = Without(Text(rs, "TextFile"), sep);
        const std::string mediaType = UpperLastThree(media);
        std::string linked;
        if (mediaType == "PDF" || mediaType == "JPG" || mediaType == "BMP" || mediaType == "GIF") linked = media;
        else if (UpperLastThree(textFile) == "TXT") linked = textFile;
        const std::string title = CleanCsvField(Without(Text(rs, "Title"), sep), "");
        std::string songPath = file;
        std::string copyName = mobile ? FileNameOf(file) : copies.For(file);
        std::string field5 = CleanCsvField((mobile ? std::string(listNumber) : folderName + "\\") + copyName, "");
        if (mobile && type == "YTB") {
          songPath = Paths().TempFolderPath + "/" + title + ".ytb";
          field5 = listNumber + FileNameOf(songPath);
        }
        const std::string field19 =
            linked.empty() ? "" : CleanCsvField((mobile ? std::string("list99\\") : folderName + "\\") + FileNameOf(linked), "");
        const std::string karaoke = Text(rs, "Karaoke").find_first_of("kK") != std::string::npos ? "Y" : "N";
        emit songdb::ImportEventsHub().WaitInfoShown(std::to_string(i) + "/" + std::to_string(count) + ": " + field5);
        std::error_code ec;
        if (!fs::is_regular_file(songPath, ec)) continue;
        if (!mobile) {
          const std::string target = targetFolder + "/";
          Copy(songPath, target + copyName);
          if (type == "CDG" && fs::is_regular_file(WithoutExtension(songPath) + ".cdg", ec)) {
            Copy(WithoutExtension(songPath) + ".cdg", target + WithoutExtension(copyName) + ".cdg");
          }
          if (!linked.empty() && fs::is_regular_file(linked, ec)) Copy(linked, target + FileNameOf(linked));
        }
        const std::string fields[19] = {list,
                                        title,
                                        CleanCsvField(Without(Text(rs, "Interpreter"), sep), ""),
                                        CleanCsvField(Without(Text(rs, "Author"), sep), ""),
                                        field5,
                                        karaoke,
                                        type,
                                        tempo,
                                        percent,
                                        rs.Fields("Transpose").IsNull() ? "0" : Without(Text(rs, "Transpose"), sep),
                                        rs.Fields("Volume").IsNull() ? "100" : Without(Text(rs, "Volume"), sep),
                                        channels[0], channels[1], channels[2], channels[3], channels[4], channels[5],
                                        channels[6], field19};
        std::string line;
        for (int f = 0; f < 19; ++f) line += (f ? sep : "") + fields[f];
        text += Utf8ToCp1252(line) + "\r\n";
      } catch (const std::exception& error) {
        if (skipped) skipped->push_back(file + ": " + error.what());
      }
    }
  } catch (const std::exception&) {
    ImportStopRequested = false;
    return {};
  }
  ImportStopRequested = false;
  if (!os::WriteFileAtomic(exportPath, text)) return {};
  return complete ? exportPath : std::string();
}

}  // namespace tb
