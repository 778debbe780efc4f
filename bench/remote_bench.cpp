// The remote control and the web monitor's panel: a list-names round trip with 63 clients
// connected, the pages of a 10,000-song list in one tick, a poll of 1,000 messages into the grid.
#include <httplib.h>

#include <QApplication>
#include <QTableWidget>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "core/dialog_box.h"
#include "remote/remote_server.h"
#include "remote/view/tcp_w.h"
#include "settings/program_settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every connection is accepted as master.
class YesBox : public tb::DialogBoxView {
 public:
  int QueryEx(void*, const std::string&, const std::string&, const std::string&, int, bool) override { return 1; }
  tb::InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int, bool) override {
    return {};
  }
  bool LastFlashing() const override { return false; }
};

class Station : public tb::TcpWHost {
 public:
  size_t listLength = 10000;
  void OpenSongList(int) override {}
  tb::remote::RemoteSongList ShowSongList(int) override {
    tb::remote::RemoteSongList list{true, "Ten thousand", {}, listLength};
    for (size_t i = 0; i < listLength; ++i) list.entries.push_back({"Song number " + std::to_string(i), "MID"});
    return list;
  }
  std::vector<std::string> SongListNames() override { return std::vector<std::string>(43, "A song list"); }
  void SelectRemoteSong(long, int) override {}
  void PrepareRemoteValues(tb::remote::RemoteValues& v) override { v.title = "Title"; }
  QImage CdgPicture() override { return {}; }
  std::string DisplayPicturePath() override { return ""; }
  std::string MusicStandText() override { return ""; }
  tb::remote::WebMonitorContext CurrentSong() override { return {}; }
  bool SyncPosition(int32_t&, double&, bool&) override { return false; }
  std::string SongFileById(long) override { return ""; }
  void BookRequestedSong(const std::string&, const tb::remote::WebMonitorMessage&) override {}
  void AddRequestedSongToF10(const std::string&, const tb::remote::WebMonitorMessage&) override {}
  void PlayRequestedSong(const std::string&) override {}
  tb::remote::SongAnnouncement AnnouncedSong(int) override { return {}; }
  void BlinkWebMonitorButton(bool) override {}
  void FocusMainWindow() override {}
  bool MarkWebReport() override { return false; }
};

bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

struct Clients {
  YesBox box;
  Station station;
  tb::remote::RemoteServer server{station, nullptr};
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  std::vector<std::string> read;

  bool Connect(int n) {
    tb::SetDialogBoxView(&box);
    tb::Settings().RemoteControl.ListenAddress = "127.0.0.1";
    tb::Settings().RemoteControl.Port = 0;
    if (!server.SetListening(true)) return false;
    for (int i = 0; i < n; ++i) {
      sockets.push_back(std::make_unique<QTcpSocket>());
      sockets.back()->connectToHost("127.0.0.1", server.Port());
      read.emplace_back();
      if (!WaitFor([&] { return ReadAll(i).find("RSPN|1\n") != std::string::npos; })) return false;
    }
    return true;
  }
  const std::string& ReadAll(int i) {
    read[i] += sockets[i]->readAll().toStdString();
    return read[i];
  }
  ~Clients() { tb::SetDialogBoxView(nullptr); }
};

void BM_ListNamesRoundTrip63Clients(benchmark::State& state) {
  Clients clients;
  if (!clients.Connect(63)) return state.SkipWithError("the clients did not connect");
  std::vector<double> ms;
  int asker = 0;
  for (auto _ : state) {
    const int i = asker++ % 63;
    clients.read[i].clear();
    const auto start = Clock::now();
    clients.sockets[i]->write("800|99\n");
    if (!WaitFor([&] { return clients.ReadAll(i).find("SNGL|9|||43") != std::string::npos &&
                              clients.read[i].back() == '\n'; })) {
      return state.SkipWithError("no answer");
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_ListNamesRoundTrip63Clients)->Iterations(2000)->Unit(benchmark::kMillisecond);

// From the request to the last page read back by the client, one tick's pass included.
void BM_PagesOfTenThousandSongs(benchmark::State& state) {
  Clients clients;
  if (!clients.Connect(1)) return state.SkipWithError("the client did not connect");
  tb::remote::RemoteValues values;
  for (auto _ : state) {
    clients.read[0].clear();
    clients.sockets[0]->write("800|5\n");
    WaitFor([&] { return clients.sockets[0]->bytesToWrite() == 0; });
    QCoreApplication::processEvents();
    values.elapsed = std::to_string(state.iterations());
    clients.server.Tick(values, {});
    if (!WaitFor([&] {
          const std::string& r = clients.ReadAll(0);
          return r.find("SNGL|2|5|") != std::string::npos && r.back() == '\n';
        })) {
      return state.SkipWithError("pages missing");
    }
  }
}
BENCHMARK(BM_PagesOfTenThousandSongs)->Unit(benchmark::kMillisecond);

void BM_PollOfThousandMessagesIntoGrid(benchmark::State& state) {
  std::string reply = R"({"messages":[)";
  for (int i = 0; i < 1000; ++i) {
    reply += (i ? "," : "") + std::string(R"({"timestamp":"2026-12-19 21:00:00","guid":"g)") + std::to_string(i) +
             R"(","song":"7","filename":"","title":"Volare","artist":"Modugno","user":"Ann","message":"Please play it","message_id":"m)" +
             std::to_string(i) + R"(","flag":""})";
  }
  reply += "]}";
  httplib::Server service;
  service.Post("/wm101.php", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(reply, "application/json");
  });
  const int port = service.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { service.listen_after_bind(); });
  while (!service.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  tb::Settings().OnlineAddresses.VendorHost = "http://127.0.0.1:" + std::to_string(port);
  tb::Settings().wmsgmode = 2;
  {
    Station station;
    tb::TcpW window(station, "17");
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.RSTimer1.stop();
    for (auto _ : state) {
      window.FlexWebUsers->setRowCount(1);
      window.RefreshWebMonitorMessages();
      if (!WaitFor([&] { return window.FlexWebUsers->rowCount() == 1000; })) {
        state.SkipWithError("the grid was not filled");
        break;
      }
    }
    tb::Settings().OnlineAddresses.VendorHost.clear();
  }
  service.stop();
  thread.join();
}
BENCHMARK(BM_PollOfThousandMessagesIntoGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return tb::bench::RunBenchmarks(argc, argv);
}
