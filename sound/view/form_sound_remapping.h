#pragma once
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>

#include <array>
#include <functional>
#include <string>

#include "controls/kaw_button.h"
#include "sound/view/easy_instrument.h"

namespace tb {

// The sound remapping window: the sounds (program and bank MSB) that replace those a song
// asks for, one page for the melodic channels and one for channel 10. The cells hold the
// edits ("-" or "program-MSB") until OK writes them into the tables and saves sremap.ini.
// A sound is picked with the window's own instrument chooser or typed; the test plays the
// current cell's sound on a single-shot timer that closing stops.
class FormSoundRemapping : public QDialog {
  Q_OBJECT
 public:
  // menu: the sound menu the chooser opens; createMainChooser has the main window make its
  // chooser when it has none yet.
  FormSoundRemapping(SoundMenuView& menu, std::function<void()> createMainChooser = {}, QWidget* parent = nullptr);
  ~FormSoundRemapping() override;

  void LoadRemapCells();
  void ShowRemapGrid();
  void SwitchPage(bool drums);
  void SelectSound(const QPoint& globalAt);
  void InsertSound();
  void ClearCell();
  void DeliverPicked();
  void Restore();
  void CmdOk_Click();
  void StartTest();
  void TestNotesOff();
  void ImportRemap();
  void ExportRemap();
  void CloseQuery();
  // The text of a cell of the current page (row 1..128, column 0 source, 1 replacement).
  std::string& Cell(int row, int column);

  QTableWidget* FlexRemap = nullptr;
  KawButton *CmdOk = nullptr, *ButtonDrumKit = nullptr, *ButtonInstrumental = nullptr, *PCTEST = nullptr,
            *ButtonReinit = nullptr, *ButtonImport = nullptr, *ButtonExport = nullptr;
  QLabel* Label37 = nullptr;
  QMenu* popRemapMenu = nullptr;
  QAction *popSelectSound = nullptr, *popInsertSound = nullptr, *popDeleteSound = nullptr, *popClose = nullptr;
  QTimer TimerWaitPicked, testNotes;
  EasyInstrument* EasyInstrument1 = nullptr;
  std::array<std::string, 128> InstrFromCells, InstrToCells, DrumFromCells, DrumToCells;
  static bool DrumPage;  // kept from one opening to the next

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadSequence();
  void PlayNextDrumNote();
  std::function<void()> createMainChooser_;
  bool testKeyHeld_ = false;
  size_t nextDrumNote_ = 0;
};

}  // namespace tb
