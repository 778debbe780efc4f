#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Text (TXT, RTF), picture (JPG, BMP, GIF) and PDF songs, and the main window's background.
// UI thread. A missing file is told on the notice line and changes nothing. Each load is
// false when it showed nothing.
bool LoadTextSong(const std::string& path);
bool LoadImageSong(const std::string& path);
// path empty: the PDF already shown. page: the page wanted, written back when a step is
// applied or when it is out of range; step 0, -1 or +1; linked: shown for another song;
// half "F" whole page, "A" or "B" that half (either case), empty keeps the view. A refused
// step leaves page and half as they were, as does a page that cannot be drawn.
bool LoadPdfSong(const std::string& path, int32_t& page, int32_t step, bool linked, const std::string& half);
// A song of another kind takes the document's place: the PDF's page keys, its page on the
// monitor's ground and its picture go (a sampler pad's picture stays). The new song's own
// linked PDF or picture comes with its stored settings, after this.
void LeaveDocumentSong();
// The song picture as the main window's background (without force only while it is shown),
// else an empty picture.
void SetMainBackground(bool force);
// The file's text in the main window's notepad panel; a missing file does nothing.
void ShowTextInNotepad(const std::string& path);

// Where every PDF page is rendered.
std::string PdfPagePicturePath();

}  // namespace tb
