// The database window's in-grid editors and their write-back into the records.
#include "songdb/view/database_cell_editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/text_helpers.h"
#include "songdb/channel_mutes.h"
#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_window.h"
#include "songdb/view/database_window_part.h"

namespace tb {

using namespace dbw;
using namespace dbview;

DatabaseCellEditors::DatabaseCellEditors(DataBaseW& window)
    : DatabaseWindowPart(window) {
  TextFlex = new QLineEdit(&window);
  TextFlex->setObjectName("TextFlex");
  ListCombo = new QComboBox(&window);
  KeyCombo = new QComboBox(&window);
  connect(ListCombo, &QComboBox::activated, this, &DatabaseCellEditors::ListCombo_Commit);
  connect(KeyCombo, &QComboBox::activated, this, &DatabaseCellEditors::KeyCombo_Commit);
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

  FrameInfoFlags = OverGridBox(&window, 120, 76);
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
    StoreInEditorCell(editorCol_, dao::Value(editors_.InfoEditText));
    FrameInfoFlags->hide();
  });

  FrameMute = OverGridBox(&window, 292, 96);
  (new QLabel("Mute Ch", FrameMute))->setGeometry(4, 2, 80, 16);
  for (int i = 0; i < 16; ++i) {
    muteCh[size_t(i)] = new QCheckBox(QString::number(i + 1), FrameMute);
    muteCh[size_t(i)]->setGeometry(4 + (i % 8) * 36, 20 + (i / 8) * 22, 36, 20);
    connect(muteCh[size_t(i)], &QCheckBox::clicked, this, [this] { CmdOKMute->setFocus(); });
  }
  CmdOKMute = new QPushButton("OK", FrameMute);
  CmdOKMute->setGeometry(4, 68, 60, 22);
  connect(CmdOKMute, &QPushButton::clicked, this, &DatabaseCellEditors::CmdOKMute_Click);
  HideCellEditors();
}

void DatabaseCellEditors::FillListChooser(const std::vector<std::string>& entries) {
  ListCombo->clear();
  for (const std::string& e : entries) ListCombo->addItem(Q(e));
  ListCombo->setCurrentIndex(-1);
}

void DatabaseCellEditors::FillKeyChooser() {
  KeyCombo->clear();
  for (const std::string& e : KeyEntries()) KeyCombo->addItem(Q(e));
  KeyCombo->setCurrentIndex(-1);
}

void DatabaseCellEditors::StoreInEditorCell(int col, const dao::Value& value) {
  window_.Grid().Model().SetRow(editorRow_);
  window_.Grid().Model().SetCol(col);
  window_.AGGIORNACampo(value);
}

void DatabaseCellEditors::CmdOKMute_Click() {
  std::array<bool, 16> ticks{};
  for (size_t i = 0; i < 16; ++i) ticks[i] = muteCh[i]->isChecked();
  const DatabaseWindowState& s = window_.State();
  if (s.WholeGridSelected || !SelectionEmpty(s.SelectionList)) {
    dbw::SetMidiChannelsOff(window_.Grid(), MuteText(ticks), &window_);
    HideCellEditors();
    window_.FocusGrid();
    return;
  }
  StoreInEditorCell(kColChOff, dao::Value(MuteText(ticks)));
  HideCellEditors();
  window_.Grid().Model().Redraw(true);
}

void DatabaseCellEditors::HideCellEditors() {
  for (QWidget* w : {static_cast<QWidget*>(TextFlex), static_cast<QWidget*>(ListCombo), static_cast<QWidget*>(KeyCombo),
                     static_cast<QWidget*>(FrameMute), static_cast<QWidget*>(FrameInfoFlags)}) {
    w->hide();
  }
  if (window_.GridShown()) window_.FocusGrid();
}

void DatabaseCellEditors::HideTextEditor() { TextFlex->hide(); }

void DatabaseCellEditors::HideMutes() { FrameMute->hide(); }

bool DatabaseCellEditors::EditorKey(QObject* watched, int key) {
  if (std::find(muteCh.begin(), muteCh.end(), watched) != muteCh.end()) {
    // A key on a box closes the frame and keeps the cell as it was.
    StoreInEditorCell(kColChOff, dao::Value(window_.Grid().Model().TextMatrix(editorRow_, kColChOff)));
    HideCellEditors();
    window_.Grid().Model().Redraw(true);
    return true;
  }
  if (watched != TextFlex) return false;
  switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter:
      CommitTextEditor();
      TextFlex->hide();
      return true;
    case Qt::Key_Escape:
      editors_.EditCancelled = true;
      TextFlex->hide();
      window_.FocusGrid();
      return true;
    case Qt::Key_Down: MoveTextEditor(1); return true;
    case Qt::Key_Up: MoveTextEditor(-1); return true;
    default: return false;
  }
}

void DatabaseCellEditors::PlaceOverCell(QWidget* editor, int dx, int dy, int extraWidth, bool ownSize) {
  const QRect cell = window_.CurrentCellRect();
  const int height = ownSize ? editor->height() : cell.height();
  editor->setGeometry(cell.x() + dx, cell.y() + dy, ownSize ? editor->width() : cell.width() + extraWidth, height);
  editor->show();
  editor->raise();
}

void DatabaseCellEditors::editcell() {
  DatabaseGridModel& m = window_.Grid().Model();
  if (m.Row() <= 0 || m.Col() <= 0 || m.ColWidth(m.Col()) <= 0) return;
  editorRow_ = m.Row();
  editorCol_ = m.Col();
  const std::string type = m.TextMatrix(m.Row(), kColType);
  const EditorChoice choice = EditorForCell(m.Col(), type, m.TextMatrix(m.Row(), kColTempo));
  switch (choice.kind) {
    case CellEditor::Text:
      ShowTextCellEditor();
      window_.Preview().ShowRowInPreview();
      break;
    case CellEditor::Number:
      ShowNumberCellEditor(choice);
      if (m.Col() == kColTempo) window_.Preview().ShowRowInPreview();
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

void DatabaseCellEditors::ShowTextCellEditor() {
  editors_.EditNumericMode = false;
  editors_.EditAllowEmpty = true;
  editors_.EditCancelled = false;
  const DatabaseGridModel& m = window_.Grid().Model();
  PlaceOverCell(TextFlex, 0, 0, 0, false);
  TextFlex->setFont(window_.GridFont());
  TextFlex->setText(Q(m.TextMatrix(m.Row(), m.Col())));
  TextFlex->selectAll();
  TextFlex->setFocus();
}

void DatabaseCellEditors::ShowNumberCellEditor(const EditorChoice& choice) {
  OpenNumberEditor(editors_, choice);
  const bool numeric = editors_.EditNumericMode, allowEmpty = editors_.EditAllowEmpty;
  ShowTextCellEditor();
  editors_.EditNumericMode = numeric;
  editors_.EditAllowEmpty = allowEmpty;
}

void DatabaseCellEditors::CommitTextEditor() {
  const std::string text = ClampCellEditorValue(S(TextFlex->text()), editors_, editorCol_);
  TextFlex->setText(Q(text));
  StoreInEditorCell(editorCol_, dao::Value(text));
}

void DatabaseCellEditors::MoveTextEditor(int step) {
  CommitTextEditor();
  DatabaseGridModel& m = window_.Grid().Model();
  const int row = editorRow_ + step;
  if (row >= 1 && row < m.Rows()) m.SetRow(row);
  // A row whose type has no editor for the column closes the editor instead.
  TextFlex->hide();
  editcell();
}

void DatabaseCellEditors::ListCombo_Commit() {
  const int entry = ListCombo->currentIndex();
  if (entry < 0) return;
  if (entry == 9) {
    DialogBox().QueryEx(&window_, DbText("List F10 is reserved. ") + "\r\n" + DbText(" Choose another list"),
                        DbText("Warning!"), DialogBox().OKOnly(), 0, false);
    ListCombo->hide();
    return;
  }
  StoreInEditorCell(editorCol_, dao::Value(entry + 1));
}

void DatabaseCellEditors::KeyCombo_Commit() {
  StoreInEditorCell(editorCol_, dao::Value(S(KeyCombo->currentText()).substr(0, 4)));
}

void DatabaseCellEditors::CanaliMuti(bool center) {
  DatabaseGridModel& m = window_.Grid().Model();
  editorRow_ = m.Row();
  m.SetCol(kColChOff);
  const std::array<bool, 16> ticks = MuteTicks(m.TextMatrix(m.Row(), kColChOff));
  for (size_t i = 0; i < 16; ++i) muteCh[i]->setChecked(ticks[i]);
  if (center) ShowInMiddle(FrameMute, window_);
  else PlaceOverCell(FrameMute, 0, -2, 0, true);
}

void DatabaseCellEditors::ChooseLinkedFile(bool media) {
  DatabaseGridModel& m = window_.Grid().Model();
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
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(&window_, "", filter);
  if (!chosen || chosen->empty()) return;
  const std::string end = UpperLastThree(*chosen);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(*chosen, ec);
  bool store = true;
  if (!media) {
    if (end == "TXT" && (ec || size >= 65535)) {
      DialogBox().QueryEx(&window_, DbText("Too long text file! ") + "\r\n" + DbText(" Maximum size 65535 characters"),
                          DbText("Warning!"), DialogBox().OKOnly(), 0, false);
      store = false;
    }
  } else if (end == "MID" || end == "KAR") {
    store = !OneOf(type, {"MID", "KAR"});  // a MIDI record never links a MIDI file
  } else if (!OneOf(end, {"MPG", "AVI", "FLV", "MP4", "WMV", "MP3", "WAV", "WMA", "PDF"}) &&
             (ec || size > 16u * 1024 * 1024)) {
    DialogBox().QueryEx(&window_, DbText("Image file too large! ") + "\r\n" + DbText(" Maximum size allowed 16MB"),
                        DbText("Warning!"), DialogBox().OKOnly(), 0, false);
    store = false;
  }
  if (store) window_.AGGIORNACampo(dao::Value(*chosen));
  if (media) window_.Preview().ShowRowInPreview();
}

}  // namespace tb
