/*
 * Makes the pop-up's actions once, without text, and later only renames, shows or hides them, so
 * MakeStyleMenu must have filled the array before FillStyleGroupMenu uses it.
 */
#include "sound/view/style_group_menu.h"

#include "sound/styles/style_table.h"

namespace tb {

QMenu* MakeStyleMenu(QWidget* parent, StyleMenuItems& items, std::function<void(int slot)> chosen) {
  auto* menu = new QMenu(parent);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    items[i] = menu->addAction(QString());
    // The menu is the connection's context, so the handlers end with it.
    QObject::connect(items[i], &QAction::triggered, menu, [chosen, i] { chosen(i); });
  }
  return menu;
}

void FillStyleGroupMenu(const StyleMenuItems& items, int group) {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const std::string& name = StyleTable()[group][i].Name;
    items[i]->setText(QString::fromStdString(name));
    items[i]->setVisible(!name.empty());
  }
}

}  // namespace tb
