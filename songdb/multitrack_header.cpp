/*
 * Turns a multitrack song's header into a fixed-size record and back, and hands a header's values
 * to the current song. One table of offsets serves both directions, so writing and reading cannot
 * drift apart. Decoded texts keep their padding, because a leading NUL is what marks a field as
 * absent; the padding is cut only when a value goes to the song. ReadMultitrackHeader takes the
 * header from a reader set beforehand, or else from the file in the TMP folder, and for the most
 * part fills only what the song lacks.
 */
#include "songdb/multitrack_header.h"

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

// Made at the first call, so a reader can be set at any time during start-up.
std::function<TmtHeader(const std::string&)>& Reader() {
  static std::function<TmtHeader(const std::string&)> reader;
  return reader;
}

// Only the first byte decides: a NUL-filled field is absent, one of spaces is present and trims to
// an empty text.
bool Present(const std::string& field) { return !field.empty() && field[0] != '\0'; }

// Where each field of the record starts and how wide its text is.
constexpr size_t kText = 255, kLocatorName = 16;
// These places are the file's format. The ten names of 16 bytes end where the positions start
// (5869 + 160 = 6029), and the ten positions where the mask does (6029 + 40 = 6069). The gaps,
// such as 1789 to 5869, are written as NULs.
constexpr size_t kTitle = 0, kArtist = 255, kAuthor = 510, kGenre = 765, kKey = 1020, kMainTrack = 1024,
                 kMedia = 1279, kTextFile = 1534, kLocatorNames = 5869, kLocatorPositions = 6029,
                 kNoTranspose = 6069, kLyrics = 6085;

// Converted before it is cut, so the width counts characters of one byte each. The replaced
// stretch is as long as the new one, which keeps all later offsets in place.
void PutText(std::string& record, size_t at, size_t width, const std::string& text) {
  std::string bytes = Utf8ToCp1252(text);
  bytes.resize(width, ' ');
  record.replace(at, width, bytes);
}

void PutLe(std::string& record, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) record[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

std::string TextAt(std::string_view record, size_t at, size_t width) {
  return Cp1252ToUtf8(record.substr(at, width));
}

uint32_t LeAt(std::string_view record, size_t at, int bytes) {
  uint32_t value = 0;
  // Without the uint8_t step a signed char of 0x80 or more would spread its sign over the higher
  // bytes.
  for (int i = 0; i < bytes; ++i) value |= uint32_t(uint8_t(record[at + size_t(i)])) << (8 * i);
  return value;
}

bool AnyLocatorName(const TmtHeader& h) {
  for (const std::string& n : h.LocatorNames) {
    if (Present(n)) return true;
  }
  return false;
}


// A header's file name joins the TMP folder only as a plain name of a file in it.
std::string TempFileOf(const std::string& field) {
  // The padding goes first, or it would be part of the name that is tested. Any other name gives
  // an empty text, which leaves the song without that link.
  const std::string name = TmtText(field);
  return IsPlainFileName(name) ? Paths().TempFolderPath + "/" + name : std::string();
}

}  // namespace

std::string TmtText(const std::string& field) {
  // The length is given because a plain literal would end at its NUL and leave the space alone.
  const std::string_view padding(" \0", 2);
  return std::string(TrimSpaces(field, padding, padding));
}

std::string TmtHeaderBytes(const TmtHeader& h) {
  std::string record(kTmtHeaderBytes, '\0');
  const std::pair<size_t, const std::string*> texts[] = {{kTitle, &h.Title},   {kArtist, &h.Interpreter},
                                                          {kAuthor, &h.Author}, {kGenre, &h.GenreNote},
                                                          {kMainTrack, &h.MainTrack}};
  for (const auto& [at, text] : texts) PutText(record, at, kText, *text);
  PutText(record, kKey, 4, h.Key);
  // An empty name stays NUL and so reads back as absent, while the texts above are written as 255
  // spaces when empty.
  if (!h.MediaFile.empty()) PutText(record, kMedia, kText, h.MediaFile);
  if (!h.TextFile.empty()) PutText(record, kTextFile, kText, h.TextFile);
  for (size_t n = 0; n < 10; ++n) {
    // Unfilled names stay NUL, by which the reading side knows that there are no locators; the
    // positions are written either way.
    if (h.LocatorsFilled) PutText(record, kLocatorNames + n * kLocatorName, kLocatorName, h.LocatorNames[n]);
    PutLe(record, kLocatorPositions + n * 4, uint32_t(h.LocatorPositions[n]), 4);
  }
  PutLe(record, kNoTranspose, uint32_t(h.NoTransposeMask), 4);
  PutLe(record, kLyrics, h.HasLyrics ? 0xFFFFu : 0u, 2);
  return record;
}

TmtHeader TmtHeaderOf(std::string_view bytes) {
  // A short or empty record is filled up with NULs, so the fields it lacks read as absent and no
  // offset lies outside it.
  std::string record(bytes.substr(0, kTmtHeaderBytes));
  record.resize(kTmtHeaderBytes, '\0');
  TmtHeader h;
  const std::pair<size_t, std::string*> texts[] = {{kTitle, &h.Title},         {kArtist, &h.Interpreter},
                                                    {kAuthor, &h.Author},       {kGenre, &h.GenreNote},
                                                    {kMainTrack, &h.MainTrack}, {kMedia, &h.MediaFile},
                                                    {kTextFile, &h.TextFile}};
  for (const auto& [at, text] : texts) *text = TextAt(record, at, kText);
  h.Key = TextAt(record, kKey, 4);
  for (size_t n = 0; n < 10; ++n) {
    h.LocatorNames[n] = TextAt(record, kLocatorNames + n * kLocatorName, kLocatorName);
    // The cast brings negative values back: FF FF FF FF is -1.
    h.LocatorPositions[n] = int32_t(LeAt(record, kLocatorPositions + n * 4, 4));
  }
  h.NoTransposeMask = int32_t(LeAt(record, kNoTranspose, 4));
  h.HasLyrics = LeAt(record, kLyrics, 2) != 0;
  // Not stored in the record but worked out from the names.
  h.LocatorsFilled = AnyLocatorName(h);
  return h;
}

bool WriteTmtHeader(const std::string& path, const TmtHeader& header) {
  return os::WriteFileAtomic(path, TmtHeaderBytes(header));
}

TmtHeader ReadTmtHeader(const std::string& path) {
  os::InputFile in(path);
  return TmtHeaderOf(in.Read(0, kTmtHeaderBytes));
}

// An empty function brings back the reading from the file.
void SetTmtHeaderReader(std::function<TmtHeader(const std::string&)> reader) { Reader() = std::move(reader); }

MultitrackSongState& MultitrackSong() {
  static MultitrackSongState state;
  return state;
}
const ProgramStateReset kMultitrackSongReset("MultitrackSong", [] { MultitrackSong().reset(); });

void ReadMultitrackHeader() {
  const std::string path = Paths().TempFolderPath + "/_tmtheader.h";
  const TmtHeader h = Reader() ? Reader()(path) : ReadTmtHeader(path);
  SongSettings& s = CurrentSongSettings();
  SongEntry& entry = CurrentSongSlot();
  // Absent (NUL-filled) texts never replace what the song has.
  if (entry.Id == 0 && Present(h.Title)) {
    s.Title = TmtText(h.Title);
    entry.Title = s.Title;
  }
  if (s.Interpreter.empty() && Present(h.Interpreter)) {
    s.Interpreter = TmtText(h.Interpreter);
    entry.SecondText = s.Interpreter;
  }
  if (s.Author.empty() && Present(h.Author)) s.Author = TmtText(h.Author);
  // A key of "-" counts as none.
  if ((s.KeyText.empty() || s.KeyText == "-") && Present(h.Key)) s.KeyText = TmtText(h.Key);
  if (!s.HasLocators) {
    // All ten locators are taken or none; the header counts them from 0, the song from 1.
    if (AnyLocatorName(h)) {
      s.HasLocators = true;
      for (int n = 1; n <= 10; ++n) {
        Locators().Current[n].Name = TmtText(h.LocatorNames[n - 1]);
        Locators().Current[n].Position = h.LocatorPositions[n - 1];
      }
    }
  }
  // The mask has no absent state, so it is unpacked whatever the song holds.
  int32_t mask = h.NoTransposeMask;
  UnpackMaskToBools(mask, MultitrackSong().TrackNoTranspose, true);
  if (s.LinkedTextFile.empty() && Present(h.TextFile)) s.LinkedTextFile = TempFileOf(h.TextFile);
  if (s.LinkedMedia.empty() && Present(h.MediaFile)) s.LinkedMedia = TempFileOf(h.MediaFile);
}

}  // namespace tb
