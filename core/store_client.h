#pragma once
// The maker's store service for the online copy of the song database: every request to its
// page, and the STORE side files packed as one protected zip.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace tb {

// One request of the store service. An empty action is an upload of filePath.
struct StoreTransfer {
  std::string filePath;
  std::string folder;       // "", "_store", "_mobile_files_" or a song folder's name
  std::string syncId;
  std::string accountCode;
  std::string zip = "0";
  std::string action;       // "", "list", "used", "empty", "empty_mobile", ...
  // The transfer's progress (bytes sent, whole size); only uploads above 500,000 bytes and
  // action requests show it. Returning false stops the transfer.
  std::function<bool(int64_t sent, int64_t total)> progress;
  std::function<void()> pump;               // the windows' events while it runs
  const std::atomic<bool>* stop = nullptr;  // ends it between two blocks
};

inline constexpr int64_t kQuietUploadBytes = 500000;

// The service's answer as text ("OK " and its data, or a failure text, which holds "timed out"
// for a time-out); "NF :" for an upload of a missing file; empty for a file of 2 GiB or more.
// serviceBase: the service's address with its scheme and without a trailing "/"; the codes
// and the files go only over https (or to this machine), and a value that could break its
// header line goes nowhere.
std::string TransferStoreFile(const std::string& serviceBase, const StoreTransfer& request);

// The folder's files (not its subfolders) that match the ";"-separated mask ("*.tls") packed as
// one zip at archivePath, AES-256 when a password is given; an old zip there is deleted first.
// The archive's path, or empty when no file matched or it could not be written (none is left).
std::string ZipFolderFiles(const std::string& folder, const std::string& mask, const std::string& archivePath,
                           const std::string& password);
// The mobile upload's settings files: TMP's "*.tls" as "temp_tls.zip", and TMP/compat's as
// "temp_tls_compat.zip" in TMP, without a password.
std::string ZipSongListFiles();
std::string ZipSongListCompatFiles();

// The STORE folder's side files ("*.locimg", "*.tcl", "*.ttl", "*.ttx", not its subfolders)
// as "temp_store.zip" in the TMP folder, AES-256 with the password; its path, or empty when
// no file matched (no zip is left then).
std::string ZipStoreFiles(const std::string& password);

}  // namespace tb
