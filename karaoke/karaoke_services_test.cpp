#include "karaoke/karaoke_services.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(KaraokeServices, FormatTimeString) {
  struct Case {
    int32_t value;
    bool inMs, withHours;
    const char* want;
  };
  for (const Case c : {Case{125, false, false, "02:05"}, Case{3725, false, false, "02:05"},
                       Case{3725, false, true, "01h2:05"}, Case{125500, true, false, "2:05:500"},
                       Case{3725500, true, true, "01h2:05:500"}, Case{0, false, false, "00:00"},
                       Case{59999, true, false, "0:59:999"}}) {
    EXPECT_EQ(FormatTimeString(c.value, c.inMs, c.withHours), c.want) << c.value;
  }
}

TEST(KaraokeServices, MaskRightsTextHidesTheRightsMarks) {
  struct Case { const char* text; const char* want; };
  for (const Case c : {Case{"ch5 Piano", "-------------"}, Case{"CH. 1", "-------------"},
                       Case{"Ch 10", "-------------"}, Case{"ed. Ricordi", "-------------"},
                       Case{"(c) 1998", ""}, Case{"Ediz. Sugar", "...."}, Case{"SIAE", "...."},
                       Case{"enda", "...."}, Case{"Chorus", "Chorus"}, Case{"CH", "CH"},
                       Case{"CH0", "CH0"}, Case{"", ""}}) {
    EXPECT_EQ(MaskRightsText(c.text), c.want) << c.text;
  }
  KaraokeRightsTexts texts;
  EXPECT_EQ(texts.MaskRightsText("(C)"), "");
}

}  // namespace
}  // namespace tb
