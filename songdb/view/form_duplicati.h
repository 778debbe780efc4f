#pragma once
#include <QWidget>

#include <array>
#include <functional>

#include "songdb/duplicate_finder.h"

class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace tb {
namespace dbw {
class DatabaseGrid;
}

class KawButton;
class UComboBox;

// The duplicate finder: a small window above the others that makes the database window's
// grid show the records whose file or title repeats, in the whole database or one list, the
// record to keep first; then marks and deletes the repeats, all at once or asking each time.
class FormDuplicati : public QWidget {
 public:
  explicit FormDuplicati(dbw::DatabaseGrid& grid, QWidget* parent = nullptr);

  void ButtonCheck_Click();
  void OptionField_Click() { FrameOperazioni->hide(); }
  void ButtonOp_Click(int k);
  void CmdClose_Click() { close(); }
  // Saves the database under a name the user picks (the database menu's save).
  std::function<void()> SaveDatabase;

  QGroupBox* FrameField = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *LabelTotDuplicati = nullptr;
  std::array<QRadioButton*, 2> OptionField{};
  std::array<QRadioButton*, 4> OptionOrder{};
  UComboBox* cmbFilterList = nullptr;
  KawButton* ButtonCheck = nullptr;
  std::array<QLabel*, 2> Label3{};
  QFrame* FrameOperazioni = nullptr;
  std::array<KawButton*, 3> ButtonOp{};
  KawButton* CmdClose = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  dbw::DuplicateSearch Choice() const;
  dbw::DatabaseGrid& grid_;
  dbw::DuplicateSearch checked_;  // the search the operations work on
};

}  // namespace tb
