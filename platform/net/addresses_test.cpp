/*
 * Checks the loopback test against a table of texts, near misses included, then applies it to the
 * addresses this machine reports.
 */
#include "platform/net/addresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace tb::net {
namespace {

TEST(AddressesTest, OnlyTheLoopbackReadsAsLoopback) {
  const struct {
    const char* text;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true},       {"127.255.3.4", true},  {"::1", true},
      {"::ffff:127.0.0.2", true}, {"128.0.0.1", false},   {"10.0.0.1", false},
      {"::", false},             {"::2", false},         {"::ffff:10.0.0.1", false},
      {"localhost", false},      {"", false},            {"127.0.0.1x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLoopbackAddress(c.text), c.loopback) << c.text;
}

// The result depends on the machine: with no IPv4 interface besides the loopback the list is empty
// and the loop checks nothing.
TEST(AddressesTest, TheInterfacesAddressesLeaveTheLoopbackOut) {
  for (const std::string& a : LocalIpv4Addresses()) {
    in_addr parsed{};
    ASSERT_EQ(::inet_pton(AF_INET, a.c_str(), &parsed), 1) << a;
    EXPECT_FALSE(IsLoopbackAddress(a)) << a;
  }
}

}  // namespace
}  // namespace tb::net
