#pragma once
#include <string>

namespace tb {

// Changes to the program's own blocks inside a song file, in place (each edit replaces the
// file only once its new bytes are whole). A file that cannot be read or written throws
// std::system_error.

// The first lyric sync ("<TB5SYNCT>"), chord ("<TB5CHORD>") or locator ("<TB5LOCAT>") block
// with its tags, when both tags are found and the span holds 20 to 64,000 bytes (32,000 for
// the locators); otherwise the file stays as it is.
void RemoveSyncBlock(const std::string& path);
void RemoveChordBlock(const std::string& path);
void RemoveLocatorBlock(const std::string& path);
// The text's Windows-1252 bytes just before a trailing ID3v1 tag, else (or with appendOnly)
// at the end of the file.
void InsertBlockBeforeId3v1(const std::string& path, const std::string& text, bool appendOnly);
// The text with every CR followed by LF.
std::string WithCrLf(const std::string& text);
// Every CR of the text becomes CR LF (the caller's text too); its Windows-1252 bytes are
// appended to the file, which is made when missing.
void AppendTextToFile(const std::string& path, std::string& text);

// Text bytes as the blocks store them: Windows-1252 for a UTF-8 text, other bytes as they are.
std::string BlockBytes(const std::string& text);
// The bytes between the first begin marker and the end of the first end marker, when that
// span holds 20 to limit bytes, removed; false when nothing was removed.
bool RemoveMarkedSpan(const std::string& path, const std::string& begin, const std::string& end, size_t limit);

}  // namespace tb
