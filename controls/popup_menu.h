#pragma once
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tb {

// One entry of the pop-up table. Id is the entry's position counted from 1, separators
// included; 0 marks a separator.
struct PopupMenuItem {
  int32_t Id = 0;
  QString Caption;
  QString Tag;  // kept with the item, never shown
  bool Checked = false;
  bool Enabled = false;
  bool Default = false;  // shown in bold
  QPixmap Bitmap;        // none when null
};

// The one table of the program: reset it, add items and separators in display order, show.
std::vector<PopupMenuItem>& PopupMenuItems();
void PopupMenuReset();
void PopupMenuAddItem(const QString& Caption, const QString& Tag, bool Checked, bool Enabled, bool Default,
                      const QPixmap& Bitmap = {});
void PopupMenuAddSeparator();
// Shows the table as a menu at the mouse and waits; the Id chosen, 0 for none or an empty
// table. The table stays as it was.
int32_t PopupMenuShow(QWidget* OwnerWindow);

// How the menu runs: exec at the cursor by default, the chosen action or nullptr; tests
// replace it.
using PopupMenuRunner = std::function<QAction*(QMenu& menu)>;
void SetPopupMenuRunner(PopupMenuRunner runner);

}  // namespace tb
