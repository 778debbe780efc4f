#include "songs/media_index_file.h"

#include <cmath>

#include "core/cp1252.h"
#include "core/text_conversions.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"

namespace tb {
namespace {

constexpr size_t kMediaIndexFileLimit = 256u << 20;

// A line ends at its line feed; a carriage return before it is dropped, one anywhere else is
// the value's.
bool Quotable(std::string_view value) { return value.find_first_of("\"\n") == std::string_view::npos; }

// A value with a double quote is written bare, as Input # reads it back whole: no comma, no
// line feed, no space or tab at its ends and no quote in front.
bool WritableBare(std::string_view value) {
  return !value.empty() && value.find_first_of(",\n") == std::string_view::npos && value.front() != '"' &&
         TrimSpaces(value, " \t").size() == value.size();
}

bool Writable(std::string_view value) { return Quotable(value) || WritableBare(value); }

void AppendValue(std::string& out, std::string_view value) {
  const bool quoted = Quotable(value);
  if (quoted) out += '"';
  out += value;
  if (quoted) out += '"';
  out += "\r\n";
}

// One value as the run time's Input # reads it: a quoted text up to its closing quote, else
// the text up to the first comma, spaces around it dropped.
std::string FieldOf(std::string_view line) {
  line = TrimSpaces(line, " \t");
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(TrimSpaces(line.substr(0, line.find(',')), " \t"));
}

}  // namespace

std::string MediaIndexFilePath() { return os::ProgramDataFolder() + "/mediaindex.idx"; }

std::string MediaIndexText(const MediaIndexLines& lines) {
  std::string paths;
  size_t written = 0;
  // The last element is the list's spare one.
  for (size_t i = 2; i + 1 < lines.size(); ++i) {
    if (!Writable(lines[i])) continue;
    AppendValue(paths, lines[i]);
    ++written;
  }
  std::string out;
  AppendValue(out, std::to_string(written + 1));
  AppendValue(out, Writable(lines[1]) ? lines[1] : std::string());
  return out + paths;
}

bool WriteMediaIndexFile(const std::string& file, const MediaIndexLines& lines) {
  if (lines.size() < 3) return true;
  return os::WriteFileAtomic(file, MediaIndexText(lines));
}

std::optional<MediaIndex> ParseMediaIndex(std::string_view bytes) {
  const std::string text = DecodeText(bytes);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.size() < 2) return std::nullopt;
  MediaIndex index;
  index.folder = FieldOf(lines[1]);
  const double announced = std::nearbyint(LeadingValue(FieldOf(lines[0])));
  const size_t held = lines.size() - 2;
  // A count past what the file holds never grows the grid beyond the paths it can show.
  const size_t wanted = announced > 1 ? static_cast<size_t>(std::min(announced - 1, 1e15)) : 0;
  const size_t paths = std::min(wanted, held);
  index.complete = paths == wanted;
  index.rows = static_cast<int>(paths + 1);
  index.paths.reserve(paths);
  for (size_t i = 0; i < paths; ++i) index.paths.push_back(FieldOf(lines[i + 2]));
  return index;
}

std::optional<MediaIndex> ReadMediaIndexFile(const std::string& file) {
  const auto bytes = os::ReadInputFile(file, kMediaIndexFileLimit);
  if (!bytes) return std::nullopt;
  return ParseMediaIndex(*bytes);
}

}  // namespace tb
