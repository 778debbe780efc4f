// The bottom panel's song labels and their clicks: the quick edit of the loaded or booked song,
// its file shown in the file manager, and the booked song cancelled.
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/mainw/song_title_panel.h"
#include "app/mainw/caption_labels.h"
#include "app/mainw/window_look.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songdb/booked_song.h"
#include "songdb/song_state.h"
#include "songs/file_locations.h"
#include "songs/song_grid.h"
#include "songs/song_labels.h"

namespace tb {
namespace {

// Turns mouse events on the loaded and the booked song's labels into signals, a pop-up menu or a
// cancelled booking. Create has to run first, as the label pointers are null until then. Clicks
// pass through eventFilter, which acts on the events, artist and author labels itself and hands
// presses on the other lines to a MouseDown method. The handlers read the current or next song
// slot at the moment of the click, so the text on a label has no part in which song is acted on.
constexpr int kLeft = 1, kRight = 2;

// Shared by both pop-up menus, so the entry reads the same for either song; the English words
// serve when the interface texts have no such key.
QString LocateText() {
  return QString::fromStdString(InterfaceTexts().GetOr("locate_file_on_disk", "Locate the file on the disk"));
}

}  // namespace

using namespace look;

void SongTitlePanel::Create(QWidget* bottom, ChoiceHook popUpChoice) {
  popUpChoice_ = std::move(popUpChoice);
  // The loaded song's line stands over its locator row, the booked song's under its own, the
  // two rows between them (LocatorPanel): each line has its type, title, interpreter, author.
  LabelTitle = MakeLabel(bottom, {}, {38, 1, 182, 19}, kLabelText, 11, true);
  LabelInterpreter = MakeLabel(bottom, {}, {222, 3, 56, 16}, kLabelText, 9);
  LabelAuthor = MakeLabel(bottom, {}, {280, 3, 48, 16}, kDimText, 9);
  labelTitleNext = MakeLabel(bottom, {}, {38, 57, 132, 17}, kLabelText, 9);
  LabelInterpreter2 = MakeLabel(bottom, {}, {172, 57, 64, 17}, kDimText, 9);
  LabelAuthor2 = MakeLabel(bottom, {}, {238, 57, 44, 17}, kDimText, 9);
  // Drawn on their ground once a song sets them.
  LabelType[0] = MakeLabel(bottom, {}, {4, 3, 30, 16}, kLabelText, 8, true);
  LabelType[1] = MakeLabel(bottom, {}, {4, 58, 30, 16}, kLabelText, 8, true);
  for (QLabel* l : LabelType) l->setAlignment(Qt::AlignCenter);

  // Shown while the song has events; a click opens the song events window.
  LabelEvents = MakeLabel(bottom, QStringLiteral("EVENTS"), {336, 5, 60, 16}, kNoticeText, 9, true);
  LabelEvents->hide();
  // The type labels are left out, so their clicks never reach eventFilter.
  for (QLabel* l : {LabelTitle, labelTitleNext, LabelInterpreter, LabelAuthor, LabelInterpreter2, LabelAuthor2, LabelEvents}) {
    l->installEventFilter(this);
  }
  ShowCaptionsOn(this, {{midi::Caption::LabelTitle, LabelTitle},
                        {midi::Caption::LabelAuthor, LabelAuthor},
                        {midi::Caption::LabelInterpreter, LabelInterpreter},
                        {midi::Caption::TitleNext, labelTitleNext},
                        {midi::Caption::Author2, LabelAuthor2},
                        {midi::Caption::Interpreter2, LabelInterpreter2}});
  // Only the loaded song's title is copied into the shared UI state; the other captions are
  // ignored here. With this as the context object, the connection ends with the panel.
  connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, this, [](midi::Caption caption, const std::string& text) {
    if (caption == midi::Caption::LabelTitle) Ui().LabelTitleCaption = text;
  });
}

QString SongTitlePanel::Title() const { return LabelTitle->text(); }

QString SongTitlePanel::NextTitle() const { return labelTitleNext->text(); }

QString SongTitlePanel::Author() const { return LabelAuthor->text(); }

QString SongTitlePanel::Interpreter() const { return LabelInterpreter->text(); }

// The type labels and the EVENTS mark stay as they are; ShowNoNextType and ShowEventsLabel change
// those.
void SongTitlePanel::ShowNoSong() {
  LabelTitle->setText(QStringLiteral("No song Loaded"));
  labelTitleNext->setText(QStringLiteral("STOP"));
  for (QLabel* l : {LabelInterpreter, LabelAuthor, LabelInterpreter2, LabelAuthor2}) l->clear();
}

// An id of zero or less is dropped without a signal, so callers may pass a slot's Id unchecked.
// keepShown goes out as false here, unlike a click on the loaded title.
void SongTitlePanel::OpenQuickEditOn(int32_t songId) {
  if (songId > 0) emit QuickEditRequested(songId, false);
}

bool SongTitlePanel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == labelTitleNext && e->type() == QEvent::Enter) {
    // A long title cut by the label reads in full.
    labelTitleNext->setToolTip(labelTitleNext->text());
    return false;
  }
  // The type is tested before the cast, because only a mouse event may be read as a QMouseEvent.
  const bool leftRelease = e->type() == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
  if (watched == LabelEvents && leftRelease) {
    emit EventsLabelClicked();
    return true;
  }
  // The loaded song's artist and author act on the release, while the title lines and the booked
  // song's labels act on the press.
  if ((watched == LabelInterpreter || watched == LabelAuthor) && leftRelease) {
    OpenQuickEditOn(CurrentSongSlot().Id);
    return true;
  }
  // Past this line the event is a mouse press, which the cast below relies on. Qt sends the second
  // press of a double click as another event type, so a double click runs the handlers below once.
  if (e->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, e);
  const int button = forms::ButtonMask(static_cast<QMouseEvent*>(e)->button());
  if (watched == LabelTitle) LabelTitle_MouseDown(button);
  else if (watched == labelTitleNext) labelTitleNext_MouseDown(button);
  else if (watched == LabelInterpreter2 || watched == LabelAuthor2) NextSongLine_MouseDown(button);
  else return QObject::eventFilter(watched, e);
  // Consumes the press even when the handler has no action for that button, such as a middle press
  // on a title.
  return true;
}

void SongTitlePanel::LabelTitle_MouseDown(int button) {
  if (button == kLeft) {
    // The booking list's entries have their own quick edit through the artist label; an open
    // quick edit keeps what it shows.
    const int32_t id = CurrentSongSlot().Id;
    // With the booking list open, a left click on the title does nothing, whatever song is loaded.
    if (id <= 0 || SongLists().CurrentSlot == kBookingListSlot) return;
    emit QuickEditRequested(id, true);
    return;
  }
  if (button != kRight) return;
  // A copy, so the file shown is the one loaded at the click, even if the slot changes while the
  // menu is open.
  const std::string path = CurrentSongSlot().File;
  // The menu's one entry answers 1, and closing the menu answers 0. The entry is greyed when the
  // file is not on the disk.
  if (popUpChoice_({LocateText()}, {FileExists(path)}) == 1) ShowFileInFolder(path);
}

void SongTitlePanel::labelTitleNext_MouseDown(int button) {
  if (button == kLeft && NextSongBooked()) OpenQuickEditOn(NextSongSlot().Id);
  // A left click ends here, after its quick edit; the middle button ends here with no action.
  if (button != kRight) return;
  const std::string path = NextSongSlot().File;
  const QString remove = QString::fromStdString(InterfaceTexts().GetOr("remove_song", "Remove Song"));
  // The separator counts as entry 2, so the locate entry answers 3. Adding or moving an entry
  // shifts these case numbers.
  switch (popUpChoice_({remove, QString(), LocateText()}, {true, true, FileExists(path)})) {
    case 1: ClearNextSongLabels(); break;
    case 3: ShowFileInFolder(path); break;
    default: break;
  }
}

// Every button but the left cancels the booking at once, without the menu the booked title offers.
void SongTitlePanel::NextSongLine_MouseDown(int button) {
  if (button == kLeft) OpenQuickEditOn(NextSongSlot().Id);
  else ClearNextSongLabels();
}

void SongTitlePanel::SetTitleColour(int32_t bgr) { SetColour(LabelTitle, QPalette::WindowText, bgr); }

void SongTitlePanel::SetNextTitleColour(int32_t bgr) { SetColour(labelTitleNext, QPalette::WindowText, bgr); }

void SongTitlePanel::SetTypeLabel(int index, const QString& text, int32_t ground, int32_t fore) {
  // The mask keeps any index inside the two-element array: 2 gives 0 and 3 gives 1.
  QLabel* label = LabelType[static_cast<size_t>(index & 1)];
  label->setText(text);
  // A negative ground skips this block, leaving the label's background as it was.
  if (ground >= 0) {
    SetColour(label, QPalette::Window, ground);
    label->setAutoFillBackground(true);
  }
  SetColour(label, QPalette::WindowText, fore);
}

// Only the text changes; the label keeps the colours of the last SetTypeLabel.
void SongTitlePanel::ShowNoNextType() { LabelType[1]->setText(QStringLiteral("-")); }

void SongTitlePanel::ShowEventsLabel(bool shown) { LabelEvents->setVisible(shown); }

void SongTitlePanel::ShowLarge() {
  for (QLabel* l : {LabelTitle, labelTitleNext}) SetPoints(l, 12);
  // LabelTitle takes the larger size only; its colour still comes from SetTitleColour or
  // ColourForList.
  for (QLabel* l : {labelTitleNext, LabelInterpreter2, LabelAuthor2}) SetColour(l, QPalette::WindowText, 0xFFFFFF);
}

// Read back from the palette, so the answer follows whichever colour setter ran last.
QColor SongTitlePanel::TitleColour() const { return LabelTitle->palette().color(QPalette::WindowText); }

QColor SongTitlePanel::NextTitleColour() const { return labelTitleNext->palette().color(QPalette::WindowText); }

void SongTitlePanel::ColourForList(int32_t ground, int32_t fore) {
  SetColour(LabelTitle, QPalette::Window, ground);
  SetColour(LabelTitle, QPalette::WindowText, fore);
  // The booked title takes the ground alone; its text colour is left to SetNextTitleColour and
  // ShowLarge.
  SetColour(labelTitleNext, QPalette::Window, ground);
}

}  // namespace tb
