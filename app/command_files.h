#pragma once
#include <string>
#include <string_view>

#include "core/numbered_kinds.h"

namespace tb {

// How a file given on the command line, or forwarded by a second start, is opened: the song
// kind of its type (the end of its path, in any letter case), kNoSong for a file no loader
// takes there. The command line opens fewer types than the song database holds: not CDG, MGV
// or AGV, and a forwarded path not ZIP or TMT either. Texts, PDFs and pictures open from both,
// as the music stand, the page view and the picture view.
SongKind KindOfCommandFile(std::string_view path, bool forwarded);
// A booking list file: its name ends in F10LIST, in any letter case.
bool IsBookingListFile(std::string_view path);

// The text with every double quote taken out.
std::string WithoutQuotes(std::string_view text);
// The file a command line names: the text itself when a file has that name (a name may hold
// a double quote), else the text with its double quotes taken out.
std::string CommandFilePath(const std::string& text);

// A second start's command line (HandleCopyData): the next song is reset and the file
// opened by its kind; the chord lines are rebuilt afterwards whatever was opened.
void HandleCopyData(const std::string& text);

// The command line of this start, at the first activation of the main window: nothing for
// an empty line or "p" (safe mode).
void OpenCommandLineFile(const std::string& commandLine);
// Whether the command line names a file that OpenCommandLineFile opens.
bool CommandLineOpensFile(const std::string& commandLine);

}  // namespace tb
