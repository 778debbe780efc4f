// The vendor's version page as the update check reads it, and the offer made from it in
// both languages. Numbers are never negative, and the page never writes the offer's link
// but for the digits of a product number.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "app/version_check.h"
#include "fuzz/fuzz_support.h"
#include "settings/program_settings.h"

namespace {

constexpr std::string_view kSite = "https://vendor.example/";

bool OwnLink(std::string_view link) {
  if (!link.starts_with(kSite)) return false;
  link.remove_prefix(kSite.size());
  if (link == "download-tamboro-pro-synth") return true;
  constexpr std::string_view product = "detail0.php?prod=";
  if (!link.starts_with(product)) return false;
  link.remove_prefix(product.size());
  return !link.empty() && std::all_of(link.begin(), link.end(), [](char c) { return std::isdigit(uint8_t(c)); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tb::Settings().OnlineAddresses.VendorSite = std::string(kSite);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const tb::VersionReply reply = tb::ParseVersionReply(page);
  TB_FUZZ_CHECK(reply.Reply == page);
  TB_FUZZ_CHECK(reply.PublishedBuild >= 0);
  for (int32_t n : reply.ProductNumbers) TB_FUZZ_CHECK(n >= 0);
  TB_FUZZ_CHECK(tb::ReadPageNumber(page) >= 0);
  for (const char* language : {"EN", "IT"}) {
    const tb::VersionOffer offer = tb::BuildVersionOffer(reply, reply.PublishedBuild, language);
    TB_FUZZ_CHECK(OwnLink(offer.Link));
  }
  return 0;
}
