#pragma once
// What crosses the wire between the station and the vendor's database sync service: the
// account queries, the transfer requests and how their replies read, the plain downloads of
// the online copy, the terms text, and the two list files client and service exchange.
// Everything goes to the setting OnlineAddresses.VendorHost (its scheme, no trailing "/"); the
// account code, the ID-SYNCRO and the user's files travel only over https or to this machine,
// and neither the code nor the id is ever logged or shown in an error text.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The identifier of the user's online space: 8 upper-case hexadecimal digits, "-", 4
// characters. Held for this run only (never stored), empty until known.
std::string& CurrentSyncroId();
// 13 characters with "-" in the 9th place; nothing else is checked.
bool SyncroIdValid(std::string_view id);
// "ID_Syncro :" + id + " is not valid."
std::string SyncroIdNotValidText(std::string_view id);

// The account identifiers the account queries send; empty when the system has none.
struct SyncAccountIds {
  std::string personal, serial;
};
SyncAccountIds& CurrentSyncAccountIds();

// An account query's reply (a quota in GB or a largest file in MB, "|", the account code):
// the number times 1024 rounded to the nearest whole number (halves to even), and the code,
// trimmed, into accountCode; -1 and the code unchanged for an empty reply or one of 32
// characters or more.
int64_t ReadAccountReply(std::string_view reply, std::string& accountCode);
// The two account queries (10 s connect time-out); in debug mode the raw reply and CR LF go
// to the main window's debug text. The online space in MB / the largest file in KB, or -1.
int64_t GetOnlineSyncQuota(std::string& accountCode);
int64_t GetOnlineMaxFileSize(std::string& accountCode);

// The progress position handed to the transfer: the caller's window's top-left corner, or
// none (no progress shown).
struct SyncProgressAt {
  int32_t x = -255, y = -255;
};
// Everything a transfer needs besides its file, folder and action.
struct SyncTransferContext {
  std::string syncId, accountCode;
  SyncProgressAt at;
  // Shown while a transfer with a position runs; returning false stops it.
  std::function<bool(int64_t sent, int64_t total)> progress;
  const std::atomic<bool>* stop = nullptr;
};
// One request of the transfer page (TransferStoreFile on VendorHost): an empty action uploads
// filePath into folder; "used", "list", "list&ext", "empty&type=root", "clean_mobile", "empty",
// "empty_mobile" as the service knows them. The reply text unchanged.
std::string SyncTransfer(const SyncTransferContext& context, const std::string& filePath,
                         const std::string& folder, const std::string& action);

// A transfer reply is a success when its first three characters, upper-cased, are "OK ".
bool TransferReplySucceeded(std::string_view reply);
// The reply's data: the text from its 5th character on.
std::string TransferReplyData(std::string_view reply);
// The used space in MB in a success's data (its leading number; 0 when there is none).
double TransferReplyUsedMb(std::string_view reply);
// The transfer library's time-out: "timed out" anywhere, in any case.
bool TransferReplyTimedOut(std::string_view reply);
// A "list&ext" reply is taken when it is shorter than 49 characters and holds no "error".
bool ListExtReplyAccepted(std::string_view reply);
// How a flow shows a failed run: "Error: " + CR LF + the first 512 characters of the result.
std::string SyncErrorText(std::string_view result);
// "Online disk is full!" + quota + " MB of " + quota + " MB" + CR LF + "Delete all files and retry."
std::string OnlineDiskFullText(int64_t quotaMb);

// The address of a file of the online copy: VendorHost + "/tbsync/" + id + "/" + relative (its
// backslashes turned into "/"); "" when no host is set.
std::string OnlineCopyAddress(std::string_view syncId, std::string_view relative);
// The list the service prepared (named by a list reply's data) as text, 10 s connect time-out;
// "" when it cannot be had.
std::string FetchSyncReplyList(std::string_view syncId, std::string_view listName);

// The terms of service for the interface language ("IT" or any other): decoded from UTF-8 with
// every CR made CR LF; "" when the host does not answer.
std::string FetchSyncTerms(std::string_view languageCode);
// Received when "TERMINI" or "TERMS" (either case) is among its first 100 characters.
bool SyncTermsReceived(std::string_view terms);

// One file of the request list: its local path and its target folder at the service.
struct SyncListFile {
  std::string path, target;
};
// Writes "web_input.txt" in the TMP folder (path "|" target CR LF a line, in the ANSI code
// page), replacing the old one; its path, or "" when it could not be written.
std::string WriteSyncRequestList(const std::vector<SyncListFile>& files);

// One line of a reply list: the local path as listed, the target folder and the service's MD5
// (empty when it holds none). complete is false for a line of fewer than three fields.
struct SyncReplyLine {
  std::string path, target, md5;
  bool complete = false;
};
// The lines of a reply list: every element before the last CR LF (what follows it is not a
// line).
std::vector<SyncReplyLine> ParseSyncReplyList(std::string_view text);

}  // namespace tb
