#include "platform/net/download_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/net/local_test_server.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace {

using tb::net::DownloadQueue;
using tb::net::testing::LocalTestServer;
using tb::net::testing::Pattern;
using tb::testing::ReadBytes;

class DownloadQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { server.Start(); }

  DownloadQueue::Events Recording() {
    return {[this](int32_t id, int64_t received, int64_t total) {
              log.push_back("progress " + std::to_string(id) + " " + std::to_string(received) + "/" +
                            std::to_string(total));
            },
            [this](int32_t id) { log.push_back("finished " + std::to_string(id)); },
            [this](int32_t id, const std::string& error) {
              log.push_back("failed " + std::to_string(id));
              errors.push_back(error);
            }};
  }

  LocalTestServer server;
  tb::testing::TempFolder dir{"tb_download_queue"};
  std::vector<std::string> log, errors;
};

TEST_F(DownloadQueueTest, AWholeBodyReplacesTheTargetAndIsAnnounced) {
  DownloadQueue queue(Recording());
  const std::string target = dir.Path("song.mid");
  std::ofstream(target) << "old";
  const int32_t first = queue.Add({server.Url("/bytes/300000"), target, {}});
  const int32_t second = queue.Add({server.Url("/chunked/5000"), dir.Path("other.bin"), {}});
  EXPECT_EQ(second, first + 1);
  EXPECT_TRUE(queue.Wait(second));
  EXPECT_EQ(ReadBytes(target), Pattern(300000));
  EXPECT_EQ(ReadBytes(dir.Path("other.bin")), Pattern(5000));
  EXPECT_FALSE(std::ifstream(target + ".download").good());
  // Progress of each comes before its end, the last one whole.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0].rfind("progress 1 ", 0), 0u);
  const auto end1 = std::find(log.begin(), log.end(), "finished 1");
  ASSERT_NE(end1, log.end());
  EXPECT_EQ(*(end1 - 1), "progress 1 300000/300000");
  EXPECT_EQ(log.back(), "finished 2");
  EXPECT_FALSE(queue.Busy());
  EXPECT_FALSE(queue.Wait(99));
}

TEST_F(DownloadQueueTest, AFailedDownloadLeavesTheTargetAsItWas) {
  struct Case {
    std::string path;
    bool checkPasses;
  };
  for (const Case& c : {Case{"/status/404", true}, Case{"/status/500", true}, Case{"/partial", true},
                        Case{"/redirect-nowhere", true}, Case{"/bytes/1000", false}}) {
    log.clear();
    DownloadQueue queue(Recording());
    const std::string target = dir.Path("kept.txt");
    std::ofstream(target) << "old";
    bool checked = false;
    const int32_t id = queue.Add({server.Url(c.path), target, [&](const std::string& got) {
                                    checked = ReadBytes(got) == Pattern(1000);
                                    return c.checkPasses;
                                  }});
    EXPECT_FALSE(queue.Wait(id)) << c.path;
    EXPECT_EQ(ReadBytes(target), "old") << c.path;
    EXPECT_FALSE(std::ifstream(target + ".download").good()) << c.path;
    EXPECT_EQ(log.back(), "failed 1") << c.path;
    // Only a whole 2xx body reaches the check.
    EXPECT_EQ(checked, !c.checkPasses) << c.path;
  }
}

TEST_F(DownloadQueueTest, CancelEndsTheRunningAndTheQueuedDownloads) {
  DownloadQueue queue(Recording());
  const std::string slow = dir.Path("slow.bin");
  const std::string queued = dir.Path("queued.bin");
  std::ofstream(slow) << "old";
  const int32_t running = queue.Add({server.Url("/drip/100000"), slow, {}});
  const int32_t waiting = queue.Add({server.Url("/text"), queued, {}});
  // Cancel once the first download is under way.
  ASSERT_TRUE(tb::testing::WaitUntil([&] {
    queue.DeliverEvents();
    return std::any_of(log.begin(), log.end(), [](const std::string& s) { return s.rfind("progress 1", 0) == 0; });
  }));
  queue.Cancel(waiting);
  queue.Cancel(running);
  EXPECT_FALSE(queue.Wait(running));
  EXPECT_FALSE(queue.Wait(waiting));
  EXPECT_EQ(ReadBytes(slow), "old");
  EXPECT_FALSE(std::ifstream(queued).good());
  EXPECT_EQ(errors, (std::vector<std::string>{"cancelled", "cancelled"}));
  // The queue goes on with what comes after.
  EXPECT_TRUE(queue.Wait(queue.Add({server.Url("/text"), queued, {}})));
  EXPECT_EQ(ReadBytes(queued), "hello");
}

}  // namespace
