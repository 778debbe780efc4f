// The Extra/Help and demo-songs menus: the shortcut sheet, screen sharing and the demo songs.
#include "app/mainw/menu_help_demo.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/text_encodings.h"
#include "core/waiting_view.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songs/file_locations.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// The kinds of file the song lists show, and the lyric files beside them.
constexpr std::string_view kDemoSongTypes[] = {"mid", "midi", "kar", "mp3", "cdg", "wav", "wma", "mpg", "avi", "flv",
                                               "mp4", "wmv", "txt", "rtf", "pdf", "gif", "jpg", "bmp", "ytb", "lrc"};

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool PlainSongFileName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.find_first_of("/\\:") != std::string::npos) return false;
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; })) return false;
  std::string type = GetFileExtension(name);
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return std::find(std::begin(kDemoSongTypes), std::end(kDemoSongTypes), type) != std::end(kDemoSongTypes);
}

}  // namespace

std::optional<std::vector<std::string>> DemoSongNames(std::string_view answer) {
  const size_t bar = answer.find('|');
  if (answer.substr(0, 3) != "OK " || bar == std::string_view::npos) return std::nullopt;
  std::vector<std::string> names;
  std::string_view rest = answer.substr(bar + 1);
  while (true) {
    const size_t next = rest.find('|');
    const std::string name = Trim(rest.substr(0, next));
    if (PlainSongFileName(name)) names.push_back(name);
    if (next == std::string_view::npos) break;
    rest.remove_prefix(next + 1);
  }
  return names;
}

std::optional<int> DownloadDemoSongs(const std::string& listUrl, const std::string& baseUrl, const std::string& folder) {
  const std::optional<std::vector<std::string>> names = DemoSongNames(Utf8BytesToText(HttpGetText(listUrl, 10000)));
  if (!names) return std::nullopt;
  int count = 0;
  for (const std::string& name : *names) {
    const std::string target = (std::filesystem::path(folder) / name).string();
    if (FileExists(target)) continue;
    const QByteArray encoded = QByteArray::fromStdString(name).toPercentEncoding();
    const bool downloaded = DownloadUrlToFile(baseUrl + encoded.toStdString(), target, "Download DemoSongs");
    ShowWaiting("", "", -1, false);
    if (downloaded) ++count;
  }
  return count;
}

void MenuW::popSongDemo_Click() { list_.OpenSongList(kDemoSongsSlot); }

void MenuW::popDemoSongs_Click() {
  // No address is built in: while either is empty the download is not offered.
  const auto& a = Settings().OnlineAddresses;
  Enable(Item("popMoreSongDemo"), !a.DemoSongList.empty() && !a.DemoSongFiles.empty());
}

void MenuW::popMoreSongDemo_Click() {
  const auto& a = Settings().OnlineAddresses;
  main_.setCursor(Qt::WaitCursor);
  const std::optional<int> count = DownloadDemoSongs(a.DemoSongList, a.DemoSongFiles, os::ProgramDataFolder() + "/demosongs");
  main_.unsetCursor();
  if (!count) return;
  DialogBoxService& box = DialogBox();
  box.Query(InterfaceTexts().GetOr("operation_completed", "Operation completed!") + "\r\n" + std::to_string(*count) +
                InterfaceTexts().GetOr("new_songs_downloaded", " new songs downloaded."),
            box.OKOnly(), "", 1);
}

void MenuW::BindHelpCommands() {
  OnClick("popHelp", [this](int) { main_.Browse().PopGuida_Click(); });
  OnClick("popTamboroAndroid", [](int) { OpenUrl(Settings().OnlineAddresses.MobileSoftwarePage); });
  OnClick("popFacebook", [](int) { OpenUrl(Settings().OnlineAddresses.SocialPage); });
  OnOpen("popExtra", [this] {
    const auto& a = Settings().OnlineAddresses;
    Enable(Item("popHelp"), BrowseW::GuideAvailable());
    Enable(Item("popTamboroAndroid"), !a.MobileSoftwarePage.empty());
    Enable(Item("popFacebook"), !a.SocialPage.empty());
  });
  OnClick("popSongDemo", [this](int) { popSongDemo_Click(); });
  OnClick("popMoreSongDemo", [this](int) { popMoreSongDemo_Click(); });
  OnOpen("popDemoSongs", [this] { popDemoSongs_Click(); });
}

}  // namespace tb
