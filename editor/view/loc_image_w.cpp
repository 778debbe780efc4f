/*
 * Shows and edits the file and key shift attached to each of a song's ten locators. The
 * constructor builds ten equal rows of controls and fills them from the song's stored rows; after
 * that the path and shift labels themselves hold the state, and Rows reads them back for saving.
 * Choosing, removing and shifting change just the row on screen, so closing without saving drops
 * the edits. Deleting everything works on the stored file and not on the rows.
 */
#include "editor/view/loc_image_w.h"

#include <QPixmap>

#include <filesystem>
#include <system_error>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "core/text_helpers.h"
#include "editor/locator_store.h"
#include "controls/placed_controls.h"
#include "platform/os/special_folders.h"
#include "songdb/song_locators.h"

namespace tb {
namespace {

constexpr uintmax_t kLargestPicture = 33554432;  // 32 MiB
constexpr int kRowHeight = 40;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// What a file's last three letters make of it.
enum class Attached { kNone, kPicture, kText };
// Goes by the last three letters and not by the content: cover.JPG gives JPG and is a picture,
// while cover.jpeg gives PEG and counts as neither kind.
Attached KindOf(const std::string& path) {
  const std::string end = UpperLastThree(path);
  if (end == "BMP" || end == "JPG" || end == "GIF") return Attached::kPicture;
  if (end == "RTF" || end == "TXT") return Attached::kText;
  return Attached::kNone;
}

// A text file gets the same stock image from the program's res folder whatever it contains; the
// file itself is not opened. An empty path or one of another kind gives a null pixmap, which
// clears the row's preview.
QPixmap Preview(const std::string& path) {
  switch (KindOf(path)) {
    case Attached::kPicture: return QPixmap(Q(path));
    case Attached::kText: return QPixmap(Q(os::ProgramFolder() + "/res/text.gif"));
    default: return {};
  }
}

}  // namespace

// Ten rows of 40 pixels and 60 for the button line make a height of 460. The controls sit at fixed
// coordinates, hence the fixed size.
LocImageW::LocImageW(int32_t songId, QWidget* parent) : QDialog(parent), songId_(songId) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle(Q(Tx("markers_details", "Markers - Details")));
  setFixedSize(560, 10 * kRowHeight + 60);
  for (int i = 0; i < 10; ++i) {
    const int y = 8 + i * kRowHeight;
    PlacedLabel(this, QString::number(i + 1) + QLatin1Char('.'), {8, y + 10, 24, 16});
    ImageLocImg[i] = PlacedLabel(this, {}, {34, y, 44, 34});
    ImageLocImg[i]->setFrameShape(QFrame::Box);
    ImageLocImg[i]->setScaledContents(true);
    labelPerc[i] = PlacedLabel(this, {}, {84, y + 10, 270, 16});
    CmdLoadImg[i] = PlacedButton(this, QStringLiteral("..."), {358, y + 6, 30, 22});
    CmdDeleteImg[i] = PlacedButton(this, QStringLiteral("X"), {392, y + 6, 24, 22});
    PlacedLabel(this, QStringLiteral("Tone"), {426, y + 10, 32, 16});
    CmdToneM[i] = PlacedButton(this, QStringLiteral("-"), {460, y + 6, 22, 22});
    labelTonalita[i] = PlacedLabel(this, QStringLiteral("0"), {484, y + 10, 28, 16});
    labelTonalita[i]->setAlignment(Qt::AlignCenter);
    CmdToneP[i] = PlacedButton(this, QStringLiteral("+"), {514, y + 6, 22, 22});
    // The row number is captured by value, since i is gone by the time a button is clicked.
    connect(CmdLoadImg[i], &KawButton::Click, this, [this, i] { ChooseLocatorImage(i); });
    connect(CmdDeleteImg[i], &KawButton::Click, this, [this, i] { DeleteImage(i); });
    connect(CmdToneM[i], &KawButton::Click, this, [this, i] { Shift(i, -1); });
    connect(CmdToneP[i], &KawButton::Click, this, [this, i] { Shift(i, 1); });
  }
  const int bottom = 10 * kRowHeight + 18;
  lblfile = PlacedLabel(this, Q("File : ../STORE/" + std::to_string(songId) + ".locimg"), {8, bottom + 4, 250, 16});
  CommandSave = PlacedButton(this, Q(Tx("save", "Save")), {300, bottom, 76, 26});
  CommandSave->setToolTip(Q(Tx("markers_details_save", "Save markers - Details")));
  CmdDeleteAll = PlacedButton(this, Q(Tx("delete", "Delete")), {380, bottom, 76, 26});
  CmdDeleteAll->setToolTip(Q(Tx("markers_details_delete", "Delete markers - Details")));
  CmdAnnulla = PlacedButton(this, Q(Tx("cancel", "Cancel")), {460, bottom, 76, 26});
  connect(CommandSave, &KawButton::Click, this, &LocImageW::CommandSave_Click);
  connect(CmdDeleteAll, &KawButton::Click, this, &LocImageW::CmdDeleteAll_Click);
  connect(CmdAnnulla, &KawButton::Click, this, &QDialog::close);
  // Has to come after the loop, as it writes into labels that are null until then.
  ShowLocatorImages();
}

// The label text is the row's stored path and not just its display, so path and preview are
// changed together here. An empty path empties the row.
void LocImageW::ShowPath(int i, const std::string& path) {
  labelPerc[i]->setText(Q(path));
  labelPerc[i]->setToolTip(Q(path));
  ImageLocImg[i]->setPixmap(Preview(path));
}

void LocImageW::ShowLocatorImages() {
  const LocatorImageRows rows = ReadLocatorImages(songId_);
  for (int i = 0; i < 10; ++i) {
    ShowPath(i, rows[size_t(i)].Path);
    labelTonalita[i]->setText(QString::number(rows[size_t(i)].KeyShift));
  }
}

void LocImageW::ChooseLocatorImage(int i) {
  // Pairs of caption and patterns separated by bars, with semicolons between the patterns of one
  // entry. The first entry covers every kind that KindOf accepts.
  const std::string filter =
      Tx("text_or_image_files", "Text or image files") +
      " (*.bmp;*.jpg;*.gif;*.txt;*.rtf)|*.bmp;*.jpg;*.gif;*.txt;*.rtf|" +
      Tx("supported_image_files", "Supported image files") + " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|" +
      Tx("text_file", "Text file") +
      "(*.txt;*.rtf)|*.txt;*.rtf|File BITMAP(*.bmp)|*.bmp|File JOINT PHOTOGRAPHIC EXPERTS GROUP (*.jpg)|*.jpg|"
      "File GRAPHIC INTERCHANGE FORMAT (*.gif)|*.gif|File TEXT(*.txt)|*.txt|File RICH TEXT FORMAT (*.rtf)|*.rtf|";
  // No value means that nothing was chosen, and the row stays as it was.
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", filter);
  if (!chosen) return;
  const Attached kind = KindOf(*chosen);
  if (kind == Attached::kPicture) {
    std::error_code ec;
    // The size is asked before the picture is loaded, so an oversized file is never decoded. On
    // failure file_size returns the largest uintmax_t, so ec is tested first; otherwise a missing
    // file would be reported as too large.
    const uintmax_t size = std::filesystem::file_size(*chosen, ec);
    if (!ec && size > kLargestPicture) {
      DialogBox().Query(Tx("image_too_large", "Image file too large! "), DialogBox().OKOnly(),
                        Tx("warning_title", "Warning!"), 0);
      return;
    }
    // A picture that cannot be measured or decoded empties the row, whereas one that is too large
    // leaves the former entry in place.
    if (ec || QPixmap(Q(*chosen)).isNull()) {
      DialogBox().Query(Tx("error", "Error!"), DialogBox().OKOnly(), Tx("error", "Error!"), 0);
      ShowPath(i, "");
      return;
    }
  }
  // Text files are taken by their ending alone. A file of another kind changes nothing and gives
  // no message.
  if (kind != Attached::kNone) ShowPath(i, *chosen);
}

// An empty row is not asked about. Answer 1 is yes, and the marker is named counting from 1, so
// index 3 is shown as 4. The row's key shift is left as it is.
void LocImageW::DeleteImage(int i) {
  if (labelPerc[i]->text().isEmpty()) return;
  if (DialogBox().Query(Tx("remove_marker_image", "Remove image / text for the marker:") + std::to_string(i + 1),
                        DialogBox().YesNo(), Tx("markers_details", "Markers - Details"), 0) == 1) {
    ShowPath(i, "");
  }
}

// Holds the shift within -6 to 6 by testing the limit only in the direction of the step: at 6 a
// plus does nothing and a minus gives 5.
void LocImageW::Shift(int i, int by) {
  const int v = labelTonalita[i]->text().toInt();
  if ((by < 0 && v > -6) || (by > 0 && v < 6)) labelTonalita[i]->setText(QString::number(v + by));
}

LocatorImageRows LocImageW::Rows() const {
  LocatorImageRows rows;
  for (int i = 0; i < 10; ++i) {
    rows[size_t(i)].Path = labelPerc[i]->text().toStdString();
    rows[size_t(i)].KeyShift = labelTonalita[i]->text().toInt();
  }
  return rows;
}

void LocImageW::CommandSave_Click() {
  if (!WriteLocatorImages(songId_, Rows())) {
    DialogBox().Query(Tx("error_saving_file", "Error saving file. "), DialogBox().OKOnly(), Tx("error", "Error!"), 0);
  } else if (songId_ == CurrentSongSlot().Id) {
    LoadLocatorImages();  // the loaded song plays with them at once
  }
  SaveLocatorsToDatabase();
  DialogBox().Query(Tx("markers_details_saved", "Markers - Details saved"), DialogBox().OKOnly(),
                    Tx("markers_saved", "Markers saved in the database"), 0);
  close();
}

// Answering no closes the dialog as well, with the file left alone. A file that does not exist is
// no error for remove, so a song without one closes quietly; a real failure shows a message and
// keeps the dialog open.
void LocImageW::CmdDeleteAll_Click() {
  const int yes = DialogBox().Query(Tx("markers_details_delete", "Delete markers - Details"), DialogBox().YesNo(),
                                    Tx("song_markers", "Song markers"), 0);
  if (yes == 1) {
    const std::string file = LocatorImagesFile(songId_);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) {
      DialogBox().Query(Tx("error_deleting", "Error while deleting : ../STORE/") + std::to_string(songId_) +
                            ".locimg\r\n" + Tx("error_saving_file", "Error saving file. "),
                        DialogBox().OKOnly(), Tx("error", "Error!"), 0);
      return;
    }
  }
  close();
}

}  // namespace tb
