#pragma once
#include <QObject>

#include <cstdint>
#include <functional>

#include "songs/view/pad_window.h"

class QTableView;
class QWidget;

namespace tb {

// The touch pad beside the song list: loaded the first time the tablet panel shows with the
// pad's option on, placed by the list layout, shown while the tablet panel and the list are.
class PadWindowPanel : public QObject {
  Q_OBJECT
 public:
  // window: the pad's owner; listFrame and grid: the song list it stands beside and scrolls;
  // search: the search panel it keeps clear of, null until it is made; tabletFrame: the tablet
  // panel it shows with.
  void Create(QWidget* window, QWidget* listFrame, QTableView* grid, std::function<QWidget*()> search,
              QWidget* tabletFrame, PadHooks hooks);
  // layout: "Pos Slist", 0 to 2: the pad right of, above or left of the list.
  void PlacePadWindow(uint8_t layout);
  void Evaluate_movePadWindow();
  // With the pad's option on: the pad loaded the first time, and placed.
  void LoadPadWindow();
  // A loaded pad shows while the tablet panel and the song list do and its option is on.
  void SyncPadWindow();
  void HidePadWindow();
  PadWindow* PadWindow1 = nullptr;  // loaded once

 private:
  QWidget* window_ = nullptr;
  QWidget* listFrame_ = nullptr;
  QTableView* grid_ = nullptr;
  std::function<QWidget*()> search_;
  QWidget* tabletFrame_ = nullptr;
  PadHooks hooks_;
};

}  // namespace tb
