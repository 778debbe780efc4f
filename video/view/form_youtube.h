#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tb::video {

// The result grid FlexYoutube as a model over the kept results: column 0 the picture, 1 the
// video identifier (hidden), 2 the title, 3 the description; after list matches one
// "Search more..." row.
class WebVideoResultsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // FillResultsGrid (with or without AddSearchMoreRow) and the cleared grid.
  void Fill(bool searchMoreRow);
  void Clear();
  bool IsSearchMoreRow(int row) const;
  std::string Text(int row, int column) const;

 private:
  int results_ = 0;
  bool searchMore_ = false;
};

// "YouTube Video Songs": finds web videos in the downloaded list, else at the search
// service, and plays one, books it as the next song or imports it into the song database.
class FormYoutube : public QDialog {
  Q_OBJECT
 public:
  // importHook opens the song database's import window for one link with its title and artist.
  using ImportHook = std::function<void(QWidget* over, const std::string& link, const std::string& title,
                                        const std::string& artist)>;
  FormYoutube(QWidget* owner, ImportHook importHook);
  ~FormYoutube() override;

  void SearchYoutube(bool webOnly);
  void PlayResultRow();
  void TextSong_Change();
  void CmdSearch_Click();
  void ButtonPlayLink_Click();
  void cmdPrenota_Click();
  void CmdImport_Click();
  void LabelAudio_Click();
  void LabelInfo3_Click();
  void CheckFilter_Click(int index);

  QLineEdit* TextSong = nullptr;
  QLineEdit* TextArtist = nullptr;
  QPushButton* CmdSearch = nullptr;
  QPushButton* ButtonPlayLink = nullptr;
  QPushButton* cmdPrenota = nullptr;
  QPushButton* CmdImport = nullptr;
  QRadioButton* CheckFilter[2] = {};
  QLabel* LabelTipoFiltro = nullptr;
  QLabel* LabelCurrent = nullptr;
  QLabel* LabelAudio = nullptr;
  QLabel* LabelInfo1 = nullptr;
  QLabel* LabelInfo2 = nullptr;
  QLabel* LabelInfo3 = nullptr;
  QTableView* FlexYoutube = nullptr;
  WebVideoResultsModel* Results = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int CurrentRow() const;
  void SelectRow(int row);
  void ShowRowTitle();
  void ReportPlay(const std::string& link, bool internal);
  ImportHook importHook_;
  bool activated_ = false;
};

}  // namespace tb::video
