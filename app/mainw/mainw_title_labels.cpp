// Clicks on the bottom panel's song labels: the quick edit of the loaded or booked song, its
// file shown in the file manager, and the booked song cancelled.
#include <QLabel>
#include <QMouseEvent>

#include "app/mainw/mainw.h"
#include "controls/popup_menu.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songdb/song_state.h"
#include "songs/file_locations.h"
#include "songs/song_grid.h"
#include "songs/song_labels.h"

namespace tb {
namespace {

constexpr int kLeft = 1, kRight = 2;

QString LocateText() {
  return QString::fromStdString(InterfaceTexts().GetOr("locate_file_on_disk", "Locate the file on the disk"));
}

// The window's pop-up menu at the mouse: items numbered from 1 in order, a separator ("")
// taking a number too; 0 when closed without a choice.
int ShowMenuAtMouse(QWidget* owner, const QStringList& items, const std::vector<bool>& enabled) {
  PopupMenuReset();
  for (int i = 0; i < items.size(); ++i) {
    if (items[i].isEmpty()) PopupMenuAddSeparator();
    else PopupMenuAddItem(items[i], {}, false, enabled[size_t(i)], false);
  }
  return PopupMenuShow(owner);
}

}  // namespace

void Mainw::OpenQuickEditOn(int32_t songId) {
  if (songId <= 0) return;
  Ui().QuickEditSongId = songId;
  ShowQuickEdit();
}

void Mainw::ConnectTitleLabels() {
  PopUpChoice = [this](const QStringList& items, const std::vector<bool>& enabled) {
    return ShowMenuAtMouse(this, items, enabled);
  };
  for (QLabel* l : {LabelTitle, labelTitleNext, LabelInterpreter, LabelAuthor, LabelInterpreter2, LabelAuthor2}) {
    l->installEventFilter(this);
  }
}

bool Mainw::TitleLabelEvent(QObject* watched, QEvent* e) {
  if (watched == labelTitleNext && e->type() == QEvent::Enter) {
    // A long title cut by the label reads in full.
    labelTitleNext->setToolTip(labelTitleNext->text());
    return false;
  }
  if ((watched == LabelInterpreter || watched == LabelAuthor) && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    OpenQuickEditOn(CurrentSongSlot().Id);
    return true;
  }
  if (e->type() != QEvent::MouseButtonPress) return false;
  const int button = forms::ButtonMask(static_cast<QMouseEvent*>(e)->button());
  if (watched == LabelTitle) LabelTitle_MouseDown(button);
  else if (watched == labelTitleNext) labelTitleNext_MouseDown(button);
  else if (watched == LabelInterpreter2 || watched == LabelAuthor2) NextSongLine_MouseDown(button);
  else return false;
  return true;
}

void Mainw::LabelTitle_MouseDown(int button) {
  if (button == kLeft) {
    // The booking list's entries have their own quick edit through the artist label; an open
    // quick edit keeps what it shows.
    const int32_t id = CurrentSongSlot().Id;
    if (id <= 0 || SongLists().CurrentSlot == kBookingListSlot) return;
    Ui().QuickEditSongId = id;
    if (!QuickEditVisible()) ShowQuickEdit();
    return;
  }
  if (button != kRight) return;
  const std::string path = CurrentSongSlot().File;
  if (PopUpChoice({LocateText()}, {FileExists(path)}) == 1) ShowFileInFolder(path);
}

void Mainw::labelTitleNext_MouseDown(int button) {
  if (button == kLeft && labelTitleNext->text() != QStringLiteral("STOP")) OpenQuickEditOn(NextSongSlot().Id);
  if (button != kRight) return;
  const std::string path = NextSongSlot().File;
  const QString remove = QString::fromStdString(InterfaceTexts().GetOr("remove_song", "Remove Song"));
  switch (PopUpChoice({remove, QString(), LocateText()}, {true, true, FileExists(path)})) {
    case 1: ClearNextSongLabels(); break;
    case 3: ShowFileInFolder(path); break;
    default: break;
  }
}

void Mainw::NextSongLine_MouseDown(int button) {
  if (button == kLeft) OpenQuickEditOn(NextSongSlot().Id);
  else ClearNextSongLabels();
}

}  // namespace tb
