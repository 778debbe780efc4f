/*
 * Recognises loopback addresses by parsing the text as IPv4 and then as IPv6, without looking up
 * names, and lists the interfaces' IPv4 addresses with the same loopback test.
 */
#include "platform/net/addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>

namespace tb::net {
namespace {

// s_addr is in network order; ntohl puts the first octet on top, where the shift leaves it alone.
bool Ipv4Loopback(const in_addr& a) { return (ntohl(a.s_addr) >> 24) == 127; }

}  // namespace

bool IsLoopbackAddress(const std::string& text) {
  in_addr v4{};
  if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) return Ipv4Loopback(v4);
  in6_addr v6{};
  if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  if (!IN6_IS_ADDR_V4MAPPED(&v6)) return false;
  // The last four bytes of a mapped address are the IPv4 address, already in network order, so
  // they are copied unswapped.
  std::copy(v6.s6_addr + 12, v6.s6_addr + 16, reinterpret_cast<unsigned char*>(&v4.s_addr));
  return Ipv4Loopback(v4);
}

std::vector<std::string> LocalIpv4Addresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface without an address has a null ifa_addr.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    const in_addr a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    char text[INET_ADDRSTRLEN] = {};
    if (Ipv4Loopback(a) || !::inet_ntop(AF_INET, &a, text, sizeof text)) continue;
    out.emplace_back(text);
  }
  ::freeifaddrs(list);
  return out;
}

}  // namespace tb::net
