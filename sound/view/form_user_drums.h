#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <bitset>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "sound/view/extra_sound_w.h"

namespace tb {

// The 128 notes of one user drum kit by 9 columns: the note, its sound and the sound's seven
// values. Reads and writes the kit table itself, so every edit is in force at the next send.
class UserDrumKitModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 128; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 9; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Shows kit 1..96 afresh, marking the rows whose sound another row plays too.
  void ShowKit(int kit);
  int Kit() const { return kit_; }
  // A typed value into the note's field of the column, limited to the field's range; the value
  // shown afterwards.
  long Store(int row, int column, const QString& text);
  void SetSoundKey(int row, int key);

 private:
  QString SoundText(int row) const;
  int kit_ = 1;
  std::bitset<128> repeated_;
};

// The user drum kit editor: the 96 user kits, each a name, a base kit with its bank and a
// note grid, heard at once on the test pad or with the Ctrl key.
class FormUserDrums : public QDialog {
  Q_OBJECT
 public:
  explicit FormUserDrums(QWidget* parent = nullptr);

  int SelectedKit() const { return ComboUdrum->ListIndex() + 1; }
  int CurrentRow() const { return MSFlexGridSounds->currentIndex().row(); }
  int CurrentColumn() const { return MSFlexGridSounds->currentIndex().column(); }
  void SetCurrentCell(int row, int column);
  void saveCustumKit();
  void ImportCustomKIT();
  void CommandApply_Click();
  void CommandResetKit_Click();
  void CommandResetNote_Click();
  void Discard_Click();
  void BeginCellEdit();
  void PadDown(int y);
  void PadUp();
  void KeyTestDown();
  void KeyTestUp();

  UComboBox *ComboUdrum = nullptr, *ComboPatch = nullptr, *KeyCombo = nullptr;
  QLineEdit *TextName = nullptr, *E_MSB = nullptr, *E_LSB = nullptr, *TextFlex = nullptr;
  QTableView* MSFlexGridSounds = nullptr;
  UserDrumKitModel* Model = nullptr;
  ExtraSoundTestPad* PictureTest = nullptr;
  QLabel *Label2 = nullptr, *Label35 = nullptr;
  KawButton *CommandApply = nullptr, *CommandResetKit = nullptr, *CommandResetNote = nullptr, *Discard = nullptr,
            *ButtonImport = nullptr, *ButtonExport = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void ShowKitHeader();
  void StoreKitHeader();
  void FillKitGrid();
  void LayoutGridColumns();
  void StoreCellEdit();
  void PreviewBasePatch();
  void ResetKitNote(int note);
  void ResetKit(int kit);
  void FillKitList();
  // The header into the kit, then the whole kit to the synth, the song held meanwhile.
  void ApplySelectedKit();
  void PlayTestNote(int velocity);
  void ShowKitChoice();
  void LimitBankField(QLineEdit* field);
  bool CtrlKey(QKeyEvent* key);  // true when it was the Ctrl key, which then tested

  bool loading_ = false;
  int testNote_ = 0;
  int editRow_ = 0, editColumn_ = 0;
  bool keyTest_ = false;
};

}  // namespace tb
