#pragma once
#include <string>

namespace tb {

// The extra sound pack "H_dataNimbus.tsf2" in the USER folder, checked by its MD5 against
// the vendor's service (OnlineAddresses.ExtraPackServer) and replaced by the current one.
std::string ExtraPackPath();

// The current pack's MD5 as the service gives it, 32 hexadecimal digits; "" when the service
// does not answer in time, answers anything else, or its address is neither https nor on
// this machine.
std::string CurrentExtraPackMd5();

// True when the installed pack's MD5 is md5 (letters in either case); a missing pack is not
// the current one, so it counts as an update.
bool ExtraPackMatches(const std::string& md5);

// Downloads the current pack into the TMP folder and renames it over the installed one only
// when its MD5 is md5; true then. Otherwise the installed pack stays as it was and the
// download is deleted.
bool InstallCurrentExtraPack(const std::string& md5);

}  // namespace tb
