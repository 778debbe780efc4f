// Files dragged onto the main window: one file on the booking frame is booked, one file
// elsewhere loads as the current song, several join the booking list.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include "app/mainw/file_drop_target.h"
#include "app/mainw/mainw.h"
#include "app/mainw/window_look.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/text_helpers.h"
#include "midi/song_loading.h"
#include "songs/booking_list.h"
#include "songs/booking_list_files.h"
#include "songs/generic_loader.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"
#include "songs/song_road.h"

namespace tb {
namespace {

// Carries a drag from the window's Qt events through one handler for the position and one for the
// drop. Movement shows the booking frame and sets DropOnBookingFrame, which the drop then reads
// instead of testing its own position. Entering and leaving only mark the frame for hiding; a
// later call of HidePendingBookingFrame hides it, unless a move came in between.
constexpr int kEnter = 0, kLeave = 1, kOver = 2;

void SetGround(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
}

// No value means the data holds no URLs at all, which the drop answers with a message. An empty
// list means URLs but no local file among them, and goes the way of several files.
std::optional<QStringList> DroppedFiles(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  QStringList files;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

// Compares the last seven characters in capitals, so "set.F10List" matches. The length is tested
// first, since size() - 7 would wrap round on a shorter path and substr would throw.
bool IsF10ListFile(const std::string& path) {
  return path.size() >= 7 && AsciiUpper(path.substr(path.size() - 7)) == "F10LIST";
}

}  // namespace

void FileDropTarget::CreateBookingFrame() {
  FrameOleBook = look::MakeFrame(&main_, {400, 463, 200, 60}, look::kFrameBack);
  // Its caption comes with the window's other captions, in the interface's language.
  LabelOleBook = look::MakeLabel(FrameOleBook, QString(), {0, 0, 200, 60}, look::kLabelText, 12, true);
  LabelOleBook->setAlignment(Qt::AlignCenter);
  LabelOleBook->setWordWrap(true);
  FrameOleBook->hide();
}

void FileDropTarget::Form_OLEDragOver(int x, int y, int state) {
  if (state == kOver) {
    // A move takes back the hiding that the enter before it asked for; otherwise the next
    // HidePendingBookingFrame would hide the frame in the middle of the drag.
    BookingFrameHidePending = false;
    if (FrameOleBook->isHidden()) FrameOleBook->show();
  } else {
    BookingFrameHidePending = true;
  }
  // The frame stands right above the bottom bar: its lower edge needs no test.
  const QRect f = FrameOleBook->geometry();
  // Strict at both edges: a frame at x 400 and 200 wide takes 401 to 599.
  const bool inside = x > f.left() && y > f.top() && x < f.left() + f.width() && state == kOver;
  if (inside) {
    SetGround(FrameOleBook, QColor(155, 132, 142));
    DropOnBookingFrame = true;
  } else if (x != 0 || y != 0) {
    // DragLeave passes 0, 0, which skips this branch, so colour and flag stay as the last move set
    // them.
    SetGround(FrameOleBook, QColor(70, 57, 63));
    DropOnBookingFrame = false;
  }
}

void FileDropTarget::Form_OLEDragDrop(const std::optional<QStringList>& files) {
  FrameOleBook->hide();
  if (!files) {
    DialogBox().QueryEx(&main_, "ClipBoard copy or zipped files are not supported.",
                          InterfaceTexts().GetOr("info_title", "Info"), DialogBox().OKOnly(), 0, false);
    return;
  }
  if (files->size() != 1) {
    InsertFilesInF10(*files, {"MP3", "WAV", "WMA", "MID", "KAR", "BMP", "JPG", "GIF", "MPG", "AVI", "MP4", "FLV",
                              "WMV", "TXT", "RTF", "ZIP", "TMT"});
    return;
  }
  const std::string path = files->front().toStdString();
  if (DropOnBookingFrame) {
    // PrenotaSong is given no path, so the entry has to be in place before the call.
    SongRoad().MediaFileToBook = OutsideFileEntry(path);
    road_.PrenotaSong(true, false);
    LoadState().StopAfterSong = true;
    return;
  }
  if (IsF10ListFile(path)) {
    ReadF10ListFile(path);
    emit songs::Events().BookingListShowRequested();
    return;
  }
  // YTB and PDF are accepted only here, for a single file; the types for several files leave them
  // out.
  LoadOutsideFile(path, {"MP3", "WAV", "WMA", "MID", "KAR", "BMP", "JPG", "GIF", "MPG", "AVI", "MP4", "FLV", "WMV",
                         "TXT", "RTF", "YTB", "ZIP", "TMT", "PDF"});
}

void FileDropTarget::InsertFilesInF10(const QStringList& files, std::initializer_list<std::string_view> types) {
  std::vector<std::string> paths;
  for (const QString& f : files) paths.push_back(f.toStdString());
  const int32_t added = AddFilesToF10(paths, types);
  notify_.ShowNotification(QString::number(added) + QStringLiteral(" Files inserted in F10"));
  if (added > 0 && SongLists().CurrentSlot != 10) list_.OpenSongList(10);
}

void FileDropTarget::DragAt(QDragMoveEvent& e, int state) {
  e.acceptProposedAction();
  Form_OLEDragOver(e.position().toPoint().x(), e.position().toPoint().y(), state);
}

void FileDropTarget::DragEnter(QDragMoveEvent& e) { DragAt(e, kEnter); }

void FileDropTarget::DragMove(QDragMoveEvent& e) { DragAt(e, kOver); }

void FileDropTarget::DragLeave() { Form_OLEDragOver(0, 0, kLeave); }

void FileDropTarget::Drop(QDropEvent& e) {
  e.acceptProposedAction();
  Form_OLEDragDrop(DroppedFiles(*e.mimeData()));
}

void Mainw::dragEnterEvent(QDragEnterEvent* e) { Drops.DragEnter(*e); }

void Mainw::dragMoveEvent(QDragMoveEvent* e) { Drops.DragMove(*e); }

void Mainw::dragLeaveEvent(QDragLeaveEvent*) { Drops.DragLeave(); }

void Mainw::dropEvent(QDropEvent* e) { Drops.Drop(*e); }

void FileDropTarget::HidePendingBookingFrame() {
  if (!BookingFrameHidePending) return;
  BookingFrameHidePending = false;
  FrameOleBook->hide();
}

// Keeps a gap of 2 above the given bottom: with bottom 700 and a height of 60 the top becomes 638.
void FileDropTarget::PlaceBookingFrame(int bottom) { look::MoveTop(FrameOleBook, bottom - FrameOleBook->height() - 2); }

}  // namespace tb
