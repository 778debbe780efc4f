#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb::dao {
class Database;
}

namespace tb {

// One entry line of an outside karaoke player's playlist (.vpl).
struct VplEntry {
  std::string Title, File;
  int64_t Order = 0;
  int64_t ChannelMask = 0;  // bit n-1: channel n muted
  int64_t Field5 = 0;
  float TempoFactor = 0;
  int64_t Transpose = 0;
  int64_t Volume = 0;
};

// The playlist as its player writes it: Windows-1252 lines ended by CR (an LF after it
// dropped), two header lines, then "title;file;order;mask;n;tempo factor;transpose;volume"
// lines. Nothing when the file holds no entry line (fewer than four CR-separated pieces);
// a malformed line ends the reading with the entries before it.
std::optional<std::vector<VplEntry>> ReadVplPlaylist(const std::string& path);
std::optional<std::vector<VplEntry>> ParseVplPlaylist(const std::string& bytes);

// The entries whose file exists and reads as MIDI become rows of list (1 to 40); the others
// are named in the invalid-file report. The number of rows added.
int64_t ImportVplEntries(dao::Database& db, const std::vector<VplEntry>& entries, int list);

}  // namespace tb
