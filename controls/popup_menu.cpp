/*
 * Gathers menu entries in one static table and builds a fresh QMenu from it on showing. Callers
 * reset the table, add entries in display order, show it, and get back the Id of the entry chosen.
 * The menu runs through a replaceable function, with exec at the cursor when none is set.
 */
#include "controls/popup_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace tb {
namespace {

PopupMenuRunner& Runner() {
  static PopupMenuRunner runner;
  return runner;
}

}  // namespace

std::vector<PopupMenuItem>& PopupMenuItems() {
  static std::vector<PopupMenuItem> items;
  return items;
}

void PopupMenuReset() { PopupMenuItems().clear(); }

void PopupMenuAddItem(const QString& Caption, const QString& Tag, bool Checked, bool Enabled, bool Default,
                      const QPixmap& Bitmap) {
  std::vector<PopupMenuItem>& items = PopupMenuItems();
  // The size is taken before the push: after one item and one separator the next item gets Id 3.
  items.push_back({int32_t(items.size() + 1), Caption, Tag, Checked, Enabled, Default, Bitmap});
}

void PopupMenuAddSeparator() {
  // Id keeps its default 0, which PopupMenuShow takes as the mark of a separator.
  PopupMenuItem separator;
  separator.Enabled = true;
  PopupMenuItems().push_back(separator);
}

int32_t PopupMenuShow(QWidget* OwnerWindow) {
  const std::vector<PopupMenuItem>& items = PopupMenuItems();
  if (items.empty()) return 0;
  QMenu menu(OwnerWindow);
  for (const PopupMenuItem& item : items) {
    if (item.Id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(item.Caption);
    a->setData(item.Id);
    if (item.Checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    a->setEnabled(item.Enabled);
    if (!item.Bitmap.isNull()) a->setIcon(QIcon(item.Bitmap));
    if (item.Default) {
      QFont bold = a->font();
      bold.setBold(true);
      a->setFont(bold);
      menu.setDefaultAction(a);
    }
  }
  QAction* chosen = Runner() ? Runner()(menu) : menu.exec(QCursor::pos());
  // The Id comes from the action's data and is read here, while the local menu still owns its
  // actions.
  return chosen ? chosen->data().toInt() : 0;
}

void SetPopupMenuRunner(PopupMenuRunner runner) { Runner() = std::move(runner); }

}  // namespace tb
