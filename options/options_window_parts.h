#pragma once
// Shared by the units of the options window only.
#include <QCheckBox>
#include <QComboBox>

#include <initializer_list>
#include <string>

#include "controls/options_controls.h"
#include "options/options_window.h"

namespace tb {

// Values of the window that outlive its controls: kept for the whole run.
struct OptionsFormValues {
  int currentPage = 0;          // the page of the last page-button press
  std::string chosenSoundFont;  // stored into "CSF2" by Apply
};
OptionsFormValues& FormValues();

// A device list checked on opening against the device the settings keep.
struct DeviceListCheck {
  int stored;
  QComboBox* list;
  const char* message;    // told when the list lacks the stored device
  const char* emptyText;  // shown by a list without devices, nullptr for none
  // The position of the placeholder the list shows for the missing device, -1 when found.
  int* missingAt;
};
// Tells of each stored device its list lacks, then adds the placeholders: an empty list's,
// and after the devices found a missing device's. The setting keeps its value until Apply.
void CheckDeviceLists(std::initializer_list<DeviceListCheck> checks);
// A device list's position for Apply: the placeholder of a missing device gives way to
// the replacement.
inline int DevicePosition(const QComboBox* list, int missingAt, int replacement) {
  const int at = list->currentIndex();
  return missingAt >= 0 && at == missingAt ? replacement : at;
}

// Lists are filled in order; interface items are translated.
inline void FillList(QComboBox* c, std::initializer_list<const char*> items, bool interfaceTexts) {
  c->clear();
  for (const char* item : items) c->addItem(interfaceTexts ? QTx(item) : QString::fromUtf8(item), 0);
}
// Selects a position, none for one outside the list.
inline void SelectPosition(QComboBox* c, int position) {
  c->setCurrentIndex(position >= 0 && position < c->count() ? position : -1);
}
// The entry whose text is text, none when there is none.
inline void SelectText(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text, Qt::MatchExactly)); }
inline bool Checked(const QCheckBox* c) { return c->isChecked(); }
inline void SetChecked(QCheckBox* c, bool on) { c->setChecked(on); }
// A list position stored in a byte: a list without a selection keeps the stored value.
inline void StorePosition(const QComboBox* c, uint8_t& setting) {
  if (c->currentIndex() >= 0) setting = uint8_t(c->currentIndex());
}

}  // namespace tb
