/*
 * Packs, unpacks and rebuilds the archive of the loaded multitrack song. Which tracks belong to it
 * comes from the shared player map and track table, so the song must be loaded first. Rebuilding
 * unpacks into a work folder under the temp folder, changes the files there and packs the folder
 * again. Packing and unpacking report failure by throwing; the rebuild catches that, shows the
 * message and returns false.
 */
#include "songdb/tmt_archive.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_helpers.h"
#include "core/waiting_view.h"
#include "platform/archive/archive.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

std::string HeaderPath() { return Paths().TempFolderPath + "/_tmtheader.h"; }
std::string WorkFolder() { return Paths().TempFolderPath + "/tmtmp"; }

// A name shorter than n comes back whole; without that test the subtraction would wrap around.
// "SONG.Mp3" with 3 gives "MP3".
std::string UpperTail(const std::string& name, size_t n) {
  return AsciiUpper(name.size() >= n ? name.substr(name.size() - n) : name);
}

// The plain name an entry is written as; empty for one that never is: a folder, an empty
// name, an absolute path, one that climbs with "..", or a link.
std::string SafeBaseName(const archive::Archive& zip, const std::string& name, bool isFolder) {
  // A colon in second place is a drive letter, as in "C:x".
  if (isFolder || name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
    return {};
  size_t start = 0;
  std::string base;
  // Checks each part between slashes of either kind: "sub/art.gif" ends as "art.gif", while
  // "a/../../up.txt" is refused at its second part. Because start may equal the size, "a/" gives
  // an empty last part, which is refused below.
  while (start <= name.size()) {
    const size_t end = name.find_first_of("/\\", start);
    base = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (base == "..") return {};
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (base.empty() || base == "." || zip.IsLink(name)) return {};
  return base;
}

// Only files directly in the folder go; subfolders stay. A missing folder or a file that cannot be
// removed is passed over silently.
void RemoveFilesOf(const std::string& folder) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_directory(ec)) fs::remove(e.path(), ec);
  }
}

}  // namespace

TmtEntryKind TmtEntryKindOf(const std::string& name) {
  const std::string last3 = UpperTail(name, 3);
  if (last3 == "MP3" || last3 == "WAV") return TmtEntryKind::Track;
  if (UpperTail(name, 2) == ".H") return TmtEntryKind::Header;
  return TmtEntryKind::Companion;
}

void CreateTmtArchive(const std::string& archivePath, bool includeMedia, bool includeText,
                      const TmtTrackFlags& saveFlags) {
  archive::Archive zip;
  // ZipCrypto: what other installations and the common zip tools read with the password.
  if (!zip.Create(archivePath, Settings().MultitrackArchivePassword, archive::Encryption::ZipCrypto))
    throw std::runtime_error(zip.LastError());
  std::vector<std::string> files;
  // 16 is the size of TmtTrackFlags; a larger TrackCount must not index past it.
  for (int32_t i = 0; i < MultitrackPlayerMap().TrackCount && i < 16; ++i) {
    if (saveFlags[size_t(i)]) files.push_back(MultitrackTrack()[size_t(i)].TrackPath);
  }
  // The header goes in whatever the flags say, so it must already be written in the temp folder.
  files.push_back(HeaderPath());
  const SongSettings& s = CurrentSongSettings();
  if (includeMedia) files.push_back(s.LinkedMedia);
  if (includeText) files.push_back(s.LinkedTextFile);
  for (const std::string& file : files) {
    // One file that cannot be added gives up the whole archive.
    if (!zip.Add(file)) throw std::runtime_error(zip.LastError());
  }
  if (!zip.Write()) throw std::runtime_error(zip.LastError());
}

void ExtractTmtTracks(const std::string& archivePath, const std::string& folder, const TmtTrackFlags& tracks,
                      bool withHeader, bool tracksOnly) {
  archive::Archive zip;
  const std::string& password = Settings().MultitrackArchivePassword;
  if (!zip.Open(archivePath, password)) throw std::runtime_error(zip.LastError());
  // The count and the names come from the loaded song, not from the archive: a track entry that
  // the song does not name is never wanted, whatever the flags.
  const int32_t count = MultitrackPlayerMap().TrackCount;
  for (int32_t i = 0; i < zip.Count(); ++i) {
    bool isFolder = false;
    const std::string name = zip.Name(i, &isFolder);
    const std::string base = SafeBaseName(zip, name, isFolder);
    if (base.empty()) continue;
    bool wanted = false;
    switch (TmtEntryKindOf(base)) {
      case TmtEntryKind::Track:
        for (int32_t j = 0; j < count && j < 16; ++j)
          wanted = wanted || (tracks[size_t(j)] && base == MultitrackTrack()[size_t(j)].TrackName);
        break;
      case TmtEntryKind::Header: wanted = withHeader; break;
      case TmtEntryKind::Companion: wanted = !tracksOnly; break;
    }
    // A damaged or oversized entry is passed over; the others still come out.
    if (wanted) zip.Extract(name, password, folder, base);
  }
}

bool RebuildTmtArchive(const std::string& archivePath, const std::string& removedMedia,
                       const std::string& removedText, const std::vector<std::string>& files) {
  const std::string work = WorkFolder();
  try {
    std::error_code ec;
    fs::create_directories(work, ec);
    // Everything in this folder is packed later, and a failed run leaves its files behind, so
    // leftovers must go first.
    RemoveFilesOf(work);
    ShowWaiting("TMT Track extracting", Tx("please_wait", "Please wait..."), 0, false);
    TmtTrackFlags all;
    all.fill(true);
    // The header is not unpacked here, so it is in the new archive only if the caller lists it in
    // files.
    ExtractTmtTracks(archivePath, work, all, false, false);
    // The catch block repeats this call, because an extraction that throws skips this one.
    ShowWaiting("", "", -1, false);
    // Removal before copying: a new file of a removed one's name goes in.
    for (const std::string& removed : {removedMedia, removedText}) {
      // Found by plain name, so a full path will do. A file that is not there is no error.
      if (!removed.empty()) fs::remove(work + "/" + GetFileNameFromPath(removed, true), ec);
    }
    for (const std::string& file : files) {
      if (file.empty() || !FileExists(file)) continue;
      // Overwriting lets a listed file replace the unpacked one of the same name. A failed copy
      // throws and ends the rebuild before anything is packed.
      fs::copy_file(file, work + "/" + GetFileNameFromPath(file, true), fs::copy_options::overwrite_existing);
    }
    archive::Archive zip;
    if (!zip.Create(archivePath, Settings().MultitrackArchivePassword, archive::Encryption::ZipCrypto))
      throw std::runtime_error(zip.LastError());
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(work)) {
      const std::string name = e.path().filename().string();
      // Names of three characters or fewer are left out, as are those starting with "._", which
      // macOS uses for its side files.
      if (e.is_regular_file() && name.size() > 3 && !name.starts_with("._")) names.push_back(name);
    }
    for (const std::string& name : names) {
      if (!zip.Add(work + "/" + name)) throw std::runtime_error(zip.LastError());
    }
    // Written beside the archive and renamed over it: a failure keeps the old one.
    if (!zip.Write()) throw std::runtime_error(zip.LastError());
    RemoveFilesOf(work);
    return true;
  } catch (const std::exception& e) {
    ShowWaiting("", "", -1, false);
    DialogBox().Query(e.what(), DialogBox().OKOnly(), "Error in procedure TMT_REMOVESINGLE", 0);
    return false;
  }
}

void CloseTmtTrackChannels() {
  for (int32_t i = 0; i < MultitrackPlayerMap().TrackCount && i < 16; ++i) {
    // The player's number is looked up in the map; it need not equal the track's index.
    int16_t player = MultitrackPlayerMap().Players[size_t(i)];
    Viz3od().Stop(player);
    Viz3od().ClosePlayer(player);
  }
}

}  // namespace tb
