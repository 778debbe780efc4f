#pragma once
// The ID-SYNCRO that names the user's online space, made from the account code.
#include <string>
#include <string_view>

namespace tb {

// Eight upper-case hex digits of the code's digest, "-" and the code's last four characters;
// "" for a code whose leading number is not above 0.
std::string MakeSyncroId(std::string_view accountCode);

}  // namespace tb
