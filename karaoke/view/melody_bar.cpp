/*
 * Paints a finished melody strip unscaled and lays a one-pixel yellow cursor line over it as a
 * child widget. SetPicture fits box and line to the image's height; MoveCursor then shifts only
 * the line.
 */
#include "karaoke/view/melody_bar.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>

#include "karaoke/melody_bar.h"

namespace tb {

MelodyBar::MelodyBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MelodyBarPICALL"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  LineMelody = new QFrame(this);
  LineMelody->setObjectName(QStringLiteral("LineMelody"));
  LineMelody->setAutoFillBackground(true);
  QPalette p = LineMelody->palette();
  p.setColor(QPalette::Window, Qt::yellow);
  LineMelody->setPalette(p);
  SetPicture(QImage());
}

void MelodyBar::SetPicture(const QImage& picture) {
  picture_ = picture;
  // Without a picture the box stays 25 pixels high and paints black.
  resize(kMelodyBarWidth, picture.isNull() ? 25 : picture.height());
  LineMelody->setGeometry(LineMelody->x(), 0, 1, height());
  update();
}

void MelodyBar::MoveCursor(int x) {
  if (LineMelody->x() != x) LineMelody->move(x, 0);
}

void MelodyBar::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), Qt::black);
  if (!picture_.isNull()) p.drawImage(e->rect().topLeft(), picture_, e->rect());
}

}  // namespace tb
