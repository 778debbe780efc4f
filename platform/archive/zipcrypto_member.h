#pragma once
#include <string>

namespace tb::archive {

// One member of a ZIP archive read whole without libzip, when it is stored or deflated and
// plain or ZipCrypto-encrypted, as the built-in sound banks are: reading those at every start
// then maps neither libzip nor the libcrypto it brings. The limits of extract_limits.h hold.
enum class MemberRead {
  kRead,        // data holds the member, comment the archive's comment
  kFailed,      // no archive, no such member, a wrong password, damaged data
  kNotHandled,  // another kind (AES, Zip64, another method): Archive reads it
};
MemberRead ReadZipCryptoMember(const std::string& path, const std::string& member, const std::string& password,
                               std::string* data, std::string* comment);

}  // namespace tb::archive
