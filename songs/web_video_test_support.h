#pragma once
// For tests only: the preview pictures a server of ours gives for web videos.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"

namespace tb::testing {

// A small picture of one colour, as JPEG bytes.
inline std::string Jpeg(QColor colour) {
  QImage picture(120, 90, QImage::Format_RGB32);
  picture.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPG");
  return bytes.toStdString();
}

// Starts the server with the statistics answer beside the routes the test added, and points
// the list, search, statistics and picture settings at it.
inline void PointWebVideoServicesAt(net::testing::LocalTestServer& server) {
  server.server.Get("/stats/ytbinfo.php", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "text/plain"); });
  server.Start();
  ProgramSettings::OnlineAddressTable& a = Settings().OnlineAddresses;
  a.WebVideoLists = server.Url("/lists/");
  a.WebVideoSearch = server.Url("/svc/");
  a.WebVideoStatistics = server.Url("/stats/");
  a.WebVideoPictures = server.Url("");
}

// The request targets the server received that begin with prefix, in order.
inline std::vector<std::string> Received(net::testing::LocalTestServer& server, std::string_view prefix) {
  std::vector<std::string> got;
  for (const std::string& t : server.Targets())
    if (t.starts_with(prefix)) got.push_back(t);
  return got;
}

}  // namespace tb::testing
