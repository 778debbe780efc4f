#pragma once
#include <QMenu>

#include <array>
#include <functional>

namespace tb {

// The pop-up menu of one style group's slots 0-47, which the drummer panel and the style
// selector both offer: chosen gets the slot.
using StyleMenuItems = std::array<QAction*, 48>;
QMenu* MakeStyleMenu(QWidget* parent, StyleMenuItems& items, std::function<void(int slot)> chosen);
// The items show the group's names; a free slot is hidden.
void FillStyleGroupMenu(const StyleMenuItems& items, int group);

}  // namespace tb
