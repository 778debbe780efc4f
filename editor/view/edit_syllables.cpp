// The song editor's syllable editing on the lyric and chord time line: the mouse on the labels
// and the empty time line, the edit box, the edit buttons and the shift slider; the test play
// and the save of the labels into the song.
#include <QKeyEvent>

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

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* const kLineInterruption = "*** LINE INTERRUPTION ****";

void SetBoxColours(QLineEdit* box, const QColor& back, const QColor& text) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, back);
  p.setColor(QPalette::Text, text);
  box->setPalette(p);
}

}  // namespace

void Edit::BuildSyllableControls() {
  TextKarPart = new QLineEdit(FrameKar);
  TextKarPart->setGeometry(180, 4, 200, 22);
  TextKarPart->setEnabled(false);
  TextKarPart->installEventFilter(this);
  SetBoxColours(TextKarPart, QColor(64, 91, 104), Qt::white);
  LabelKarPos = PlacedLabel(FrameKar, QStringLiteral("0:0:000"), {390, 8, 90, 16});
  CmdInsert = PlacedButton(FrameKar, QStringLiteral("Ins"), {180, 34, 46, 22});
  ButtonEraseAll = PlacedButton(FrameKar, QStringLiteral("Del"), {228, 34, 46, 22});
  ButtonAllign = PlacedButton(FrameKar, QStringLiteral("Align"), {276, 34, 50, 22});
  CmdColor = PlacedButton(FrameKar, QStringLiteral("Col"), {328, 34, 40, 22});
  CmdMagic = PlacedButton(FrameKar, QStringLiteral("Magic"), {370, 34, 50, 22});
  CmdtoUpper[0] = PlacedButton(FrameKar, QStringLiteral("AA"), {422, 34, 34, 22});
  CmdtoUpper[1] = PlacedButton(FrameKar, QStringLiteral("aa"), {458, 34, 34, 22});
  ButtonSelection = PlacedButton(FrameKar, QStringLiteral("Selection"), {494, 34, 80, 22});
  ButtonSelection->setToggle(true);
  Label24 = PlacedLabel(FrameKar, QStringLiteral("SHIFT - SLIDE"), {180, 66, 90, 16});
  SliderShift = new CustomSlider(FrameKar);
  SliderShift->setGeometry(272, 62, 300, 24);
  SliderShift->ReadProperties(PropertyBag{{QStringLiteral("Min"), -1000},
                                          {QStringLiteral("Max"), 1000},
                                          {QStringLiteral("Pos"), 0},
                                          {QStringLiteral("ScrollEventMode"), int(sldManual)}});
  lblShAmt = PlacedLabel(FrameKar, QStringLiteral("0"), {580, 66, 60, 16});
  CmdTestKar = PlacedButton(FrameKar, QStringLiteral(">"), {650, 34, 60, 22});
  LabelTestKar = PlacedLabel(FrameKar, QStringLiteral("Test- Play"), {650, 62, 70, 16});

  connect(TextKarPart, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (TextKarPart->isEnabled() && timeline_->Model().KarSelected >= 0) {
      SetSelectedText(timeline_->Model(), text.toStdString());
      timeline_->Redraw();
    }
  });
  connect(CmdInsert, &KawButton::Click, this, [this] {
    InsertMenu();
    FocusMain();
  });
  connect(ButtonEraseAll, &KawButton::Click, this, &Edit::ButtonEraseAll_Click);
  connect(ButtonAllign, &KawButton::Click, this, [this] {
    if (AlignSelected(timeline_->Model(), PlayPosition() + timeline_->Model().ScrollOffset)) timeline_->Redraw();
  });
  connect(CmdColor, &KawButton::Click, this, &Edit::COLOR_CHANGE);
  connect(CmdMagic, &KawButton::Click, this, [this] {
    if (OptimiseLineBreaks(timeline_->Model())) AfterEdit(true);
  });
  for (int i = 0; i < 2; ++i)
    connect(CmdtoUpper[size_t(i)], &KawButton::Click, this, [this, i] {
      ChangeCase(timeline_->Model(), i == 0);
      AfterEdit(true);
    });
  connect(ButtonSelection, &KawButton::Click, this, &Edit::ButtonSelection_Click);
  connect(SliderShift, &CustomSlider::Click, this, &Edit::SliderShift_Release);
  connect(SliderShift, &CustomSlider::DblClick, this, &Edit::SliderShift_Release);
  connect(CmdTestKar, &KawButton::Click, this, &Edit::TEST_KAR);
}

int32_t Edit::PlayPosition() const { return LocatorPlayPosition().value_or(0); }

void Edit::AfterEdit(bool test) {
  if (test) TEST_KAR();
  timeline_->NewPage();
  timeline_->Redraw();
  FocusMain();
}

void Edit::TimelineMouse(QEvent::Type type, int label, Qt::MouseButton button, int32_t x) {
  const bool press = type == QEvent::MouseButtonPress, release = type == QEvent::MouseButtonRelease;
  if (label >= 0) {
    if (press) KarTXT_MouseDown(label, x);
    else if (type == QEvent::MouseMove) KarTXT_MouseMove(label, x);
    else if (release) {
      DragGrabX = 0;
      DragStartPosition = 0;
      if (isVisible()) TimerNotify.start();
      KarTXT_Click(label);
    } else if (type == QEvent::MouseButtonDblClick && TextKarPart->isEnabled()) {
      TextKarPart->selectAll();
      TextKarPart->setFocus();
    }
    return;
  }
  const double k = timeline_->Model().TimelineScrolls ? 1 : timeline_->Model().TimeFactor;
  if (press) {
    TimelineDownX = timeline_->Model().TimelineScrolls ? x : int32_t(-x * k);
    if (button == Qt::RightButton && !timeline_->Model().SelectionMode) InsertMenu();
  } else if (release) {
    FrameKarEd_MouseUp(button, x);
  }
}

void Edit::KarTXT_MouseDown(int index, int32_t x) {
  TimerNotify.stop();
  LyricTimeline& t = timeline_->Model();
  t.KarSelected = index;
  const TimelineLabel& l = t.Labels[size_t(index)];
  const bool lineBreak = l.Text.find('$') != std::string::npos;
  TextKarPart->setEnabled(!lineBreak);
  TextKarPart->setText(lineBreak ? QString::fromLatin1(kLineInterruption) : Q(l.Text));
  TextKarPart->show();
  SetBoxColours(TextKarPart, QColor(64, 91, 104), QColor(l.Colour.r, l.Colour.g, l.Colour.b));
  DragStartPosition = PlayPosition();
  DragGrabX = x - l.Left;
  timeline_->Redraw();
}

void Edit::KarTXT_Click(int index) {
  const int32_t t = timeline_->Model().Labels[size_t(index)].Time - timeline_->Model().ScrollOffset;
  const std::string ms = std::to_string(t);
  const std::string seconds = FormatTimeString(t / 1000, false, false);
  HoverTimeText = Q(seconds + ":" + (ms.size() > 3 ? ms.substr(ms.size() - 3) : ms));
  LabelKarPos->setText(HoverTimeText);
}

void Edit::KarTXT_MouseMove(int index, int32_t x) {
  // The label follows the pointer; a label let go under the play pointer takes the play position.
  LyricTimeline& t = timeline_->Model();
  timeline_->NewPage();
  const double k = t.TimelineScrolls ? 1 : t.TimeFactor;
  const double u = t.TimelineZoom / 200.0 / (k > 0 ? k : 1);
  const int32_t a = t.TimelineScrolls ? 0 : t.LinePointX;
  DragLabelTo(t, index, int32_t(std::lround(DragStartPosition + u * (x - DragGrabX - a))));
  t.Labels[size_t(index)].Left = x - DragGrabX;
  timeline_->Redraw();
}

void Edit::FrameKarEd_MouseUp(Qt::MouseButton button, int32_t x) {
  LyricTimeline& tl = timeline_->Model();
  const int32_t p = PlayPosition();
  const SongKind kind = Kind();
  const double z = tl.TimelineZoom / 200.0;
  const double k = kind == kMidiSong && !tl.TimelineScrolls && tl.TimeFactor > 0 ? tl.TimeFactor : 1;
  const auto clicked = int32_t(std::lround(p + z * (x - tl.LinePointX) / k));
  if (tl.SelectionMode) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    SelectionClick(tl, button == Qt::LeftButton, clicked);
    timeline_->RelayoutAtNextTick();
    lblShAmt->setText(QStringLiteral("0"));
    return;
  }
  if (button != Qt::LeftButton) return;
  const int32_t t = tl.TimelineScrolls ? int32_t(std::lround(p + z * (TimelineDownX - x))) : clicked;
  if (t <= 0) return;
  if (kind == kMidiSong) {
    if (t < tl.SongLength) SeekSong(t, true, false);
  } else if (kind == kAudioSong || kind == kVideoSong) {
    if (t >= AudioState().SongLengthMs) return;
    if (kind == kAudioSong) SeekAudioSong(t, false);
    else video::SeekVideo(t);
  }
}

void Edit::InsertMenu() {
  const bool lyrics = !timeline_->Model().SyncChordMode;
  PopupMenuReset();
  PopupMenuAddItem(Q(Tx("enter_new_text", "Enter new text")), QStringLiteral("1"), false, true, false);
  if (lyrics) {
    PopupMenuAddItem(Q(Tx("enter_return", "Enter 'return' (")), QStringLiteral("2"), false, true, false);
    PopupMenuAddItem(Q(Tx("change_row_colour", "Change karaoke-row color")), QStringLiteral("3"), false, true,
                     false);
  }
  const int32_t id = PopupMenuShow(FrameKar);
  int choice = 0;
  for (const PopupMenuItem& item : PopupMenuItems())
    if (id > 0 && item.Id == id) choice = item.Tag.toInt();
  if (choice == 1) NEW_INSERT("(NEW_INSERT)");
  else if (choice == 2) NEW_INSERT("$");
  else if (choice == 3) COLOR_CHANGE();
}

void Edit::NEW_INSERT(const std::string& text) {
  if (!InsertLabel(timeline_->Model(), text, PlayPosition() + timeline_->Model().ScrollOffset)) {
    DialogBox().QueryEx(window(), Tx("insert_beyond_last", "Unable to insert beyond the last syllable\\word\\chord"),
                        Tx("info_title", "Info"), DialogBox().OKOnly(), 0, false);
    return;
  }
  timeline_->Redraw();
}

void Edit::DEL_KAR() {
  if (timeline_->Model().KarSelected < 0) return;
  TextKarPart->setEnabled(true);
  TextKarPart->clear();
  DeleteSelectedLabel(timeline_->Model());
  timeline_->Redraw();
}

void Edit::COLOR_CHANGE() {
  if (!ToggleLineColour(timeline_->Model(), PlayPosition() + timeline_->Model().ScrollOffset)) return;
  const int32_t s = timeline_->Model().KarSelected;
  if (s >= 0) TextKarPart->setText(Q(timeline_->Model().Labels[size_t(s)].Text));
  if (Kind() != kMidiSong) ApplyTimelineToAudioLyrics(timeline_->Model());
  timeline_->Redraw();
}

bool Edit::TextKarPart_Event(QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      SongEditor().TextEntryActive = true;
      if (TextKarPart->text().contains(QLatin1Char('$'))) {
        FocusMain();
      } else {
        SetBoxColours(TextKarPart, Qt::black, TextKarPart->palette().color(QPalette::Text));
        PauseForEditing();
      }
      return false;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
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

void Edit::TextKarPart_Finish(bool validate) {
  if (TextKarPart->isEnabled() && timeline_->Model().KarSelected >= 0) {
    const std::string clean = CleanTypedText(TextKarPart->text().toStdString());
    TextKarPart->setText(Q(clean));
    SetSelectedText(timeline_->Model(), clean);
  }
  SongEditor().TextEntryActive = false;
  if (validate) TextKarPart->setEnabled(false);
  timeline_->Redraw();
  if (!validate) FocusMain();
}



void Edit::ButtonEraseAll_Click() {
  const bool chords = timeline_->Model().SyncChordMode, selection = timeline_->Model().SelectionMode;
  const char* slot = chords ? (selection ? "delete_selected_chords" : "delete_all_chords")
                            : (selection ? "delete_selected_lyrics" : "delete_all_lyrics");
  const char* text = chords ? (selection ? "Delete selected chords" : "Delete all occurrences of chords?")
                            : (selection ? "Delete selected lyrics" : "Delete all occurrences of lyrics?");
  if (!AskYes(window(), slot, text)) return;
  EraseLabels(timeline_->Model());
  AfterEdit(true);
}

void Edit::ShowSyllableControls(bool chords) {
  CmdColor->setVisible(!chords);
  CmdMagic->setVisible(!chords);
  files_->ShowForTimeline(chords);
  CmdInsert->setEnabled(!timeline_->Model().SelectionMode);
  AllowSelection(!timeline_->Model().TimelineScrolls);
  lblShAmt->setText(QStringLiteral("0"));
}

void Edit::AllowSelection(bool allowed) {
  ButtonSelection->setValue(0);
  ButtonSelection->setEnabled(allowed);
}

void Edit::ButtonSelection_Click() {
  SetSelectionMode(timeline_->Model(), !timeline_->Model().SelectionMode);
  ButtonSelection->setValue(timeline_->Model().SelectionMode ? 1 : 0);
  CmdInsert->setEnabled(!timeline_->Model().SelectionMode);
  timeline_->RelayoutAtNextTick();
}

void Edit::SliderShift_Release() {
  ShiftStep = SliderShift->Pos();
  TimerNotify.stop();
  ShiftLabels(timeline_->Model(), ShiftStep);
  lblShAmt->setText(QString::number(lblShAmt->text().toInt() + ShiftStep));
  SliderShift->setPos(0);
  if (isVisible()) TimerNotify.start();
  SkipPauseToggle = true;
  AfterEdit(true);
}

void Edit::TEST_KAR() {
  const SongKind kind = Kind();
  if (!TestPlayTimeline(timeline_->Model())) {
    if (SkipPauseToggle) SkipPauseToggle = false;
    else if (hooks_.pauseResume) hooks_.pauseResume();
  }
  timeline_->Model().MelodyShown = kind == kMidiSong && (SongEditor().PausedByEditor || !timeline_->Model().TimelineScrolls);
  timeline_->NewPosition();
  if (Ui().MainWindowVisible) FocusMain();
}




}  // namespace tb
