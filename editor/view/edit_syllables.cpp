// The song editor's syllable editing on the lyric and chord time line: the mouse on the labels
// and the empty time line, the edit box, the edit buttons and the shift slider; the test play
// and the save of the labels into the song.
#include "editor/view/edit_syllables.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "controls/popup_menu.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/syllable_edit.h"
#include "editor/timeline_save.h"
#include "editor/view/edit.h"
#include "editor/view/edit_refresh.h"
#include "editor/view/edit_lyric_files.h"
#include "editor/view/edit_look.h"
#include "editor/view/edit_timeline.h"
#include "controls/placed_controls.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/karaoke_services.h"
#include "karaoke/lyrics3_tag.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "slider/property_bag.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "songs/playback_state.h"
#include "video/video_transport.h"

namespace tb {
namespace {

// Model texts are std::string in UTF-8, as fromStdString reads them; the box texts go back through
// toStdString.
QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* const kLineInterruption = "*** LINE INTERRUPTION ****";

void SetBoxColours(QLineEdit* box, const QColor& back, const QColor& text) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, back);
  p.setColor(QPalette::Text, text);
  box->setPalette(p);
}

}  // namespace

// The model and the hooks are kept as references, so both must outlive this object. The controls
// are children of the frame, which deletes them.
EditSyllables::EditSyllables(Edit& edit, QWidget* frame, LyricTimeline& model, const EditHooks& hooks)
    : QObject(&edit), edit_(edit), frame_(frame), model_(model), hooks_(hooks) {
  TextKarPart = new QLineEdit(frame);
  TextKarPart->setGeometry(180, 4, 200, 22);
  // The box starts disabled and is enabled by a press on a label that is not a line break. The
  // typing handler and TextKarPart_Finish both test isEnabled before they write to the model.
  TextKarPart->setEnabled(false);
  TextKarPart->installEventFilter(this);
  SetBoxColours(TextKarPart, QColor(64, 91, 104), Qt::white);
  LabelKarPos = PlacedLabel(frame, QStringLiteral("0:0:000"), {390, 8, 90, 16});
  CmdInsert = PlacedButton(frame, QStringLiteral("Ins"), {180, 34, 46, 22});
  ButtonEraseAll = PlacedButton(frame, QStringLiteral("Del"), {228, 34, 46, 22});
  ButtonAllign = PlacedButton(frame, QStringLiteral("Align"), {276, 34, 50, 22});
  CmdColor = PlacedButton(frame, QStringLiteral("Col"), {328, 34, 40, 22});
  CmdMagic = PlacedButton(frame, QStringLiteral("Magic"), {370, 34, 50, 22});
  CmdtoUpper[0] = PlacedButton(frame, QStringLiteral("AA"), {422, 34, 34, 22});
  CmdtoUpper[1] = PlacedButton(frame, QStringLiteral("aa"), {458, 34, 34, 22});
  ButtonSelection = PlacedButton(frame, QStringLiteral("Selection"), {494, 34, 80, 22});
  ButtonSelection->setToggle(true);
  Label24 = PlacedLabel(frame, QStringLiteral("SHIFT - SLIDE"), {180, 66, 90, 16});
  SliderShift = new CustomSlider(frame);
  SliderShift->setGeometry(272, 62, 300, 24);
  // The slider rests at 0 in the middle of its range. SliderShift_Release puts it back there, so
  // each release gives a step of its own, between -1000 and 1000.
  SliderShift->ReadProperties(PropertyBag{{QStringLiteral("Min"), -1000},
                                          {QStringLiteral("Max"), 1000},
                                          {QStringLiteral("Pos"), 0},
                                          {QStringLiteral("ScrollEventMode"), int(sldManual)}});
  lblShAmt = PlacedLabel(frame, QStringLiteral("0"), {580, 66, 60, 16});
  CmdTestKar = PlacedButton(frame, QStringLiteral(">"), {650, 34, 60, 22});
  LabelTestKar = PlacedLabel(frame, QStringLiteral("Test- Play"), {650, 62, 70, 16});

  // textEdited comes from the user's typing and not from setText or clear, so filling the box from
  // a label doesn't write back into the model. Each keystroke reaches the selected label at once,
  // before the entry is finished.
  connect(TextKarPart, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (TextKarPart->isEnabled() && model_.KarSelected >= 0) {
      SetSelectedText(model_, text.toStdString());
      edit_.Timeline().Redraw();
    }
  });
  connect(CmdInsert, &KawButton::Click, this, [this] {
    InsertMenu();
    hooks_.FocusMain();
  });
  connect(ButtonEraseAll, &KawButton::Click, this, &EditSyllables::ButtonEraseAll_Click);
  connect(ButtonAllign, &KawButton::Click, this, [this] {
    // Label times include ScrollOffset, so it is added to the play position here and in the other
    // calls that pass a time to the model; KarTXT_Click takes it off again to show a time.
    if (AlignSelected(model_, PlayPosition() + model_.ScrollOffset)) edit_.Timeline().Redraw();
  });
  connect(CmdColor, &KawButton::Click, this, &EditSyllables::COLOR_CHANGE);
  connect(CmdMagic, &KawButton::Click, this, [this] {
    if (OptimiseLineBreaks(model_)) AfterEdit(true);
  });
  for (int i = 0; i < 2; ++i)
    connect(CmdtoUpper[size_t(i)], &KawButton::Click, this, [this, i] {
      ChangeCase(model_, i == 0);
      AfterEdit(true);
    });
  connect(ButtonSelection, &KawButton::Click, this, &EditSyllables::ButtonSelection_Click);
  connect(SliderShift, &CustomSlider::Click, this, &EditSyllables::SliderShift_Release);
  connect(SliderShift, &CustomSlider::DblClick, this, &EditSyllables::SliderShift_Release);
  connect(CmdTestKar, &KawButton::Click, this, &EditSyllables::TEST_KAR);
}

// While the locators give no play position, edits work as if the song stood at 0.
int32_t EditSyllables::PlayPosition() const { return LocatorPlayPosition().value_or(0); }

// Ends an edit that changed the labels. NewPage makes the next timer tick lay the labels out again
// even if the play position hasn't moved; without it the tick would skip. FocusMain comes last, so
// the keys go back to the main window.
void EditSyllables::AfterEdit(bool test) {
  if (test) TEST_KAR();
  edit_.Timeline().NewPage();
  edit_.Timeline().Redraw();
  hooks_.FocusMain();
}

// The filter is installed on the edit box. A true return swallows the event, a false one lets the
// box handle it as usual.
bool EditSyllables::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextKarPart) return TextKarPart_Event(event);
  return QObject::eventFilter(watched, event);
}

// Sorts the mouse by target. On a label, a press starts a drag, moves carry it on and the release
// ends it and shows the label's time; a double click selects the text in the box if it may be
// edited. On the empty time line a press is remembered and the release seeks or selects.
void EditSyllables::TimelineMouse(QEvent::Type type, int label, Qt::MouseButton button, int32_t x) {
  const bool press = type == QEvent::MouseButtonPress, release = type == QEvent::MouseButtonRelease;
  if (label >= 0) {
    if (press) KarTXT_MouseDown(label, x);
    else if (type == QEvent::MouseMove) KarTXT_MouseMove(label, x);
    else if (release) {
      // The press stopped the refresh timer through KarTXT_MouseDown. Without the Resume here the
      // time line would stand still after a click on a label.
      DragGrabX = 0;
      DragStartPosition = 0;
      edit_.Refresh().Resume();
      KarTXT_Click(label);
    } else if (type == QEvent::MouseButtonDblClick && TextKarPart->isEnabled()) {
      TextKarPart->selectAll();
      TextKarPart->setFocus();
    }
    return;
  }
  const double k = model_.TimelineScrolls ? 1 : model_.TimeFactor;
  if (press) {
    // While the time line scrolls, this is the raw x of the press, from which FrameKarEd_MouseUp
    // measures how far the time line was dragged.
    TimelineDownX = model_.TimelineScrolls ? x : int32_t(-x * k);
    // In selection mode the right button belongs to the selection and is handled on its release,
    // so the menu stays shut.
    if (button == Qt::RightButton && !model_.SelectionMode) InsertMenu();
  } else if (release) {
    FrameKarEd_MouseUp(button, x);
  }
}

// Selects the label and notes where it was grabbed. The refresh is stopped first, so that no timer
// tick lays the labels out under the pointer during the drag; the release starts it again.
void EditSyllables::KarTXT_MouseDown(int index, int32_t x) {
  edit_.Refresh().Stop();
  LyricTimeline& t = model_;
  t.KarSelected = index;
  const TimelineLabel& l = t.Labels[size_t(index)];
  const bool lineBreak = l.Text.find('$') != std::string::npos;
  // A label holding '$' is a line break. The box then shows a fixed text and is disabled, which
  // keeps that text from being written into the label in place of the '$'.
  TextKarPart->setEnabled(!lineBreak);
  TextKarPart->setText(lineBreak ? QString::fromLatin1(kLineInterruption) : Q(l.Text));
  TextKarPart->show();
  SetBoxColours(TextKarPart, QColor(64, 91, 104), QColor(l.Colour.r, l.Colour.g, l.Colour.b));
  DragStartPosition = PlayPosition();
  // The distance from the label's left edge to the pointer. Pressed at 1250 on a label whose Left
  // is 1200, it is 50, and the label keeps that distance while it is dragged.
  DragGrabX = x - l.Left;
  edit_.Timeline().Redraw();
}

// Shows the label's time with ScrollOffset taken off. For 65432 the part before the last colon is
// formatted from 65 seconds and the part after it is "432", the last three digits.
void EditSyllables::KarTXT_Click(int index) {
  const int32_t t = model_.Labels[size_t(index)].Time - model_.ScrollOffset;
  const std::string ms = std::to_string(t);
  const std::string seconds = FormatTimeString(t / 1000, false, false);
  const QString time = Q(seconds + ":" + (ms.size() > 3 ? ms.substr(ms.size() - 3) : ms));
  edit_.Refresh().ShowHoverTime(time);
  LabelKarPos->setText(time);
}

void EditSyllables::KarTXT_MouseMove(int index, int32_t x) {
  // The label follows the pointer; a label let go under the play pointer takes the play position.
  LyricTimeline& t = model_;
  // The refresh is stopped during a drag, so the forgotten page takes effect at the first tick
  // after the release, which then lays out the labels at their new times.
  edit_.Timeline().NewPage();
  const double k = t.TimelineScrolls ? 1 : t.TimeFactor;
  // Song units per twip, the inverse of the scale RefreshTimeline uses to place the play pointer.
  // With TimelineZoom 100 and a factor of 1 it is 0.5, so a label edge 1000 twips right of the
  // pointer lands 500 units after DragStartPosition. A factor of 0 counts as 1 to avoid the
  // division.
  const double u = t.TimelineZoom / 200.0 / (k > 0 ? k : 1);
  // On a page the distance is measured from the play pointer, which stands at LinePointX; on a
  // scrolling time line it is measured from x 0.
  const int32_t a = t.TimelineScrolls ? 0 : t.LinePointX;
  DragLabelTo(t, index, int32_t(std::lround(DragStartPosition + u * (x - DragGrabX - a))));
  // Moves the label on screen right away, since no layout runs until the drag ends.
  t.Labels[size_t(index)].Left = x - DragGrabX;
  edit_.Timeline().Redraw();
}

// Turns a release on the empty time line into a selection click or a seek. The place clicked is
// the play position plus the distance from the play pointer: at 4000, with TimelineZoom 100 and a
// factor of 1, a click 600 twips to the right gives 4300.
void EditSyllables::FrameKarEd_MouseUp(Qt::MouseButton button, int32_t x) {
  LyricTimeline& tl = model_;
  const int32_t p = PlayPosition();
  const SongKind kind = PlayingSongKind();
  const double z = tl.TimelineZoom / 200.0;
  // TimeFactor counts here for a MIDI song shown in pages; in other cases, and for a factor that
  // isn't positive, the scale is the zoom alone.
  const double k = kind == kMidiSong && !tl.TimelineScrolls && tl.TimeFactor > 0 ? tl.TimeFactor : 1;
  const auto clicked = int32_t(std::lround(p + z * (x - tl.LinePointX) / k));
  if (tl.SelectionMode) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    SelectionClick(tl, button == Qt::LeftButton, clicked);
    edit_.Timeline().RelayoutAtNextTick();
    // The shift total belongs to the labels selected so far, so a selection click starts it again
    // from 0.
    lblShAmt->setText(QStringLiteral("0"));
    return;
  }
  if (button != Qt::LeftButton) return;
  // A scrolling time line is dragged rather than clicked. Pressed at 1000 and released at 600 with
  // TimelineZoom 100, the song moves 200 units forward; dragging to the right moves it back.
  const int32_t t = tl.TimelineScrolls ? int32_t(std::lround(p + z * (TimelineDownX - x))) : clicked;
  // The start itself and anything before it are ignored, and the checks below do the same for
  // positions at or past the song's end.
  if (t <= 0) return;
  if (kind == kMidiSong) {
    if (t < tl.SongLength) SeekSong(t, true, false);
  } else if (kind == kAudioSong || kind == kVideoSong) {
    if (t >= AudioState().SongLengthMs) return;
    if (kind == kAudioSong) SeekAudioSong(t, false);
    else video::SeekVideo(t);
  }
}

// The item tags "1" to "3" carry the choice, so the order of the items can change without touching
// the code below. The chord time line offers the text entry alone.
void EditSyllables::InsertMenu() {
  const bool lyrics = !model_.SyncChordMode;
  PopupMenuReset();
  PopupMenuAddItem(Q(Tx("enter_new_text", "Enter new text")), QStringLiteral("1"), false, true, false);
  if (lyrics) {
    PopupMenuAddItem(Q(Tx("enter_return", "Enter 'return' (")), QStringLiteral("2"), false, true, false);
    PopupMenuAddItem(Q(Tx("change_row_colour", "Change karaoke-row color")), QStringLiteral("3"), false, true,
                     false);
  }
  const int32_t id = PopupMenuShow(frame_);
  int choice = 0;
  for (const PopupMenuItem& item : PopupMenuItems())
    if (id > 0 && item.Id == id) choice = item.Tag.toInt();
  if (choice == 1) NEW_INSERT("(NEW_INSERT)");
  else if (choice == 2) NEW_INSERT("$");
  else if (choice == 3) COLOR_CHANGE();
}

// Inserts at the play position, not at the place of the mouse. When InsertLabel refuses, the user
// is told and the time line isn't redrawn.
void EditSyllables::NEW_INSERT(const std::string& text) {
  if (!InsertLabel(model_, text, PlayPosition() + model_.ScrollOffset)) {
    DialogBox().QueryEx(edit_.window(), Tx("insert_beyond_last", "Unable to insert beyond the last syllable\\word\\chord"),
                        Tx("info_title", "Info"), DialogBox().OKOnly(), 0, false);
    return;
  }
  edit_.Timeline().Redraw();
}

void EditSyllables::DEL_KAR() {
  if (model_.KarSelected < 0) return;
  TextKarPart->setEnabled(true);
  // clear doesn't emit textEdited, so emptying the box leaves the label's text alone until the
  // label itself is deleted.
  TextKarPart->clear();
  DeleteSelectedLabel(model_);
  edit_.Timeline().Redraw();
}

void EditSyllables::COLOR_CHANGE() {
  if (!ToggleLineColour(model_, PlayPosition() + model_.ScrollOffset)) return;
  const int32_t s = model_.KarSelected;
  // The box is filled again from the selected label, so that it doesn't keep a text from before
  // the change.
  if (s >= 0) TextKarPart->setText(Q(model_.Labels[size_t(s)].Text));
  if (PlayingSongKind() != kMidiSong) ApplyTimelineToAudioLyrics(model_);
  edit_.Timeline().Redraw();
}

// Follows an entry in the box from focus to finish. TextEntryActive is true from FocusIn until
// TextKarPart_Finish.
bool EditSyllables::TextKarPart_Event(QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      SongEditor().TextEntryActive = true;
      if (TextKarPart->text().contains(QLatin1Char('$'))) {
        hooks_.FocusMain();
      } else {
        SetBoxColours(TextKarPart, Qt::black, TextKarPart->palette().color(QPalette::Text));
        PauseForEditing();
      }
      return false;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Esc ends the entry just as Return does and doesn't bring back the old text, which the
      // typing has already replaced in the model.
      if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
      TextKarPart_Finish(false);
      return true;
    }
    case QEvent::FocusOut:
      SetBoxColours(TextKarPart, QColor(64, 91, 104), TextKarPart->palette().color(QPalette::Text));
      // Focus moving elsewhere validates the text; the box waits for the next label.
      if (SongEditor().TextEntryActive) TextKarPart_Finish(true);
      return false;
    default: return false;
  }
}

void EditSyllables::TextKarPart_Finish(bool validate) {
  // A disabled box holds no label text to write, for example the fixed text of a line break, so
  // the model is left alone.
  if (TextKarPart->isEnabled() && model_.KarSelected >= 0) {
    const std::string clean = CleanTypedText(TextKarPart->text().toStdString());
    TextKarPart->setText(Q(clean));
    SetSelectedText(model_, clean);
  }
  // Must be cleared before FocusMain below. Moving the focus sends the box a FocusOut, which would
  // finish the entry a second time if the flag were still set.
  SongEditor().TextEntryActive = false;
  if (validate) TextKarPart->setEnabled(false);
  edit_.Timeline().Redraw();
  if (!validate) hooks_.FocusMain();
}



// The question names chords or lyrics, and all or the selected ones, from the same two model
// flags. Without a yes, nothing is erased.
void EditSyllables::ButtonEraseAll_Click() {
  const bool chords = model_.SyncChordMode, selection = model_.SelectionMode;
  const char* slot = chords ? (selection ? "delete_selected_chords" : "delete_all_chords")
                            : (selection ? "delete_selected_lyrics" : "delete_all_lyrics");
  const char* text = chords ? (selection ? "Delete selected chords" : "Delete all occurrences of chords?")
                            : (selection ? "Delete selected lyrics" : "Delete all occurrences of lyrics?");
  if (!AskYes(edit_.window(), slot, text)) return;
  EraseLabels(model_);
  AfterEdit(true);
}

void EditSyllables::ShowForTimeline(bool chords) {
  CmdColor->setVisible(!chords);
  CmdMagic->setVisible(!chords);
  edit_.LyricFiles().ShowForTimeline(chords);
  CmdInsert->setEnabled(!model_.SelectionMode);
  // Selecting works on pages that stand still, so it is allowed when the time line doesn't scroll.
  AllowSelection(!model_.TimelineScrolls);
  lblShAmt->setText(QStringLiteral("0"));
}

void EditSyllables::AllowSelection(bool allowed) {
  ButtonSelection->setValue(0);
  ButtonSelection->setEnabled(allowed);
}

void EditSyllables::ButtonSelection_Click() {
  SetSelectionMode(model_, !model_.SelectionMode);
  // The button follows the model's mode after the change, so the two can't drift apart through a
  // click.
  ButtonSelection->setValue(model_.SelectionMode ? 1 : 0);
  CmdInsert->setEnabled(!model_.SelectionMode);
  edit_.Timeline().RelayoutAtNextTick();
}

// Each release shifts the labels by the slider's position and adds it to the total shown: with 200
// in the label and a release at -50, it shows 150. The position must be read before the slider
// goes back to 0.
void EditSyllables::SliderShift_Release() {
  ShiftStep = SliderShift->Pos();
  edit_.Refresh().Stop();
  ShiftLabels(model_, ShiftStep);
  lblShAmt->setText(QString::number(lblShAmt->text().toInt() + ShiftStep));
  SliderShift->setPos(0);
  edit_.Refresh().Resume();
  // Set before AfterEdit because TEST_KAR runs inside it and reads the flag. It keeps a shift from
  // pausing or resuming the song.
  SkipPauseToggle = true;
  AfterEdit(true);
}

void EditSyllables::TEST_KAR() {
  const SongKind kind = PlayingSongKind();
  // When the test play returns false, the button works as a pause switch through the hook, except
  // straight after a slider shift, which uses up its flag instead.
  if (!TestPlayTimeline(model_)) {
    if (SkipPauseToggle) SkipPauseToggle = false;
    else if (hooks_.pauseResume) hooks_.pauseResume();
  }
  model_.MelodyShown = kind == kMidiSong && (SongEditor().PausedByEditor || !model_.TimelineScrolls);
  // Forgets the position but not the page, so the next tick is not skipped, yet a page that is
  // still right isn't laid out again.
  edit_.Timeline().NewPosition();
  if (Ui().MainWindowVisible) hooks_.FocusMain();
}




}  // namespace tb
