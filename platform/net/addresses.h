#pragma once
#include <string>
#include <vector>

namespace tb::net {

// Whether text is an address of this machine's loopback (127.0.0.0/8, ::1, or 127.x.x.x
// mapped into IPv6); a host name is none.
bool IsLoopbackAddress(const std::string& text);

// The IPv4 addresses of this machine's interfaces in their order, the loopback left out.
std::vector<std::string> LocalIpv4Addresses();

}  // namespace tb::net
