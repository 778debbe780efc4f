/*
 * Drives the shared dialog service against a recording box that takes the place of the window. The
 * tests set the button it answers with, the text it gives back and a callback to run while it is
 * open, then compare what the service returned with what reached the box. The service is one
 * object for the whole process, so its flags outlive a single test, while the fixture and its box
 * are new for each.
 */
#include "core/dialog_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/interface_texts.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

class DialogBoxTest : public ::testing::Test {
 protected:
  // A text that differs from every fallback, so that a result taken from the field can be told
  // from an empty or refused one.
  void SetUp() override { box.typed = "typed"; }
  tb::testing::RecordingDialogBox box;
};

TEST_F(DialogBoxTest, ButtonListsFromTheInterfaceTextsWithFallBacks) {
  // The first four members are the interface texts to set, the last four the lists expected from
  // them.
  struct Case { const char *ok, *cancel, *yes, *no; const char *okOnly, *okCancel, *yesNo, *yesNoCancel; };
  for (auto c : {
           Case{"OK", "&Cancel", "&YES", "NO", "OK", "OK|&Cancel", "&YES|NO", "&YES|NO|&Cancel"},
           Case{"", "", "", "", "OK", "OK|Cancel", "Yes|No", "Yes|No|Cancel"},
           // Only an entirely empty list falls back; one missing text stays missing.
           Case{"", "Annulla", "", "", "OK", "|Annulla", "Yes|No", "||Annulla"},
           Case{"Va bene", "", "Si", "", "Va bene", "Va bene|", "Si|", "Si||"},
       }) {
    // All four are set in each row, so nothing is left over from the row before.
    InterfaceTexts().Set("ok", c.ok);
    InterfaceTexts().Set("cancel", c.cancel);
    InterfaceTexts().Set("yes", c.yes);
    InterfaceTexts().Set("no", c.no);
    EXPECT_EQ(DialogBox().OKOnly(), c.okOnly);
    EXPECT_EQ(DialogBox().OKCancel(), c.okCancel);
    EXPECT_EQ(DialogBox().YesNo(), c.yesNo);
    EXPECT_EQ(DialogBox().YesNoCancel(), c.yesNoCancel);
  }
}

TEST_F(DialogBoxTest, TitleIsTheProductNameWhenEmptyAndCutTo128Characters) {
  const std::string accented = "\xC3\xA8";  // one character, two bytes
  std::string longAccented;
  // 200 characters in 400 bytes: a cut at 128 characters keeps 256 bytes, while a cut at 128 bytes
  // would keep only 64 letters.
  for (int i = 0; i < 200; ++i) longAccented += accented;
  struct Case { std::string title, shown; };
  for (const auto& c : {Case{"", "Tamboro Pro"}, Case{"Save", "Save"},
                        Case{std::string(200, 'x'), std::string(128, 'x')},
                        Case{std::string(128, 'y'), std::string(128, 'y')},
                        Case{longAccented, longAccented.substr(0, 256)}}) {
    // Emptied so that entries 0 and 1 belong to this row, one from each kind of box.
    box.calls.clear();
    DialogBox().Query("text", "A|B", c.title, 2);
    DialogBox().InputQuery("text", "A", c.title, 1);
    ASSERT_EQ(box.calls.size(), 2u);
    EXPECT_EQ(box.calls[0].title, c.shown);
    EXPECT_EQ(box.calls[1].title, c.shown);
  }
}

TEST_F(DialogBoxTest, PassesTheCallOnAndReturnsTheChoice) {
  int owner = 0;
  box.answer = 2;
  EXPECT_EQ(DialogBox().QueryEx(&owner, "Delete?", "T", "&Yes|&No", 2, false), 2);
  // Answer 2 comes back although the list has a single button: the service passes the view's
  // number on without comparing it with the list.
  EXPECT_EQ(DialogBox().Query("Sure?", "OK", "T", 1), 2);
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].owner, &owner);
  EXPECT_EQ(box.calls[0].text, "Delete?");
  EXPECT_EQ(box.calls[0].buttons, "&Yes|&No");
  EXPECT_EQ(box.calls[0].defaultButton, 2);
  // The plain form has no owner parameter and passes nullptr.
  EXPECT_EQ(box.calls[1].owner, nullptr);

  box.answer = 1;
  // "start" is only what the field shows at first; the result is what the view gives back.
  EXPECT_EQ(DialogBox().InputQueryEx(&owner, "Name", "T", "start", "OK|Cancel", 1, false),
            "typed");
  EXPECT_EQ(box.calls.back().input, "start");
  box.answer = 0;
  // The box still holds "typed", but without button 1 no text is given.
  EXPECT_EQ(DialogBox().InputQuery("Name", "OK|Cancel", "T", 1), "");
  EXPECT_EQ(box.calls.back().input, "");  // the plain form starts with an empty field
  EXPECT_TRUE(box.calls.back().inputBox);
}

TEST_F(DialogBoxTest, ASecondRequestWhileShownIsRefusedAtOnce) {
  std::vector<int> nested;
  std::vector<std::string> nestedInput;
  // Runs while the first box is open, so each of the four calls meets the showing flag.
  box.during = [&] {
    nested.push_back(DialogBox().Query("again", "OK", "", 1));
    nested.push_back(DialogBox().QueryEx(nullptr, "again", "", "OK", 1, false));
    nestedInput.push_back(DialogBox().InputQuery("again", "OK", "", 1));
    nestedInput.push_back(DialogBox().InputQueryEx(nullptr, "again", "", "x", "OK", 1, false));
  };
  // The outer call still gets its own answer; the refusals inside do not disturb it.
  EXPECT_EQ(DialogBox().Query("first", "OK", "", 1), 1);
  EXPECT_EQ(nested, (std::vector<int>{-1, -1}));
  EXPECT_EQ(nestedInput, (std::vector<std::string>{"-1", "-1"}));
  EXPECT_EQ(box.calls.size(), 1u);  // nothing else reached the window

  // Once the box is closed the next request is shown again, also after an input box.
  box.during = nullptr;
  // An input box goes first and a message box after it, which shows that both paths clear the
  // flag.
  EXPECT_EQ(DialogBox().InputQuery("x", "OK", "", 1), "typed");
  EXPECT_EQ(DialogBox().Query("x", "OK", "", 1), 1);
  EXPECT_FALSE(DialogBox().Showing());
}

// The button tells an emptied field on OK from Cancel, Esc and a refusal, all of which give "".
TEST_F(DialogBoxTest, TheInputFormTellsTheButtonChosen) {
  struct Case { int answer; std::string typed, want; int chosen; };
  // Three rows return the same empty text and differ only in the button.
  for (const Case& c : {Case{1, "", "", 1}, Case{1, "x", "x", 1}, Case{2, "x", "", 2}, Case{0, "x", "", 0}}) {
    box.answer = c.answer;
    box.typed = c.typed;
    // -2 is none of the possible answers, so a pointer that was never written would show.
    int chosen = -2;
    EXPECT_EQ(DialogBox().InputQueryEx(nullptr, "Name", "T", "start", "OK|Cancel", 0, false, &chosen), c.want);
    EXPECT_EQ(chosen, c.chosen) << c.answer << c.typed;
  }
  int nested = -2;
  // The number is needed here, because the text "-1" of a refusal could also have been typed.
  box.during = [&] { DialogBox().InputQueryEx(nullptr, "again", "", "", "OK", 1, false, &nested); };
  DialogBox().InputQueryEx(nullptr, "first", "", "", "OK", 1, false);
  EXPECT_EQ(nested, -1);
  SetDialogBoxView(nullptr);
  int none = -2;
  // Without a view the initial text is not handed back, and the button is 0, not -1.
  EXPECT_EQ(DialogBox().InputQueryEx(nullptr, "x", "", "start", "OK", 1, false, &none), "");
  EXPECT_EQ(none, 0);
}

TEST_F(DialogBoxTest, FlashingCarriesFromTheExtendedFormsToThePlainOnes) {
  // Expected to be false, which holds only if no earlier call in the process left the flag set.
  DialogBox().Query("a", "OK", "", 1);
  DialogBox().QueryEx(nullptr, "b", "", "OK", 1, true);
  DialogBox().Query("c", "OK", "", 1);
  DialogBox().InputQuery("d", "OK", "", 1);
  DialogBox().InputQueryEx(nullptr, "e", "", "", "OK", 1, false);
  DialogBox().Query("f", "OK", "", 1);
  std::vector<bool> flashing;
  for (const auto& c : box.calls) flashing.push_back(c.flashing);
  // b sets the flag, c and d inherit it, e clears it and f inherits that.
  EXPECT_EQ(flashing, (std::vector<bool>{false, true, true, true, false, false}));
}

TEST_F(DialogBoxTest, WithoutAWindowNothingIsChosen) {
  SetDialogBoxView(nullptr);
  EXPECT_EQ(DialogBox().Query("x", "OK", "", 1), 0);
  EXPECT_EQ(DialogBox().InputQuery("x", "OK", "", 1), "");
  // The call returns before the guard is made, so the flag is never raised.
  EXPECT_FALSE(DialogBox().Showing());
}

}  // namespace
}  // namespace tb
