/*
 * Pins how a line of text becomes a command, which grant may run which kind, and how raw arrivals
 * are cut into lines. The parser and the grant check are plain functions fed from tables and
 * literals, with no socket or server behind them. The line reader keeps its partial text between
 * calls, so within its tests the order of the Feed and TakePartial calls is part of what is
 * checked.
 */
#include "remote/remote_command.h"

#include <gtest/gtest.h>

namespace tb::remote {
namespace {

using Kind = RemoteCommandKind;

// A refused line must leave number at 0 as well as give None: "800|44" is one past the last list,
// and its 44 may not show in the result.
TEST(RemoteCommand, ReadsEachFormAndIgnoresTheRest) {
  struct Case {
    const char* text;
    Kind kind;
    long number;
  } cases[] = {
      {"800|7", Kind::SendListPages, 7},  {"800|99", Kind::SendListPages, 99},
      {"800|0", Kind::None, 0},           {"800|44", Kind::None, 0},
      {"801|43", Kind::OpenList, 43},     {"801|0", Kind::None, 0},
      {"801|x", Kind::None, 0},           {"SNGL|90|12", Kind::LoadEntry, 12},
      {"SNGL|91|0", Kind::BookEntry, 0},  {"SNGL|91|", Kind::None, 0},
      {"SNGL|90|-3", Kind::None, 0},      {"800|12345678901", Kind::None, 0},
      {"101", Kind::None, 0},             {"", Kind::None, 0},
      {"hello", Kind::None, 0},           {"99999999999999", Kind::None, 0},
  };
  for (const Case& c : cases) {
    const RemoteCommand command = ParseRemoteCommand(c.text);
    EXPECT_EQ(command.kind, c.kind) << c.text;
    EXPECT_EQ(command.number, c.number) << c.text;
  }
}

// The transport, volume, tempo and key codes are the program's own commands.
TEST(RemoteCommand, NumericCodesAreCommandsOfTheDoor) {
  using C = CommandName;
  // The rows also fix how loosely a code is read: blanks before it, letters after it and an empty
  // field behind it are all accepted, so "720xyz" is still FastForward. The pairs that step up and
  // down share one name and differ in the sign of number.
  struct Case {
    const char* text;
    CommandName name;
    int32_t number;
  } cases[] = {
      {"100", C::Play, 0},         {"  300", C::Stop, 0},        {"400", C::Next, 0},
      {"600", C::StopAfterCurrent, 0}, {"720xyz", C::FastForward, 0}, {"4400", C::UnmuteAll, 0},
      {"5000|", C::SongVolume, 5}, {"5001", C::SongVolume, -5},  {"5100", C::Tempo, 1},
      {"5101", C::Tempo, -1},      {"5201", C::TransposeDown, 0},
  };
  for (const Case& c : cases) {
    const RemoteCommand command = ParseRemoteCommand(c.text);
    // Stops at a wrong kind, because door has a meaning only with Door.
    ASSERT_EQ(command.kind, Kind::Door) << c.text;
    EXPECT_EQ(command.door.name, c.name) << c.text;
    EXPECT_EQ(command.door.number, c.number) << c.text;
  }
}

TEST(RemoteCommand, ChatIsPlainBoundedText) {
  // Only the escape byte itself goes; the printable "[2J" behind it stays as text.
  RemoteCommand chat = ParseRemoteCommand("700|hi\x01 th\x1b[2Jere \xe8");
  EXPECT_EQ(chat.kind, Kind::Chat);
  EXPECT_EQ(chat.text, "hi th[2Jere \xc3\xa8");  // ANSI in, UTF-8 out, no controls
  chat = ParseRemoteCommand("700|" + std::string(5000, 'a'));
  EXPECT_EQ(chat.text.size(), kMaxChatChars);
}

TEST(RemoteCommand, OnlyAMasterDoesMoreThanChat) {
  EXPECT_TRUE(GrantAllows(1, Kind::Door));
  EXPECT_TRUE(GrantAllows(1, Kind::Chat));
  EXPECT_FALSE(GrantAllows(2, Kind::Door));
  EXPECT_TRUE(GrantAllows(2, Kind::Chat));
  EXPECT_FALSE(GrantAllows(0, Kind::Chat));
  EXPECT_FALSE(GrantAllows(1, Kind::None));
}

TEST(RemoteLineReader, SplitsAtLineFeedsAndKeepsAPartialLine) {
  RemoteLineReader reader;
  std::vector<std::string> lines;
  // The carriage return before a line feed is dropped too, so "200\r" comes out as "200".
  ASSERT_TRUE(reader.Feed("100\n200\r\n30", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"100", "200"}));
  EXPECT_TRUE(reader.HasPartial());
  lines.clear();
  // The kept "30" is joined with "0" into "300", and the empty line after it gives no entry.
  ASSERT_TRUE(reader.Feed("0\n\n", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"300"});
  ASSERT_TRUE(reader.Feed("5000", lines));
  EXPECT_EQ(reader.TakePartial(), "5000");
  EXPECT_FALSE(reader.HasPartial());
}

TEST(RemoteLineReader, RefusesOverlongLinesAndArrivals) {
  RemoteLineReader reader;
  std::vector<std::string> lines;
  // Exactly 4096 bytes without a line feed are still accepted; the next byte goes over.
  EXPECT_TRUE(reader.Feed(std::string(RemoteLineReader::kMaxLineBytes, 'x'), lines));
  EXPECT_FALSE(reader.Feed("y", lines));
  RemoteLineReader other;
  std::string many;
  while (many.size() <= RemoteLineReader::kMaxArrivalBytes) many += "100\n";
  // The loop ends at 65540 bytes, the first multiple of 4 beyond 65536. Its lines are short, so
  // only the arrival bound can refuse it.
  EXPECT_FALSE(other.Feed(many, lines));
}

}  // namespace
}  // namespace tb::remote
