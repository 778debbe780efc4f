// The database window's grid cells: the click and selection change, the in-grid editors and
// their write-back, the cell clipboard and the linked-file choosers.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <filesystem>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "songdb/channel_mutes.h"
#include "songdb/database_controls.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_window.h"
#include "songdb/view/media_file_ends.h"

namespace tb {
namespace {

using namespace dbw;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The six free-text columns the clipboard and the clear command take.
bool ClipboardColumn(int col) {
  return col == kColArtist || col == kColAuthor || col == kColGenre || col == kColChOff || col == kColMedia ||
         col == kColTextFile;
}

}  // namespace

void DataBaseW::BuildEditors() {
  TextFlex = new QLineEdit(this);
  TextFlex->setObjectName("TextFlex");
  ListCombo = new QComboBox(this);
  KeyCombo = new QComboBox(this);
  connect(ListCombo, &QComboBox::activated, this, &DataBaseW::ListCombo_Commit);
  connect(KeyCombo, &QComboBox::activated, this, &DataBaseW::KeyCombo_Commit);
  connect(TextFlex, &QLineEdit::editingFinished, this, [this] {
    // Leaving the editor for another control writes; Esc does not.
    if (!TextFlex->isVisible()) return;
    if (editors_.EditCancelled) {
      editors_.EditCancelled = false;
    } else {
      CommitTextEditor();
    }
    TextFlex->hide();
  });

  FrameInfoFlags = new QFrame(this);
  FrameInfoFlags->setFrameShape(QFrame::Box);
  FrameInfoFlags->setAutoFillBackground(true);
  FrameInfoFlags->resize(120, 76);
  InfoFlag[0] = new QCheckBox("Karaoke", FrameInfoFlags);
  InfoFlag[0]->setGeometry(4, 2, 110, 20);
  InfoFlag[1] = new QCheckBox("Favourite", FrameInfoFlags);
  InfoFlag[1]->setGeometry(4, 24, 110, 20);
  CmdOKInfoFlag = new QPushButton("OK", FrameInfoFlags);
  CmdOKInfoFlag->setGeometry(4, 48, 60, 22);
  for (QCheckBox* box : InfoFlag) {
    connect(box, &QCheckBox::clicked, this, [this] {
      editors_.InfoEditText = InfoFlagsText({InfoFlag[0]->isChecked(), InfoFlag[1]->isChecked()}, editors_.InfoEditText);
      CmdOKInfoFlag->setFocus();
    });
  }
  connect(CmdOKInfoFlag, &QPushButton::clicked, this, [this] {
    grid_->Model().SetRow(editorRow_);
    grid_->Model().SetCol(editorCol_);
    AGGIORNACampo(dao::Value(editors_.InfoEditText));
    FrameInfoFlags->hide();
  });

  FrameMute = new QFrame(this);
  FrameMute->setFrameShape(QFrame::Box);
  FrameMute->setAutoFillBackground(true);
  FrameMute->resize(292, 96);
  (new QLabel("Mute Ch", FrameMute))->setGeometry(4, 2, 80, 16);
  for (int i = 0; i < 16; ++i) {
    muteCh[size_t(i)] = new QCheckBox(QString::number(i + 1), FrameMute);
    muteCh[size_t(i)]->setGeometry(4 + (i % 8) * 36, 20 + (i / 8) * 22, 36, 20);
    connect(muteCh[size_t(i)], &QCheckBox::clicked, this, [this] { CmdOKMute->setFocus(); });
  }
  CmdOKMute = new QPushButton("OK", FrameMute);
  CmdOKMute->setGeometry(4, 68, 60, 22);
  connect(CmdOKMute, &QPushButton::clicked, this, [this] {
    std::array<bool, 16> ticks{};
    for (size_t i = 0; i < 16; ++i) ticks[i] = muteCh[i]->isChecked();
    const DatabaseWindowState& s = State();
    if (s.WholeGridSelected || !SelectionEmpty(s.SelectionList)) {
      dbw::SetMidiChannelsOff(*grid_, MuteText(ticks), this);
      HideCellEditors();
      DataGrid->setFocus();
      return;
    }
    grid_->Model().SetRow(editorRow_);
    grid_->Model().SetCol(kColChOff);
    AGGIORNACampo(dao::Value(MuteText(ticks)));
    HideCellEditors();
    grid_->Model().Redraw(true);
  });
  HideCellEditors();
}

// ---- the grid's click and selection change

void DataBaseW::DataGrid_Click() {
  DatabaseGridModel& m = grid_->Model();
  DatabaseWindowState& s = State();
  const int col = m.Col();
  if (cmd_selONOFF->Value() == 1 || s.ItemSelectMode) {
    if (InSelection(s.SelectionList, m.TextMatrix(m.Row(), kColId))) grid_->UnselectCurrentRow();
    else grid_->AddRowToSelection(m.Row());
  } else {
    grid_->UnselectCurrentRow();
    if (OptionEdit->isChecked()) {
      editcell();
      // The open editor keeps its own cell, whatever the refill below does to the grid.
      if (!SelectionEmpty(s.SelectionList)) grid_->ResetSelection();
    }
  }
  m.SetCol(col);
  infoAndWait_->ShowSelectedCount(grid_->SelectedCountText());
}

void DataBaseW::DataGrid_SelChange() {
  DatabaseGridModel& m = grid_->Model();
  DatabaseWindowState& s = State();
  if (!s.RangeKeyHeld) {
    selectionAnchorRow_ = m.RowSel();
    HideCellEditors();
    grid_->MoveRowHighlight();
    preview_->ShowRowInPreview();
    return;
  }
  m.Redraw(false);
  const int end = m.RowSel(), step = selectionAnchorRow_ < end ? 1 : -1;
  int added = 0;
  for (int r = selectionAnchorRow_;; r += step) {
    const std::string id = m.TextMatrix(r, kColId);
    if (!id.empty() && !InSelection(s.SelectionList, id) && ++added <= kSelectionWalkLimit) s.SelectionList += id + ",";
    if (added <= kSelectionWalkLimit) m.SetRowSelected(r, true);
    if (r == end) break;
  }
  infoAndWait_->ShowSelectedCount(grid_->SelectedCountText());
  m.Redraw(true);
}

// ---- in-grid editors

void DataBaseW::HideCellEditors() {
  for (QWidget* w : {static_cast<QWidget*>(TextFlex), static_cast<QWidget*>(ListCombo), static_cast<QWidget*>(KeyCombo),
                     static_cast<QWidget*>(FrameMute), static_cast<QWidget*>(FrameInfoFlags)}) {
    if (w) w->hide();
  }
  if (DataGrid && DataGrid->isVisible()) DataGrid->setFocus();
}

void DataBaseW::PlaceOverCell(QWidget* editor, int dx, int dy, int extraWidth, bool ownSize) {
  const DatabaseGridModel& m = grid_->Model();
  DataGrid->scrollTo(m.index(m.Row() - 1, m.Col()));
  const QRect cell = DataGrid->visualRect(m.index(m.Row() - 1, m.Col()));
  const QPoint at = DataGrid->viewport()->mapTo(this, cell.topLeft());
  const int height = ownSize ? editor->height() : cell.height();
  editor->setGeometry(at.x() + dx, at.y() + dy, ownSize ? editor->width() : cell.width() + extraWidth, height);
  editor->show();
  editor->raise();
}

void DataBaseW::editcell() {
  DatabaseGridModel& m = grid_->Model();
  if (m.Row() <= 0 || m.Col() <= 0 || m.ColWidth(m.Col()) <= 0) return;
  editorRow_ = m.Row();
  editorCol_ = m.Col();
  const std::string type = m.TextMatrix(m.Row(), kColType);
  const EditorChoice choice = EditorForCell(m.Col(), type, m.TextMatrix(m.Row(), kColTempo));
  switch (choice.kind) {
    case CellEditor::Text:
      ShowTextCellEditor();
      preview_->ShowRowInPreview();
      break;
    case CellEditor::Number:
      ShowNumberCellEditor(choice);
      if (m.Col() == kColTempo) preview_->ShowRowInPreview();
      break;
    case CellEditor::SongList: {
      PlaceOverCell(ListCombo, -1, -2, 1, false);
      ListCombo->setCurrentIndex(int(LeadingNumber(m.TextMatrix(m.Row(), m.Col()))) - 1);
      ListCombo->setFocus();
      break;
    }
    case CellEditor::Key:
      PlaceOverCell(KeyCombo, -1, -2, 1, false);
      KeyCombo->setCurrentIndex(KeyCombo->findText(Q(m.TextMatrix(m.Row(), m.Col()))));
      KeyCombo->setFocus();
      break;
    case CellEditor::InfoFlags: {
      editors_.InfoEditText = m.TextMatrix(m.Row(), m.Col());
      const InfoFlags ticks = InfoFlagTicks(editors_.InfoEditText);
      InfoFlag[0]->setChecked(ticks.karaoke);
      InfoFlag[1]->setChecked(ticks.favourite);
      PlaceOverCell(FrameInfoFlags, 0, -2, 0, true);
      break;
    }
    case CellEditor::ChannelMutes: CanaliMuti(false); break;
    case CellEditor::MediaFile: ChooseLinkedFile(true); break;
    case CellEditor::TextFile: ChooseLinkedFile(false); break;
    // The path replacement comes with the path tools.
    case CellEditor::ReplacePath: case CellEditor::None: break;
  }
}

void DataBaseW::ShowTextCellEditor() {
  editors_.EditNumericMode = false;
  editors_.EditAllowEmpty = true;
  editors_.EditCancelled = false;
  const DatabaseGridModel& m = grid_->Model();
  PlaceOverCell(TextFlex, 0, 0, 0, false);
  TextFlex->setFont(DataGrid->font());
  TextFlex->setText(Q(m.TextMatrix(m.Row(), m.Col())));
  TextFlex->selectAll();
  TextFlex->setFocus();
}

void DataBaseW::ShowNumberCellEditor(const EditorChoice& choice) {
  OpenNumberEditor(editors_, choice);
  const bool numeric = editors_.EditNumericMode, allowEmpty = editors_.EditAllowEmpty;
  ShowTextCellEditor();
  editors_.EditNumericMode = numeric;
  editors_.EditAllowEmpty = allowEmpty;
}

void DataBaseW::CommitTextEditor() {
  DatabaseGridModel& m = grid_->Model();
  const std::string text = ClampCellEditorValue(S(TextFlex->text()), editors_, editorCol_);
  TextFlex->setText(Q(text));
  m.SetRow(editorRow_);
  m.SetCol(editorCol_);
  AGGIORNACampo(dao::Value(text));
}

void DataBaseW::MoveTextEditor(int step) {
  CommitTextEditor();
  DatabaseGridModel& m = grid_->Model();
  const int row = editorRow_ + step;
  if (row >= 1 && row < m.Rows()) m.SetRow(row);
  // A row whose type has no editor for the column closes the editor instead.
  TextFlex->hide();
  editcell();
}

void DataBaseW::ListCombo_Commit() {
  const int entry = ListCombo->currentIndex();
  if (entry < 0) return;
  if (entry == 9) {
    DialogBox().QueryEx(this, DbText("List F10 is reserved. ") + "\r\n" + DbText(" Choose another list"),
                        DbText("Warning!"), DialogBox().OKOnly(), 0, false);
    ListCombo->hide();
    return;
  }
  grid_->Model().SetRow(editorRow_);
  grid_->Model().SetCol(editorCol_);
  AGGIORNACampo(dao::Value(entry + 1));
}

void DataBaseW::KeyCombo_Commit() {
  grid_->Model().SetRow(editorRow_);
  grid_->Model().SetCol(editorCol_);
  AGGIORNACampo(dao::Value(S(KeyCombo->currentText()).substr(0, 4)));
}

void DataBaseW::CanaliMuti(bool center) {
  DatabaseGridModel& m = grid_->Model();
  editorRow_ = m.Row();
  m.SetCol(kColChOff);
  const std::array<bool, 16> ticks = MuteTicks(m.TextMatrix(m.Row(), kColChOff));
  for (size_t i = 0; i < 16; ++i) muteCh[i]->setChecked(ticks[i]);
  if (center) {
    FrameMute->move(width() / 2 - FrameMute->width() / 2, height() / 2 - FrameMute->height() / 2);
    FrameMute->show();
    FrameMute->raise();
  } else {
    PlaceOverCell(FrameMute, 0, -2, 0, true);
  }
}

// ---- cell clipboard and linked files

void DataBaseW::CopyCell() {
  const DatabaseGridModel& m = grid_->Model();
  if (!ClipboardColumn(m.Col())) return;
  State().CellClipboardText = m.TextMatrix(m.Row(), m.Col());
  State().CellClipboardColumn = m.Col();
}

void DataBaseW::PasteCell() {
  const DatabaseGridModel& m = grid_->Model();
  if (!ClipboardColumn(m.Col()) || m.Col() != State().CellClipboardColumn) return;
  AGGIORNACampo(dao::Value(State().CellClipboardText));
}

void DataBaseW::RemoveContents() {
  if (!ClipboardColumn(grid_->Model().Col())) return;
  if (DialogBox().QueryEx(this, DbText("Do I delete the contents in the cell?"), DbText("Warning!"), DialogBox().YesNo(),
                          0, false) == 1) {
    AGGIORNACampo(dao::Value(std::string()));
  }
}

void DataBaseW::ChooseLinkedFile(bool media) {
  DatabaseGridModel& m = grid_->Model();
  const std::string type = m.TextMatrix(m.Row(), kColType);
  std::string filter;
  if (!media) {
    filter = DbText("Text file") + " (*.txt;*.rtf)|*.txt;*.rtf|";
  } else if (OneOf(type, {"MP4", "AVI", "MPG", "WMV", "FLV"})) {
    filter = DbText("Supported files") + "(*.mp3;*.wav;*.pdf)|*.mp3;*.wav;*.pdf|File Audio (*.mp3;*.wav)|*.mp3;*.wav|"
             "File PDF (*.pdf)|*.pdf|";
  } else {
    const bool midi = OneOf(type, {"MID", "KAR", "TMT"});
    const std::string all = std::string("*.bmp;*.jpg;*.gif;*.pdf;*.mp3;*.wav;*.mpg;*.avi;*.mp4;*.wmv;*.flv") +
                            (midi ? "" : ";*.mid;*.kar");
    filter = DbText("Supported files") + "(" + all + ")|" + all + "|" + DbText("Supported image files") +
             " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|File PDF (*.pdf)|*.pdf|File Audio (*.mp3;*.wav)|*.mp3;*.wav|"
             "File Video (*.mpg;*.avi;*.mp4;*.wmv;*.flv)|*.mpg;*.avi;*.mp4;*.wmv;*.flv|" +
             (midi ? "" : "File Midi (*.mid;*.kar)|*.mid;*.kar|");
  }
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", filter);
  if (!chosen || chosen->empty()) return;
  const std::string end = UpperLast3(*chosen);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(*chosen, ec);
  bool store = true;
  if (!media) {
    if (end == "TXT" && (ec || size >= 65535)) {
      DialogBox().QueryEx(this, DbText("Too long text file! ") + "\r\n" + DbText(" Maximum size 65535 characters"),
                          DbText("Warning!"), DialogBox().OKOnly(), 0, false);
      store = false;
    }
  } else if (end == "MID" || end == "KAR") {
    store = !OneOf(type, {"MID", "KAR"});  // a MIDI record never links a MIDI file
  } else if (!OneOf(end, {"MPG", "AVI", "FLV", "MP4", "WMV", "MP3", "WAV", "WMA", "PDF"}) &&
             (ec || size > 16u * 1024 * 1024)) {
    DialogBox().QueryEx(this, DbText("Image file too large! ") + "\r\n" + DbText(" Maximum size allowed 16MB"),
                        DbText("Warning!"), DialogBox().OKOnly(), 0, false);
    store = false;
  }
  if (store) AGGIORNACampo(dao::Value(*chosen));
  if (media) preview_->ShowRowInPreview();
}

}  // namespace tb
