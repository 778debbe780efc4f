#pragma once
#include <functional>
#include <QAbstractTableModel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tb {

class UComboBox;

// The rows of the chord grid: name, position, "measure - part". Row 0 of the window's grid is
// its header, so window row r is entry r - 1 here.
class ChordRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using Row = std::array<QString, 3>;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void SetRows(std::vector<Row> rows);
  void SetName(int entry, const QString& name);
  const std::vector<Row>& Rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

// "Auto Chords": the chords of the loaded MIDI song found by the detector, followed while the
// song plays, corrected, thinned out and saved into the song's file as chord events.
class AutoChords : public QWidget {
  Q_OBJECT
 public:
  // What the window asks of the main window it works for.
  struct Hooks {
    std::function<QString(int channel)> channelSound;  // the mixer's sound name of channel 1..16
    std::function<void()> resetTone;
    std::function<void()> pauseResume;
  };
  explicit AutoChords(Hooks hooks, QWidget* parent = nullptr);

  void Form_Load();
  void Form_Activate();
  void Cmd_calculate_Click();
  void CmdMagic_Click();
  void CommandSAVEfile_Click();
  void CMDAnnulla_Click();
  void MSHFlexChords_Click();
  // Windows key codes: 27 Esc, 13 Enter, 38 Up, 40 Down.
  void TextFlex_KeyDown(int keyCode);
  void TextFlex_Validate();
  void vbkPlay_Click();
  void vbkPause_Click();
  void vbkSTOP_Click();
  void vbkFF_Click();
  void RWk_Click();
  void Form_KeyDown(int keyCode);
  void TimerScroll_Timer();

  // The grid's current row as the window counts it (0 the header).
  int CurrentRow() const;
  void SetCurrentRow(int row);
  int GridRows() const { return static_cast<int>(model_.Rows().size()) + 1; }
  const ChordRowsModel& Model() const { return model_; }

  QLabel* LabelFile = nullptr;
  QGroupBox* MidiFrame = nullptr;
  UComboBox* ComboMeasure = nullptr;
  std::array<QCheckBox*, 17> CheckSave{};    // channels 1 to 16
  std::array<QLabel*, 16> LabelChind{};
  std::array<QLabel*, 17> PCNG{};            // 1 to 16
  QCheckBox* CheckSimplyChords = nullptr;
  QPushButton* Cmd_calculate = nullptr;
  QPushButton *vbkPlay = nullptr, *vbkPause = nullptr, *vbkSTOP = nullptr, *vbkFF = nullptr, *RWk = nullptr;
  QTableView* MSHFlexChords = nullptr;
  QLineEdit* TextFlex = nullptr;
  QPushButton* CmdMagic = nullptr;
  QPushButton* CommandSAVEfile = nullptr;
  QPushButton* CmdAnnulla = nullptr;
  QTimer TimerScroll;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillChordGrid(int n);
  void BeginChordNameEdit();
  void StoreEdit();
  uint32_t ChannelMask() const;
  void Wind(int quarters);

  Hooks hooks_;
  ChordRowsModel model_;
};

}  // namespace tb
