#pragma once
#include <QObject>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace tb {

// The bottom panel's song labels: the loaded song's title, artist and author, the booked
// song's, their media types and the events mark. A click asks for the song's quick edit,
// shows its file or cancels the booked song.
class SongTitlePanel : public QObject {
  Q_OBJECT
 public:
  // A pop-up menu's choice: items numbered from 1, a separator ("") taking a number too; 0
  // when closed without one.
  using ChoiceHook = std::function<int(const QStringList& items, const std::vector<bool>& enabled)>;
  void Create(QWidget* bottom, ChoiceHook popUpChoice);
  // button: 1 left, 2 right, 4 middle.
  void LabelTitle_MouseDown(int button);
  void labelTitleNext_MouseDown(int button);
  void NextSongLine_MouseDown(int button);  // LabelInterpreter2 and LabelAuthor2
  // The loaded and the booked song's titles as shown; both lines emptied, with no song loaded
  // and STOP next.
  QString Title() const;
  QString NextTitle() const;
  void ShowNoSong();
  QLabel* LabelTitle = nullptr;
  QLabel* LabelInterpreter = nullptr;
  QLabel* LabelAuthor = nullptr;
  QLabel* labelTitleNext = nullptr;
  QLabel* LabelInterpreter2 = nullptr;
  QLabel* LabelAuthor2 = nullptr;
  // The media types of the current (0) and the next (1) song.
  std::array<QLabel*, 2> LabelType{};
  QLabel* LabelEvents = nullptr;

 signals:
  // The quick edit on a database song; keepShown: an open one keeps what it shows.
  void QuickEditRequested(int32_t songId, bool keepShown);
  void EventsLabelClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void OpenQuickEditOn(int32_t songId);
  ChoiceHook popUpChoice_;
};

}  // namespace tb
