#pragma once
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

#include "core/numbered_kinds.h"
#include "editor/locator_edit.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace tb {

class Edit;
class KawButton;
struct EditHooks;

// The song editor's locator frame: the grid of the ten locators with its cell editor, their
// recording and steps, clearing, jumps and loops, the start and end locators, the lock, the
// save and the details window.
class EditLocatorFrame : public QObject {
 public:
  EditLocatorFrame(Edit& edit, QWidget* frame, const EditHooks& hooks);

  // The captions and the steps, at the panel's first show.
  void SetUpTexts();
  // The grid, the buttons and the sign for the song just loaded (song: a MIDI, audio or video
  // song, which has locators).
  void ShowForSong(SongKind kind, bool song);
  // The grid and the marks drawn again; not initial: the locators were changed.
  void RefreshLocatori(bool initial);
  void ShowLocatorSign();
  // The start and end labels in the colours of the song's start and end locators.
  void ShowStartAndEnd();
  int GetIndiceLocatore() const;  // the grid's selected column, 0 to 9
  int Selected() const;           // the selected locator, 1 to 10
  // The locator n selected from its mark, the grid taking the keys.
  void SelectMark(int n);
  void Rec_AT(int n);
  void RecLOCATOR();
  void VbkRec_Click();
  void LocDec_MouseDown(int index);
  void LocInc_MouseDown(int index);
  // The locator menu of a click on the score picture: record or remove a locator.
  void RecordMarkerFromMenu();

  QTableWidget* FlexLocatori = nullptr;
  QLineEdit* TextFlex = nullptr;
  std::array<KawButton*, 3> LocDec{}, LocInc{};
  KawButton *CmdDelete = nullptr, *CmdLocMT = nullptr;
  QLabel* LabelLoc = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int32_t SongEnd() const;
  QString LongPosition(int32_t position) const;
  void FlexLocatori_DblClick();
  void OpenCellEditor(const CellEntryRules& rules);
  void StoreCellEntry();
  void CloseCellEditor(bool check);
  void CmdDelete_Click();
  int MarkerMenu(const QString& title);
  void CmdJump_Click();
  void CmdLoop_Click();
  void LabelStart_Click(int index);
  void LabelEnd_Click(int index);
  void CmdLocImage_Click();

  Edit& edit_;
  const EditHooks& hooks_;
  KawButton *vbkRec = nullptr, *vbkGo = nullptr, *CmdJump = nullptr, *CmdLoop = nullptr, *CheckLockloc = nullptr,
            *CommandSAVE = nullptr, *CmdLocImage = nullptr;
  std::array<QLabel*, 11> labelStart{}, labelEnd{};
  QLabel *LabelStartLoc = nullptr, *LabelEndLoc = nullptr, *LabelMisura = nullptr;
  std::array<int32_t, 3> LocatorSteps{};
  bool ShowRawPositions = false;
  CellEntryRules cell_;
  bool cellCancelled_ = false;
  bool cellBarBeat_ = false;
  int cellRow_ = 0;
};

}  // namespace tb
