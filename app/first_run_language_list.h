#pragma once
#include <QComboBox>
#include <QEventLoop>
#include <string>
#include <vector>

#include "texts/language_loading.h"

namespace tb {

// The loading window's first-run language list (ComboLanguage). PickLanguage fills and shows
// it, then waits, processing window events, until the user clicks an entry; the start-up
// language step asks again while the pick is "<Choose language>".
class FirstRunLanguageList : public QComboBox, public FirstRunLanguageView {
  Q_OBJECT
 public:
  explicit FirstRunLanguageList(QWidget* parent = nullptr);

  int PickLanguage(const std::vector<std::string>& entries) override;
  void ComboLanguage_Click(int index);

 protected:
  // A list taken away while it waits ends the wait without a pick.
  void hideEvent(QHideEvent* e) override;

 private:
  QEventLoop* wait_ = nullptr;
  int picked_ = -1;
};

}  // namespace tb
