#pragma once
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <array>

#include "controls/kaw_button.h"
#include "slider/custom_slider.h"

namespace tb {

// The drummer panel "Vuduruziduzu": the style player's state, the twelve style groups as
// menus and the buttons of its commands. It floats over the main window, is dragged by its
// title, collapses to it and closes; hiding it stops the player.
class CtrVudurUziduzu : public QWidget {
  Q_OBJECT
 public:
  explicit CtrVudurUziduzu(QWidget* parent = nullptr);

  void TimerInfo_Timer();
  void TimerLedOff_Timer();
  // The group's menu filled with its slots 0-47 (a free slot hidden), then popped up.
  void FillStyleMenu(int group);
  void popSty_Click(int index);
  void slddyn_Scroll(int16_t value);
  void Labelminimize_Click();
  void LabelMaximize_Click();
  void KeepPanelInsideParent();
  // The test mode's load: any MIDI file as the style, with four bars at the tempo asked for.
  void ButtonLoadStyle_Click();
  int SelectedGroup() const { return selectedGroup_; }
  int SelectedSlot() const { return selectedSlot_; }

  QLabel *LabelTitle = nullptr, *Labelminimize = nullptr, *LabelMaximize = nullptr, *LabelClose = nullptr;
  std::array<KawButton*, 12> Style{};
  QMenu* popStyles = nullptr;
  std::array<QAction*, 48> popSty{};
  KawButton *CommandStartStop = nullptr, *CommandIntro = nullptr, *CommandVar1 = nullptr, *CommandVar2 = nullptr,
            *CommandFill1 = nullptr, *CommandFill2 = nullptr, *CommandEnd = nullptr, *ButtonPerc = nullptr,
            *ButtonTlock = nullptr, *ButtonMidiSync = nullptr, *ButtonStyleSync = nullptr, *ButtonTempop = nullptr,
            *ButtonTempom = nullptr, *ButtonLoadStyle = nullptr;
  CustomSlider* slddyn = nullptr;
  QLabel *LabelDynscr = nullptr, *LabelDyn = nullptr, *LabelStyleName = nullptr, *LabelTimingInfo = nullptr,
         *LabelTempo = nullptr, *LabelInfoSt = nullptr, *Shape1 = nullptr;
  std::array<QLabel*, 14> LabelLabel{};
  QTimer *TimerInfo = nullptr, *TimerLedOff = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  KawButton* Command(const char* caption, int x, int y, void (*handler)(), bool toggle = false);
  void LightKeyHint(int code);
  void ShowButtonStates();
  void Focus();
  int selectedGroup_ = 1, selectedSlot_ = 0, menuGroup_ = 0;
  bool collapsed_ = false, firstShown_ = false, tempoUpHeld_ = false, tempoDownHeld_ = false;
  int tick_ = 0;
  QRect restore_;
  QPoint dragCursor_, dragStart_;
};

}  // namespace tb
