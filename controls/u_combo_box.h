#pragma once
#include <QFont>
#include <QWidget>

#include <cstdint>

#include "slider/property_bag.h"

class QAbstractItemView;
class QComboBox;
class QLabel;

namespace tb {

// The program's own drop-down choice control: a flat rounded face in the program's dark
// colours with the chosen text and a small arrow. An ordinary combo box inside it, kept out of
// sight, holds the items and gives the drop-down list and the keyboard.
class UComboBox : public QWidget {
  Q_OBJECT
 public:
  explicit UComboBox(QWidget* parent = nullptr);

  // The chosen index, -1 for none. Setting an index at or beyond the item count is ignored;
  // any other value selects as a user's choice does, Click included.
  int32_t ListIndex() const;
  void setListIndex(int32_t v);
  QString Text() const;
  void setText(const QString& text);
  uint32_t foreColor() const { return foreColor_; }
  void setforeColor(uint32_t c);
  uint32_t BackColor() const { return backColor_; }
  void setBackColor(uint32_t c);
  uint32_t focusColor() const { return focusColor_; }
  void setfocusColor(uint32_t c);
  // The item font; of the font given, only its family, bold flag and size are taken.
  QFont Font() const;
  void setFont(const QFont& font);
  // Whether the keyboard moves into the list when it opens.
  bool CanFocus() const { return canFocus_; }
  void setCanFocus(bool on);
  // 1: the host measures the control in pixels. Qt hosts always do, so the layout is the same
  // either way; the value is kept and saved for the windows that set it.
  int32_t ScaleMode() const { return scaleMode_; }
  void setScaleMode(int32_t v);

  // An empty text adds nothing; item data 0 is not attached.
  void AddItem(const QString& item, int32_t itemData = 0);
  // Around a bulk filling, so that the list is not redrawn per item.
  void RedrawStop();
  void RedrawOn();
  void CLEAR();
  int ListCount() const;
  void list(int index, const QString& text);
  bool isDropped() const;

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // The colour the face is filled with now: BackColor, or a focus colour while focused.
  uint32_t FaceColour() const { return faceColour_; }

  QLabel* TextLabel = nullptr;
  QLabel* ArrowPicture = nullptr;
  QComboBox* InnerList = nullptr;

 signals:
  void Click();
  void Change();
  void DropDown();
  // The character typed, as its code; a handler that sets it to 0 swallows it.
  void KeyPress(int16_t& KeyAscii);
  // The key as Qt names it (Qt::Key) and the modifiers as 1 Shift, 2 Ctrl, 4 Alt; a handler
  // that sets the key to 0 swallows it.
  void KeyDown(int& KeyCode, int16_t& Shift);
  // A property changed through its set, so that a designer saves it.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void OpenList();
  QAbstractItemView* Popup();
  void ListTakesFont();
  void InnerList_Click();
  // A key going down in the inner list or its open list; true when it is swallowed.
  bool InnerList_KeyDown(QKeyEvent* e, bool listOpen);
  // Back to the entry chosen when the list opened or the control was shown.
  void RestoreSavedIndex(bool listOpen);
  void SetFace(uint32_t c);

  uint32_t foreColor_ = 0xF9FFFF;
  uint32_t backColor_ = 0x242424;
  uint32_t focusColor_ = 0x000080;
  uint32_t faceColour_ = 0x242424;
  bool canFocus_ = false;
  int32_t scaleMode_ = 0;
  int savedIndex_ = -1;
  QAbstractItemView* popup_ = nullptr;  // the inner list's drop-down view, once made
  QFont itemFont_;
};

}  // namespace tb
