#pragma once
#include <QRect>
#include <string>

#include "songdb/cell_editor_rules.h"
#include "songdb/view/database_part.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace tb {

class DataBaseW;
class KawButton;

// The database window's preview panel: the current row's fields, some of them edited straight
// into the record, its picture, and the buttons that play the row's song.
class DatabasePreview : public DatabaseWindowPart {
 public:
  explicit DatabasePreview(DataBaseW& window);

  void Place(const QRect& at);
  // The grid's current row in the fields and the picture.
  void ShowRowInPreview();
  void vbkPlay_Click();
  void vbkPause_Click();
  void vbkFF_Click();
  void vbkRw_Click();
  void vbkSTOP_Click();

  QLineEdit *LabelID = nullptr, *LabelTitle = nullptr, *LabelVol = nullptr, *LabelTone = nullptr;
  QLabel* ImageInfo = nullptr;
  QLabel* LabelImageErr = nullptr;
  KawButton* vbkPlay = nullptr;

 private:
  void PreviewField_Validate(QLineEdit* field, dbw::PreviewField kind);

  QFrame* Frame2 = nullptr;
  QLineEdit *LabelINFO = nullptr, *LabelPerc = nullptr, *LabelTempo = nullptr, *LabelTempoOr = nullptr,
            *LabelCH = nullptr;
  KawButton *vbkPause = nullptr, *vbkRw = nullptr, *vbkSTOP = nullptr, *vbkFF = nullptr;
  std::string fieldOldText_;  // a field's text when it took the focus
};

}  // namespace tb
