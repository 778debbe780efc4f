#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QComboBox;
class QFrame;

namespace tb {

class KawButton;
class UComboBox;

// What the quick edit needs of the main window, given by it when it opens the window.
struct QEditHooks {
  std::function<void(uint8_t)> openSongList;  // Mainw.OpenSongList
  std::function<bool()> gridVisible;          // the song grid is shown
  std::function<void(const std::string&)> showFileInExplorer;
};

// Quick edit of one song: the Songs row whose ID the opener left in QuickEditSongId, or
// the booking-list entry under the grid's cell while the grid shows the booking list.
class QEdit : public QWidget {
  Q_OBJECT
 public:
  explicit QEdit(QEditHooks hooks, QWidget* parent = nullptr);
  ~QEdit() override;

  void Form_Load();
  void Form_Activate();
  void LoadSongRecord(int64_t id);
  // Gives false when it refuses the reserved list: nothing is written then.
  bool SaveQuickEdit(uint8_t& list, int32_t& col, int32_t& row, int32_t& firstCol);
  void RefreshSongGridAndClose(uint8_t list, int32_t col, int32_t row, int32_t firstCol);

  void cmdOK_Click();
  void cmdDuplica_Click();
  void BtYes_Click();
  void ButtonSelFile_Click(int index);
  void CmdDelete_Click(int index);
  void ImageFav_DblClick();
  void Imagekar_DblClick();
  void TextF10Key_Validate();

  bool RecordLoaded() const { return recordLoaded_; }
  bool SongFileChosen() const { return fileChosen_; }

  QLabel* LabelID = nullptr;
  QLineEdit* TextTitle = nullptr;
  QLineEdit* TextInterpreter = nullptr;
  QLineEdit* TextAuthor = nullptr;
  QLineEdit* TextGenre = nullptr;
  QLineEdit* TextF10Key = nullptr;
  UComboBox* ComboSongList = nullptr;
  QComboBox* KeyCombo = nullptr;  // any typed text of up to four characters
  QLabel* LabelFile = nullptr;
  std::array<QLabel*, 2> LabelExfile{};
  QLabel* Imagekar = nullptr;
  QLabel* ImageFav = nullptr;
  QLabel* LabelMp3Plus = nullptr;
  QLabel* LabelDuration = nullptr;
  QLabel* LabelDbSettings = nullptr;
  QLabel* LabelArtistCaption = nullptr;
  QLabel* LabelAuthorCaption = nullptr;
  QFrame* FrameDel = nullptr;
  QLabel* LabelMsg = nullptr;
  KawButton *CmdOk = nullptr, *cmdMove = nullptr, *cmdDuplica = nullptr, *CommandDel = nullptr;
  KawButton *BtYes = nullptr, *BtNo = nullptr, *CmdShell = nullptr, *CMDspostaEsc = nullptr;
  std::array<KawButton*, 3> ButtonSelFile{};
  std::array<KawButton*, 2> CmdDelete{};

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Build();
  void ShowMarks();
  bool F10Mode() const;
  int32_t ShownListPosition() const;  // 1 to 40; 0 none
  void CloseWindow();

  QEditHooks hooks_;
  bool recordLoaded_ = false, fileChosen_ = false;
  bool karaoke_ = false, favourite_ = false, mp3Plus_ = false;
  int32_t f10Index_ = 0;
};

}  // namespace tb
