#pragma once
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QTimer;

namespace tb {

class KawButton;

// The piano keyboard the keyboard view draws: 88 keys, A0 to C8, each lit or not.
class PianoKeyboard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLowestKey = 21, kHighestKey = 108;
  explicit PianoKeyboard(QWidget* parent = nullptr);
  // state 127 lights the key of note 0..127, 0 puts it out; other notes are not shown.
  void SetKey(int note, int16_t state);
  bool Lit(int note) const { return note >= 0 && note < 128 && lit_[size_t(note)]; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::array<bool, 128> lit_{};
};

// "Tamboro Piano": lights the keys of the notes sounding on the chosen channels, 50 times a
// second. The window owns its keyboard; closing the window frees both.
class FormKeyboard : public QWidget {
  Q_OBJECT
 public:
  explicit FormKeyboard(QWidget* parent = nullptr);

  std::array<KawButton*, 16> BtrCheck{};
  std::array<QLabel*, 2> Label4{};
  PianoKeyboard* Keyboard() const { return keyboard_; }
  const std::array<int16_t, 128>& KeyStates() const { return keyStates_; }
  bool TimerRunning() const;

  void BtrCheck_MouseDown(int index, int button);
  // One tick of the refresh: the keys of the chosen channels' sounding notes.
  void TimerPiano_Timer();

 signals:
  void Unloaded();  // the menu item "Piano Key" loses its check mark

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void ComputeKeyStates();

  QTimer* TimerPiano = nullptr;
  PianoKeyboard* keyboard_ = nullptr;
  QRect PicturePiano{1, 17, 553, 87};
  std::array<int16_t, 128> keyStates_{};
  bool buttonsSynced_ = false;
};

}  // namespace tb
