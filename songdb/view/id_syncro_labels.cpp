/*
 * Two flat buttons share one rectangle, and a click hides the one clicked and shows the other, so
 * that one of them is visible at a time.
 */
#include "songdb/view/id_syncro_labels.h"

namespace tb {

IdSyncroLabels MakeIdSyncroLabels(QWidget* parent, QRect at) {
  IdSyncroLabels labels{new QPushButton(QStringLiteral("ID SYNCRO :"), parent),
                        new QPushButton(QStringLiteral("Show ID SYNCRO"), parent)};
  for (int i = 0; i < 2; ++i) {
    QPushButton* l = labels[size_t(i)];
    l->setObjectName(QStringLiteral("LabelIdSyncro%1").arg(i));
    l->setFlat(true);
    l->setGeometry(at);
    l->setStyleSheet(QStringLiteral("text-align: left; border: none;"));
    // The lambda copies the array of pointers, because the local one ends with this function; with
    // the button as context, the connection ends when the button is destroyed.
    QObject::connect(l, &QPushButton::clicked, l, [labels, i] { LabelIdSyncro_Click(labels, i); });
  }
  labels[1]->setCursor(Qt::PointingHandCursor);
  labels[1]->setStyleSheet(QStringLiteral("text-align: left; border: none; color: #0000c0; text-decoration: underline;"));
  labels[0]->hide();
  return labels;
}

void ShowIdSyncro(const IdSyncroLabels& labels, const std::string& id) {
  labels[0]->setText(QStringLiteral("ID SYNCRO :") + QString::fromStdString(id));
}

void LabelIdSyncro_Click(const IdSyncroLabels& labels, int index) {
  labels[size_t(1 - index)]->show();
  labels[size_t(index)]->hide();
}

}  // namespace tb
