/*
 * Gives the controls their shared helpers: finding and unloading windows, measuring text, filling
 * sorted boxes and sending a record to another process over a local socket. UnloadForm marks a
 * window with a property, and MainWindow and CountLoadedForms skip marked windows while they await
 * deletion. Both ListAddItemSorted overloads wrap their box in an ItemBox, so that one binary
 * search and one insertion sort serve combo boxes and lists alike. ToggleMainBars runs whatever
 * SetMainBarsToggle stored before.
 */
#include "controls/window_helpers.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "controls/waiting_w.h"
#include "core/cp1252.h"
#include "core/interface_texts.h"
#include "core/waiting_view.h"

namespace tb {
namespace {

const char* const kUnloadedProperty = "tbUnloaded";

bool IsUnloaded(const QWidget* w) { return w->property(kUnloadedProperty).toBool(); }


// Counts code points, so a character that takes two UTF-16 units, such as an emoji, counts once.
qsizetype CharCount(const QString& text) { return text.toUcs4().size(); }

class WaitingWindowView : public WaitingView {
 public:
  void ShowWaiting(const std::string& title, const std::string& description, int mode,
                   bool showClose) override {
    // Mode -1 closes the window, 0 shows or updates it, and other values are ignored.
    if (mode == -1) {
      if (WaitingW* w = WaitingW::Loaded()) w->Unload();
      return;
    }
    if (mode != 0) return;
    WaitingW* w = WaitingW::Load();
    // Only texts that differ are set, so a caller repeating the same wording does not pay for a
    // forced repaint each time.
    bool changed = false;
    const QString t = QString::fromStdString(title);
    const QString d = QString::fromStdString(description);
    if (w->TITLE->text() != t) {
      w->TITLE->setText(t);
      changed = true;
    }
    if (w->SUBTITLE->text() != d) {
      w->SUBTITLE->setText(d);
      changed = true;
    }
    w->CmdClose->setVisible(showClose);
    w->show();
    // At once, so that counters in the description move while the caller keeps working.
    if (changed) w->repaint();
  }

  bool IsWaitingShown() const override {
    const WaitingW* w = WaitingW::Loaded();
    return w && w->isVisible();
  }
};

// The boxes that sorted insertion works on: count, text and item data by index, insertion
// of an item at an index and removal of an index.
class ItemBox {
 public:
  virtual ~ItemBox() = default;
  virtual int Count() const = 0;
  virtual QString Text(int i) const = 0;
  virtual int Data(int i) const = 0;
  virtual void Insert(int i, const QString& text, int data) = 0;
  virtual void Remove(int i) = 0;
};

class ComboItems : public ItemBox {
 public:
  explicit ComboItems(QComboBox* c) : c_(c) {}
  int Count() const override { return c_->count(); }
  QString Text(int i) const override { return c_->itemText(i); }
  int Data(int i) const override { return c_->itemData(i).toInt(); }
  void Insert(int i, const QString& text, int data) override { c_->insertItem(i, text, data); }
  void Remove(int i) override { c_->removeItem(i); }

 private:
  QComboBox* c_;
};

class ListItems : public ItemBox {
 public:
  explicit ListItems(QListWidget* l) : l_(l) {}
  int Count() const override { return l_->count(); }
  QString Text(int i) const override { return l_->item(i)->text(); }
  int Data(int i) const override { return l_->item(i)->data(Qt::UserRole).toInt(); }
  void Insert(int i, const QString& text, int data) override {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    l_->insertItem(i, item);
  }
  // takeItem hands the item's ownership back, so it has to be deleted here.
  void Remove(int i) override { delete l_->takeItem(i); }

 private:
  QListWidget* l_;
};

struct SortKey {
  QString text;
  int data = 0;
};

struct SortOptions {
  int direction = -1;  // the compare outcome that sends the search to the left half
  bool byText = false;
  bool byItemData = false;
  bool caseSensitive = false;
};

int Sign(double v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

std::optional<double> ToNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// -1, 0 or 1 as the key is smaller than, equal to or greater than item i; nothing on a
// numeric compare of a text that is not a number.
std::optional<int> Compare(const SortKey& key, const ItemBox& box, int i, const SortOptions& o) {
  // Item data wins over byText when both are set. The difference is taken in double, since two
  // ints far apart would overflow an int.
  if (o.byItemData) return Sign(double(key.data) - double(box.Data(i)));
  if (o.byText) {
    return Sign(QString::compare(key.text, box.Text(i),
                                 o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive));
  }
  const auto a = ToNumber(key.text);
  const auto b = ToNumber(box.Text(i));
  if (!a || !b) return std::nullopt;
  return Sign(*a - *b);
}

// Binary search among the first m items; an equal item found gets the new one before it.
std::optional<int> InsertionIndex(const SortKey& key, const ItemBox& box, int m,
                                  const SortOptions& o) {
  // lo and hi count from 1, while i is the probed index from 0; hence hi = i and lo = i + 2 both
  // leave the probed item out.
  int lo = 1, hi = m, i = 0, last = 0;
  while (lo <= hi) {
    i = lo + (hi - lo) / 2 - 1;
    const auto c = Compare(key, box, i, o);
    if (!c) return std::nullopt;
    last = *c;
    if (last == 0) return i;
    if (last == o.direction) {
      hi = i;
    } else {
      lo = i + 2;
    }
  }
  // If the last step went right, the new item belongs behind the probed one. Ascending, 25 into
  // 10, 20, 30 probes index 1 (go right), then index 2 (go left), and gives 2; 40 ends going right
  // at index 2 and gives 3.
  return last == -o.direction ? i + 1 : i;
}

int AddItemSorted(ItemBox& box, const QString& text, int itemData, bool ascending, bool byText,
                  bool byItemData, bool caseSensitive, bool resort) {
  const SortOptions o{ascending ? -1 : 1, byText, byItemData, caseSensitive};
  if (!resort) {
    // With nothing to compare against, the first item goes in unchecked, even if numeric order is
    // asked for and its text is not a number.
    if (box.Count() == 0) {
      box.Insert(0, text, itemData);
      return 0;
    }
    const auto at = InsertionIndex({text, itemData}, box, box.Count(), o);
    if (!at) return -1;
    box.Insert(*at, text, itemData);
    return *at;
  }
  const int count = box.Count();
  if (count < 2) return 0;
  int at = 0;
  // Insertion sort: items 0 to k - 1 are in order already, and item k is searched for its place
  // among them. Items with equal keys may change their order, since an equal one found gets the
  // new one before it.
  for (int k = 1; k < count; ++k) {
    const SortKey key{box.Text(k), box.Data(k)};
    const auto found = InsertionIndex(key, box, k, o);
    if (!found) return -1;
    at = *found;
    if (at < k) {
      // Inserting first pushes the old copy from k to k + 1, which is the one removed: 3, 1
      // becomes 1, 3, 1 and then 1, 3. A move carries only the text and the item data.
      box.Insert(at, key.text, key.data);
      box.Remove(k + 1);
    }
  }
  return at;
}

// The one stored command, returned by reference so that it can be replaced as well as run; it is
// empty until set.
std::function<void()>& MainBarsToggle() {
  static std::function<void()> toggle;
  return toggle;
}

bool WaitWritable(int fd, std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // Whole milliseconds only: with less than one left, the time counts as used up.
  if (left.count() <= 0) return false;
  pollfd p{fd, POLLOUT, 0};
  return ::poll(&p, 1, int(left.count())) == 1 && (p.revents & POLLOUT);
}

// Lowest byte first whatever the machine's own order: 3 becomes 03 00 00 00.
void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

// The view is static because its address is handed over and has to stay valid after this function
// returns.
void InstallWaitingView() {
  static WaitingWindowView view;
  SetWaitingView(&view);
}

QString QTx(std::string_view slot, std::string_view english) {
  return QString::fromStdString(InterfaceTexts().GetOr(slot, english));
}

// Goes by the class name Qt's meta-object reports, so derived classes match too. An unloaded
// window still counts here; MainWindow filters those out.
bool IsMainWindow(const QWidget* w) { return w && w->inherits("tb::Mainw"); }

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (IsMainWindow(w) && !IsUnloaded(w)) return w;
  }
  return nullptr;
}

void UnloadForm(QWidget* form) {
  if (!form || IsUnloaded(form)) return;
  // Marked before hiding, so that code run by the hiding already sees the window as unloaded and a
  // nested call returns at once. deleteLater then lets the handlers still running on this window
  // finish.
  form->setProperty(kUnloadedProperty, true);
  form->hide();
  form->deleteLater();
}

int MeasureTextWidth(const QString& text, const QWidget* dc) {
  const QWidget* main = MainWindow();
  if (CharCount(text) >= 80) return main ? main->width() : 0;
  const QWidget* target = dc ? dc : main;
  if (!target) return QFontMetrics(QApplication::font()).horizontalAdvance(text);
  return QFontMetrics(target->font(), target).horizontalAdvance(text);
}

int MeasureTextHeight(const QString& text, const QWidget* dc) {
  (void)text;  // a single line: its height is the font's, whatever it says
  if (!dc) return 0;
  return QFontMetrics(dc->font(), dc).height();
}

void ComboAddItem(QComboBox* combo, const QString& value, int itemData) {
  if (!combo) return;
  int at = combo->count();
  // The policy only governs entries typed by the user, so the place is sought here. Equal texts
  // are passed over, which puts the new item behind them.
  if (combo->insertPolicy() == QComboBox::InsertAlphabetically) {
    at = 0;
    while (at < combo->count() &&
           QString::compare(combo->itemText(at), value, Qt::CaseInsensitive) <= 0) {
      ++at;
    }
  }
  combo->insertItem(at, value, itemData);
}

// Fifteen significant digits drop the binary rounding: 0.1 + 0.2 goes in as "0.3". Very large
// values get an exponent, 1e20 as "1E+20".
void ComboAddItem(QComboBox* combo, double value, int itemData) {
  // QString::number never uses the user's decimal separator.
  ComboAddItem(combo, QString::number(value, 'G', 15), itemData);
}

int ListAddItemSorted(QComboBox* box, const QString& text, int itemData, bool ascending,
                      bool byText, bool byItemData, bool caseSensitive, bool resort) {
  if (!box) return -1;
  ComboItems items(box);
  return AddItemSorted(items, text, itemData, ascending, byText, byItemData, caseSensitive,
                       resort);
}

int ListAddItemSorted(QListWidget* box, const QString& text, int itemData, bool ascending,
                      bool byText, bool byItemData, bool caseSensitive, bool resort) {
  if (!box) return -1;
  ListItems items(box);
  return AddItemSorted(items, text, itemData, ascending, byText, byItemData, caseSensitive,
                       resort);
}

int GetMouseButtons() {
  const Qt::MouseButtons held = QGuiApplication::mouseButtons();
  if (held & Qt::LeftButton) return 1;
  if (held & Qt::RightButton) return 2;
  if (held & Qt::MiddleButton) return 4;
  return 0;
}

int CountLoadedForms(const QString& name) {
  int count = 0;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (IsUnloaded(w)) continue;
    // The form's name is its class name, without the namespace.
    QString cls = QString::fromLatin1(w->metaObject()->className());
    // "tb::Mainw" has its last "::" at 2, so four characters go and "Mainw" is left. A class
    // without Q_OBJECT reports its base's name.
    if (const qsizetype at = cls.lastIndexOf(QLatin1String("::")); at >= 0) cls.remove(0, at + 2);
    if (cls.compare(name, Qt::CaseInsensitive) == 0) ++count;
  }
  return count;
}

void ToggleMainBars() {
  if (MainBarsToggle()) MainBarsToggle()();
}

void SetMainBarsToggle(std::function<void()> toggle) { MainBarsToggle() = std::move(toggle); }

std::string CopyDataSocketPath(const std::string& windowTitle) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A variable that is set but empty counts as unset. The user id at the end keeps users apart in
  // a shared temporary folder.
  const std::string folder =
      runtime && *runtime ? std::string(runtime) : QDir::tempPath().toStdString();
  return folder + "/" + windowTitle + "-" + std::to_string(::getuid());
}

bool SendWebcamMessage(int code, const std::string& text) {
  // One deadline covers connecting and all sends together, so that several waits cannot add up
  // beyond it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
  // The overlay's buffer holds 255 bytes with the terminating zero.
  std::string ansi = Utf8ToCp1252(Utf8Left(text, 254));
  // Cut again after the conversion, so that the bytes with their zero never exceed 255.
  if (ansi.size() > 254) ansi.resize(254);
  ansi.push_back('\0');

  // The copy-data record: dwData 3, the caller's code, cbData, then the bytes themselves.
  std::string message;
  PutLe32(message, 3);
  PutLe32(message, uint32_t(code));
  // The length includes the terminating zero: "ab" counts as 3, and the whole message is 12 + 3 =
  // 15 bytes.
  PutLe32(message, uint32_t(ansi.size()));
  message += ansi;

  const std::string path = CopyDataSocketPath("Tamboro Webcam");
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path must fit with its terminating zero, so one exactly as long as the array is refused
  // too.
  if (path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

  // Non-blocking, so that a busy receiver cannot stall the caller beyond the deadline;
  // close-on-exec keeps the socket out of programs started later.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
  if (!ok && errno == EINPROGRESS) ok = WaitWritable(fd, deadline);
  size_t sent = 0;
  while (ok && sent < message.size()) {
    // send may take only a part, so the loop goes on from sent. MSG_NOSIGNAL turns a closed peer
    // into an error instead of a SIGPIPE that would end the program.
    const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      ok = WaitWritable(fd, deadline);
    } else if (!(n < 0 && errno == EINTR)) {
      ok = false;
    }
  }
  ::close(fd);
  // True means the system accepted every byte; no answer is read from the receiver.
  return ok;
}

}  // namespace tb
