/*
 * Checks that the window stays on top, matches its stored picture and is deleted after its button
 * is pressed.
 */
#include "remote/view/stems_form.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"

namespace tb {
namespace {

TEST(StemsForm, OnlyClosesAndIsGoneWhenClosed) {
  QPointer<Stems_Form> form = new Stems_Form;
  form->show();
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form->windowTitle(), "Tamboro AI audio processor");
  std::string why;
  EXPECT_TRUE(tb::testing::MatchesReference(form->grab().toImage(), "remote/view/testdata/stems_form.png", &why)) << why;
  form->ButtonClose->PerformClick();
  // Deletion waits for the event loop, which must run before the QPointer turns null.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 10000));
}

}  // namespace
}  // namespace tb
