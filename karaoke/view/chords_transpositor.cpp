/*
 * Builds a small dark panel with a minus, a plus and an exit button around a number, and turns the
 * minus and plus clicks into shifts of one semitone. The shift lives in the current song's
 * settings, not in the panel, so the label is a copy that RefreshValue has to renew. Showing the
 * panel raises the visible flag in Ui() and reads the shift; hiding it lowers the flag and takes
 * the shift back.
 */
#include "karaoke/view/chords_transpositor.h"

#include <QLabel>

#include "controls/kaw_button.h"
#include "core/ui_state.h"
#include "karaoke/chord_transposition.h"
#include "songdb/song_settings.h"

namespace tb {
namespace {

KawButton* Button(QWidget* parent, const QString& face, const QRect& r) {
  auto* b = new KawButton(face, parent);
  b->setGeometry(r);
  return b;
}

QLabel* Label(QWidget* parent, const QString& text, const QRect& r) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(p);
  return l;
}

}  // namespace

ChordsTranspositor::ChordsTranspositor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ChordsTranspositor1"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(40, 40, 40));
  setPalette(p);
  resize(170, 56);
  Label1 = Label(this, QStringLiteral("Chord transposer"), {6, 2, 130, 18});
  ButtonExit = Button(this, QStringLiteral("x"), {146, 2, 20, 18});
  ButtonOffset[0] = Button(this, QStringLiteral("-"), {6, 24, 40, 26});
  LabelOffset = Label(this, QStringLiteral("0"), {52, 24, 66, 26});
  LabelOffset->setAlignment(Qt::AlignCenter);
  ButtonOffset[2] = Button(this, QStringLiteral("+"), {124, 24, 40, 26});
  connect(ButtonOffset[0], &KawButton::Click, this, [this] { ButtonOffset_Click(0); });
  connect(ButtonOffset[2], &KawButton::Click, this, [this] { ButtonOffset_Click(2); });
  connect(ButtonExit, &KawButton::Click, this, &ChordsTranspositor::ButtonExit_Click);
}

void ChordsTranspositor::RefreshValue() { LabelOffset->setText(QString::number(CurrentSongSettings().ChordOffset)); }

void ChordsTranspositor::ButtonOffset_Click(int index) {
  // The index carries the direction: 0 - 1 = -1 for minus, 2 - 1 = +1 for plus.
  ShiftChordTransposition(CurrentSongSettings().ChordOffset, index - 1);
  RefreshValue();
}

// Hiding is enough to undo the shift, because hideEvent goes on to UserControl_Hide.
void ChordsTranspositor::ButtonExit_Click() { hide(); }

void ChordsTranspositor::UserControl_Show() {
  Ui().ChordsTranspositorVisible = true;
  RefreshValue();
}

void ChordsTranspositor::UserControl_Hide() {
  Ui().ChordsTranspositorVisible = false;
  int32_t& offset = CurrentSongSettings().ChordOffset;
  // Asks for the opposite of the stored shift, so -3 is answered with +3. The assignment after it
  // leaves 0 in the settings whatever the call did to the offset.
  ShiftChordTransposition(offset, -offset);
  offset = 0;
}

void ChordsTranspositor::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  UserControl_Show();
}

void ChordsTranspositor::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Only a panel that was shown goes back: a hidden window takes its children out of sight
  // without hiding them.
  if (!isHidden()) return;
  UserControl_Hide();
}

}  // namespace tb
