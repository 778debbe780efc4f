#pragma once
#include <string>

namespace tb {

// The web pages the menus open, one address per use. None is built in: an empty address is
// a page the program does not offer. Not kept in the options file.
struct WebAddressSettings {
  std::string DemoSongList;      // the demo-song list of the vendor's service
  std::string DemoSongFiles;     // where the demo songs lie; the names are appended to it
  std::string GuidePageItalian;  // the guide for the Italian interface
  std::string GuidePageEnglish;  // the guide for every other language
  void reset() { *this = WebAddressSettings{}; }
};
WebAddressSettings& WebAddresses();  // the one instance

}  // namespace tb
