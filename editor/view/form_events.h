#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "editor/song_event_entry.h"
#include "editor/view/events_grid.h"

namespace tb {

// What the events editor asks of the main window: its transport, its title label, the next
// song shown as "STOP", and a style selector in selection-only mode that calls hidden
// whenever it hides. The crossfade presets' names go into the fade and mix help lines.
struct FormEventsHooks {
  std::function<void()> play, pauseResume, rewind, forward, nextSongStop;
  std::function<const QLabel*()> titleLabel;
  std::function<QWidget*(QWidget* parent, std::function<void()> hidden)> styleSelector;
  std::array<std::string, 5> mixPresetNames;
};

// "Events Editor": the loaded song's events in a grid, entered and changed in the fields
// below it, tested against the running song, saved beside the song.
class FormEvents : public QWidget {
  Q_OBJECT
 public:
  explicit FormEvents(FormEventsHooks hooks, QWidget* parent = nullptr);
  ~FormEvents() override;

  EventsGrid& Grid() { return grid_; }
  static void SortGrid(QTableView* grid, int column);

  QTableView* Grid1 = nullptr;
  UComboBox* ComboFunction = nullptr;
  std::array<QLineEdit*, 6> Par{};
  std::array<QLabel*, 6> LabelCap{};
  QLabel* Descriptor = nullptr;
  UComboBox* ComboPort = nullptr;
  QWidget* StyleSelector1 = nullptr;
  KawButton* CmdFile = nullptr;
  KawButton* CmdDelete = nullptr;
  KawButton* CmdCommonMidi = nullptr;
  QFrame* FrameCommonMidi = nullptr;
  UComboBox* ComboMidiCommon = nullptr;
  std::array<QLineEdit*, 5> midic{};
  std::array<QLabel*, 5> LabelCommon{};
  KawButton* ButtonCloseMcommon = nullptr;
  KawButton* ButtonADD = nullptr;
  KawButton* ButtonSet = nullptr;
  KawButton* ButtonTestingPoint = nullptr;
  KawButton* ButtonSave = nullptr;
  KawButton* CommandDelete = nullptr;
  KawButton* Exit = nullptr;
  QLabel* LabelFile = nullptr;
  QCheckBox* CheckRealtime = nullptr;
  KawButton* vbkPlay = nullptr;
  KawButton* vbkPause = nullptr;
  KawButton* vbkRw = nullptr;
  KawButton* vbkSTOP = nullptr;
  KawButton* vbkFF = nullptr;
  std::array<QLabel*, 2> LabelCurrent{};
  QLabel* LabelTitle = nullptr;
  QLineEdit* TextFlex = nullptr;
  QTimer* RSTimer1 = nullptr;
  QFrame* FrameBottom = nullptr;
  QMenu* popGrid = nullptr;
  QAction* popTest = nullptr;
  QAction* popDelete = nullptr;
  QAction* popEditTime = nullptr;
  QAction* popOrder = nullptr;

  void Form_Activate();
  void ShowEventParameterFields(int typeIndex);
  void ButtonADD_Click();
  void ButtonSet_Click();
  void ButtonSave_Click();
  void CommandDelete_Click();
  void DeleteCurrentEvent();
  void ButtonTestingPoint_Click();
  void popTest_Click();
  void popEditTime_Click();
  void CmdFile_Click();
  void StyleSelector1_Hidden();
  void ComboMidiCommon_Click();
  void midic_Validate(int index);
  void Par_Validate(int index);
  void RSTimer1_Timer();
  void SelectRow(int r);
  int CurrentRow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildGrid();
  void BuildEntryArea();
  void BuildCommonMidi();
  void BuildTransport();
  void LoadEventsFile();
  void CopyGridToList();
  void TestRow(bool moveSong);
  void AddCommonMidi(int32_t t);
  void FocusTimeField();
  void TextFlex_Enter();
  int ChosenType() const { return ComboFunction->ListIndex() + 1; }
  EventFieldCheck FieldCheck() const;
  EventEntryFields EntryFields() const;
  void SetEntryFields(const EventEntryFields& fields);
  std::string EventsPath() const;
  KawButton* Button(QWidget* parent, const char* caption, const char* tip, QRect at);

  FormEventsHooks hooks_;
  EventsGrid grid_;
  std::string songEventsPath_;  // the loaded song's own events file, whatever the label shows
  bool loadFailed_ = false;  // the events file could not be read at opening
  int addedRows_ = 0;
  int lastMarkedRow_ = 0;
  QSize margins_;
  int bottomMargin_ = 0;
  QString fileFilter_;
};

}  // namespace tb
