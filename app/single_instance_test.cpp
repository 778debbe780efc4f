#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "testing/env_var.h"

namespace tb {
namespace {

TEST(CopyDataReader, ReadsAMessageHoweverItIsCut) {
  const std::string text = "\"/home/me/songs/a song.kar\"";
  const std::string bytes = EncodeCopyData({3, 255, text});
  for (size_t piece : {bytes.size(), size_t(1), size_t(5), size_t(13)}) {
    CopyDataReader reader(1000);
    CopyDataReader::Status status = CopyDataReader::Status::NeedMore;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      size_t used = 0;
      status = reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at), &used);
      if (status == CopyDataReader::Status::Done) break;
    }
    ASSERT_EQ(status, CopyDataReader::Status::Done) << piece;
    EXPECT_EQ(reader.Message().dwData, 3u);
    EXPECT_EQ(reader.Message().wParam, 255u);
    EXPECT_EQ(reader.Message().text, text);
  }
  // A length past the bound is refused before anything of the text is taken in.
  CopyDataReader small(10);
  size_t used = 0;
  const std::string eleven = EncodeCopyData({3, 255, std::string(11, 'x')});
  EXPECT_EQ(small.Feed(eleven.data(), eleven.size(), &used), CopyDataReader::Status::Bad);
  EXPECT_EQ(used, 12u);
}

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // Pumps events until done() or ten seconds.
  template <typename F>
  static void PumpUntil(F done, int limitMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // A second start sends from a thread of its own while this one pumps, as two programs would.
  bool Forward(const std::string& text) {
    auto sent = std::async(std::launch::async, [this, text] { return ForwardCommandLine(path_, text, 2000); });
    PumpUntil([&sent] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return sent.get();
  }

  QTemporaryDir dir_;
  tb::testing::EnvVar runtime_{"XDG_RUNTIME_DIR", dir_.path().toLocal8Bit().constData()};
  std::string path_ = InstanceSocketPath();
};

TEST_F(SingleInstance, TheSocketIsPrivateToTheUserAndNamedFromTheTitleAndUserId) {
  EXPECT_EQ(path_, dir_.path().toStdString() + "/Tamboro Pro 16.0-" + std::to_string(::getuid()));
  InstanceClaim first(path_);
  ASSERT_EQ(first.Result(), InstanceClaim::Outcome::First);
  auto receiver = first.TakeReceiver();
  struct stat st {};
  ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;
  EXPECT_EQ(InstanceClaim(path_).Result(), InstanceClaim::Outcome::AnotherRuns);
  // Once the first has ended, the next start is the first again.
  receiver.reset();
  EXPECT_EQ(InstanceClaim(path_).Result(), InstanceClaim::Outcome::First);
}

TEST_F(SingleInstance, ASocketLeftByAnInstanceThatDiedIsTakenOver) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);  // the file stays, nobody listens
  InstanceClaim claim(path_);
  ASSERT_EQ(claim.Result(), InstanceClaim::Outcome::First);
  auto receiver = claim.TakeReceiver();
  EXPECT_TRUE(Forward("after"));
  EXPECT_EQ(receiver->Pending(), std::vector<std::string>{"after"});
}

// What comes before the main window is ready waits, in order, and reaches the window at its
// first activation; from then on each text goes on at once. Texts of any length arrive whole.
TEST_F(SingleInstance, ForwardedTextsWaitForTheWindowAndArriveWhole) {
  InstanceClaim claim(path_);
  auto receiver = claim.TakeReceiver();
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(CopyDataReceiver::Running(), receiver.get());
  const std::string longPath = "/music/" + std::string(300000, 'a') + ".kar";
  EXPECT_TRUE(Forward("\"/music/first.kar\""));
  EXPECT_TRUE(Forward(longPath));
  EXPECT_TRUE(Forward(""));
  ASSERT_EQ(receiver->Pending().size(), 3u);

  std::vector<std::string> handled;
  receiver->HookCopyDataWindow([&handled](const std::string& text) { handled.push_back(text); });
  ASSERT_EQ(handled.size(), 3u);
  EXPECT_EQ(handled[0], "\"/music/first.kar\"");
  EXPECT_EQ(handled[1], longPath);
  EXPECT_EQ(handled[2], "");
  EXPECT_TRUE(receiver->Pending().empty());
  EXPECT_TRUE(Forward("/music/later.mid"));
  EXPECT_EQ(handled.back(), "/music/later.mid");

  // After the exit has unhooked the window, messages are taken and dropped.
  receiver->UnhookCopyDataWindow();
  EXPECT_TRUE(Forward("/music/too late.mid"));
  EXPECT_EQ(handled.size(), 4u);
  EXPECT_TRUE(receiver->Pending().empty());
}

TEST_F(SingleInstance, OtherMessagesAreReadAndIgnored) {
  InstanceClaim claim(path_);
  auto receiver = claim.TakeReceiver();
  for (const CopyDataMessage& m : {CopyDataMessage{3, 0, "/a.mid"}, CopyDataMessage{2, 255, "/b.mid"}}) {
    QLocalSocket s;
    s.connectToServer(QString::fromStdString(path_));
    ASSERT_TRUE(s.waitForConnected(10000));
    const std::string bytes = EncodeCopyData(m);
    s.write(bytes.data(), qint64(bytes.size()));
    s.flush();
    PumpUntil([&s] {
      s.waitForReadyRead(1);
      return s.bytesAvailable() > 0;
    });
    EXPECT_EQ(s.read(1), QByteArray("\1"));
  }
  EXPECT_TRUE(receiver->Pending().empty());
  // Nothing listens: the second start cannot forward and says so without waiting for its
  // deadline.
  receiver.reset();
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(ForwardCommandLine(path_, "/c.mid", 60000));
  EXPECT_LT(t.elapsed(), 30000);
}

// A sender that goes away with its message half sent, or sends a length past the bound, is
// dropped; the instance goes on taking messages.
TEST_F(SingleInstance, ABrokenSenderIsDroppedAndTheNextIsHeard) {
  InstanceClaim claim(path_);
  auto receiver = claim.TakeReceiver();
  std::string tooLong = EncodeCopyData({3, 255, ""});
  tooLong[8] = tooLong[9] = tooLong[10] = tooLong[11] = '\xff';
  for (const std::string& bytes : {EncodeCopyData({3, 255, "/half.mid"}).substr(0, 15), tooLong}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    ::close(fd);
  }
  EXPECT_TRUE(Forward("/next.mid"));
  EXPECT_EQ(receiver->Pending(), std::vector<std::string>{"/next.mid"});
}

// Another user's process that reaches the socket is refused before anything it sends is read.
TEST_F(SingleInstance, AnotherUsersCommandIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to start a process as another user";
  InstanceClaim claim(path_);
  auto receiver = claim.TakeReceiver();
  // Open the way for the other user, so that only the instance's own check stands.
  ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0777), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0777), 0);
  const std::string bytes = EncodeCopyData({3, 255, "/tmp/evil.mid"});
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(4);
    if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size())) ::_exit(5);
    char reply = 0;
    ::_exit(::recv(fd, &reply, 1, 0) == 1 ? 6 : 0);
  }
  int status = -1;
  PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no other user, 4: could not connect, 6: was answered";
  PumpUntil([] { return false; }, 200);  // anything it sent would have arrived by now
  EXPECT_TRUE(receiver->Pending().empty());
}

}  // namespace
}  // namespace tb
