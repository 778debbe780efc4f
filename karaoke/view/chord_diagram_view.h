#pragma once
#include <QWidget>

#include <string>

class QPainter;

namespace tb {

// One chord shown under its name as a guitar fingering or as keys marked on a two-octave
// keyboard. It follows the chord that sounds: every chord-cell refresh of the karaoke engine
// shows the current chord of the song's chord list.
class ChordDiagramView : public QWidget {
  Q_OBJECT
 public:
  enum Kind { Guitar, Piano };
  explicit ChordDiagramView(Kind kind, QWidget* parent = nullptr);

  void ShowChord(const std::string& name);
  void FollowPlayedChord();
  const std::string& ChordName() const { return name_; }
  // The index the diagram is drawn from; -1 while the chord has no diagram.
  int DiagramIndex() const { return index_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void PaintGuitar(QPainter& p, QPoint origin) const;
  void PaintPiano(QPainter& p, QPoint origin) const;

  Kind kind_;
  std::string name_;
  int index_ = -1;
};

}  // namespace tb
