/*
 * Deletes and renames the files behind grid rows and tidies the text typed into their cells. Both
 * file operations change the disk first and the song database second, so a refused move leaves the
 * records as they were. NormaliseCellText touches neither: it works on its arguments alone.
 */
#include "songs/media_row_files.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "songdb/song_files.h"
#include "songdb/song_record_maintenance.h"

namespace tb {

FileDeletion DeleteExplorerFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return FileDeletion::Missing;
  if (!MoveToTrash(path)) return FileDeletion::Refused;
  DeleteSongByFile(path, true);
  return FileDeletion::Deleted;
}

std::optional<std::string> RenameExplorerFile(const std::string& path, const std::string& newName) {
  const std::string folder = GetFolderOfPath(path);
  if (newName.empty() || newName.find('/') != std::string::npos || newName == "." || newName == "..")
    return std::nullopt;
  const std::string target = folder + "/" + newName;
  if (target == path || !MoveNoReplace(path, target)) return std::nullopt;
  // With false the call only counts the songs on the old path; they are moved to the new one when
  // there are some.
  if (DeleteSongByFile(path, false) > 0) RenameSongFile(path, target);
  return target;
}

std::string NormaliseCellText(std::string_view text, const CellEditorMode& mode, std::string_view rowPath) {
  if (text.empty()) return {};
  std::string out(text);
  if (mode.numeric) {
    double v = LeadingValue(out);
    if (mode.wholeNumber) v = std::nearbyint(v);
    if (v > mode.maximum) v = mode.maximum;
    // Written as a negation so that a NaN, which fails every comparison, ends at the minimum too.
    if (!(v >= mode.minimum)) v = mode.minimum;
    if (v == 0) v = 0;  // no "-0"
    std::ostringstream number;
    number.imbue(std::locale::classic());
    number << v;
    out = number.str();
  }
  if (mode.fileName) {
    out = SanitizeFileName(out);
    const std::string pathExt = GetFileExtension(GetFileNameFromPath(rowPath, true));
    // For a row path "/m/Song.MP3", "Live" becomes "Live.mp3" while "Live.Mp3" keeps its own case.
    if (!EqualIgnoringAsciiCase(GetFileExtension(out), pathExt)) out += "." + AsciiLower(pathExt);
  }
  return out;
}

}  // namespace tb
