#pragma once
#include <array>
#include <string>
#include <vector>

#include "songdb/view/database_part.h"
#include "songdb/vpl_playlist.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace tb {

class DataBaseW;
class KawButton;
class UComboBox;

// The database window's frames over the grid that take the chosen records somewhere: moved or
// copied into another set list, a karaoke player's playlist taken into one, and a text of their
// file paths replaced. While one is open the grid waits.
class DatabaseListFrames : public DatabaseWindowPart {
 public:
  explicit DatabaseListFrames(DataBaseW& window);

  // The set lists' names in both choosers.
  void FillListChoosers(const std::vector<std::string>& entries);
  // Each open frame closed as its cancel button closes it.
  void CloseOpenFrames();

  // The frames that move or copy the chosen records into another set list.
  void Framespostainlista();
  void F_Copiainlista();
  // Reads a karaoke player's playlist (.vpl); the copy frame then takes it into a list.
  void ImportVpl();
  bool PlaylistImportPending = false;
  // The frame that replaces a text inside the chosen records' file paths.
  void CmdReplacePerc_Click();

  QFrame *FrameLISTA = nullptr, *FrameCopyList = nullptr, *FrameReplacePerc = nullptr;
  UComboBox *ListCombo2 = nullptr, *ListCombo3 = nullptr;
  KawButton *CMDSpostaOK = nullptr, *Command4 = nullptr;
  std::array<QLabel*, 2> LabelListTotSongs{};
  QLineEdit *TextOld = nullptr, *TextNewP = nullptr;
  KawButton *ButtonBrowse = nullptr, *CommandReplaceOK = nullptr;

 private:
  void CMDSpostaOK_Click();
  void Command4_Click();
  void Command3_Click();
  void ButtonBrowse_Click();
  void CommandReplaceOK_Click();
  void CommandReplaceESC_Click();
  void OpenListFrame(QFrame* frame, UComboBox* combo);
  void CloseListFrame(QFrame* frame);
  // The frame in the middle of the window, a little right of it by half the grid's left edge.
  void ShowOverGrid(QFrame* frame);

  KawButton *CMDspostaEsc = nullptr, *Command3 = nullptr, *CommandReplaceESC = nullptr;
  std::vector<VplEntry> playlist_;  // the pending playlist's entries
};

}  // namespace tb
