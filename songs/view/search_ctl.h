#pragma once
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tb {

class KawButton;
class UComboBox;

// The tempo bounds of a tempo search text: "100-120" a range, "120" one tempo; a bound that
// does not fit 32 bits drops the condition (both 0).
struct TempoBounds {
  int32_t minimum = 0, maximum = 0;
  bool operator==(const TempoBounds&) const = default;
};
TempoBounds SearchTempoBounds(std::string_view text);

// What the search panel needs of the main window that holds it.
struct SearchPanelHooks {
  std::function<void(uint8_t)> openSongList;                        // Mainw.OpenSongList
  std::function<bool(const std::string&, bool altField)> findInList;  // Mainw.ricercaInlista
  std::function<void(bool busy)> setBusyPointer;                    // the hourglass on the window
  std::function<bool()> listFrameVisible;                           // FrameList
  std::function<void()> panelHidden;                                // Mainw.Evaluate_movePadWindow
};

// SearchCtl: the search panel beside the song grid. It searches the shown list or refills the
// grid from the song database through the set-list filler, one criterion at a time.
class SearchCtl : public QWidget {
  Q_OBJECT
 public:
  // The buttons in the order of the Search methods.
  enum Method : uint8_t { kAll, kInList, kInterpreter, kAuthor, kTitle, kId, kTempo, kGenre, kFavourite, kMethods };
  static constexpr int kHeight = 38;  // pixels

  explicit SearchCtl(SearchPanelHooks hooks, QWidget* parent = nullptr);

  uint8_t SongList() const { return songList_; }
  void setSongList(uint8_t SONGLISTREF);
  void Search(uint8_t Method);
  bool Active() const { return active_; }
  void NO_RESULT();

  void Timer1_Timer();
  void CheckAllDB_MouseUp();

  QGroupBox* FrameSearch = nullptr;
  QLineEdit* Text1 = nullptr;
  UComboBox* ComboType = nullptr;
  QCheckBox* CheckAllDB = nullptr;
  std::array<KawButton*, kMethods> Buttons{};  // CmdTitle is Buttons[kInList]
  QLabel* labelStitle = nullptr;
  QLabel* LabelText = nullptr;
  QLabel* LabelTotalSong = nullptr;
  QLabel* LabelTot = nullptr;
  QLabel* LabelNoMatch = nullptr;
  QLabel* LabelWhereSong = nullptr;
  QLabel* Image1 = nullptr;
  QTimer Timer1;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void DatabaseSearch(Method method);
  void BookedGenreSearch();
  void FindInList();
  void ShowCounter(int32_t found);
  void SetText1Colours(bool focused);

  SearchPanelHooks hooks_;
  uint8_t songList_ = 0;
  int32_t totalCount_ = 0;
  bool active_ = false;
  bool checkReleasedByMouse_ = false;  // only a mouse button's release acts on CheckAllDB
  std::array<std::string, 4> typeFilters_;
};

}  // namespace tb
