#include "songdb/multitrack_header.h"

#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

std::function<TmtHeader(const std::string&)>& Reader() {
  static std::function<TmtHeader(const std::string&)> reader;
  return reader;
}

bool Present(const std::string& field) { return !field.empty() && field[0] != '\0'; }

// Spaces before a fixed-width text, spaces and NUL padding after it.
std::string Trimmed(const std::string& field) {
  return std::string(TrimSpaces(field, " ", std::string_view(" \0", 2)));
}

// A header's file name joins the TMP folder only as a plain name of a file in it.
std::string TempFileOf(const std::string& field) {
  const std::string name = Trimmed(field);
  return IsPlainFileName(name) ? Paths().TempFolderPath + "/" + name : std::string();
}

}  // namespace

void SetTmtHeaderReader(std::function<TmtHeader(const std::string&)> reader) { Reader() = std::move(reader); }

MultitrackSongState& MultitrackSong() {
  static MultitrackSongState state;
  return state;
}
const ProgramStateReset kMultitrackSongReset("MultitrackSong", [] { MultitrackSong().reset(); });

void ReadMultitrackHeader() {
  const std::string path = Paths().TempFolderPath + "/_tmtheader.h";
  const TmtHeader h = Reader() ? Reader()(path) : TmtHeader{};
  SongSettings& s = CurrentSongSettings();
  SongEntry& entry = CurrentSongSlot();
  // Absent (NUL-filled) texts never replace what the song has.
  if (entry.Id == 0 && Present(h.Title)) {
    s.Title = Trimmed(h.Title);
    entry.Title = s.Title;
  }
  if (s.Interpreter.empty() && Present(h.Interpreter)) {
    s.Interpreter = Trimmed(h.Interpreter);
    entry.SecondText = s.Interpreter;
  }
  if (s.Author.empty() && Present(h.Author)) s.Author = Trimmed(h.Author);
  if ((s.KeyText.empty() || s.KeyText == "-") && Present(h.Key)) s.KeyText = Trimmed(h.Key);
  if (!s.HasLocators) {
    bool any = false;
    for (const std::string& n : h.LocatorNames) any = any || Present(n);
    if (any) {
      s.HasLocators = true;
      for (int n = 1; n <= 10; ++n) {
        Locators().Current[n].Name = Trimmed(h.LocatorNames[n - 1]);
        Locators().Current[n].Position = h.LocatorPositions[n - 1];
      }
    }
  }
  int32_t mask = h.NoTransposeMask;
  UnpackMaskToBools(mask, MultitrackSong().TrackNoTranspose, true);
  if (s.LinkedTextFile.empty() && Present(h.TextFile)) s.LinkedTextFile = TempFileOf(h.TextFile);
  if (s.LinkedMedia.empty() && Present(h.MediaFile)) s.LinkedMedia = TempFileOf(h.MediaFile);
}

}  // namespace tb
