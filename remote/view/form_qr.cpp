/*
 * Gets a QR picture for a text and shows it in a modal window that can save it as a bitmap.
 * QrPicture asks the configured host first and falls back to drawing through libqrencode; both
 * routes report failure as a null image. Initialize must follow the constructor, since it fills
 * picture_, from which the label takes a scaled copy and the export the full size. The request is
 * made inside Initialize, which therefore waits for the answer or the time limits.
 */
#include "remote/view/form_qr.h"

#include <qrencode.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <filesystem>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/text_encodings.h"
#include "platform/net/http_client.h"
#include "platform/os/shared_library.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int64_t kMaxQrPictureBytes = 1024 * 1024;
// Checked after decoding, because a picture of few bytes can still unpack to a very large one.
constexpr int kMaxQrPictureSide = 2048;

QImage FetchedQrPicture(const std::string& text) {
  const std::string& host = Settings().OnlineAddresses.VendorInfoHost;
  if (host.empty()) return {};
  net::Request request;
  request.url = host + "/get_qr?link=" + UrlEncodeUtf8(text);
  request.connectTimeoutMs = 10000;
  request.totalTimeoutMs = 20000;
  request.maxBodyBytes = kMaxQrPictureBytes;
  const net::Response response = net::Perform(request);
  if (!response.ok) return {};
  QImage picture;
  // No format is named, so Qt recognises it from the bytes themselves and not from the reply's
  // content type.
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(response.body.data()),
                            static_cast<int>(response.body.size()))) {
    return {};
  }
  if (picture.width() > kMaxQrPictureSide || picture.height() > kMaxQrPictureSide) return {};
  return picture;
}

// libqrencode is mapped at the first code drawn here, not at every start.
struct QrLibrary {
  decltype(&::QRcode_encodeData) encode = nullptr;
  decltype(&::QRcode_free) free = nullptr;
};

// Nothing when libqrencode cannot be had.
const QrLibrary* BoundQr() {
  // Runs once: a failed load is remembered too and not tried again. The library object is static
  // so that the two function pointers stay valid.
  static const QrLibrary* const bound = []() -> const QrLibrary* {
    static QrLibrary q;
    static os::SharedLibrary library("libqrencode.so.4");
    return library.Find(q.encode, "QRcode_encodeData") && library.Find(q.free, "QRcode_free") ? &q : nullptr;
  }();
  return bound;
}

}  // namespace

QImage LocalQrCode(const std::string& text, int scale) {
  const QrLibrary* qr = BoundQr();
  if (!qr) return {};
  // Version 0 lets the library pick the smallest symbol that fits. A text that is empty or too
  // long gives null.
  QRcode* code = qr->encode(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                            QR_ECLEVEL_M);
  if (!code) return {};
  const int quiet = 4;
  // The quiet zone counts on both sides: 21 modules at scale 6 make (21 + 8) * 6 = 174 pixels.
  const int side = (code->width + 2 * quiet) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // The lowest bit of a module's byte is its colour; the others describe its role in the
      // symbol.
      if (code->data[y * code->width + x] & 1) {
        painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
      }
    }
  }
  qr->free(code);
  return image;
}

QImage QrPicture(const std::string& text) {
  QImage picture = FetchedQrPicture(text);
  return picture.isNull() ? LocalQrCode(text) : picture;
}

FormQr::FormQr(QWidget* parent) : QWidget(parent, Qt::Dialog) {
  // Closing frees the window, so it has to be created with new unless the attribute is turned off.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle("Tamboro Web Monitor QR ");
  setFixedSize(320, 370);
  ImageQr = new QLabel(this);
  ImageQr->setGeometry(10, 10, 300, 300);
  ImageQr->setAlignment(Qt::AlignCenter);
  CmdQrExport = new KawButton("Export", this);
  CmdQrExport->setGeometry(10, 325, 140, 32);
  CommandClose = new KawButton("Close", this);
  CommandClose->setGeometry(170, 325, 140, 32);
  connect(CmdQrExport, &KawButton::Click, this, &FormQr::CmdQrExport_Click);
  connect(CommandClose, &KawButton::Click, this, &QWidget::close);
}

void FormQr::Initialize(const std::string& text) {
  picture_ = QrPicture(text);
  ImageQr->setPixmap(QPixmap::fromImage(
      picture_.scaled(ImageQr->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
}

void FormQr::CmdQrExport_Click() {
  if (picture_.isNull()) return;
  const std::string offered = os::DocumentsFolder() + "/TamboroPro/USER/My_QR.bmp";
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowSaveDialog(this, offered, "Image Bitmap  (*.bmp)|*.bmp");
  if (!path) return;
  std::error_code ec;
  // Only answer 1, Yes, goes on to write over the file.
  if (std::filesystem::exists(*path, ec) &&
      DialogBox().QueryEx(this, "File already exists, overwrite the file?", "Warning!",
                          DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  // The picture with a one-pixel margin right and below, as the window composes it.
  QImage out(picture_.width() + 1, picture_.height() + 1, QImage::Format_RGB32);
  out.fill(Qt::white);
  // The temporary painter ends with this statement, so the image is no longer being painted when
  // it is saved.
  QPainter(&out).drawImage(0, 0, picture_);
  out.save(QString::fromStdString(*path), "BMP");
}

void FormQr::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tb
