/*
 * Joins two MP3 tracks into one file by stripping work copies of both, packing the second into a
 * tag, and writing tag, main track and a closing ID3v1 tag in that order. The work happens on
 * fixed file names in the temporary folder, so two runs at once would overwrite each other's
 * copies. Failures travel as exceptions to one handler, which turns them into the returned text.
 */
#include "audio/sampler/mp3_plus_file.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/cp1252.h"
#include "core/named_paths.h"
#include "karaoke/lyrics3_tag.h"
#include "karaoke/mp3_plus_tag.h"
#include "karaoke/sylt_tag.h"
#include "karaoke/sync_block_edit.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"

namespace tb {
namespace {

constexpr size_t kId3v1Bytes = 128;

std::string Field(const std::string& text, size_t width) {
  // Converted before the resize, so the width counts one-byte characters: an é takes two bytes in
  // UTF-8 but one here.
  std::string bytes = Utf8ToCp1252(text);
  bytes.resize(width, ' ');
  return bytes;
}

// The whole work file; a trailing ID3v1 tag left out.
std::string WithoutId3v1(const std::string& path) {
  std::optional<std::string> bytes = os::ReadInputFile(path, 2 * kMp3PlusTrackMaxBytes);
  // An errno of 0 would read as success in the error text, so EIO stands in for it.
  if (!bytes) throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot read the main track");
  if (bytes->size() >= kId3v1Bytes && bytes->compare(bytes->size() - kId3v1Bytes, 3, "TAG") == 0)
    bytes->resize(bytes->size() - kId3v1Bytes);
  return *bytes;
}

void Copy(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

std::string Mp3PlusId3v1Tag(const Mp3PlusFields& f) {
  std::string tag = "TAG";
  tag += Field(f.Title, 30);
  tag += Field(f.Artist, 30);
  tag += Field("Tamboro MP3+ (2 tracks)", 30);
  tag += Field(f.Year, 4);
  tag += Field(f.Comments, 30);
  // The genre byte completes the tag: 3 + 30 + 30 + 30 + 4 + 30 is 127, and this makes 128.
  tag += char(12);
  return tag;
}

std::string CreateMp3PlusFile(const std::array<std::string, 2>& tracks, const Mp3PlusFields& fields,
                              const std::string& target, const std::function<void(int)>& progress) {
  auto step = [&progress](int percent) {
    if (progress) progress(percent);
  };
  const std::string tmp = Paths().TempFolderPath;
  const std::string second = tmp + "/temp.tmp3", scratch = tmp + "/temp2.tmp3", main = tmp + "/temp1.tmp3";
  try {
    step(0);
    std::error_code ignored;
    // Leftovers of an earlier run go first; a file that is not there is no failure, hence the
    // ignored error.
    for (const std::string& f : {second, scratch, main}) std::filesystem::remove(f, ignored);
    for (const std::string& t : tracks) {
      // Checked on the sources before anything is copied. A missing track makes file_size throw,
      // which ends in the handler below.
      if (std::filesystem::file_size(t) > kMp3PlusTrackMaxBytes)
        throw std::system_error(EFBIG, std::generic_category(), t);
    }
    Copy(tracks[0], main);
    step(8);
    Copy(tracks[1], second);
    step(10);
    // The secondary track goes in bare: no blocks of ours, no tags.
    RemoveChordBlock(second);
    RemoveSyncBlock(second);
    RemoveLyrics3Tag(second);
    step(22);
    RemoveLyricsAndColorBlocks(second);
    RemoveChordsBeginBlocks(second);
    RemoveLocatorBlock(second);
    step(30);
    // The main track loses its own leading tag because the new one takes the front of the file.
    // Both calls can share the scratch file as they run one after the other.
    StripId3Tags(main, false, true, scratch);
    StripId3Tags(second, false, true, scratch);
    step(40);
    // Built after the stripping above, since it packs the second work file as it stands now.
    const std::vector<uint8_t> tag = BuildMp3PlusTag(second);
    step(55);
    std::string bytes(tag.begin(), tag.end());
    bytes += WithoutId3v1(main);
    step(75);
    bytes += Mp3PlusId3v1Tag(fields);
    if (!os::WriteFileAtomic(target, bytes)) throw std::system_error(errno, std::generic_category(), target);
    step(100);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace tb
