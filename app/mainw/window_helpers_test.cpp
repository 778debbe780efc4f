/*
 * Exercises the window helpers on real Qt widgets, local sockets and fake browser programs. The
 * list tests fill a box, call the helper and compare texts and data read back as Items. The webcam
 * tests play the receiving end themselves, with the runtime folder pointed at a temporary one, and
 * decode the bytes that arrive. The browser tests read back which program was started and with
 * what address.
 */
#include "controls/window_helpers.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

#include "app/mainw/mainw.h"
#include "testing/env_var.h"
#include "testing/fake_browsers.h"

namespace tb {
namespace {

// Equality covers text and data together, so an item that moved without its number fails the
// comparison.
struct Item {
  QString text;
  int data;
  bool operator==(const Item&) const = default;
};

std::vector<Item> Items(const QComboBox& c) {
  std::vector<Item> out;
  for (int i = 0; i < c.count(); ++i) out.push_back({c.itemText(i), c.itemData(i).toInt()});
  return out;
}

void Fill(QComboBox& c, const std::vector<Item>& items) {
  for (const auto& it : items) c.addItem(it.text, it.data);
}

// Gives failure messages readable contents, such as "b/1 c/9 " for two items.
std::string Show(const std::vector<Item>& items) {
  std::string out;
  for (const auto& it : items) out += it.text.toStdString() + "/" + std::to_string(it.data) + " ";
  return out;
}

TEST(ListAddItemSorted, InsertsAtItsSortedPlace) {
  struct Case {
    const char* name;
    std::vector<Item> before;
    Item add;
    // byText false compares the texts as numbers, and byData true compares the item data even when
    // byText is set as well.
    bool ascending, byText, byData, caseSensitive;
    int want;
    std::vector<Item> after;
  };
  // The items before must already stand in the order the flags ask for. By character codes B is
  // 66, C 67 and a 97, so C lands at 1; with case ignored it would follow both. As numbers 9 goes
  // between 2 and 10, though as text "10" comes first.
  const std::vector<Case> cases = {
      {"ascending text", {{"b", 1}, {"d", 2}}, {"c", 9}, true, true, false, false, 1,
       {{"b", 1}, {"c", 9}, {"d", 2}}},
      {"descending text", {{"d", 1}, {"b", 2}}, {"c", 9}, false, true, false, false, 1,
       {{"d", 1}, {"c", 9}, {"b", 2}}},
      {"equal goes before the one found", {{"a", 1}, {"b", 2}, {"c", 3}}, {"B", 9}, true, true,
       false, false, 1, {{"a", 1}, {"B", 9}, {"b", 2}, {"c", 3}}},
      {"empty box", {}, {"x", 9}, true, true, false, false, 0, {{"x", 9}}},
      {"after the last", {{"a", 1}, {"b", 2}}, {"z", 9}, true, true, false, false, 2,
       {{"a", 1}, {"b", 2}, {"z", 9}}},
      {"case ignored", {{"a", 1}, {"B", 2}}, {"C", 9}, true, true, false, false, 2,
       {{"a", 1}, {"B", 2}, {"C", 9}}},
      {"character codes", {{"B", 1}, {"a", 2}}, {"C", 9}, true, true, false, true, 1,
       {{"B", 1}, {"C", 9}, {"a", 2}}},
      {"numbers, not texts", {{"2", 1}, {"10", 2}}, {"9", 9}, true, false, false, false, 1,
       {{"2", 1}, {"9", 9}, {"10", 2}}},
      {"item data wins over text", {{"z", 1}, {"a", 5}}, {"m", 3}, true, true, true, false, 1,
       {{"z", 1}, {"m", 3}, {"a", 5}}},
  };
  for (const auto& c : cases) {
    QComboBox box;
    Fill(box, c.before);
    // The last argument false inserts and returns the new item's index; true, as in the tests
    // below, sorts what is there instead.
    EXPECT_EQ(ListAddItemSorted(&box, c.add.text, c.add.data, c.ascending, c.byText, c.byData,
                                c.caseSensitive, false),
              c.want)
        << c.name;
    EXPECT_EQ(Items(box), c.after) << c.name << ": " << Show(Items(box));
  }
}

TEST(ListAddItemSorted, TextThatIsNoNumberFailsAndKeepsTheBox) {
  QComboBox box;
  Fill(box, {{"1", 1}, {"3", 3}});
  EXPECT_EQ(ListAddItemSorted(&box, "two", 2, true, false, false, false, false), -1);
  EXPECT_EQ(Items(box), (std::vector<Item>{{"1", 1}, {"3", 3}}));

  Fill(box, {{"x", 4}});  // a resort meets it at its last item
  EXPECT_EQ(ListAddItemSorted(&box, "", 0, true, false, false, false, true), -1);
  // Fill appended x to the two items already there, so three means the failed resort neither lost
  // an item nor added the empty text.
  EXPECT_EQ(box.count(), 3);
}

TEST(ListAddItemSorted, ResortSortsTheItemsInPlaceWithTheirData) {
  QComboBox box;
  Fill(box, {{"Delta", 1}, {"alpha", 2}, {"Charlie", 3}, {"bravo", 4}});
  EXPECT_EQ(ListAddItemSorted(&box, "", 0, true, true, false, false, true), 1);
  EXPECT_EQ(Items(box),
            (std::vector<Item>{{"alpha", 2}, {"bravo", 4}, {"Charlie", 3}, {"Delta", 1}}));

  QListWidget list;  // the same on a list box, descending
  for (const auto& it : std::vector<Item>{{"b", 1}, {"c", 2}, {"a", 3}}) {
    // An item made with the list as parent adds itself to it and is owned by it, so nothing is
    // deleted here.
    auto* item = new QListWidgetItem(it.text, &list);
    item->setData(Qt::UserRole, it.data);
  }
  ListAddItemSorted(&list, "", 0, false, true, false, false, true);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(0)->text(), "c");
  EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), 2);
  EXPECT_EQ(list.item(2)->text(), "a");
  EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 3);

  QComboBox one;
  Fill(one, {{"only", 1}});
  // A single item leaves nothing to sort and gives 0, where the resort of four items gave 1.
  EXPECT_EQ(ListAddItemSorted(&one, "", 0, true, true, false, false, true), 0);
}

TEST(ComboAddItem, NumbersAsPlainTextsWithAFullStop) {
  const QLocale saved;
  // German writes 2.5 with a comma, so a helper that followed the default locale would fail here.
  // The default holds for the whole process and is put back before the checks.
  QLocale::setDefault(QLocale(QLocale::German));
  QComboBox box;
  ComboAddItem(&box, 5, 11);
  ComboAddItem(&box, 2.5, 12);
  ComboAddItem(&box, "Arial", 13);
  QLocale::setDefault(saved);
  EXPECT_EQ(Items(box), (std::vector<Item>{{"5", 11}, {"2.5", 12}, {"Arial", 13}}));

  QComboBox sorted;  // a sorted box places each item in order
  sorted.setInsertPolicy(QComboBox::InsertAlphabetically);
  for (const char* t : {"Verdana", "arial", "Courier"}) ComboAddItem(&sorted, t, 0);
  // Case is ignored in this order: by character codes "arial" would come last, after "Verdana".
  EXPECT_EQ(sorted.itemText(0), "arial");
  EXPECT_EQ(sorted.itemText(1), "Courier");
  EXPECT_EQ(sorted.itemText(2), "Verdana");
}

// The limit is 80 characters: from there on the main window's width is returned unmeasured, even
// for 80 narrow letters that would take less. With 79 the text is really measured.
TEST(MeasureText, LongLinesCountAsTheMainWindowsWidth) {
  Mainw main;
  main.resize(777, 500);
  const QString narrow79(79, QLatin1Char('i'));
  const QString narrow80(80, QLatin1Char('i'));
  EXPECT_EQ(MeasureTextWidth(narrow80), 777);
  EXPECT_EQ(MeasureTextWidth(QString(120, QLatin1Char('W'))), 777);
  const int measured = MeasureTextWidth(narrow79);
  EXPECT_GT(measured, 0);
  EXPECT_LT(measured, 777);
  // 79 characters outside the basic plane are still 79 characters, not 158.
  QString wide;
  // Each of these characters takes two QChar units, so counting units would give 158, pass the
  // limit and return 777.
  for (int i = 0; i < 79; ++i) wide += QString::fromUcs4(U"\U0001D11E", 1);
  EXPECT_NE(MeasureTextWidth(wide), 777);
}

TEST(MeasureText, MeasuresInTheGivenWidgetsFont) {
  Mainw main;
  QLabel small, big;
  QFont f = small.font();
  f.setPixelSize(10);
  small.setFont(f);
  f.setPixelSize(40);
  big.setFont(f);
  // The font is four times as large; asking only for more than double leaves room for rounding and
  // hinting.
  EXPECT_GT(MeasureTextWidth("Hello", &big), 2 * MeasureTextWidth("Hello", &small));
  EXPECT_EQ(MeasureTextWidth("", &big), 0);
  EXPECT_GT(MeasureTextHeight("Hello", &big), 2 * MeasureTextHeight("Hello", &small));
  // Without a widget the height is 0, whereas the width calls in the test above measure without
  // one.
  EXPECT_EQ(MeasureTextHeight("Hello", nullptr), 0);
}

// The result is 1 for left and 2 for right, not a mask: with both held it is 1 and not 3. Both
// buttons are released at the end because Qt keeps their state for the whole application.
TEST(GetMouseButtons, OneValueLeftFirst) {
  QWidget w;
  w.resize(100, 100);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(GetMouseButtons(), 0);
  QTest::mousePress(&w, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(GetMouseButtons(), 2);
  QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(GetMouseButtons(), 1) << "left and right held";
  QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&w, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(GetMouseButtons(), 0);
}

TEST(CountLoadedForms, ByClassNameInAnyCase) {
  // Made with new because UnloadForm is to dispose of it, while second lives on the stack and must
  // stay counted. "Main" finding none shows that the whole class name has to match.
  auto* first = new Mainw;
  Mainw second;
  EXPECT_EQ(CountLoadedForms("MAINW"), 2);
  EXPECT_EQ(CountLoadedForms("Mainw"), 2);
  EXPECT_EQ(CountLoadedForms("Main"), 0);
  UnloadForm(first);
  EXPECT_EQ(CountLoadedForms("mainw"), 1) << "an unloaded window no longer counts";
  EXPECT_FALSE(first->isVisible());
  // Delivers pending deferred deletions, which need an event loop otherwise. The count must be 1
  // both before and after; first may not be touched from here on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CountLoadedForms("mainw"), 1);
}

// A private runtime folder per test, so no socket or program of the user is touched.
class WithRuntimeDir : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QTemporaryDir dir_;
  // Must stay declared after dir_: members are initialised in order, and this one reads the
  // folder's path.
  tb::testing::EnvVar runtime_{"XDG_RUNTIME_DIR", dir_.path().toLocal8Bit().constData()};
};

using SendWebcamMessageTest = WithRuntimeDir;

// Returns a listening socket that the caller closes, or -1. The backlog lets a sender connect and
// write before accept is called, so one thread can send first and receive afterwards.
int Listen(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The copy stops one byte short of the zeroed array, so the path stays terminated whatever its
  // length.
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Takes one connection and reads until the sender closes it, so a record split over several reads
// still arrives whole. It blocks while nobody has connected.
std::string ReceiveAll(int server) {
  const int peer = ::accept(server, nullptr, nullptr);
  std::string got;
  char buf[512];
  for (ssize_t n; (n = ::read(peer, buf, sizeof(buf))) > 0;) got.append(buf, size_t(n));
  ::close(peer);
  return got;
}

// Reads a little-endian number; the bytes 82 00 00 00 in hex give 130. The uint8_t casts keep a
// byte above 127 from being sign-extended. Four bytes must exist from at onwards, hence the size
// checks before the calls.
uint32_t Le32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

TEST_F(SendWebcamMessageTest, NoOverlayRunningIsFalse) { EXPECT_FALSE(SendWebcamMessage(128, "Arial")); }

TEST_F(SendWebcamMessageTest, SendsTheCopyDataRecord) {
  const std::string path = CopyDataSocketPath("Tamboro Webcam");
  // rfind from position 0 is a starts-with test: the socket must lie in the temporary folder
  // before anything is bound to it.
  EXPECT_EQ(path.rfind(dir_.path().toStdString() + "/", 0), 0u);
  const int server = Listen(path);
  ASSERT_GE(server, 0);

  ASSERT_TRUE(SendWebcamMessage(130, "Café"));
  std::string got = ReceiveAll(server);
  // Three 32-bit numbers make the 12 bytes. The é becomes one ANSI byte, so the text is 4 bytes
  // and its zero; in UTF-8 it would be 6 in all.
  ASSERT_EQ(got.size(), 12u + 5u);
  EXPECT_EQ(Le32(got, 0), 3u);    // dwData
  EXPECT_EQ(Le32(got, 4), 130u);  // the caller's code
  EXPECT_EQ(Le32(got, 8), 5u);    // the text's length plus its zero
  // The explicit length 5 keeps the zero in the expected string, which would otherwise end before
  // it.
  EXPECT_EQ(got.substr(12), std::string("Caf\xE9\0", 5)) << "ANSI text with its zero";

  // 300 letters are cut to 254, and the zero makes 255, so the record is 267 bytes long.
  ASSERT_TRUE(SendWebcamMessage(161, std::string(300, 'a')));
  got = ReceiveAll(server);
  ASSERT_EQ(got.size(), 12u + 255u);
  EXPECT_EQ(Le32(got, 8), 255u) << "cut to 254 characters and the zero";
  EXPECT_EQ(got.back(), '\0');
  ::close(server);
}

class OpenUrlTest : public ::testing::Test {
 protected:
  tb::testing::FakeBrowsers browsers_;
};

// The default opener is present as well, so the single line recorded shows that Chrome is
// preferred, and that the query's ? and & arrive unchanged.
TEST_F(OpenUrlTest, ChromeWhenInstalled) {
  browsers_.Add("xdg-open");
  EXPECT_EQ(GetChromePath(), browsers_.Add("google-chrome"));
  OpenUrl("https://example.org/song?id=1&x=2");
  EXPECT_EQ(browsers_.Opened(), "google-chrome https://example.org/song?id=1&x=2\n");
}

TEST_F(OpenUrlTest, DefaultBrowserWithoutChromeAndOnlyWebAddresses) {
  browsers_.Add("xdg-open");
  EXPECT_EQ(GetChromePath(), "");
  // These three must start nothing: a local file, a script, and a text that a program would take
  // for an option. Only the last call leaves a line, which also shows that the scheme is matched
  // in any case and passed on as written.
  OpenUrl("file:///etc/passwd");
  OpenUrl("javascript:alert(1)");
  OpenUrl("-help");
  OpenUrl("HTTP://example.org/a");
  EXPECT_EQ(browsers_.Opened(), "xdg-open HTTP://example.org/a\n");
}

}  // namespace
}  // namespace tb
