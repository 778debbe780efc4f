/*
 * Reads fixed-position numbers out of the vendor server's plain text replies and compares them
 * with this build's number. For an update check, the fetched reply is parsed into a VersionReply,
 * turned into an offer text and link, and shown in a dialog; a Yes opens the link and exits
 * through the main window. The online services' check takes its single number with the same two
 * helpers. A missing or short reply reads as 0, which counts as nothing newer and as compatible.
 */
#include "app/version_check.h"

#include <QApplication>

#include "app/mainw/mainw.h"
#include "core/shell_state.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/text_helpers.h"
#include "settings/program_settings.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

constexpr int32_t kVersionBase = 16000;  // the build number's first two digits, then "000"

// Characters from a 1-based position, as many as there are.
std::string_view Mid(std::string_view text, size_t position, size_t count) {
  // Position 0 would wrap around in the subtraction below, and substr throws when it starts beyond
  // the end.
  if (position == 0 || position > text.size()) return {};
  return text.substr(position - 1, count);
}


}  // namespace

int32_t ReadPageNumber(std::string_view field) {
  int64_t value = 0;
  for (char c : field) {
    // Skipped inside the number too: "16 01" reads as 1601.
    if (c == ' ' || c == '\t') continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Checked at each digit, so the 64-bit value cannot overflow however long the field is.
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

VersionReply ParseVersionReply(std::string_view reply) {
  VersionReply parsed;
  parsed.PublishedBuild = ReadPageNumber(Mid(reply, 62, 5));
  const size_t cr = reply.find('\r');
  // Without a CR the positions count from the start of the whole reply.
  const std::string_view rest = cr == std::string_view::npos ? reply : reply.substr(cr + 1);
  const size_t positions[] = {5, 16, 27, 38};
  for (size_t i = 0; i < 4; ++i) parsed.ProductNumbers[i] = ReadPageNumber(Mid(rest, positions[i], 6));
  parsed.Reply = std::string(reply);
  return parsed;
}

VersionOffer BuildVersionOffer(const VersionReply& reply, int32_t published, const std::string& language) {
  const std::string& site = Settings().OnlineAddresses.VendorSite;
  VersionOffer offer;
  offer.Message = Tx("a_new_update_for_the_program",
                       "A new update for the program is available. \r\n Connecting to the Kawenamusic site") +
                  "\r\n" + Tx("download_tamboro_pro", "Download 'Tamboro Pro'");
  offer.Link = site + "download-tamboro-pro-synth";
  // Up to 16999 the update stays within this base and is free; from 17000 on the offer carries
  // news and a product page.
  if (published <= kVersionBase + 999) {
    offer.Message += "\r\n" + Tx("the_update_is_free", "THE UPDATE IS FREE!");
    return offer;
  }
  offer.Message += "\r\n" + Tx("discover_the_new_features", "DISCOVER THE NEW FEATURES");
  const int32_t ahead = published - kVersionBase;
  // 17000 to 17999 is step 1, 18000 to 18999 step 2, anything higher step 3; the fourth product
  // number is not used here.
  const int step = ahead < 2000 ? 1 : ahead < 3000 ? 2 : 3;
  const std::string tag = (language == "IT" ? "#NI" : "#NE") + std::to_string(step);
  offer.Message += "\r\n" + ExtractTaggedSection(reply.Reply, tag, "\r");
  offer.Link = site + "detail0.php?prod=" + std::to_string(reply.ProductNumbers[size_t(step - 1)]);
  return offer;
}

void CheckForNewVersion(bool quietWhenCurrent, int32_t simulatedVersion, bool quietWhenNewer) {
  try {
    const std::string& server = Settings().OnlineAddresses.VendorServer;
    const std::string reply =
        server.empty() ? std::string() : HttpGetText(server + "tbvers_new.php?LANG=" + LanguageCode(), 5000);
    const VersionReply parsed = ParseVersionReply(reply);
    // A simulated version replaces only the number: news and product numbers still come from the
    // fetched reply.
    const int32_t published = simulatedVersion != 0 ? simulatedVersion : parsed.PublishedBuild;
    const VersionOffer offer = BuildVersionOffer(parsed, published, LanguageCode());
    const std::string title = Tx("updates", "Updates");
    if (published <= 0 || published <= kBuildNumber) {
      if (!quietWhenCurrent) {
        DialogBox().Query(Tx("no_updates_currently_available_please_try",
                               "No updates currently available. Please try again later"),
                          DialogBox().OKOnly(), title, 0);
      }
      return;
    }
    if (quietWhenNewer) return;
    if (DialogBox().Query(offer.Message, DialogBox().YesNo(), title, 0) != 1) return;
    OpenUrl(offer.Link);
    // Set before the exit runs, so that it does not ask its own question.
    Shell().QuitWithoutAskingFlag = true;
    if (auto* mainw = qobject_cast<Mainw*>(MainWindow())) mainw->Exit.ExitPrg_Click(false);
  } catch (...) {
  }
}

bool IsAiServiceCompatible() {
  const std::string& server = Settings().OnlineAddresses.VendorServer;
  const std::string reply = server.empty() ? std::string() : HttpGetText(server + "tbversai_new.php", 10000);
  // The reply holds the lowest build accepted: 16014 refuses build 16013, while an empty reply
  // reads as 0 and passes.
  return ReadPageNumber(Mid(reply, 17, 5)) <= kBuildNumber;
}

}  // namespace tb
