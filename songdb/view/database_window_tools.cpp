// The database window's frame: its layout, the explorer's splitter, closing and activation.
#include "songdb/view/database_window.h"

#include <QCloseEvent>
#include <QGuiApplication>

#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songdb/database_controls.h"
#include "songdb/database_window_storage.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_search_frame.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/import_explorer_panel.h"

namespace tb {
namespace {

using forms::Twips;

}  // namespace

// ---- frame

void DataBaseW::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void DataBaseW::Form_Resize() {
  // A drag of the window's edge lays out once, when the button is released.
  if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
    resizePending_ = true;
    TimerResize->start();
    return;
  }
  TimerResize->stop();
  if (isMinimized()) return;
  const int w = width(), h = height();
  const int explorer = Twips(explorerWidth_);
  Frame1->move(0, 0);
  Frame1->Place(Frame1->width(), h);
  PictureExplorerScroll->setGeometry(Frame1->ExplorerWide ? Frame1->width() : explorer, 0, 4, h);
  const int left = explorer + 4;
  const int preview = 250;
  sidePanel_->setGeometry(left, 0, w - left, 130);
  search_->Place(left);
  preview_->Place(QRect(w - preview, 130, preview, h - 130));
  infoAndWait_->Place(QRect(left, h - 26, w - left - preview, 26));
  DataGrid->setGeometry(left, 130, w - left - preview, h - 130 - 26);
}

void DataBaseW::SplitterMoved(int x) {
  // Kept clear of both edges so neither side can vanish.
  if (x <= 15 || x >= width() - 150) return;
  explorerWidth_ = forms::ToTwips(x);
  PictureExplorerScroll->move(x, 0);
}

void DataBaseW::PictureExplorerScroll_MouseUp() {
  if (forms::ToTwips(width()) - explorerWidth_ <= 100) return;
  Frame1->SetWide(explorerWidth_ >= 3466);
  Frame1->Place(Twips(explorerWidth_), Frame1->height());
  Form_Resize();
}

void DataBaseW::closeEvent(QCloseEvent* e) {
  std::array<int32_t, 19> widths{};
  for (int c = 0; c < dbw::kGridColumns; ++c) widths[size_t(c)] = grid_->Model().ColWidth(c);
  Ui().DatabaseColumnWidths = widths;
  dbw::Form_Unload();
  QWidget::closeEvent(e);
}

void DataBaseW::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The first activation of a run offers to open a database or to save one.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) dbw::Form_Activate();
}

}  // namespace tb
