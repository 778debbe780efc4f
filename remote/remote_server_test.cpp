#include "remote/remote_server.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>

#include <QCoreApplication>
#include <QSignalSpy>

#include "platform/os/md5.h"
#include "platform/os/process.h"
#include "remote/cdg_frame_bitmap.h"
#include "remote/remote_test_client.h"
#include "settings/program_settings.h"
#include "testing/call_log.h"
#include "testing/recording_dialog_box.h"

namespace tb::remote {
namespace {

using testing::RemoteTestClient;

// The song lists' side and the program's door: what the server hands on, in one log.
class FakeActions : public RemoteActions, public CommandDispatcher {
 public:
  tb::testing::CallLog log;
  size_t listLength = 3;
  void Run(const Command& command) override { log.Add("Run", static_cast<int>(command.name), command.number); }
  void OpenSongList(int n) override { log.Add("OpenSongList", n); }
  RemoteSongList ShowSongList(int n) override {
    log.Add("ShowSongList", n);
    RemoteSongList list{true, "List " + std::to_string(n), {}, listLength};
    for (size_t i = 0; i < listLength; ++i) list.entries.push_back({"T" + std::to_string(i), "MID"});
    return list;
  }
  std::vector<std::string> SongListNames() override {
    std::vector<std::string> names;
    for (int i = 1; i <= 43; ++i) names.push_back("N" + std::to_string(i));
    return names;
  }
  void SelectRemoteSong(long i, int mode) override { log.Add("Select", i, mode); }
};

class RemoteServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings().RemoteControl.ListenAddress = "127.0.0.1";
    Settings().RemoteControl.Port = 0;
    ASSERT_TRUE(server.SetListening(true));
  }
  // Connects and answers the two questions: yes/yes master, yes/no 2, no refused.
  std::unique_ptr<RemoteTestClient> Join(int grant) {
    const size_t asked = box.calls.size();
    box.during = [this, grant, asked] {
      const bool first = box.calls.size() == asked + 1;
      box.answer = first ? (grant == 0 ? 2 : 1) : (grant == 1 ? 1 : 2);
    };
    auto client = std::make_unique<RemoteTestClient>();
    EXPECT_TRUE(client->Connect(server.Port()));
    EXPECT_TRUE(client->WaitFor("RSPN|" + std::to_string(grant)));
    return client;
  }
  RemoteValues Values() {
    RemoteValues v;
    v.title = "A|B";
    v.key = "C";
    v.elapsed = "00:01";
    v.total = "03:00";
    v.countdown = "-02:59";
    v.volume = "80";
    v.line = "hello world";
    return v;
  }

  tb::testing::RecordingDialogBox box;
  FakeActions actions;
  InterfaceSlot<CommandDispatcher>::Scoped door = CommandDoor.Register(&actions);
  RemoteServer server{actions, nullptr};
};

TEST_F(RemoteServerTest, HandshakeThenOnlyWhatChanged) {
  auto master = Join(1);
  EXPECT_EQ(box.calls.at(0).text, "Accpet connection from:127.0.0.1");
  EXPECT_EQ(box.calls.at(1).text, "Accept master connection (full control) from:127.0.0.1");
  EXPECT_EQ(box.calls.at(0).title, "Info");
  RemoteValues v = Values();
  server.Tick(v, {});
  ASSERT_TRUE(master->WaitFor("2300|-02:59"));
  EXPECT_EQ(master->lines, (std::vector<std::string>{
                               "RSPN|1", "9999|0", "600000|hello world", "2000|A B", "2800|80",
                               "2400|C", "2100|00:01", "2800|80", "2200|03:00",
                               "2300|-02:59"}));
  // A change of case in a lyric line is not sent; in the title it is.
  v.line = "HELLO WORLD";
  v.title = "a|b";
  server.Tick(v, {});
  ASSERT_TRUE(master->WaitFor("2000|a b"));
  auto second = Join(2);
  server.Tick(v, {});
  // Every client gets its logo line again, and the key after a first Yes.
  ASSERT_TRUE(second->WaitFor("2400|C"));
  EXPECT_EQ(second->lines, (std::vector<std::string>{"RSPN|2", "9999|0", "2400|C"}));
  ASSERT_TRUE(master->WaitFor("2400|C"));
  EXPECT_FALSE(master->Has("600000|HELLO WORLD"));
}

TEST_F(RemoteServerTest, ARefusedClientGetsItsGrantAndIsClosed) {
  auto refused = Join(0);
  EXPECT_TRUE(refused->WaitClosed());
  server.Tick(Values(), {});
  EXPECT_EQ(refused->lines, std::vector<std::string>{"RSPN|0"});
  EXPECT_EQ(server.LiveClients(), 0);
}

TEST_F(RemoteServerTest, EveryCommandOfAMasterAndOnlyChatOfAGuest) {
  auto guest = Join(2);
  auto master = Join(1);
  QSignalSpy status(&server, &RemoteServer::StatusText);
  guest->Send("100\n700|hi there\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return status.count() == 1; }, 20000));
  EXPECT_EQ(status.at(0).at(0).toString(), "127.0.0.1:hi there\n");
  EXPECT_TRUE(actions.log.calls.empty());
  const char* numeric[] = {"100", "200", "300", "400", "500", "600", "710", "720", "4000",
                           "4200", "4300", "4400", "5000|", "5001", "5100", "5101", "5200", "5201"};
  std::string all;
  for (const char* code : numeric) all += std::string(code) + "\n";
  master->Send(all + "801|5\nSNGL|90|7\nSNGL|91|8\n801|44\n");
  // A client that sends one command per write without a line feed still counts.
  master->Send("300");
  ASSERT_TRUE(QTest::qWaitFor([&] { return actions.log.calls.size() == 22; }, 20000));
  for (size_t i = 0; i < 18; ++i) EXPECT_EQ(actions.log.calls[i].rfind("Run(", 0), 0u);
  EXPECT_EQ(actions.log.calls[0], "Run(" + std::to_string(int(CommandName::Play)) + ",0)");
  EXPECT_EQ(actions.log.calls[15], "Run(" + std::to_string(int(CommandName::Tempo)) + ",-1)");
  EXPECT_EQ(actions.log.calls[18], "OpenSongList(5)");
  EXPECT_EQ(actions.log.calls[19], "Select(7,0)");
  EXPECT_EQ(actions.log.calls[20], "Select(8,1)");
  EXPECT_EQ(actions.log.calls[21], "Run(" + std::to_string(int(CommandName::Stop)) + ",0)");

  // The list names answer only the client that asked, at once.
  master->Send("800|99\n");
  ASSERT_TRUE(master->WaitFor(BuildRemoteListNames(actions.SongListNames())));
  // Pages go to the asking client at the next pass, once.
  actions.listLength = 300;
  master->Send("800|3\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return actions.log.Has("ShowSongList(3)"); }, 20000));
  server.Tick(Values(), {});
  server.Tick(Values(), {});
  ASSERT_TRUE(master->WaitFor("2300|-02:59"));
  size_t pages = 0;
  for (const auto& line : master->lines) pages += line.rfind("SNGL|0|3|", 0) == 0 || line.rfind("SNGL|2|3|", 0) == 0;
  EXPECT_EQ(pages, 2u);
  ASSERT_TRUE(guest->WaitFor("2300|-02:59"));
  for (const auto& line : guest->lines) {
    EXPECT_TRUE(line.rfind("SNGL|", 0) != 0 || line == "SNGL|8") << line;
  }
}

TEST_F(RemoteServerTest, PayloadsAndClearLines) {
  auto master = Join(1);
  std::vector<uint8_t> pixels(size_t{kCdgFrameWidth} * kCdgFrameHeight * 4, 7);
  pixels[12345] = 200;
  CdgFrameCompressor frames;
  ASSERT_TRUE(frames.Capture(pixels.data(), pixels.size(), kCdgFrameWidth, kCdgFrameHeight));
  RemoteValues v = Values();
  v.cdgSong = true;
  v.frameReady = true;
  v.frame = frames.Compressed();
  RemoteDisplay().pictureNew = true;
  RemoteDisplay().clearStandText = true;
  RemotePayloads payloads;
  payloads.picture = std::string("\xff\xd8jpeg\n\0bytes", 13);
  payloads.pictureReady = true;
  server.Tick(v, payloads);
  ASSERT_TRUE(master->WaitFor("2300|-02:59"));
  EXPECT_TRUE(master->Has("600096|0"));
  EXPECT_TRUE(master->Has("600097|13"));
  EXPECT_FALSE(master->Has("600000|hello world"));  // the frame stands in for the lyrics
  ASSERT_EQ(master->payloads.size(), 2u);
  EXPECT_EQ(master->payloads[0], payloads.picture);
  std::vector<uint8_t> image(kCdgFrameBytes);
  uLongf size = image.size();
  const std::string& packed = master->payloads[1];
  ASSERT_EQ(uncompress(image.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size()), Z_OK);
  std::vector<uint8_t> want;
  ASSERT_TRUE(BuildCdgBitmap(pixels.data(), pixels.size(), kCdgFrameWidth, kCdgFrameHeight, want));
  EXPECT_EQ(image, want);
  EXPECT_FALSE(RemoteDisplay().pictureNew);
  EXPECT_FALSE(RemoteDisplay().clearStandText);
}

// A client of another make reads the same lines and payloads: python3 with its zlib.
TEST_F(RemoteServerTest, APythonClientInflatesTheFrameShown) {
  os::ConsoleProcess python;
  ASSERT_EQ(python.Start({"python3", std::string(TB_SOURCE_DIR) + "/remote/testdata/remote_client.py",
                          std::to_string(server.Port())}).error, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.LiveClients() == 1; }, 20000));
  std::vector<uint8_t> pixels(size_t{kCdgFrameWidth} * kCdgFrameHeight * 4, 40);
  pixels[777] = 9;
  CdgFrameCompressor frames;
  ASSERT_TRUE(frames.Capture(pixels.data(), pixels.size(), kCdgFrameWidth, kCdgFrameHeight));
  RemoteValues v = Values();
  v.cdgSong = v.frameReady = true;
  v.frame = frames.Compressed();
  std::string out;
  auto readUntil = [&](const std::string& text, bool tick) {
    return QTest::qWaitFor([&] {
      if (tick) server.Tick(v, {});
      char buffer[4096];
      size_t got = 0;
      if (python.Read(buffer, sizeof buffer, &got, 50) == os::ConsoleProcess::ReadStatus::Data) out.append(buffer, got);
      return out.find(text) != std::string::npos && out.back() == '\n';
    }, 30000);
  };
  ASSERT_TRUE(readUntil("SNGL|9|||43|N1|N2", false)) << out;
  ASSERT_TRUE(readUntil("frame ", true)) << out;
  std::vector<uint8_t> image;
  ASSERT_TRUE(BuildCdgBitmap(pixels.data(), pixels.size(), kCdgFrameWidth, kCdgFrameHeight, image));
  const std::string md5 = os::Md5ToHex(os::Md5OfBytes(std::string(image.begin(), image.end())));
  EXPECT_NE(out.find("RSPN|1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("frame 223254 " + QString::fromStdString(md5).toLower().toStdString()), std::string::npos) << out;
  python.WaitForExit(20000);
}

// Many clients at once beside hostile ones: overlong lines, floods, a close mid-line and
// one that never reads. Every good client gets every line; the bad ones are closed.
TEST_F(RemoteServerTest, LoadOfHostileClientsLosesNoLineOfTheGoodOnes) {
  std::vector<std::unique_ptr<RemoteTestClient>> good;
  for (int i = 0; i < 56; ++i) good.push_back(Join(i % 2 ? 1 : 2));
  auto overlong = Join(1);
  auto flood = Join(1);
  auto midLine = Join(1);
  auto sleeper = Join(1);
  sleeper->reading = false;
  sleeper->socket.setReadBufferSize(4096);
  overlong->Send(std::string(RemoteLineReader::kMaxLineBytes + 10, '7'));
  std::string junk;
  while (junk.size() < 3 * RemoteLineReader::kMaxArrivalBytes) junk += "SNGL|90|x\n\x01\xff|||\n";
  flood->Send(junk);
  midLine->Send("50");
  midLine->socket.abort();
  EXPECT_TRUE(overlong->WaitClosed());
  EXPECT_TRUE(flood->WaitClosed());
  RemotePayloads big;
  big.picture.assign(1 << 20, 'p');
  big.pictureReady = true;
  const int ticks = 40;
  for (auto& client : good) client->keepPayloads = false;
  for (int t = 0; t < ticks; ++t) {
    RemoteValues v = Values();
    v.elapsed = "t" + std::to_string(t);
    RemoteDisplay().pictureNew = true;
    server.Tick(v, big);
    for (auto& client : good) client->Pump();
    QCoreApplication::processEvents();
  }
  for (auto& client : good) {
    ASSERT_TRUE(client->WaitFor("2100|t" + std::to_string(ticks - 1)));
    int elapsed = 0;
    for (const auto& line : client->lines) elapsed += line.rfind("2100|t", 0) == 0;
    EXPECT_EQ(elapsed, ticks);
    EXPECT_EQ(client->payloadCount, size_t(ticks));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.LiveClients() == 56; }, 20000));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("56 good clients, %d ticks of 1 MiB, peak memory %ld MiB\n", ticks, usage.ru_maxrss / 1024);
}

// While a question is open, requests of other addresses wait their turn in a short queue, one
// per address; the rest are refused at once.
TEST_F(RemoteServerTest, RequestsWaitInAShortQueueOnePerAddress) {
  std::vector<std::unique_ptr<RemoteTestClient>> later;
  bool busy = false;
  box.answer = 1;
  box.during = [&] {
    if (busy || !later.empty()) return;
    busy = true;
    // Six addresses, then a second request of one of them and three of the one being asked.
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7",
                             "127.0.0.2", "127.0.0.1", "127.0.0.1", "127.0.0.1"}) {
      later.push_back(std::make_unique<RemoteTestClient>());
      EXPECT_TRUE(later.back()->Connect(server.Port(), from));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] {
      int refused = 0;
      for (auto& c : later) {
        c->Pump();
        refused += c->Has("RSPN|0");
      }
      return refused == 6;
    }, 20000));
    busy = false;
  };
  RemoteTestClient first;
  ASSERT_TRUE(first.Connect(server.Port()));
  ASSERT_TRUE(first.WaitFor("RSPN|1"));
  int accepted = 0;
  for (size_t i = 0; i < later.size(); ++i) {
    if (!later[i]->Has("RSPN|0")) accepted += later[i]->WaitFor("RSPN|1") ? 1 : 0;
    if (i >= 6) {
      EXPECT_TRUE(later[i]->Has("RSPN|0")) << i;
    }
  }
  EXPECT_EQ(accepted, 4);
  EXPECT_EQ(server.LiveClients(), 5);
  EXPECT_EQ(box.calls.size(), 10u);  // two questions for each one asked
}

// Connections closed at once, by the hundred: one question for the address, never one for a
// peer that already left, and none again within the back-off.
TEST_F(RemoteServerTest, AFloodOfClosedConnectionsAsksAtMostOnce) {
  auto flood = [&](int n) {
    for (int i = 0; i < n; ++i) {
      RemoteTestClient c;
      ASSERT_TRUE(c.Connect(server.Port()));
      c.socket.abort();
      if (i % 20 == 0) QCoreApplication::processEvents();
    }
  };
  RemoteTestClient first;
  bool flooded = false;
  box.answer = 1;
  box.during = [&] {
    if (flooded) return;
    flooded = true;
    first.socket.abort();
    flood(200);
    // The server has seen every one of them by the time the last is refused or gone.
    RemoteTestClient probe;
    ASSERT_TRUE(probe.Connect(server.Port()));
    ASSERT_TRUE(probe.WaitFor("RSPN|0"));
  };
  ASSERT_TRUE(first.Connect(server.Port()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return flooded && server.WaitingRequests() == 0; }, 20000));
  flood(200);
  RemoteTestClient after;
  ASSERT_TRUE(after.Connect(server.Port()));
  EXPECT_TRUE(after.WaitFor("RSPN|0")) << "refused unasked within the back-off";
  EXPECT_EQ(box.calls.size(), 1u) << "the master question is not asked of a peer that left";
  EXPECT_EQ(server.WaitingRequests(), 0);
  EXPECT_EQ(server.LiveClients(), 0);
}

// A request whose peer left before the server took it up is never asked about, and its
// address is held off as after a refusal.
TEST_F(RemoteServerTest, ARequestWhosePeerLeftBeforeItWasTakenUpIsNeverAsked) {
  {
    RemoteTestClient gone;
    ASSERT_TRUE(gone.Connect(server.Port()));
    gone.socket.abort();
  }
  box.answer = 1;
  RemoteTestClient other;
  ASSERT_TRUE(other.Connect(server.Port(), "127.0.0.2"));
  ASSERT_TRUE(other.WaitFor("RSPN|1"));
  EXPECT_EQ(box.calls.size(), 2u);
  for (const auto& call : box.calls) EXPECT_EQ(call.text.find("127.0.0.1"), std::string::npos) << call.text;
  RemoteTestClient again;
  ASSERT_TRUE(again.Connect(server.Port()));
  EXPECT_TRUE(again.WaitFor("RSPN|0"));
  EXPECT_EQ(box.calls.size(), 2u);
}

// A refusal holds its address off for a while; other addresses are asked as ever, and a
// request whose peer leaves while it waits is never asked about.
TEST_F(RemoteServerTest, ARefusedAddressIsHeldOffAndALeftRequestIsNotAsked) {
  box.answer = 2;
  RemoteTestClient refused;
  ASSERT_TRUE(refused.Connect(server.Port()));
  ASSERT_TRUE(refused.WaitFor("RSPN|0"));
  ASSERT_EQ(box.calls.size(), 1u);
  RemoteTestClient again;
  ASSERT_TRUE(again.Connect(server.Port()));
  ASSERT_TRUE(again.WaitFor("RSPN|0"));
  EXPECT_EQ(box.calls.size(), 1u);

  RemoteTestClient leaves;
  box.answer = 1;
  box.during = [&] {
    if (box.calls.size() != 2) return;
    ASSERT_TRUE(leaves.Connect(server.Port(), "127.0.0.3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.WaitingRequests() == 1; }, 20000));
    leaves.socket.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.WaitingRequests() == 0; }, 20000));
  };
  RemoteTestClient other;
  ASSERT_TRUE(other.Connect(server.Port(), "127.0.0.2"));
  ASSERT_TRUE(other.WaitFor("RSPN|1"));
  EXPECT_EQ(box.calls.size(), 3u);
  for (const auto& call : box.calls) EXPECT_EQ(call.text.find("127.0.0.3"), std::string::npos);
}

// Phones that stop reading: the one furthest behind is closed before the backlogs of all
// together pass their bound, and each before its own passes its bound; a phone that reads
// keeps every tick.
TEST_F(RemoteServerTest, TheUnsentDataOfAllPhonesTogetherIsBounded) {
  constexpr qint64 kClient = qint64{2} << 20, kAll = qint64{6} << 20;
  server.SetUnsentBounds(kClient, kAll);
  std::vector<std::unique_ptr<RemoteTestClient>> sleepers;
  for (int i = 0; i < 8; ++i) {
    sleepers.push_back(Join(2));
    sleepers.back()->reading = false;
    sleepers.back()->socket.setReadBufferSize(4096);
  }
  auto reader = Join(2);
  reader->keepPayloads = false;
  RemotePayloads big;
  big.picture.assign(1 << 20, 'p');
  big.pictureReady = true;
  qint64 most = 0;
  int ticks = 0;
  for (; ticks < 400 && server.LiveClients() > 1; ++ticks) {
    RemoteValues v = Values();
    v.elapsed = "t" + std::to_string(ticks);
    RemoteDisplay().pictureNew = true;
    server.Tick(v, big);
    most = std::max(most, server.UnsentBytes());
    // The reader takes everything before the next tick.
    ASSERT_TRUE(reader->WaitFor("2100|t" + std::to_string(ticks)));
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(server.LiveClients(), 1) << "every phone that stopped reading is closed";
  EXPECT_LE(most, kAll);
  EXPECT_EQ(reader->payloadCount, size_t(ticks));
}

TEST_F(RemoteServerTest, ClosedSlotsAreReusedUpToSixtyThreeLiveClients) {
  std::vector<std::unique_ptr<RemoteTestClient>> clients;
  for (int i = 0; i < RemoteServer::kMaxClients; ++i) clients.push_back(Join(2));
  EXPECT_EQ(server.LiveClients(), 63);
  // The 64th live one is asked, then told the limit and closed.
  box.during = nullptr;
  box.answer = 1;
  RemoteTestClient extra;
  ASSERT_TRUE(extra.Connect(server.Port()));
  ASSERT_TRUE(extra.WaitClosed());
  EXPECT_EQ(box.calls.back().text,
            "More of 64 requests, please close and reopen remote control to continue");
  clients[10]->socket.disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.LiveClients() == 62; }, 20000));
  auto again = Join(1);
  EXPECT_EQ(server.Grant(11), 1);
}

}  // namespace
}  // namespace tb::remote
