/*
 * Drives real dialog boxes through the DialogBox() calls and checks size, layout, keys, answers,
 * flashing and dragging. Since a query blocks until its box closes, each test first queues a
 * function with WhileShown and then makes the query; the box's own event loop runs that function,
 * which inspects the open window and ends by closing it. The query's return value can be checked
 * afterwards. Expected sizes are written out in twips, 15 to the pixel, so a change to the layout
 * constants has to be repeated here.
 */
#include "controls/dialog_box_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "cmake/reference_image.h"
#include "core/dialog_box.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

using forms::Twips;

class DialogBoxWindowTest : public ::testing::Test {
 protected:
  // Puts this test's box behind DialogBox(). TearDown takes it away again while box still exists,
  // so no pointer to a dead fixture member is left behind.
  void SetUp() override { SetDialogBoxView(&box); }
  void TearDown() override {
    SetDialogBoxView(nullptr);
  }

  // Runs drive() once the box is up and modal. Should drive() leave the box open, Esc closes
  // it after a while so that a broken test fails instead of hanging.
  void WhileShown(std::function<void(DialogBoxWindow&)> drive) {
    driven = false;
    Poll(std::move(drive), 0);
  }
  // The timer fires inside the query's own loop. Until the window is visible it tries again every
  // 10 ms, 300 times at most, about 3 seconds; drive is copied along because WhileShown has
  // returned by then.
  void Poll(std::function<void(DialogBoxWindow&)> drive, int tries) {
    QTimer::singleShot(tries == 0 ? 0 : 10, [this, drive, tries] {
      if (!box.Form() || !box.Form()->isVisible()) {
        if (tries < 300) Poll(drive, tries + 1);
        return;
      }
      driven = true;
      drive(box);
      if (box.Form() && box.Form()->isVisible()) {
        // Also the way out when an ASSERT fails inside drive, as it leaves only that function and
        // skips the key that would close the box.
        QTimer::singleShot(3000, [this] {
          if (box.Form()) QTest::keyClick(box.Form(), Qt::Key_Escape);
        });
      }
    });
  }

  static std::vector<uint32_t> Faces(const DialogBoxWindow& b) {
    std::vector<uint32_t> faces;
    for (auto* button : b.DButton) faces.push_back(button->BackColor());
    return faces;
  }

  // A new one for each test, so the flashing flag and counter of one test do not reach the next.
  DialogBoxWindow box;
  bool driven = false;
};

constexpr uint32_t kGrey = 0x242424;
constexpr uint32_t kRed = 0x0C0CBA;

TEST_F(DialogBoxWindowTest, WidthAndButtonPlacesFollowTheButtonCount) {
  struct Case { const char* buttons; int width; std::vector<int> lefts; std::vector<QString> captions; };
  for (const auto& c : {
           // Widths are n x 1755 + (n + 1) x 300, at least 3600: five buttons give 8775 + 1800 =
           // 10575. Left edges step by 1755 + 300 = 2055; a single button is centred at 1800 - 877
           // = 923.
           Case{"OK", 3600, {923}, {"OK"}},
           Case{"&Yes|&No", 4410, {300, 2355}, {"&Yes", "&No"}},
           Case{"1|2|3|4|5", 10575, {300, 2355, 4410, 6465, 8520}, {"1", "2", "3", "4", "5"}},
           // Six buttons need 12630: the box stops at 12000 and the last one is cut off.
           Case{"1|2|3|4|5|6", 12000, {300, 2355, 4410, 6465, 8520, 10575},
                {"1", "2", "3", "4", "5", "6"}},
           Case{"|", 4410, {300, 2355}, {"", ""}},  // empty pieces count
           // No captions at all: the designed button stays, captionless, at 20 px.
           Case{"", 3600, {300}, {""}},
       }) {
    WhileShown([&](DialogBoxWindow& b) {
      EXPECT_EQ(b.boxWidth, c.width) << c.buttons;
      EXPECT_EQ(b.Form()->width(), Twips(c.width));
      EXPECT_EQ(b.LabelTitle->width(), Twips(c.width));
      EXPECT_EQ(b.LabelMessage->width(), Twips(c.width) - 20);
      ASSERT_EQ(b.DButton.size(), c.lefts.size()) << c.buttons;
      // With captions the buttons hang from the bottom edge by their height of 540 and a margin of
      // 180. Without any, the one button keeps its designed top of 600.
      const int buttonTop = c.buttons[0] ? Twips(b.boxHeight - 540 - 180) : Twips(600);
      for (size_t i = 0; i < c.lefts.size(); ++i) {
        EXPECT_EQ(b.DButton[i]->x(), Twips(c.lefts[i])) << c.buttons << " button " << i;
        EXPECT_EQ(b.DButton[i]->y(), buttonTop) << c.buttons << " button " << i;
        EXPECT_EQ(b.DButton[i]->width(), Twips(1755));
        EXPECT_EQ(b.DButton[i]->Caption(), c.captions[i]);
        EXPECT_TRUE(b.DButton[i]->isVisible());
      }
      QTest::keyClick(b.Form(), Qt::Key_Escape);
    });
    EXPECT_EQ(DialogBox().Query("Short", c.buttons, "T", 1), 0) << c.buttons;
    EXPECT_TRUE(driven);
    EXPECT_EQ(box.Form(), nullptr);  // the window goes at the end of each call
  }
}

TEST_F(DialogBoxWindowTest, AQuestionMatchesItsPicture) {
  QImage got;
  WhileShown([&got](DialogBoxWindow& b) {
    // Taken before the key, because the window is gone once the query returns.
    got = b.Form()->grab().toImage();
    QTest::keyClick(b.Form(), Qt::Key_Return);
  });
  EXPECT_EQ(DialogBox().Query("No audio output device could be opened.", DialogBox().YesNo(), "Warning!", 2), 2);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(got, "controls/testdata/dialog_box_question.png", &why)) << why;
}

TEST_F(DialogBoxWindowTest, TitleMessageAndHeight) {
  WhileShown([](DialogBoxWindow& b) {
    // The query below passes an empty title and DialogBoxWindow shows titles as given, so this
    // text is filled in by DialogBox() on the way.
    EXPECT_EQ(b.LabelTitle->text(), "Tamboro Pro");
    EXPECT_EQ(b.LabelMessage->text(), "first line\nsecond line");
    EXPECT_FALSE(b.TextMessage->isVisible());
    EXPECT_EQ(b.boxHeight, forms::ToTwips(b.LabelMessage->height()) + 1230);
    EXPECT_GT(b.LabelMessage->height(), b.LabelMessage->fontMetrics().height());  // two lines
    QTest::keyClick(b.Form(), Qt::Key_Return);
  });
  EXPECT_EQ(DialogBox().Query("first line\r\nsecond line", "OK", "", 1), 1);

  // A very long message grows the box to 720 px; the buttons keep to the bottom edge.
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "line " + std::to_string(i) + "\r\n";
  WhileShown([](DialogBoxWindow& b) {
    EXPECT_EQ(b.boxHeight, 720 * 15);
    EXPECT_EQ(b.Form()->height(), 720);
    EXPECT_EQ(b.DButton[0]->y(), 720 - 36 - 12);
    QTest::keyClick(b.Form(), Qt::Key_Return);
  });
  EXPECT_EQ(DialogBox().Query(longText, "OK", "", 1), 1);

  // A word too long for the line widens the box to the word, up to 12000 twips.
  for (int letters : {60, 400}) {
    WhileShown([letters](DialogBoxWindow& b) {
      const int word = b.LabelMessage->fontMetrics().horizontalAdvance(QString(letters, 'W'));
      // 220 px is the label's width in the smallest box, 240 px less 20. The 300 twips added are
      // the 20 px that the box is wider than its label; 400 letters run into the limit of 12000.
      const int want = std::min(forms::ToTwips(std::max(word, 220)) + 300, 12000);
      EXPECT_EQ(b.boxWidth, want) << letters;
      EXPECT_GT(b.boxWidth, 3600);
      QTest::keyClick(b.Form(), Qt::Key_Escape);
    });
    EXPECT_EQ(DialogBox().Query(std::string(size_t(letters), 'W'), "OK", "", 1), 0);
  }
}

TEST_F(DialogBoxWindowTest, KeysAndTheDefaultButton) {
  struct Case {
    const char* buttons;
    // Counts from 1. With 0 or 4 for three captions currentButton stays 1, so Tab and then Space
    // answer 2.
    int defaultButton;
    std::vector<uint32_t> faces;  // right after the box is shown
    // Sent in order, the last one closing the box. From button 2 of 3, two Tabs go to 3 and round
    // to 1, so Return answers 1.
    std::vector<int> keys;
    int want;
  };
  for (const auto& c : {
           Case{"OK|&Cancel", 1, {kRed, kGrey}, {Qt::Key_Return}, 1},
           Case{"OK|&Cancel", 2, {kGrey, kRed}, {Qt::Key_Space}, 2},
           Case{"A|B|C", 2, {kGrey, kRed, kGrey}, {Qt::Key_Escape}, 0},
           // Out-of-range defaults highlight nothing; Enter and Space choose button 1.
           Case{"A|B|C", 0, {kGrey, kGrey, kGrey}, {Qt::Key_Return}, 1},
           Case{"A|B|C", 4, {kGrey, kGrey, kGrey}, {Qt::Key_Space}, 1},
           Case{"A|B|C", 2, {kGrey, kRed, kGrey}, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 1},
           Case{"A|B|C", 3, {kGrey, kGrey, kRed}, {Qt::Key_Right, Qt::Key_Return}, 1},
           Case{"A|B|C", 1, {kRed, kGrey, kGrey}, {Qt::Key_Left, Qt::Key_Return}, 3},
           Case{"A|B|C", 0, {kGrey, kGrey, kGrey}, {Qt::Key_Tab, Qt::Key_Space}, 2},
           // Accelerators: the letter after the first "&", in either case; the rightmost wins.
           Case{"&YES|NO", 2, {kGrey, kRed}, {Qt::Key_Y}, 1},
           Case{"y&es|&no", 1, {kRed, kGrey}, {Qt::Key_N}, 2},
           Case{"&Save|&Skip|Cancel", 3, {kGrey, kGrey, kRed}, {Qt::Key_S}, 2},
           Case{"OK|Later", 2, {kGrey, kRed}, {Qt::Key_O, Qt::Key_L, Qt::Key_Return}, 2},
           Case{"Drop &", 1, {kRed}, {Qt::Key_Ampersand, Qt::Key_D, Qt::Key_Return}, 1},
           // No captions: Enter still answers 1.
           Case{"", 1, {kGrey}, {Qt::Key_Tab, Qt::Key_Return}, 1},
       }) {
    WhileShown([&](DialogBoxWindow& b) {
      EXPECT_EQ(Faces(b), c.faces) << c.buttons << " default " << c.defaultButton;
      for (int key : c.keys) {
        if (b.Form()) QTest::keyClick(b.Form(), Qt::Key(key));
      }
    });
    EXPECT_EQ(DialogBox().Query("Which?", c.buttons, "T", c.defaultButton), c.want)
        << c.buttons << " default " << c.defaultButton;
  }
}

TEST_F(DialogBoxWindowTest, HeldArrowCountsOnceAndTabHighlights) {
  WhileShown([](DialogBoxWindow& b) {
    QTest::keyClick(b.Form(), Qt::Key_Tab);
    EXPECT_EQ(b.currentButton, 2);
    EXPECT_EQ(Faces(b), (std::vector<uint32_t>{kGrey, kRed, kGrey, kGrey}));
    QTest::keyPress(b.Form(), Qt::Key_Right);
    // Built by hand to set the last argument, which marks the event as auto-repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(b.Form(), &repeat);
    QCoreApplication::sendEvent(b.Form(), &repeat);
    QTest::keyRelease(b.Form(), Qt::Key_Right);
    // Tab went to 2 and the first press to 3. Had the two repeats counted, the choice would have
    // run on to 4 and wrapped to 1.
    EXPECT_EQ(b.currentButton, 3);
    QTest::keyClick(b.Form(), Qt::Key_Space);
  });
  EXPECT_EQ(DialogBox().Query("x", "A|B|C|D", "", 1), 3);
}

TEST_F(DialogBoxWindowTest, ClickChoosesAndClosingTheWindowCancels) {
  WhileShown([](DialogBoxWindow& b) { QTest::mouseClick(b.DButton[2], Qt::LeftButton); });
  EXPECT_EQ(DialogBox().Query("x", "A|B|C", "", 1), 3);
  WhileShown([](DialogBoxWindow& b) { QTest::mouseClick(b.DButton[0], Qt::LeftButton); });
  EXPECT_EQ(DialogBox().Query("x", "", "", 1), 1);
  // close() sends the window the same kind of event as a window manager's close request, and it
  // must answer 0 although button 2 is current.
  WhileShown([](DialogBoxWindow& b) { b.Form()->close(); });
  EXPECT_EQ(DialogBox().Query("x", "A|B", "", 2), 0);
}

TEST_F(DialogBoxWindowTest, InputBoxGivesTheTextOnlyForButtonOne) {
  struct Case {
    std::function<void(DialogBoxWindow&)> drive;
    std::string want;
    int button;
  };
  auto type = [](DialogBoxWindow& b, const char* text) { QTest::keyClicks(b.TextMessage, text); };
  for (const auto& c : {
           // Typing replaces the selected starting text; letters and Space never choose.
           Case{[&](DialogBoxWindow& b) {
                  type(b, "my c song");
                  EXPECT_TRUE(b.Form()->isVisible());
                  QTest::keyClick(b.TextMessage, Qt::Key_Return);
                },
                "my c song", 1},
           Case{[&](DialogBoxWindow& b) { QTest::keyClick(b.TextMessage, Qt::Key_Return); },
                "start text", 1},
           // An emptied field on OK is told apart from Cancel by the button.
           Case{[&](DialogBoxWindow& b) {
                  QTest::keyClick(b.TextMessage, Qt::Key_Delete);
                  QTest::mouseClick(b.DButton[0], Qt::LeftButton);
                },
                "", 1},
           Case{[&](DialogBoxWindow& b) {
                  type(b, "abc");
                  QTest::keyClick(b.TextMessage, Qt::Key_Escape);
                },
                "", 0},
           Case{[&](DialogBoxWindow& b) {
                  type(b, "abc");
                  QTest::mouseClick(b.DButton[1], Qt::LeftButton);
                },
                "", 2},
           // Tab stays with the field: button 1 is still current for Enter.
           Case{[&](DialogBoxWindow& b) {
                  // Had the box taken the Tab as a step, the Return would have chosen button 2 and
                  // given no text.
                  QTest::keyClick(b.TextMessage, Qt::Key_Tab);
                  QTest::keyClick(b.Form(), Qt::Key_Return);
                },
                "start text", 1},
       }) {
    WhileShown([&](DialogBoxWindow& b) {
      EXPECT_TRUE(b.TextMessage->isVisible());
      EXPECT_EQ(b.TextMessage->text(), "start text");
      EXPECT_EQ(b.TextMessage->selectedText(), "start text");
      EXPECT_EQ(b.TextMessage->y(), b.LabelMessage->y() + b.LabelMessage->height() + 20);
      // The plain box's 1230 plus 270 for the field and 300 for the gap above it.
      EXPECT_EQ(b.boxHeight, forms::ToTwips(b.LabelMessage->height()) + 1230 + 270 + 300);
      c.drive(b);
    });
    // A value the box never answers with, so an output left unwritten shows up.
    int chosen = -2;
    EXPECT_EQ(DialogBox().InputQueryEx(nullptr, "Name?", "", "start text", "&OK|&Cancel", 1,
                                       false, &chosen),
              c.want);
    EXPECT_EQ(chosen, c.button) << c.want;
  }
}

TEST_F(DialogBoxWindowTest, ASecondRequestWhileShownIsRefused) {
  WhileShown([](DialogBoxWindow& b) {
    QWidget* shown = b.Form();
    // These calls run inside the first query's loop, while its window is up; each must return at
    // once instead of opening a loop of its own.
    EXPECT_EQ(DialogBox().Query("again", "OK", "", 1), -1);
    EXPECT_EQ(DialogBox().InputQuery("again", "OK", "", 1), "-1");
    const InputAnswer refused = b.InputQueryEx(nullptr, "again", "T", "", "OK", 1, false);
    EXPECT_EQ(refused.button, -1);
    EXPECT_EQ(refused.text, "-1");
    EXPECT_EQ(b.Form(), shown);
    QTest::keyClick(b.Form(), Qt::Key_Return);
  });
  // The refused calls asked for button 1; an answer of 2 shows that they left the first box's
  // current button alone.
  EXPECT_EQ(DialogBox().Query("first", "A|B", "", 2), 2);
}

TEST_F(DialogBoxWindowTest, FlashingCarriesOverToThePlainForm) {
  auto flashes = [](DialogBoxWindow& b) {
    EXPECT_EQ(b.backColor, 0x373328u);
    // The change is due after about half a second, ten ticks of 50 ms; the long limit only allows
    // for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.backColor == 0x4A4535u; }, 10000));
    QTest::keyClick(b.Form(), Qt::Key_Escape);
  };
  WhileShown(flashes);
  DialogBox().QueryEx(nullptr, "Alert", "", "OK", 1, true);
  // Query takes no flashing argument, so this second box can only flash because the flag was left
  // set by the call before.
  WhileShown(flashes);
  DialogBox().Query("Still alert", "OK", "", 1);

  WhileShown([](DialogBoxWindow& b) {
    // A flash comes every ten ticks of the box's timer: a calm box never flashes.
    QSignalSpy ticks(b.Timer1, &QTimer::timeout);
    // Eleven ticks are one more than a flashing box with its counter at 0 needs to change colour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() > 10; }, 10000));
    EXPECT_EQ(b.backColor, 0x373328u);
    QTest::keyClick(b.Form(), Qt::Key_Escape);
  });
  DialogBox().QueryEx(nullptr, "Calm", "", "OK", 1, false);
}

TEST_F(DialogBoxWindowTest, CentresOnTheOwnerAndMovesByTheTitle) {
  QWidget owner;
  owner.setGeometry(100, 50, 400, 300);
  owner.show();
  WhileShown([&](DialogBoxWindow& b) {
    const QRect o = owner.frameGeometry();
    // The owner's centre in twips less half of the smallest box, with the same integer halving as
    // the box uses. A frame at x = 100 and 400 px wide gives 4500 - 1800 = 2700.
    const int left = (2 * o.x() + o.width()) * 15 / 2 - 3600 / 2;
    const int top = (2 * o.y() + o.height()) * 15 / 2 - b.boxHeight / 2;
    EXPECT_EQ(b.boxLeft, left);
    EXPECT_EQ(b.boxTop, top);
    EXPECT_EQ(b.Form()->pos(), QPoint(Twips(left), Twips(top)));

    // Only the left button drags, by whole pixels turned into twips.
    QTest::mousePress(b.LabelTitle, Qt::RightButton, {}, QPoint(10, 5));
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(40, 25), b.LabelTitle->mapToGlobal(QPointF(40, 25)),
                          Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b.LabelTitle, &rightMove);
    QTest::mouseRelease(b.LabelTitle, Qt::RightButton, {}, QPoint(40, 25));
    EXPECT_EQ(b.boxLeft, left);

    QTest::mousePress(b.LabelTitle, Qt::LeftButton, {}, QPoint(10, 5));
    const QPointF to(40, 25);
    QMouseEvent move(QEvent::MouseMove, to, b.LabelTitle->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b.LabelTitle, &move);
    // From (10, 5) to (40, 25) is 30 px across and 20 down, so 450 and 300 twips.
    EXPECT_EQ(b.boxLeft, left + 30 * 15);
    EXPECT_EQ(b.boxTop, top + 20 * 15);
    // Whole pixels are whole multiples of 15 twips, so the window moves by exactly 30 and 20.
    EXPECT_EQ(b.Form()->pos(), QPoint(Twips(left) + 30, Twips(top) + 20));
    QTest::mouseRelease(b.LabelTitle, Qt::LeftButton, {}, to.toPoint());
    QTest::keyClick(b.Form(), Qt::Key_Escape);
  });
  EXPECT_EQ(DialogBox().QueryEx(&owner, "Centred", "", "OK", 1, false), 0);
}

}  // namespace
}  // namespace tb
