// The start-up benchmark's anchor: a Qt 6 program of Qt Widgets alone that shows one empty
// window. Started as "empty_qt_window <ns> <idle seconds> [full]" (full: on the whole screen,
// as the program's main window starts), it prints, counted from <ns> of the
// monotonic clock, the moment main was entered, two zeros (it has no loading window) and the
// moment its window was shown, then its resident memory in kB at the shown window and after
// <idle seconds> of its event loop, then ends.
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

#include "bench/resident_memory.h"

namespace {

long long MonotonicNs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class Window : public QWidget {
 public:
  long long shown = 0;

 protected:
  void showEvent(QShowEvent* e) override {
    if (shown == 0) shown = MonotonicNs();
    QWidget::showEvent(e);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const long long entered = MonotonicNs();
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "full")) return 2;
  const long long started = std::stoll(argv[1]);
  const int idleMs = static_cast<int>(std::stod(argv[2]) * 1000);
  QApplication app(argc, argv);
  Window window;
  if (argc == 4) window.showFullScreen();
  else window.show();
  if (window.shown == 0) return 1;
  const long long shownKb = tb::bench::ResidentKb();
  tb::bench::IdleFor(idleMs);
  std::printf("%lld 0 0 %lld %lld %lld\n", entered - started, window.shown - started, shownKb, tb::bench::ResidentKb());
  return 0;
}
