#include "midi/midi_events.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <thread>
#include <vector>

namespace tb::midi {
namespace {

TEST(MidiEvents, RaisedOnAnotherThreadIsHandledOnTheUiThread) {
  QObject window;
  std::string heard;
  QThread* heardOn = nullptr;
  auto connection = QObject::connect(&Events(), &MidiEvents::DebugTraced, &window,
                                     [&](const std::string& line) {
                                       heard = line;
                                       heardOn = QThread::currentThread();
                                     });
  std::thread clock([] { emit Events().DebugTraced("tick 42"); });
  clock.join();
  EXPECT_TRUE(heard.empty()) << "a clock-thread event must wait for the UI loop";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 10000));
  EXPECT_EQ(heard, "tick 42");
  EXPECT_EQ(heardOn, QCoreApplication::instance()->thread());
  QObject::disconnect(connection);
}

TEST(MidiEvents, RaisedOnTheUiThreadIsHandledAtOnce) {
  QObject window;
  int count = 0;
  auto connection = QObject::connect(&Events(), &MidiEvents::DebugTraced, &window,
                                     [&](const std::string&) { ++count; });
  emit Events().DebugTraced("now");
  EXPECT_EQ(count, 1);
  QObject::disconnect(connection);
}

TEST(MidiEvents, HeldEventsGoOutInOrderWhenTheOutermostHoldEnds) {
  QObject window;
  std::vector<std::string> heard;
  auto connection = QObject::connect(&Events(), &MidiEvents::DebugTraced, &window,
                                     [&](const std::string& line) { heard.push_back(line); });
  {
    HeldEvents outer;
    Raise(&MidiEvents::DebugTraced, std::string("one"));
    {
      HeldEvents inner;
      Raise(&MidiEvents::DebugTraced, std::string("two"));
    }
    EXPECT_TRUE(heard.empty()) << "an inner hold keeps its events for the outer one";
    Raise(&MidiEvents::DebugTraced, std::string("three"));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"one", "two", "three"}));
  Raise(&MidiEvents::DebugTraced, std::string("now"));  // nothing held: at once
  EXPECT_EQ(heard.back(), "now");
  QObject::disconnect(connection);
}

}  // namespace
}  // namespace tb::midi
