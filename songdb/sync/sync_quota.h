#pragma once
// The online backup's account: the space and the largest file the sync service grants, and
// the ID-SYNCRO that names the user's space there.
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The current ID-SYNCRO, for the whole run; empty until known. Never logged.
std::string& CurrentSyncroId();
// 13 characters with "-" as the 9th; nothing else is asked of an ID.
bool SyncroIdValid(std::string_view id);

// The account identifiers the account queries send; empty when the system has none.
struct SyncAccountIds {
  std::string personal, serial;
};
SyncAccountIds& CurrentSyncAccountIds();

// The sync service's address (OnlineAddresses.VendorHost) when it may carry the account: https,
// or http to this machine; "" otherwise.
std::string SyncServiceBase();

// An account reply "<number>|<account code>" of fewer than 32 characters: the number times
// 1,024, rounded half to even, with the code trimmed into accountCode; -1 and the code left
// alone for any other reply (a reply without "|" carries no code and counts as none).
int64_t ReadAccountReply(std::string_view reply, std::string& accountCode);

// The online space in MB and the largest file in KB, or -1 without a usable reply.
int64_t GetOnlineSyncQuota(std::string& accountCode);
int64_t GetOnlineMaxFileSize(std::string& accountCode);

// Eight upper-case hex digits of the code's digest, "-" and the code's last four characters;
// "" for a code whose leading number is not above 0.
std::string MakeSyncroId(std::string_view accountCode);

}  // namespace tb
