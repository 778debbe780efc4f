#pragma once
#include <cstdint>
#include <string>

#include "core/numbered_kinds.h"

namespace tb {

// The PDF being shown: the song's own or one linked to another song.
struct PdfDocumentRecord {
  int32_t CurrentPage = 1;
  std::string Path;
};

// What the document songs keep between calls; program-wide, UI thread.
struct DocumentSongState {
  std::string CurrentMediaFile;  // the file the engines work on
  std::string SongPicturePath;   // the linked picture, the picture song or the rendered page
  bool SongPictureShown = false; // the song picture is the main window's background
  PdfDocumentRecord PdfDocument;
  int32_t PdfPageCount = 0;
  bool PdfSongShown = false;     // the current song is a PDF
  bool LinkedPdfShown = false;   // a PDF is shown for another song
  void reset() { *this = DocumentSongState{}; }
};
DocumentSongState& DocumentSongs();

// The media kind a three-letter song type plays as (core/numbered_kinds.h), kNoSong for a type
// no engine takes. One table for every loader: MGV is MIDI, AGV and TMT are audio.
SongKind MediaKindOfType(const std::string& type);
// The type of a path: its last three characters upper-cased, "MID" for ".midi".
std::string SongTypeOfPath(const std::string& path);

}  // namespace tb
