// The device lists' check on opening, shared by the MIDI and audio pages.
#include <QComboBox>

#include <vector>

#include "core/dialog_box.h"
#include "options/options_window_parts.h"

namespace tb {

void CheckDeviceLists(std::initializer_list<DeviceListCheck> checks) {
  std::vector<int> counts;
  std::vector<bool> missing;
  for (const DeviceListCheck& c : checks) {
    counts.push_back(c.list->count());
    missing.push_back(c.stored >= counts.back());
    if (missing.back()) DialogBox().Query(Tx(c.message), DialogBox().OKOnly(), Tx("Device reassignment"), 0);
  }
  size_t k = 0;
  for (const DeviceListCheck& c : checks) {
    if (counts[k++] == 0 && c.emptyText) c.list->addItem(QString::fromLatin1(c.emptyText), 0);
  }
  k = 0;
  for (const DeviceListCheck& c : checks) {
    const int count = counts[k];
    *c.missingAt = -1;
    if (!missing[k++]) continue;
    // The list holds the empty-list placeholder at 0 or the devices found; a placeholder
    // of the missing device follows the devices.
    if (c.list->count() == count) c.list->addItem(QStringLiteral("!! ") + QTx(c.message), 0);
    *c.missingAt = count > 0 ? count : 0;
  }
}

}  // namespace tb
