#pragma once
#include <QAbstractButton>
#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dialog_box.h"

class QEventLoop;
class QLabel;
class QLineEdit;
class QTimer;
class QWidget;

namespace tb {

// The box's flat button: a face colour of its own, other faces while hovered and pressed,
// and a caption whose "&" letter is drawn underlined (the box itself handles the letter).
class DialogBoxButton : public QAbstractButton {
 public:
  explicit DialogBoxButton(QWidget* parent);
  void SetBackColor(uint32_t bgr);
  uint32_t BackColor() const { return backColor_; }
  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t backColor_ = 0x242424;
  QString caption_;
};

// The one message and input box of the program. The object lives as long as the program;
// its window is made for each call and destroyed when the call returns. The flashing flag
// and the flash counter carry over from one box to the next. Sizes and positions of the
// box are kept in twips, as the layout is designed.
class DialogBoxWindow : public QObject, public DialogBoxView {
 public:
  DialogBoxWindow();
  ~DialogBoxWindow() override;

  int QueryEx(void* owner, const std::string& inText, const std::string& inTitle,
              const std::string& pipeButtons, int defaultButton, bool flashing) override;
  InputAnswer InputQueryEx(void* owner, const std::string& inText, const std::string& inTitle,
                           const std::string& inInputText, const std::string& pipeButtons,
                           int defaultButton, bool flashing) override;
  bool LastFlashing() const override { return flashing; }

  // The window while a box is shown, else nullptr; the controls below live as long as it.
  QWidget* Form() const { return form_.get(); }
  QLabel* LabelTitle = nullptr;
  QLabel* LabelMessage = nullptr;
  QLineEdit* TextMessage = nullptr;
  std::vector<DialogBoxButton*> DButton;
  QTimer* Timer1 = nullptr;

  void SetCurrentButton(int n);
  void ArrangeButtons();
  void DButton_Click(int index);
  void Timer1_Timer();

  // Box state, readable by the windows' tests.
  int result = 0;
  int currentButton = 1;
  int designHeight = 1230;
  int buttonCount = 0;
  std::vector<int> acceleratorCodes;  // upper-cased letter after the first "&", 0 for none
  bool flashing = false;
  int flashCounter = 0;
  uint32_t backColor = 0x373328;
  int boxLeft = 0, boxTop = 0, boxWidth = 5550, boxHeight = 1230;  // twips

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The common worker of both query forms; the chosen button, -1 when a box is shown.
  int ShowBox(void* owner, const std::string& inText, const std::string& pipeButtons,
              const std::string& inTitle, int defaultButton, bool input,
              const std::string& inInputText, std::string* typed);
  void CreateForm();
  void DestroyForm();
  void CloseBox();
  void SetBoxSize(int widthTwips, int heightTwips);
  void SizeMessageLabel();
  void ApplyBackColor();
  bool FormKeyDown(int key, bool autoRepeat);
  void NextButton();
  void PreviousButton();

  std::unique_ptr<QWidget> form_;
  QEventLoop* loop_ = nullptr;
  bool closed_ = false;
  bool inputShown_ = false;
  int messageWidthPx_ = 0;  // the width the wrapped message takes, past its label if need be
  bool dragging_ = false;
  QPoint dragCursor_;  // screen pixels
  int dragLeft_ = 0, dragTop_ = 0;  // twips
};

}  // namespace tb
