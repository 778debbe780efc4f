/*
 * Turns the bytes of a playlist into entries and the entries into song rows of one list. Parsing
 * looks only at the text; whether a song file exists and reads as MIDI is settled during the
 * import, one entry at a time, through the shared SongFileInfo record that ReadMidiFileInfo fills.
 * Title, order, transpose and volume come from the playlist, while artist, karaoke flag and tempo
 * come from the MIDI file.
 */
#include "songdb/vpl_playlist.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

#include "core/cp1252.h"
#include "platform/dao/database.h"
#include "platform/os/input_file.h"
#include "songdb/midi_file_info.h"
#include "songdb/song_file_info.h"
#include "songdb/song_record_insertion.h"

namespace tb {
namespace {

// A playlist of thousands of songs is a few hundred kilobytes.
constexpr size_t kLargestPlaylist = 16 * 1024 * 1024;

// Empty pieces are kept, so fields hold their positions: "a;;b" gives "a", "" and "b". A text
// without the separator gives one piece.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1) pieces.push_back(text.substr(start, end - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string Unquoted(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return Cp1252ToUtf8(text);
}

// The whole field must be a number, apart from spaces around it: " +12 " gives 12, while "12x", an
// empty field and a value beyond 64 bits give nothing. The plus is skipped by hand because
// from_chars does not accept it.
std::optional<int64_t> WholeNumber(const std::string& field) {
  const size_t first = field.find_first_not_of(' '), last = field.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* begin = field.data() + first + (field[first] == '+' ? 1 : 0);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(begin, field.data() + last + 1, value);
  if (error != std::errc() || end != field.data() + last + 1) return std::nullopt;
  return value;
}

// The number at the start, "." the decimal point, anything after it ignored; 0 for none.
float LeadingNumber(const std::string& field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  double value = 0;
  const auto result = std::from_chars(field.data() + first, field.data() + field.size(), value);
  // from_chars also reads "inf" and "nan", which are turned into 0 here.
  return result.ec == std::errc() && std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

std::string MaskToList(int64_t mask) {
  std::string list;
  for (int channel = 1; channel <= 16; ++channel) {
    // Bit 0 is channel 1, so a mask of 5 gives "1,3". Bits above the sixteenth are ignored.
    if (mask & (int64_t{1} << (channel - 1))) list += (list.empty() ? "" : ",") + std::to_string(channel);
  }
  return list;
}

}  // namespace

std::optional<std::vector<VplEntry>> ParseVplPlaylist(const std::string& bytes) {
  const std::vector<std::string> pieces = Split(bytes, '\r');
  // Two header lines, one entry and the piece after its closing CR make four.
  if (pieces.size() < 4) return std::nullopt;
  std::vector<VplEntry> entries;
  // The last piece is what follows the final CR, not a finished line, so it is left out.
  for (size_t i = 2; i + 1 < pieces.size(); ++i) {
    std::string line = pieces[i];
    // The LF of a CR LF pair ends up at the start of the next piece.
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    const std::vector<std::string> f = Split(line, ';');
    if (f.size() < 8) break;
    const auto order = WholeNumber(f[2]), mask = WholeNumber(f[3]), field5 = WholeNumber(f[4]),
               transpose = WholeNumber(f[6]), volume = WholeNumber(f[7]);
    // The tempo factor is not among these checks, since LeadingNumber gives 0 for an unreadable
    // one.
    if (!order || !mask || !field5 || !transpose || !volume) break;
    entries.push_back({Unquoted(f[0]), Unquoted(f[1]), *order, *mask, *field5, LeadingNumber(f[5]), *transpose, *volume});
  }
  return entries;
}

std::optional<std::vector<VplEntry>> ReadVplPlaylist(const std::string& path) {
  return ParseVplPlaylist(os::InputFile(path).Read(0, kLargestPlaylist));
}

int64_t ImportVplEntries(dao::Database& db, const std::vector<VplEntry>& entries, int list) {
  using E = SongFileInfoRecord;
  int64_t added = 0;
  for (const VplEntry& entry : entries) {
    std::error_code ec;
    // Clears what the previous entry left, so its values cannot pass for this song's.
    SongFileInfo().reset();
    // With the error code a path that cannot be examined counts as missing instead of throwing and
    // ending the import.
    if (!std::filesystem::is_regular_file(entry.File, ec)) {
      ImportReports().AddInvalid(entry.File);
      continue;
    }
    ReadMidiFileInfo(entry.File, false);
    const SongFileInfoRecord& info = SongFileInfo();
    if (info[E::kStatus] != "ok") continue;
    // Text without a number gives 0, and TempoP is then 0 as well. A tempo of 120 with a factor of
    // 1.5 gives 180.
    const int64_t tempo = std::atoll(info[E::kTempo].c_str());
    // The player's factor of the song's own tempo, kept within the 16 bits the row holds.
    const double tempoP = std::clamp(std::nearbyint(double(entry.TempoFactor) * double(tempo)), double(SHRT_MIN), double(SHRT_MAX));
    SongDataRow row;
    row.SongList = list;
    row.Title = entry.Title;
    row.Interpreter = info[E::kInterpreter];
    row.Karaoke = info[E::kKaraoke];
    row.Tempo = tempo;
    row.File = entry.File;
    row.Type = "MID";
    row.TempoP = static_cast<int64_t>(tempoP);
    row.ChOff = MaskToList(entry.ChannelMask);
    row.Transpose = entry.Transpose;
    row.Ordine = entry.Order;
    // A volume of 100 becomes 78, and 127 becomes 99.
    row.Volume = static_cast<int64_t>(std::nearbyint(double(entry.Volume) * 0.78));
    AddDataRow(db, row);
    ++added;
  }
  return added;
}

}  // namespace tb
