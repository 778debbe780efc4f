#pragma once
#include <string>
#include <string_view>

namespace tb {

// How a file given on the command line, or forwarded by a second start, is opened: by the
// end of its path, in any letter case.
enum class CommandFileKind { None, Audio, Midi, WebVideo, Video, BookingList, Document };

// The first matching row wins. A forwarded path knows fewer endings than the command line
// of the start: ZIP and TMT open only from the latter. Texts, PDFs and pictures open from
// both, as the music stand, the page view and the picture view.
CommandFileKind KindOfCommandFile(std::string_view path, bool forwarded);

// The text with every double quote taken out.
std::string WithoutQuotes(std::string_view text);

// A second start's command line (HandleCopyData): the next song is reset and the file
// opened by its kind; the chord lines are rebuilt afterwards whatever was opened.
void HandleCopyData(const std::string& text);

// The command line of this start, at the first activation of the main window: nothing for
// an empty line or "p" (safe mode).
void OpenCommandLineFile(const std::string& commandLine);

}  // namespace tb
