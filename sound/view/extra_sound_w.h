#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <array>

#include "controls/kaw_button.h"
#include "sound/sound_tables.h"

namespace tb {

// The test pad of the voice list editor: a press plays a note by where it falls.
class ExtraSoundTestPad : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void Pressed(int x, int y);
  void Released();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// The voice list editor: the extra sounds of one family at a time, each a name, a program and
// a bank select, edited in place in the table (the sound menus see every edit at once). OK
// writes ExtraSND.texv, Cancel reads it back; a voice list can be imported and exported.
class ExtraSoundW : public QDialog {
  Q_OBJECT
 public:
  explicit ExtraSoundW(QWidget* parent = nullptr);
  ~ExtraSoundW() override;

  void ShowFamily(int f);
  void BeginCellEdit();
  void TakeEdit();  // the edit box's text into the current cell and entry
  void CmdCopy_Click();
  void CmdPaste_Click();
  void CmdErase_Click();
  void CmdInsert_Click();
  void CommandSvuota_Click();
  void CmdSelMode_Click();
  void CmdOk_Click();
  void CmdAnnulla_Click();
  void SendTestSound(int channel);
  void TestNoteDown(int x, int y);
  void TestNoteUp();
  int CurrentRow() const { return MSFlexGridSounds->currentRow() + 1; }

  std::array<KawButton*, 17> Family{};
  QLabel *LabelFamily = nullptr, *Label2 = nullptr, *Label35 = nullptr, *Label37 = nullptr;
  QTableWidget* MSFlexGridSounds = nullptr;
  QLineEdit* TextFlex = nullptr;
  ExtraSoundTestPad* PictureTest = nullptr;
  KawButton *CmdOk = nullptr, *CmdAnnulla = nullptr, *CmdErase = nullptr, *CmdInsert = nullptr, *CmdCopy = nullptr,
            *CmdPaste = nullptr, *CommandSvuota = nullptr, *CmdSelMode = nullptr, *vbkimport = nullptr,
            *vbkExport = nullptr;
  int CurrentFamily = 1;
  ExtraSound CopiedSound;
  int TestNote = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ExtraSound& Entry(int row);
  void EditRow(int row);
  bool ctrlHeld_ = false;
};

}  // namespace tb
