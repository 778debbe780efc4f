#include "core/interface_texts.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(InterfaceTexts, TheLanguagesTextOrTheEnglishWording) {
  InterfaceTextTable texts;
  texts.Set("ok", "Va bene");
  texts.Set("cancel", "");
  EXPECT_EQ(texts.GetOr("ok", "OK"), "Va bene");
  EXPECT_EQ(texts.GetOr("cancel", "Cancel"), "Cancel");  // filled, but empty
  EXPECT_EQ(texts.GetOr("yes", "Yes"), "Yes");           // never filled
}

}  // namespace
}  // namespace tb
