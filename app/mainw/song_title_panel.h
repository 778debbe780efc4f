#pragma once
#include <QColor>
#include <QObject>
#include <QString>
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
  // What the song loaders colour: the titles; a media type label (index 0 or 1) with its
  // text, its ground (none when negative) and its colour; the events label shown or not; the
  // large titles of the high-contrast time line.
  void SetTitleColour(int32_t bgr);
  void SetNextTitleColour(int32_t bgr);
  void SetTypeLabel(int index, const QString& text, int32_t ground, int32_t fore);
  // The booked song's type shows "-": none is booked.
  void ShowNoNextType();
  void ShowEventsLabel(bool shown);
  void ShowLarge();
  // The titles on the song list's ground, the playing one in the list's colour of orphan
  // entries.
  void ColourForList(int32_t ground, int32_t fore);
  // The titles' colours, as the DJ panel shows them.
  QColor TitleColour() const;
  QColor NextTitleColour() const;
  // The loaded and the booked song's titles as shown; both lines emptied, with no song loaded
  // and STOP next.
  QString Title() const;
  QString NextTitle() const;
  // The loaded song's author and artist as shown.
  QString Author() const;
  QString Interpreter() const;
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
