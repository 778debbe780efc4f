/*
 * Holds its caller in a nested event loop until an entry is activated or the list is hidden;
 * either way the handler sets picked_ and quits through wait_.
 */
#include "app/first_run_language_list.h"

#include <QString>

namespace tb {

FirstRunLanguageList::FirstRunLanguageList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, &FirstRunLanguageList::ComboLanguage_Click);
}

int FirstRunLanguageList::PickLanguage(const std::vector<std::string>& entries) {
  clear();
  for (const auto& entry : entries) addItem(QString::fromStdString(entry));
  setCurrentIndex(0);
  picked_ = -1;
  show();
  QEventLoop loop;
  wait_ = &loop;
  loop.exec();
  // Cleared before hide(), whose hideEvent would otherwise replace the pick with -1.
  wait_ = nullptr;
  hide();
  return picked_;
}

void FirstRunLanguageList::ComboLanguage_Click(int index) {
  picked_ = index;
  if (wait_ != nullptr) wait_->quit();
}

void FirstRunLanguageList::hideEvent(QHideEvent* e) {
  if (wait_ != nullptr) {
    picked_ = -1;
    wait_->quit();
  }
  QComboBox::hideEvent(e);
}

}  // namespace tb
