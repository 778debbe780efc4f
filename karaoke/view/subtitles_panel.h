#pragma once
#include <QFont>
#include <QFrame>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>

#include "controls/options_dialogs.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tb {

class CustomSlider;

// The subtitle bar's font, shared with the audience window for the whole run.
QFont& ScrollBarFont();
// Set while the subtitle text box has the keyboard: digit keys are typed, not
// commands.
bool SubtitleTextHasFocus();

// The floating panel on the main window with which the performer types the
// message that runs along the audience window's bottom edge, and picks its
// font, colours and speed.
class ctrSottotitoli : public QFrame {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void()> focusMainWindow;  // the keyboard back to the main window
    std::function<void()> toggleMonitor;    // the audience window's menu entry
  };
  ctrSottotitoli(QWidget* mainWindow, Hooks hooks, OptionsDialogs dialogs = DefaultOptionsDialogs());
  ~ctrSottotitoli() override;
  // The panel that lives on the main window, if any.
  static ctrSottotitoli* Instance();

  // The bar on the audience window from the settings: on unless hide.
  void SHOW_SUBTITLE(bool hide);
  // The menu entry: shows the panel, or hides it when shown.
  void popSubtitle_Click();

  void ButtonSubEnable_MouseDown();
  void CmdRfsh_Click();
  void CmbSubFore_Click();
  void CmdSubCol_Click();
  void cmdFont_Click();
  void Labelminimize_Click();
  void LabelMaximize_Click();
  void LabelTitle_DblClick();
  void RSTimer1_Timer();

  QLabel* LabelTitle = nullptr;
  QLabel* LabelClose = nullptr;
  QLabel* Labelminimize = nullptr;
  QLabel* LabelMaximize = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* ButtonSubEnable = nullptr;
  QPushButton* CmdRfsh = nullptr;
  QPushButton* ButtonKarMon = nullptr;
  CustomSlider* sldspd = nullptr;
  QPushButton* cmdFont = nullptr;
  QPushButton* CmbSubFore = nullptr;
  QPushButton* CmdSubCol = nullptr;
  QLabel* SubFore = nullptr;
  QLabel* SubColor = nullptr;
  QTimer RSTimer1;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString TypedText() const;
  void Refresh();  // the typed text to the bar, as it stands
  void SendToBar(QString text, bool show);
  void ColourSwatches();
  void SetEnableCaption(bool on);
  void PickColour(int32_t& setting);
  void FocusMainWindow();

  Hooks hooks_;
  OptionsDialogs dialogs_;
  bool homeKnown_ = false;
  QPoint home_;
  QPoint dragCursor_, dragStart_;
};

}  // namespace tb
