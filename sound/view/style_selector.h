#pragma once
#include <QMenu>
#include <QWidget>

#include <array>

#include "controls/kaw_button.h"

namespace tb {

// The twelve style groups, from which the user picks the style that replaces the drums of
// the current MIDI song, or goes back to the song's own drums. In selection-only mode (the
// song-events window's) a choice is only recorded, for a style event.
class StyleSelector : public QWidget {
  Q_OBJECT
 public:
  explicit StyleSelector(QWidget* parent = nullptr);
  void SET_SELECTION_ONLY() { selectionOnly_ = true; }
  // The group's menu filled; false (nothing happens) unless a MIDI song is loaded.
  bool FillStyleMenu(int group);
  void popSty_Click(int index);
  void StyleOriginal_Click();

  std::array<KawButton*, 12> Style{};
  QMenu* popStyles = nullptr;
  std::array<QAction*, 48> popSty{};
  KawButton* StyleOriginal = nullptr;
  KawButton* ButtonExit = nullptr;

 signals:
  void Hidden();  // raised whenever the selector is hidden

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  int menuGroup_ = 0;
  bool selectionOnly_ = false;
};

}  // namespace tb
