#include "app/first_run_language_list.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// The first run against the shipped language files, with lang.def in a folder of our own.
class FirstRunList : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().LanguageFilePath = folder_.Path("lang.def");
    SetFirstRunLanguageView(&list_);
  }
  void TearDown() override {
    SetFirstRunLanguageView(nullptr);
  }
  std::string LangDef() { return tb::testing::ReadBytes(Paths().LanguageFilePath); }

  tb::testing::TempFolder folder_{"tb_first_run"};
  FirstRunLanguageList list_;
};

TEST_F(FirstRunList, WaitsPastChooseLanguageUntilALanguageIsClicked) {
  std::vector<int> shownCounts;
  // First a click on "<Choose language>", then on Deutsch while the list is asked again.
  QTimer::singleShot(0, &list_, [this, &shownCounts] {
    shownCounts.push_back(list_.count());
    EXPECT_TRUE(list_.isVisible());
    EXPECT_EQ(list_.currentIndex(), 0);
    EXPECT_EQ(list_.itemText(0).toStdString(), "<Choose language>");
    emit list_.activated(0);
    QTimer::singleShot(0, &list_, [this, &shownCounts] {
      shownCounts.push_back(list_.count());
      emit list_.activated(3);
    });
  });
  RunStartupLanguageStep();
  EXPECT_EQ(shownCounts, (std::vector<int>{8, 8}));
  EXPECT_FALSE(list_.isVisible());
  EXPECT_EQ(LanguageCode(), "DE");
  EXPECT_EQ(LangDef(), "DE\r\n");
  EXPECT_EQ(InterfaceTexts().Get("cancel"), "&Aufhebung");
}

TEST_F(FirstRunList, HidingTheListEndsTheWaitWithEnglish) {
  QTimer::singleShot(0, &list_, [this] { list_.hide(); });
  RunStartupLanguageStep();
  EXPECT_EQ(LanguageCode(), "EN");
  EXPECT_EQ(InterfaceTexts().Get("cancel"), "&Cancel");
}

}  // namespace
}  // namespace tb
