/*
 * Drives the information dialog with simulated clicks and keys while ShowFormDialog blocks in
 * exec, then checks the answer, the shared window flag, the opened link and the look. A test
 * queues its steps with WhileShown and then calls the show routine, whose event loop runs them.
 * Expectations inside those steps count only if the steps ran, which Driven() reports. TearDown
 * resets the shared Ui() state between tests.
 */
#include "controls/form_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "testing/fake_browsers.h"

namespace tb {
namespace {

constexpr const char* kTerms =
    "The stem separation service sends the song to a server of the maker. Tick the box to "
    "agree to its terms.";

class FormDialogTest : public ::testing::Test {
 protected:
  void TearDown() override { Ui().reset(); }

  // Runs drive() on the dialog once it is up and modal; a dialog left open is closed with
  // Esc after a while, so that a broken test fails instead of hanging.
  void WhileShown(std::function<void(FormDialog&)> drive) {
    // Cleared for each use, so Driven() speaks of the latest WhileShown.
    driven_ = false;
    Poll(std::move(drive), 0);
  }
  bool Driven() const { return driven_; }

  bool ShowShort(bool initiallyChecked, const std::string& address = "https://example.org/terms") {
    return ShowFormDialog("Terms", "Stem separation", kTerms, "Read the terms", address,
                          "I have read the terms", false, initiallyChecked);
  }

 private:
  // Looks again every 10 ms until a FormDialog is modal and visible. After 300 repeats, about 3
  // seconds, it gives up and driven_ stays false. drive is copied into each timer because the call
  // that queued it has returned by then.
  void Poll(std::function<void(FormDialog&)> drive, int tries) {
    QTimer::singleShot(tries == 0 ? 0 : 10, [this, drive, tries] {
      auto* form = qobject_cast<FormDialog*>(QApplication::activeModalWidget());
      if (!form || !form->isVisible()) {
        if (tries < 300) Poll(drive, tries + 1);
        return;
      }
      driven_ = true;
      drive(*form);
      if (form->isVisible()) {
        // The dialog is a local of ShowFormDialog and may be gone when this timer fires; the
        // QPointer is then null and no key is sent.
        QPointer<FormDialog> open(form);
        QTimer::singleShot(3000, [open] {
          if (open) QTest::keyClick(open, Qt::Key_Escape);
        });
      }
    });
  }
  bool driven_ = false;
};

TEST_F(FormDialogTest, TheButtonFollowsTheCheckBoxAndTheResultIsItsState) {
  WhileShown([](FormDialog& f) {
    EXPECT_TRUE(Ui().SideWindowOpenFlag);
    EXPECT_TRUE(f.Check1->isVisible());
    EXPECT_EQ(f.CommandOK->text(), "NO");
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    EXPECT_EQ(f.CommandOK->text(), "OK");
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    EXPECT_EQ(f.CommandOK->text(), "NO");
    // The third click leaves the box ticked, so the button has to answer true.
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    QTest::mouseClick(f.CommandOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ShowShort(false));
  EXPECT_TRUE(Driven());
  EXPECT_TRUE(DialogChecked);
  EXPECT_FALSE(Ui().SideWindowOpenFlag);

  // Enter acts as the button; unticked, the answer is false.
  WhileShown([](FormDialog& f) { QTest::keyClick(&f, Qt::Key_Return); });
  // The box was ticked in the window before; a new one starts from the argument, so nothing
  // carries over.
  EXPECT_FALSE(ShowShort(false));
}

TEST_F(FormDialogTest, EscAlwaysAnswersFalse) {
  WhileShown([](FormDialog& f) {
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowShort(false));
  WhileShown([](FormDialog& f) { QTest::keyClick(&f, Qt::Key_Escape); });
  // DialogChecked starts as true here, so the false has to come from Esc clearing the hidden box
  // before Form_Unload reads it.
  EXPECT_FALSE(ShowShort(true)) << "also when the box started ticked";
  EXPECT_FALSE(Ui().SideWindowOpenFlag);
}

TEST_F(FormDialogTest, ABoxThatStartsTickedIsHiddenAndTheButtonReadsOk) {
  WhileShown([](FormDialog& f) {
    EXPECT_FALSE(f.Check1->isVisible());
    // No click has happened; the caption was worked out when the window was shown.
    EXPECT_EQ(f.CommandOK->text(), "OK");
    QTest::mouseClick(f.CommandOK, Qt::LeftButton);
  });
  EXPECT_TRUE(ShowShort(true));
  EXPECT_TRUE(Driven());
}

TEST_F(FormDialogTest, TheLinkOpensOnlyAWebAddressAndTheWindowStaysOpen) {
  testing::FakeBrowsers browsers;
  browsers.Add("xdg-open");
  // The empty address and a:b, with three characters, stop in LabelLink_Click. The file and
  // javascript addresses are long enough to reach OpenUrl, which has to refuse them.
  for (const char* address : {"", "a:b", "file:///etc/passwd", "javascript:alert(1)",
                              "https://example.org/terms"}) {
    WhileShown([](FormDialog& f) {
      QTest::mouseClick(f.LabelLink, Qt::LeftButton);
      EXPECT_TRUE(f.isVisible()) << "the link leaves the window open";
      QTest::mouseClick(f.CommandOK, Qt::LeftButton);
    });
    ShowShort(false, address);
    EXPECT_TRUE(Driven()) << address;
  }
  // Compares the record of all five windows at once, so one more opened address would fail it.
  EXPECT_EQ(browsers.Opened(), "xdg-open https://example.org/terms\n");
}

TEST_F(FormDialogTest, TheTwoLayoutsPlaceTheirControlsAndLookAsDesigned) {
  WhileShown([](FormDialog& f) {
    EXPECT_EQ(f.size(), QSize(350, 206));
    EXPECT_FALSE(f.TextCont->isVisible());
    EXPECT_EQ(f.LabelInfo[1]->text(), kTerms);
    EXPECT_EQ(f.LabelLink->y(), 94);
    EXPECT_EQ(f.Check1->y(), 112);
    EXPECT_EQ(f.CommandOK->pos(), QPoint(272, 133));
    EXPECT_FALSE(f.LabelLinkUrl->isVisible());
    std::string why;
    // Compares the drawn window with a stored picture, so a change to colours, fonts or positions
    // can fail here; why is printed with the failure.
    EXPECT_TRUE(testing::MatchesReference(f.grab().toImage(), "controls/testdata/form_dialog_short.png", &why))
        << why;
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  ShowShort(false);
  // Stops the test if the steps did not run, since their expectations would then have gone
  // unchecked.
  ASSERT_TRUE(Driven());

  std::string text;
  for (int i = 1; i <= 40; ++i) text += "Paragraph " + std::to_string(i) + " of the terms.\n";
  WhileShown([](FormDialog& f) {
    EXPECT_EQ(f.size(), QSize(800, 572));
    EXPECT_TRUE(f.TextCont->isVisible());
    // From x = 2 the box reaches 798, which leaves two pixels on each side of the 800.
    EXPECT_EQ(f.TextCont->size(), QSize(796, 420));
    EXPECT_FALSE(f.LabelInfo[1]->isVisible());
    EXPECT_EQ(f.LabelLink->y(), 460);
    EXPECT_EQ(f.Check1->y(), 475);
    EXPECT_EQ(f.CommandOK->pos(), QPoint(726, 490));
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(f.grab().toImage(), "controls/testdata/form_dialog_long.png", &why))
        << why;
    // Esc just closes the window; the answer is not looked at here.
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  ShowFormDialog("Terms", "Stem separation", text, "Read the terms", "https://example.org/terms",
                 "I have read the terms", true, false);
  EXPECT_TRUE(Driven());
}

}  // namespace
}  // namespace tb
