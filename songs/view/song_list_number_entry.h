#pragma once
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;

namespace tb {

// ctrSlistNum: the song-list number entry. One or two digits, 1 to 43, open that list through
// the dispatcher it is given; it closes itself 3 seconds after the last key.
class ctrSlistNum : public QWidget {
  Q_OBJECT
 public:
  explicit ctrSlistNum(std::function<void(uint8_t)> openSongList, QWidget* parent = nullptr);

  // Windows virtual-key codes: 48 to 57 and 96 to 105 digits, 13 Enter, 27 Esc.
  void UserControl_KeyDown(int keyCode);
  void Timer1_Timer();

  QLabel* Label1 = nullptr;
  QLabel* TextList = nullptr;
  QTimer Timer1;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The typed number when it is a list the entry opens (1 to 43), else 0.
  uint8_t ValidNumber() const;
  // Hides the entry; openTyped: the hiding opens the typed list (the time-out's close).
  void Close(bool openTyped);

  std::function<void(uint8_t)> openSongList_;
};

}  // namespace tb
