#include "songs/view/song_list_number_entry.h"

#include <QKeyEvent>
#include <QLabel>

namespace tb {

ctrSlistNum::ctrSlistNum(std::function<void(uint8_t)> openSongList, QWidget* parent)
    : QWidget(parent), openSongList_(std::move(openSongList)) {
  setFocusPolicy(Qt::StrongFocus);
  resize(180, 40);
  Label1 = new QLabel("Select Songlist  (1 .. 43)", this);
  Label1->setGeometry(4, 2, 172, 16);
  TextList = new QLabel(this);
  TextList->setGeometry(4, 20, 172, 18);
  Timer1.setInterval(3000);
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &ctrSlistNum::Timer1_Timer);
  QWidget::hide();
}

uint8_t ctrSlistNum::ValidNumber() const {
  const QString digits = TextList->text();
  int value = 0;
  for (QChar c : digits) {
    value = value * 10 + c.digitValue();
    if (value > 43) return 0;  // more digits only make it larger
  }
  return value >= 1 ? uint8_t(value) : 0;
}

void ctrSlistNum::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  TextList->clear();
  Timer1.start();
  setFocus();
}

// Whatever hides the entry while it holds a valid number opens that list, once.
void ctrSlistNum::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  Timer1.stop();
  if (e->spontaneous()) return;
  const uint8_t slot = ValidNumber();
  TextList->clear();
  if (slot != 0) openSongList_(slot);
}

void ctrSlistNum::Close(bool openTyped) {
  if (!openTyped) TextList->clear();
  hide();
}

void ctrSlistNum::UserControl_KeyDown(int keyCode) {
  Timer1.stop();
  if (keyCode >= 48 && keyCode <= 57) {
    TextList->setText(TextList->text() + QChar('0' + (keyCode - 48)));
  } else if (keyCode >= 96 && keyCode <= 105) {
    TextList->setText(TextList->text() + QChar('0' + (keyCode - 96)));
  } else if (keyCode == 13) {
    Close(true);
    return;
  } else if (keyCode == 27) {
    Close(false);
    return;
  } else {
    TextList->clear();
  }
  if (TextList->text().size() >= 2 && ValidNumber() != 0) {
    Close(true);
    return;
  }
  Timer1.start();
}

void ctrSlistNum::Timer1_Timer() { Close(true); }

void ctrSlistNum::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) UserControl_KeyDown((keypad ? 96 : 48) + (key - Qt::Key_0));
  else if (key == Qt::Key_Return || key == Qt::Key_Enter) UserControl_KeyDown(13);
  else if (key == Qt::Key_Escape) UserControl_KeyDown(27);
  else UserControl_KeyDown(0);  // any other key, the modifiers included
}

}  // namespace tb
