#pragma once
// The online backup's account at the sync service: the space and the largest file it grants,
// and the current ID-SYNCRO. Neither the account code nor the ID is ever logged.
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The current ID-SYNCRO, for the whole run; empty until known.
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

}  // namespace tb
