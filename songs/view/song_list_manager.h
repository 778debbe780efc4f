#pragma once
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tb {

class KawButton;
class UComboBox;

// The set-list editor: the names, Stop, Melody-off and sort order of the 40 set lists and the
// names of their four key groups. Nothing is stored before Save; then the lists go to the
// song database in one transaction and the group names to the options file.
class SongListManager : public QWidget {
  Q_OBJECT
 public:
  // namesSaved: the menus and tabs that show list names take the new ones.
  explicit SongListManager(std::function<void()> namesSaved, QWidget* parent = nullptr);
  ~SongListManager() override;

  void AllStop(int g);
  void resetStop(int g);
  void allMel(int g);
  void ResetMelody(int g);
  void ResetOrder(int g);
  // False, and the window left open, when the set lists could not be written.
  bool cmdOK_Click();
  void CMDAnnulla_Click();

  std::array<QLineEdit*, 40> NameSongList{};
  std::array<QLabel*, 40> LabeTotalSong{};
  std::array<QCheckBox*, 40> CheckStop{};
  std::array<QCheckBox*, 40> CheckMelody{};
  std::array<UComboBox*, 40> ComboListOrder{};
  std::array<QLineEdit*, 5> GROUP{};  // 1 to 4
  UComboBox* ComboDefaultOrder = nullptr;
  QLabel* LabelDefaultOrder = nullptr;
  KawButton* cmdOK = nullptr;
  KawButton* CMDAnnulla = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Form_Load();
  void MakeBlock(int g);
  void SetChecks(std::array<QCheckBox*, 40>& boxes, int g, bool on);

  std::function<void()> namesSaved_;
};

}  // namespace tb
