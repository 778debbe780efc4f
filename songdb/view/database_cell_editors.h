#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/dao/dao_value.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/view/database_part.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tb {

class DataBaseW;

// The database window's editors over the grid's current cell: the text box, the set-list and
// key choosers, the karaoke and favourite ticks and the sixteen channel mutes. Each opens
// for the cell's column and the row's type and writes its value into the record.
class DatabaseCellEditors : public DatabaseWindowPart {
 public:
  explicit DatabaseCellEditors(DataBaseW& window);

  // The set lists' names in the set-list chooser, the keys in the key chooser.
  void FillListChooser(const std::vector<std::string>& entries);
  void FillKeyChooser();
  // The editor of the current cell opened over it, if the cell has one.
  void editcell();
  void HideCellEditors();
  void HideTextEditor();
  void HideMutes();
  // The channel mutes of the current row, over its cell or in the middle of the window.
  void CanaliMuti(bool center);
  // A key at an editor: true when the editor took it.
  bool EditorKey(QObject* watched, int key);

  QLineEdit* TextFlex = nullptr;
  QComboBox *ListCombo = nullptr, *KeyCombo = nullptr;
  std::array<QCheckBox*, 2> InfoFlag{};
  QPushButton* CmdOKInfoFlag = nullptr;
  QFrame* FrameMute = nullptr;
  std::array<QCheckBox*, 16> muteCh{};
  QPushButton* CmdOKMute = nullptr;

 private:
  void PlaceOverCell(QWidget* editor, int dx, int dy, int extraWidth, bool ownSize);
  void ShowTextCellEditor();
  void ShowNumberCellEditor(const dbw::EditorChoice& choice);
  void CommitTextEditor();
  void MoveTextEditor(int step);
  void ChooseLinkedFile(bool media);
  void ListCombo_Commit();
  void KeyCombo_Commit();
  void CmdOKMute_Click();
  // The value written into the cell the open editor belongs to.
  void StoreInEditorCell(int col, const dao::Value& value);

  QFrame* FrameInfoFlags = nullptr;
  dbw::CellEditorState editors_;
  int editorRow_ = 0, editorCol_ = 0;  // the cell an open editor writes into
};

}  // namespace tb
