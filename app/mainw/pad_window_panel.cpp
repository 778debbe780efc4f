// The touch pad beside the song list: its loading and its place by the list layout.
#include <QGuiApplication>
#include <QTableView>

#include "app/mainw/pad_window_panel.h"
#include "settings/program_settings.h"

namespace tb {

void PadWindowPanel::Create(QWidget* window, QWidget* listFrame, QTableView* grid, std::function<QWidget*()> search,
                            QWidget* tabletFrame, PadHooks hooks) {
  window_ = window;
  listFrame_ = listFrame;
  grid_ = grid;
  search_ = std::move(search);
  tabletFrame_ = tabletFrame;
  hooks_ = std::move(hooks);
}

void PadWindowPanel::PlacePadWindow(uint8_t layout) {
  if (!PadWindow1 || layout > 2) return;
  // A floating pad stands in screen pixels, a child panel (Wayland) in the window's.
  const QPoint origin = PadWindow1->isWindow() ? listFrame_->mapToGlobal(QPoint(0, 0)) : listFrame_->pos();
  const int x0 = origin.x(), y0 = origin.y(), gh = grid_->height(), fw = listFrame_->width();
  QRect r;
  if (layout == 1) {
    const int w = int(fw * 0.8);
    r = QRect(x0 + fw / 2 - w / 2, y0 - 100, w, 100);
    const QWidget* search = search_();
    if (search && search->isVisible() && search->width() + x0 > r.left()) {
      r = QRect(search->width() + x0, r.top(), fw - search->width(), 100);
    }
  } else {
    const int h = int(gh * 0.8), w = layout == 0 ? 120 : 100;
    r = QRect(layout == 0 ? x0 + fw : x0 - w, gh / 2 + y0 - h / 2, w, h);
  }
  PadWindow1->setGeometry(r);
  if (!PadWindow1->isWindow()) PadWindow1->raise();
}

void PadWindowPanel::Evaluate_movePadWindow() {
  if (PadWindow1) PlacePadWindow(Settings().PosSlist);
}

void PadWindowPanel::LoadPadWindow() {
  if (!Settings().hvidsync2) return;
  if (!PadWindow1) {
    // Wayland places no floating windows of a program: the pad is a panel of the window.
    const bool child = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    PadWindow1 = new PadWindow(grid_, hooks_, window_, child);
  }
  PlacePadWindow(Settings().PosSlist);
}

void PadWindowPanel::SyncPadWindow() {
  if (PadWindow1) PadWindow1->setVisible(tabletFrame_->isVisible() && listFrame_->isVisible() && Settings().hvidsync2);
}

void PadWindowPanel::HidePadWindow() {
  if (PadWindow1) PadWindow1->hide();
}

}  // namespace tb
