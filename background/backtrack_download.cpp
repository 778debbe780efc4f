/*
 * Fetches one ZIP into the temp folder, unpacks it by base name into the download folder and adds
 * that folder's files to the background list, skipping paths already there. A step runs only when
 * the one before it succeeded, and the caller learns the outcome from the returned code and error
 * text.
 */
#include "background/backtrack_download.h"

#include <filesystem>
#include <system_error>

#include "audio/audio_song_state.h"
#include "background/backtrack_list.h"
#include "background/backtrack_player.h"
#include "core/http_requests.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/waiting_view.h"
#include "platform/archive/whole_extract.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchivePath = "/_download/medley.zip";

// The archive reads as a ZIP of safe names: only then does the background stop.
archive::WholeExtractResult Unpack(const std::string& zipPath, const std::string& target) {
  return archive::ExtractWholeByBaseName(zipPath, "", target, [] {
    StopBacktrack();
    Viz3od().ClosePlayer(kBackgroundPlayer);
  });
}

}  // namespace

std::string BacktrackDownloadFolder() { return Paths().ExportedSongsPath + "/_backtracks"; }

BacktrackDownloadResult DownloadFreeBacktracks() {
  BacktrackDownloadResult result;
  const std::string zipPath = Paths().TempFolderPath + "/medley.zip";
  std::error_code ec;
  // Clears a leftover archive first; a failed removal lands in ec, which is not read, instead of
  // throwing.
  fs::remove(zipPath, ec);
  const std::string base = TrustedDownloadBase(Settings().OnlineAddresses.BacktrackServer);
  // An empty base skips the transfer, so result keeps its initial -1 and empty error.
  if (!base.empty() && DownloadUrlToFile(base + kArchivePath, zipPath, "Download free backtracks")) {
    const archive::WholeExtractResult unpacked = Unpack(zipPath, BacktrackDownloadFolder());
    result = {unpacked.code, unpacked.error};
    fs::remove(zipPath, ec);
    if (result.code == 0) AddBacktrackFolder(BacktrackDownloadFolder(), true);
  }
  ShowWaiting("", "", -1, false);
  return result;
}

}  // namespace tb
