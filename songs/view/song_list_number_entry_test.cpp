#include "songs/view/song_list_number_entry.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <vector>

namespace tb {
namespace {

// Keys as the entry receives them: digits, 13 Enter, 27 Esc, 65 a letter, 0 for waiting out
// the time-out.
std::vector<int> Opened(const std::vector<int>& keys) {
  std::vector<int> opened;
  ctrSlistNum entry([&](uint8_t slot) { opened.push_back(slot); });
  entry.show();
  for (int key : keys) {
    if (!entry.isVisible()) break;
    if (key == 0) entry.Timer1_Timer();
    else entry.UserControl_KeyDown(key);
  }
  entry.hide();
  return opened;
}

TEST(SongListNumberEntry, TypedNumbersOpenTheirList) {
  struct Case {
    std::vector<int> keys;
    std::vector<int> opened;
  };
  for (const Case& c : std::vector<Case>{
           {{'1', '2'}, {12}},            {{'0', '5'}, {5}},            {{'7', 0}, {7}},
           {{'7', 13}, {7}},              {{'4', '4'}, {}},             {{'4', '4', '1', 0}, {}},
           {{'4', '3'}, {43}},            {{'1', '0'}, {10}},           {{'4', '1'}, {41}},
           {{'1', 65, '5', 0}, {5}},      {{'3', 27}, {}},              {{13}, {}},
           {{'0', 0}, {}},                {{'0', '0', '5'}, {5}},       {{96 + 2, 96 + 1}, {21}},
       }) {
    std::string typed;
    for (int k : c.keys) typed += std::to_string(k) + " ";
    EXPECT_EQ(Opened(c.keys), c.opened) << typed;
  }
}

TEST(SongListNumberEntry, EachKeyGivesAFreshTimeOut) {
  ctrSlistNum entry([](uint8_t) {});
  entry.show();
  EXPECT_EQ(entry.Label1->text(), "Select Songlist  (1 .. 43)");
  EXPECT_TRUE(entry.Timer1.isActive());
  EXPECT_EQ(entry.Timer1.interval(), 3000);
  entry.UserControl_KeyDown('4');
  EXPECT_EQ(entry.TextList->text(), "4");
  EXPECT_TRUE(entry.Timer1.isActive());
  entry.UserControl_KeyDown(27);
  EXPECT_FALSE(entry.isVisible());
  EXPECT_FALSE(entry.Timer1.isActive());
  entry.show();
  EXPECT_TRUE(entry.TextList->text().isEmpty());
  EXPECT_TRUE(entry.Timer1.isActive());
}

}  // namespace
}  // namespace tb
