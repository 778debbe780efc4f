/*
 * Checks the unit and colour conversions by value, and the posting of functions to the UI thread
 * by pumping its event loop with DoEvents. The posting tests need a QCoreApplication that exists
 * before they start and lives on the thread running them.
 */
#include "platform/forms/forms.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace tb::forms {
namespace {

TEST(Forms, TwipsRoundToNearestPixel) {
  // Half a pixel is taken as 7 twips in whole numbers: 22 gives 29 / 15 = 1, 23 gives 30 / 15 = 2,
  // and -8 mirrors 8 to -1.
  struct Case { int twips; int px; };
  for (auto c : {Case{0, 0}, Case{15, 1}, Case{795, 53}, Case{1755, 117}, Case{7, 0},
                 Case{8, 1}, Case{22, 1}, Case{23, 2}, Case{-8, -1}, Case{-7, 0},
                 Case{-300, -20}}) {
    EXPECT_EQ(Twips(c.twips), c.px) << c.twips;
  }
  EXPECT_EQ(ToTwips(20), 300);
  EXPECT_EQ(ToTwips(-3), -45);
  EXPECT_EQ(Twips(ToTwips(117)), 117);
}

TEST(Forms, BgrPutsRedInTheLowByte) {
  EXPECT_EQ(Bgr(0x0C0CBA), QColor(0xBA, 0x0C, 0x0C));
  EXPECT_EQ(Bgr(0x373328), QColor(0x28, 0x33, 0x37));
  EXPECT_EQ(Bgr(0xFF), QColor(Qt::red));
  EXPECT_EQ(Bgr(0xFF0000), QColor(Qt::blue));
  EXPECT_EQ(Bgr(0x80FFFFFF), QColor(Qt::white));  // the high byte carries no colour
}

TEST(Forms, PostToUiRunsOnTheUiThreadInOrder) {
  constexpr int kPerThread = 200;
  std::vector<int> seen[2];  // touched only on the UI thread
  std::atomic<int> wrongThread{0};
  std::atomic<int> done{0};
  QThread* ui = QCoreApplication::instance()->thread();

  std::vector<std::thread> workers;
  for (int w = 0; w < 2; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kPerThread; ++i) {
        PostToUi([&, w, i] {
          if (QThread::currentThread() != ui) ++wrongThread;
          seen[w].push_back(i);
          ++done;
        });
      }
    });
  }
  // The workers only queue their functions and never wait for them to run, so joining before the
  // first DoEvents cannot block.
  for (auto& t : workers) t.join();

  QElapsedTimer clock;
  clock.start();
  while (done < 2 * kPerThread && clock.elapsed() < 5000) DoEvents();

  EXPECT_EQ(done, 2 * kPerThread);
  EXPECT_EQ(wrongThread, 0);
  // Order is promised within one worker's posts; the two workers may interleave, hence a list for
  // each.
  for (auto& list : seen) {
    ASSERT_EQ(list.size(), size_t(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(list[i], i);
  }
}

TEST(Forms, PostToUiWaitsForTheEventLoop) {
  bool ran = false;
  PostToUi([&] { ran = true; });
  EXPECT_FALSE(ran);  // never run inline, even when posted from the UI thread itself
  DoEvents();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tb::forms
