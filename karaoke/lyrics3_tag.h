#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The Lyrics3 v2.00 tag that older karaoke players read at the end of an MP3: the loaded
// song's timed syllables line by line, each line opened by its [mm:ss] stamp, and a closing
// line that names the converter. Also the removers of what other programs leave at the tail
// of MP3 files.

// "[mm:ss]" of the whole seconds of ms, the minutes within the hour.
std::string Lyrics3Stamp(int32_t ms);
// The lyric lines, separated by CR alone.
std::string BuildLyrics3Text();
// The whole tag, CR for each line break (AppendTextToFile writes them as CR LF), with the
// blank ID3v1 tag after it.
std::string BuildLyrics3Tag();
// Writes a copy of the loaded audio song to the destination whose only lyrics are its Lyrics3
// tag: no ID3v2 tag, own sync or chord block, or older Lyrics3 tag. The tag stands in front of
// the song's ID3v1 tag, or ends the file with a blank one when the song has none. Works on "temp.tmp3" in
// the TMP folder; the destination is replaced only by the finished copy. Nothing is written
// for a video or a song above 100,000,000 bytes. Throws std::system_error when a file cannot
// be read or written.
void WriteMp3WithLyrics3Tag(const std::string& destination);
// The export of the loaded MP3 with its lyrics under a name the user chooses (proposed in the
// exported-songs folder from the title shown): refused for songs in a ZIP file and for songs
// that are not MP3s with more than one timed syllable; a cancelled dialog or an overwrite not
// agreed to stops quietly. Throws what WriteMp3WithLyrics3Tag throws.
void ExportMp3WithLyrics(void* owner);
// Cuts the first Lyrics3 tag, "LYRICSBEGIN" through its end marker ("LYRICS200" or
// "LYRICSEND"), when it spans 20 to 64,000 bytes; what follows it stays.
void RemoveLyrics3Tag(const std::string& path);
// Up to three lyric spans ("LYRICSBEGIN" to "LYRICS200") and three colour spans, and up to
// three chord spans ("CHORDSBEGIN" to "CHORDS200"), each of 20 to 32,000 bytes.
void RemoveLyricsAndColorBlocks(const std::string& path);
void RemoveChordsBeginBlocks(const std::string& path);

}  // namespace tb
