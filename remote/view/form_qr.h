#pragma once
// "Tamboro Web Monitor QR ": the web monitor page's address as a QR code, shown and exported.
#include <QImage>
#include <QWidget>

#include <string>

class QLabel;

namespace tb {

class KawButton;

// The QR picture of text: the vendor's QR service's when VendorInfoHost is set and its answer
// is a picture of a sensible size, else the code drawn here.
QImage QrPicture(const std::string& text);
// The code drawn here: black modules on white with a quiet zone, scale pixels a module.
QImage LocalQrCode(const std::string& text, int scale = 6);

class FormQr : public QWidget {
  Q_OBJECT
 public:
  explicit FormQr(QWidget* parent = nullptr);
  void Initialize(const std::string& text);
  void CmdQrExport_Click();

  QLabel* ImageQr = nullptr;
  KawButton* CmdQrExport = nullptr;
  KawButton* CommandClose = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace tb
