#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <array>

#include "controls/kaw_button.h"

namespace tb {

// The sound bank editor: a forced bank MSB and LSB for each of the 16 channels, saved to
// Bank.tbk by OK and exchanged as .pbk files. The controls hold the edits until OK or an
// export stores them. While it is open the window given (the main window) does not redraw.
class BankW : public QDialog {
  Q_OBJECT
 public:
  explicit BankW(QWidget* frozen = nullptr, QWidget* parent = nullptr);
  ~BankW() override;

  void ShowBankTable();
  void StoreBankTable();
  void TextValue_Change(QLineEdit* field);
  void CmdOk_Click();
  void CmdAnnulla_Click();
  void vbkExport_Click();
  void vbkimport_Click();

  std::array<QCheckBox*, 17> CheckMSB{}, CheckLSB{};  // 1..16
  std::array<QLineEdit*, 17> TEXTMSB{}, TEXTLSB{};
  std::array<QLabel*, 16> LabelEtCh{};
  QLabel *Label = nullptr, *Label1 = nullptr, *LabelB1 = nullptr, *LabelB2 = nullptr;
  KawButton *CmdOk = nullptr, *CmdAnnulla = nullptr, *vbkExport = nullptr, *vbkimport = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> frozen_;
};

}  // namespace tb
