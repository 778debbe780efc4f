#include "settings/online_addresses.h"

#include <gtest/gtest.h>

#include "settings/program_settings.h"
#include "settings/test_support.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

using OnlineAddresses = testing::SettingsTest;

TEST_F(OnlineAddresses, TheFileNamesTheServicesByTheirFields) {
  Settings().OnlineAddresses.VendorInfoHost = "https://kept.example";
  tb::testing::WriteBytes(OnlineAddressesPath(),
                          "VendorHost = http://127.0.0.1:8080\r\n"
                          "WebVideoSite=https://videos.example\n"
                          "Nonsense=https://x.example\n"
                          "VendorServer\n"
                          "SupportPage=https://a.example/\x07page\n"
                          "=https://nameless.example\n"
                          "ExtraPackServer=https://last.example/");
  LoadOnlineAddresses();
  const auto& a = Settings().OnlineAddresses;
  EXPECT_EQ(a.VendorHost, "http://127.0.0.1:8080");
  EXPECT_EQ(a.WebVideoSite, "https://videos.example");
  EXPECT_EQ(a.ExtraPackServer, "https://last.example/");
  EXPECT_EQ(a.VendorInfoHost, "https://kept.example");
  EXPECT_TRUE(a.VendorServer.empty());
  EXPECT_TRUE(a.SupportPage.empty());
}

TEST_F(OnlineAddresses, WithoutTheFileNothingChanges) {
  Settings().OnlineAddresses.VendorHost = "https://kept.example";
  LoadOnlineAddresses();
  EXPECT_EQ(Settings().OnlineAddresses.VendorHost, "https://kept.example");
}

}  // namespace
}  // namespace tb
