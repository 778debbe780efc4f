#include "settings/online_addresses.h"

#include <string_view>

#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "settings/settings_fields.h"

namespace tb {
namespace {

using Table = ProgramSettings::OnlineAddressTable;

struct Field {
  std::string_view name;
  std::string Table::*member;
};

constexpr Field kFields[] = {
    {"VendorServer", &Table::VendorServer},
    {"VendorSite", &Table::VendorSite},
    {"SupportPage", &Table::SupportPage},
    {"ChordAnalysis", &Table::ChordAnalysis},
    {"DemoSongList", &Table::DemoSongList},
    {"DemoSongFiles", &Table::DemoSongFiles},
    {"GuidePageItalian", &Table::GuidePageItalian},
    {"GuidePageEnglish", &Table::GuidePageEnglish},
    {"MobileSoftwarePage", &Table::MobileSoftwarePage},
    {"SocialPage", &Table::SocialPage},
    {"VendorHost", &Table::VendorHost},
    {"VendorInfoHost", &Table::VendorInfoHost},
    {"ExtraPackServer", &Table::ExtraPackServer},
    {"BacktrackServer", &Table::BacktrackServer},
    {"CataloguePreviewBase", &Table::CataloguePreviewBase},
    {"WebVideoLists", &Table::WebVideoLists},
    {"WebVideoSearch", &Table::WebVideoSearch},
    {"WebVideoStatistics", &Table::WebVideoStatistics},
    {"ServiceUserId", &Table::ServiceUserId},
    {"WebVideoSite", &Table::WebVideoSite},
    {"WebVideoPictures", &Table::WebVideoPictures},
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool Plain(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string OnlineAddressesPath() { return os::ProgramDataFolder() + "/online.ini"; }

void LoadOnlineAddresses() {
  std::string text;
  if (!ReadFileBytes(OnlineAddressesPath(), text)) return;
  Table& table = Settings().OnlineAddresses;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (!Plain(value)) continue;
    for (const Field& field : kFields) {
      if (field.name == name) table.*field.member = std::string(value);
    }
  }
}

}  // namespace tb
