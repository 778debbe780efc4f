#pragma once
// Shared by the units of the options window only.
#include <QCheckBox>
#include <QComboBox>

#include <initializer_list>
#include <optional>
#include <string>

#include "controls/font_dialog.h"
#include "controls/options_controls.h"
#include "options/options_window.h"

namespace tb {

// Values of the window that outlive its controls: kept for the whole run.
struct OptionsFormValues {
  int currentPage = 0;          // the page of the last page-button press
  std::string chosenSoundFont;  // stored into "CSF2" by Apply
};
OptionsFormValues& FormValues();

// What the dialogs, the picture buttons and the theme list chose; Apply stores it.
struct OpzioniW::Pending {
  std::optional<std::string> imageKar;  // the background picture
  std::optional<std::string> banner;
  std::optional<StdFont> karaokeFont;
  std::optional<int> theme;  // the theme picked in the list
  void reset() { *this = Pending{}; }
};

// The device settings the opening checks, in the order of the checks.
enum DeviceCheck : int { kMidiDevice, kMetronomeDevice, kOut1, kOut2, kOut3, kOut4, kSynthOut };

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
