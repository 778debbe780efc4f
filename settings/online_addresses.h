#pragma once
#include <string>

namespace tb {

// online.ini in the program's data folder names the addresses of the vendor's services, which
// the program does not build in: a line "Name=address" sets the field of that name of
// ProgramSettings::OnlineAddresses (VendorHost=https://host, ...). Spaces around either side are
// dropped; lines of other names, without "=", or holding control characters are passed over.
std::string OnlineAddressesPath();
// Read once the options are: a missing file leaves the addresses as they are.
void LoadOnlineAddresses();

}  // namespace tb
