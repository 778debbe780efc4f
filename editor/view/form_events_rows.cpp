/*
 * Moves event data between the entry fields, the grid rows and the song. Picking a type resets the
 * fields for it, and picking a row copies its cells over them; ADD and SET check the fields and
 * write them to a row, and CopyGridToList rebuilds the shared list from the rows before an event
 * is tested. Type numbers start at 1 while the type list starts at 0, and event rows start at 1 in
 * the grid but at 0 in the model, so the conversions by one have to be kept.
 */
#include "editor/view/form_events.h"

#include <cmath>
#include <limits>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "editor/song_event_exec.h"
#include "editor/song_event_types.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "sound/styles/style_table.h"

namespace tb {
namespace {

using dbw::LeadingNumber;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
std::string Warning() { return Tx("warning_title", "Warning!"); }

}  // namespace

// Puts the fields back to a disabled zero state, then applies the setup of the type. An index
// outside the list, such as the -1 SelectRow passes for an unknown caption, stops after the reset.
void FormEvents::ShowEventParameterFields(int typeIndex) {
  for (QLineEdit* p : Par) p->setEnabled(false), p->setText(QStringLiteral("0"));
  for (int i = 1; i <= 4; ++i) LabelCap[size_t(i)]->setText(QStringLiteral("-"));
  CmdFile->setEnabled(false);
  CmdDelete->setEnabled(false);
  FrameCommonMidi->hide();
  // Hiding the selector calls StyleSelector1_Hidden, which writes into Par. It has to come before
  // the type's own values are filled in, or it would overwrite them.
  if (StyleSelector1) StyleSelector1->hide();
  CmdCommonMidi->hide();
  ComboPort->hide();
  if (typeIndex < 0 || typeIndex >= kSongEventTypes) return;
  const EventFieldSetup s = EventParameterFields(typeIndex, Song().SongKind, hooks_.mixPresetNames);
  for (size_t i = 0; i < Par.size(); ++i) {
    Par[i]->setEnabled(s.Enabled[i]);
    Par[i]->setText(Q(s.Value[i]));
  }
  for (int i = 1; i <= 4; ++i) LabelCap[size_t(i)]->setText(Q(s.Label[size_t(i)]));
  CmdFile->setEnabled(s.FileButtons);
  CmdDelete->setEnabled(s.FileButtons);
  CmdCommonMidi->setVisible(s.CommonMidiButton);
  if (s.PortList) {
    // Beside the byte fields of a message, beside the text of a SysEx.
    ComboPort->move(typeIndex == 0 ? QPoint(556, 30) : QPoint(556, 76));
    ComboPort->show();
  }
  Descriptor->setText(Q(s.Help));
  if (s.StyleSelector && hooks_.styleSelector) {
    if (!StyleSelector1) {
      StyleSelector1 = hooks_.styleSelector(this, [this] { StyleSelector1_Hidden(); });
      StyleSelector1->move(FrameBottom->x() + 556, FrameBottom->y() - StyleSelector1->height());
    }
    StyleSelector1->show();
    StyleSelector1->raise();
  }
}

EventFieldCheck FormEvents::FieldCheck() const {
  EventFieldCheck c;
  c.Kind = Song().SongKind;
  const int32_t end = EventSongEndMs(c.Kind);
  // A negative end becomes the largest int32, so it sets no practical limit on the time.
  c.SongLengthMs = end < 0 ? std::numeric_limits<int32_t>::max() : end;
  c.VlcTempo = Settings().vlctempo;
  return c;
}

EventEntryFields FormEvents::EntryFields() const {
  EventEntryFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(Par[i]->text());
  return f;
}

void FormEvents::SetEntryFields(const EventEntryFields& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    // setText moves the cursor and drops the selection, so a field whose text is unchanged is left
    // alone.
    if (Par[i]->text() != Q(fields[i])) Par[i]->setText(Q(fields[i]));
  }
}

int FormEvents::CurrentRow() const {
  const QModelIndex at = Grid1->currentIndex();
  // 0 means no current cell. It is also the header's row number, so IsEventRow rejects it.
  return at.isValid() ? at.row() + 1 : 0;
}

// The row must be an event row or the end row, as Row does no range check. The type is chosen
// before the cells are copied, because ShowEventParameterFields resets the fields and would wipe
// them. Par[i] takes cell i + 2, so Par[1] gets cell 3 and Par[5] gets cell 7.
void FormEvents::SelectRow(int r) {
  const EventRowCells& cells = grid_.Row(r);
  const int type = SongEventTypeOfCaption(cells[2]);
  if (type >= 1 && type <= kSongEventTypes) ComboFunction->setListIndex(type - 1);
  else ShowEventParameterFields(-1);
  Par[0]->setEnabled(true);
  Par[0]->setText(Q(cells[1]));
  for (size_t i = 1; i <= 5; ++i) Par[i]->setText(Q(cells[i + 2]));
  if (Settings().allowMMout) {
    const int n = int(LeadingNumber(cells[7]));
    if (n >= 0 && n < ComboPort->ListCount()) ComboPort->setListIndex(n);
  }
}

void FormEvents::FocusTimeField() {
  if (Par[0]->isEnabled()) Par[0]->setFocus();
  else Grid1->setFocus();
}

void FormEvents::SortGrid(QTableView* grid, int column) {
  auto* model = dynamic_cast<EventsGrid*>(grid->model());
  if (!model || column != 1) return;
  grid->setUpdatesEnabled(false);
  // Row -1 gives an invalid index, which clears the current cell; otherwise it could point to
  // another event once the rows have moved.
  grid->setCurrentIndex(model->index(-1, column));
  model->SortByTime();
  grid->setUpdatesEnabled(true);
}

void FormEvents::ButtonADD_Click() {
  // The play time is taken first, so the checks that follow don't shift it. The new row gets this
  // time, not the one typed in Par[0].
  int32_t t = EventPlayTimeMs(ReadSongEventClock());
  const int type = ChosenType();
  EventEntryFields f = EntryFields();
  const EventEntryProblem problem = CheckEventEntry(type, ComboPort->ListIndex(), FieldCheck(), f);
  SetEntryFields(f);
  if (problem != EventEntryProblem::kNone) {
    DialogBox().QueryEx(this, EventEntryMessage(problem), Warning(), DialogBox().OKOnly(), 0, false);
    return;
  }
  if (type == 1 && !FrameCommonMidi->isHidden()) return AddCommonMidi(t);
  if (type == 1) f[5] = EventPortText(ComboPort->ListIndex());
  if (type == 16) f[4] = PageScrollStepText(f[4]);
  SetEntryFields(f);
  // The stored time is at least 1, so an event added at 0 is written as 1.
  t = std::max(t, int32_t(1));
  const int r = grid_.AddAtEnd({std::to_string(addedRows_), std::to_string(t), SongEventCaption(type), f[1], f[2], f[3], f[4], f[5]});
  Grid1->scrollTo(grid_.index(r - 1, 0), QAbstractItemView::PositionAtTop);
  SortGrid(Grid1, 1);
  ++addedRows_;
  Par[0]->setText(QString::number(t));
  FocusTimeField();
}

void FormEvents::AddCommonMidi(int32_t t) {
  CommonMidiFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(midic[i]->text());
  const std::vector<CommonMidiMessage> messages = ComposeCommonMidi(ComboMidiCommon->ListIndex(), t, Settings().PCfrom1, f);
  for (size_t i = 0; i < f.size(); ++i) midic[i]->setText(Q(f[i]));
  const std::string port = EventPortText(ComboPort->ListIndex());
  Par[5]->setText(Q(port));
  // One press can add several rows, each with its own time from ComposeCommonMidi. They are sorted
  // once after the loop, because r names the new row only until the rows move.
  for (const CommonMidiMessage& m : messages) {
    const int r = grid_.AddAtEnd({std::to_string(addedRows_), std::to_string(m.Time), SongEventCaption(1),
                                  std::to_string(m.Status), std::to_string(m.Data1), std::to_string(m.Data2), "0", port});
    Grid1->scrollTo(grid_.index(r - 1, 0), QAbstractItemView::PositionAtTop);
    ++addedRows_;
  }
  SortGrid(Grid1, 1);
  Par[0]->setText(QString::number(t));
  FocusTimeField();
}

void FormEvents::ButtonSet_Click() {
  const int r = CurrentRow();
  if (!grid_.IsEventRow(r)) return FocusTimeField();
  const int type = ChosenType();
  const EventFieldCheck check = FieldCheck();
  EventEntryFields f = EntryFields();
  ValidateEventField(0, type, check, f);
  // The time is written before the entry is checked, so it changes even when the other fields are
  // refused.
  grid_.SetCell(r, 1, f[0]);
  const EventEntryProblem problem = CheckEventEntry(type, ComboPort->ListIndex(), check, f);
  SetEntryFields(f);
  if (problem != EventEntryProblem::kNone) {
    DialogBox().QueryEx(this, EventEntryMessage(problem), Warning(), DialogBox().OKOnly(), 0, false);
    // kPdfPart is just a warning and the row is still written; other problems end here.
    if (problem != EventEntryProblem::kPdfPart) return FocusTimeField();
  }
  grid_.SetCell(r, 2, SongEventCaption(type));
  for (int c = 3; c <= 6; ++c) grid_.SetCell(r, c, f[size_t(c - 2)]);
  if (type == 1 && Settings().allowMMout) {
    f[5] = EventPortText(ComboPort->ListIndex());
    Par[5]->setText(Q(f[5]));
  }
  grid_.SetCell(r, 7, f[5]);
  FocusTimeField();
}

// Replaces the whole shared list, with the values held to the limits from FieldCheck. Rows changed
// later don't reach the list until the next call.
void FormEvents::CopyGridToList() { SongEvents().List = grid_.Events(FieldCheck()); }

void FormEvents::DeleteCurrentEvent() {
  // Read before the question is asked: when the window becomes active again, Form_Activate clears
  // the current cell.
  const int r = CurrentRow();
  if (!grid_.IsEventRow(r)) return;
  if (DialogBox().QueryEx(this, Tx("delete_event_question", "Are you sure you want to delete the event?"), Warning(),
                          DialogBox().YesNo(), 0, false) == 1) {
    grid_.RemoveRow(r);
  }
}

void FormEvents::TestRow(bool moveSong) {
  const int r = CurrentRow();
  if (moveSong && grid_.IsEventRow(r)) {
    // In the default rounding mode nearbyint takes halves to the even number, so 1500.5 becomes
    // 1500.
    MoveSongToEventTime(ReadSongEventClock(), int32_t(std::nearbyint(LeadingNumber(grid_.Row(r)[1]))));
  }
  CopyGridToList();
  ExecuteSongEvent(r);
}

void FormEvents::popTest_Click() { TestRow(true); }

// Moves the song to the time in Par[0], then passes false so that the row's stored time doesn't
// move it again. The event executed is the row as the grid holds it, so changes in the other
// fields count after SET.
void FormEvents::ButtonTestingPoint_Click() {
  MoveSongToEventTime(ReadSongEventClock(), int32_t(std::nearbyint(LeadingNumber(S(Par[0]->text())))));
  TestRow(false);
  FocusTimeField();
}

void FormEvents::popEditTime_Click() {
  const QModelIndex at = Grid1->currentIndex();
  if (!at.isValid()) return;
  // visualRect is in viewport coordinates and TextFlex is a child of the form, hence the shift.
  // The editor covers the current cell in whichever column it lies, but holds the row's time.
  const QRect cell = Grid1->visualRect(at).translated(Grid1->viewport()->mapTo(this, QPoint(0, 0)));
  TextFlex->setGeometry(cell);
  TextFlex->setFont(Grid1->font());
  TextFlex->setText(Q(grid_.Row(at.row() + 1)[1]));
  TextFlex->show();
  TextFlex->raise();
  TextFlex->setFocus();
  TextFlex->selectAll();
}

void FormEvents::TextFlex_Enter() {
  const int r = CurrentRow();
  // The editor can also be opened on the end row; there Enter just closes it.
  if (grid_.IsEventRow(r)) {
    grid_.SetCell(r, 1, EditedEventTimeText(S(TextFlex->text()), EventSongEndMs(Song().SongKind)));
  }
  TextFlex->hide();
}

void FormEvents::CmdFile_Click() {
  const std::string supported = Tx("supported_files", "Supported files");
  if (ChosenType() == 5) fileFilter_ = Q(supported + " (*.bmp;*.jpg;*.gif;*.pdf;*.txt;*.rtf)|*.bmp;*.jpg;*.gif;*.pdf;*.txt;*.rtf");
  if (ChosenType() == 8) fileFilter_ = Q(supported + " (*.mp3;*.wav)|*.mp3;*.wav");
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", S(fileFilter_));
  if (chosen) Par[5]->setText(Q(*chosen));
}

void FormEvents::StyleSelector1_Hidden() {
  const auto& style = CurrentSongSettings().StyleBytes;
  Par[1]->setText(QString::number(style[0]));
  Par[2]->setText(QString::number(style[1]));
  // A first byte of 255 stands for the original style and is tested before the table is used.
  // Other values index StyleTable() after both are found in range; if not, the name in Par[5]
  // stays as it was.
  if (style[0] == 255) {
    Par[5]->setText(QStringLiteral("Original Style"));
    Par[3]->setText(QStringLiteral("0"));
  } else if (style[0] < kStyleGroups && style[1] < kStyleSlots) {
    Par[5]->setText(Q(StyleTable()[style[0]][style[1]].Name));
  }
}

void FormEvents::ComboMidiCommon_Click() {
  CommonMidiFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(midic[i]->text());
  const CommonMidiLayout l = LayOutCommonMidi(ComboMidiCommon->ListIndex(), f);
  for (size_t i = 0; i < f.size(); ++i) {
    midic[i]->setEnabled(l.Enabled[i]);
    midic[i]->setText(Q(f[i]));
  }
  for (size_t i = 0; i < l.Labels.size(); ++i) LabelCommon[i]->setText(Q(l.Labels[i]));
  LabelCommon[4]->setText(Q(l.Help));
}

void FormEvents::midic_Validate(int index) {
  CommonMidiFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(midic[i]->text());
  const SongKind kind = Song().SongKind;
  LimitCommonMidiField(index, EventPlayTimeMs(ReadSongEventClock()), EventSongEndMs(kind), f);
  // The whole set goes in for the limits, but the field being left is the one written back.
  midic[size_t(index)]->setText(Q(f[size_t(index)]));
}

void FormEvents::Par_Validate(int index) {
  EventEntryFields f = EntryFields();
  const bool warn = ValidateEventField(index, ChosenType(), FieldCheck(), f);
  SetEntryFields(f);
  if (warn) DialogBox().QueryEx(this, EventEntryMessage(EventEntryProblem::kPdfPart), Warning(), DialogBox().OKOnly(), 0, false);
}

}  // namespace tb
