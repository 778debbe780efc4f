#include "platform/synth/timed_event_queue.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace tb::synth {
namespace {

using ::testing::ElementsAre;
using Taken = std::vector<std::pair<int, int>>;  // item, frame

constexpr int64_t kMs = 1000000;
constexpr int64_t kStart = 1000 * kMs;
constexpr int kRate = 44100;
constexpr int kFrames = 441;  // 10 ms blocks

Taken Block(TimedEventQueue<int>& q, int64_t nowNs) {
  q.BeginBlock(nowNs, kFrames, kRate);
  Taken taken;
  int item = 0, frame = 0;
  while (q.Next(&item, &frame)) taken.push_back({item, frame});
  return taken;
}

// An item due at t plays one block after t, at its own frame; items due at the same moment
// keep their order, and an untimed one comes right after the timed ones posted before it.
TEST(TimedEventQueueTest, ItemsComeAtTheirFrameOneBlockLaterInOrder) {
  TimedEventQueue<int> q(16);
  EXPECT_THAT(Block(q, kStart), ElementsAre());
  q.Post(1, kStart + 1 * kMs);
  q.Post(2, kStart + 5 * kMs);
  q.Post(3, kStart + 5 * kMs);
  q.Post(4, kStart + 12 * kMs);
  q.Post(5, 0);  // untimed, behind a later item
  EXPECT_THAT(Block(q, kStart + 10 * kMs), ElementsAre(std::pair{1, 44}, std::pair{2, 221}, std::pair{3, 221}));
  EXPECT_THAT(Block(q, kStart + 20 * kMs), ElementsAre(std::pair{4, 88}, std::pair{5, 88}));
  EXPECT_THAT(Block(q, kStart + 30 * kMs), ElementsAre());
}

// The style posts a period of its notes ahead, then the song, on its own grid, the notes due
// sooner: the song's come at their own frames, not behind the style's in the next block. Late
// items come at the frame reached so far: the frames of a block never go back.
TEST(TimedEventQueueTest, ItemsComeInTheOrderTheyFallDueWhateverTheOrderPosted) {
  TimedEventQueue<int> q(16);
  Block(q, kStart);
  Block(q, kStart + 10 * kMs);
  q.Post(1, kStart + 13 * kMs);  // the style's, in the next block
  q.Post(2, kStart + 18 * kMs);
  q.Post(3, kStart + 11 * kMs);  // the song's, in this block
  q.Post(4, kStart + 12 * kMs);
  q.Post(5, kStart);             // due two blocks ago
  EXPECT_THAT(Block(q, kStart + 20 * kMs), ElementsAre(std::pair{5, 0}, std::pair{3, 44}, std::pair{4, 88},
                                                       std::pair{1, 132}, std::pair{2, 353}));
  EXPECT_EQ(q.LateItems(), 1u);  // only the one whose block had passed
}

// Within the few frames a catch-up of the count moves.
::testing::Matcher<std::pair<int, int>> Near(int item, int frame, int frames = 3) {
  return ::testing::Pair(item, ::testing::AllOf(::testing::Ge(frame - frames), ::testing::Le(frame + frames)));
}

// The block's place follows the frames counted, held to the earliest callbacks: one woken
// late, and the blocks that catch up after it, move no item; callbacks late throughout the
// settling span move it, an earlier one at once, and a long gap starts the count afresh.
TEST(TimedEventQueueTest, TheBlockClockFollowsTheEarliestCallbacks) {
  struct Case {
    const char* what;
    std::vector<int64_t> lateMs;  // how late each callback after the first comes on the 10 ms grid
    int64_t dueMs;                // an item due then, taken by the last callback
    int frame;                    // and the frame it comes at there
  };
  const Case cases[] = {
      {"one woken late", {0, 3, 0}, 25, 221},
      {"a stall of 38 ms and the blocks catching up", {0, 38, 28, 18, 8, 0, 0}, 65, 221},
      {"a stream 3 ms behind from the second block on", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 115, 88},
      {"a stream 4 ms ahead", {0, -4, -4}, 25, 397},
      {"a pause of 150 ms", {0, 150, 150}, 175, 221},
  };
  for (const Case& c : cases) {
    TimedEventQueue<int> q(16);
    Block(q, kStart);
    for (size_t i = 0; i + 1 < c.lateMs.size(); ++i) Block(q, kStart + (int64_t(i + 1) * 10 + c.lateMs[i]) * kMs);
    q.Post(1, kStart + c.dueMs * kMs);
    const Taken t = Block(q, kStart + (int64_t(c.lateMs.size()) * 10 + c.lateMs.back()) * kMs);
    EXPECT_THAT(t, ElementsAre(Near(1, c.frame))) << c.what;
  }
}

// A producer posts an item at its moment or a little after it, when the callback of the
// block it maps to may have begun: within the hand-over allowance it still comes at its own
// frame; beyond it, it comes late at the first frame of the next block.
TEST(TimedEventQueueTest, HandOverAllowanceTakesItemsPostedAfterTheirMoment) {
  struct Case {
    int64_t allowanceNs, postedNs;  // posted at this moment after the start
    int blockMs, frame;             // the block it comes in and its frame there
    uint64_t late;
  };
  // Due at 9.5 ms: the frame of 19.5 ms, plus the allowance. Blocks begin at 10 and 20 ms.
  const Case cases[] = {
      {0, 19 * kMs / 2, 10, 419, 0},         // at its moment, before its block began
      {0, 21 * kMs / 2, 20, 0, 1},           // 1 ms after it: its block had begun
      {2 * kMs, 21 * kMs / 2, 20, 66, 0},    // within the allowance: 21.5 ms, its own frame
      {2 * kMs, 23 * kMs / 2, 20, 66, 0},
      {kMs / 4, 21 * kMs / 2, 20, 0, 1},     // beyond it: 19.75 ms lay in the block at 10
  };
  for (const Case& c : cases) {
    TimedEventQueue<int> q(16, c.allowanceNs);
    Block(q, kStart);
    const int64_t due = kStart + 19 * kMs / 2;
    std::vector<std::pair<int, Taken>> taken;
    bool posted = false;
    for (int blockMs : {10, 20}) {
      if (!posted && c.postedNs < blockMs * kMs) posted = q.Post(1, due);
      const Taken t = Block(q, kStart + blockMs * kMs);
      if (!t.empty()) taken.push_back({blockMs, t});
    }
    EXPECT_THAT(taken, ElementsAre(std::pair{c.blockMs, Taken{{1, c.frame}}})) << c.allowanceNs << " " << c.postedNs;
    EXPECT_EQ(q.LateItems(), c.late) << c.allowanceNs << " " << c.postedNs;
  }
}

// A seek or a stop drops the timed items not taken yet; untimed ones and what comes after
// still come.
TEST(TimedEventQueueTest, DropPendingForgetsTimedItemsPostedBefore) {
  TimedEventQueue<int> q(16);
  Block(q, kStart);
  q.Post(1, kStart + 15 * kMs);
  q.Post(2, 0);
  q.Post(3, kStart + 16 * kMs);
  q.DropPending();
  q.Post(4, kStart + 17 * kMs);
  EXPECT_THAT(Block(q, kStart + 10 * kMs), ElementsAre(std::pair{2, 0}));
  EXPECT_THAT(Block(q, kStart + 20 * kMs), ElementsAre(std::pair{4, 309}));
}

// Producers on two threads and drops on a third while the callback takes: every item a
// producer posted comes in its order, none twice.
TEST(TimedEventQueueTest, ConcurrentProducersKeepTheirOrder) {
  TimedEventQueue<int> q(4096);
  constexpr int kEach = 2000;
  std::atomic<bool> stop{false};
  std::atomic<int> takenA{0};
  std::vector<int> seen;
  std::thread consumer([&] {
    int64_t now = kStart;
    while (!stop.load()) {
      now += 10 * kMs;
      q.BeginBlock(now, kFrames, kRate);
      int item = 0, frame = 0;
      while (q.Next(&item, &frame)) {
        seen.push_back(item);
        if (item < 100000) ++takenA;
      }
    }
  });
  auto produce = [&q](int base, bool timed) {
    for (int i = 0; i < kEach; ++i) {
      while (!q.Post(base + i, timed ? kStart : 0)) std::this_thread::yield();
    }
  };
  std::thread a(produce, 0, false), b(produce, 100000, true), c([&q] {
    for (int i = 0; i < 50; ++i) q.DropPending();
  });
  a.join();
  b.join();
  c.join();
  q.DropPending();  // the rest of b's items may go; a's must all come
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (takenA.load() < kEach && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  stop = true;
  consumer.join();
  int lastA = -1, lastB = 99999, countA = 0;
  for (int v : seen) {
    if (v < 100000) {
      EXPECT_GT(v, lastA);
      lastA = v;
      ++countA;
    } else {
      EXPECT_GT(v, lastB);
      lastB = v;
    }
  }
  EXPECT_EQ(countA, kEach);
}

}  // namespace
}  // namespace tb::synth
