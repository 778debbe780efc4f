#pragma once
#include <QPushButton>
#include <QRect>

#include <array>
#include <string>

namespace tb {

// The ID-SYNCRO behind a show link, one pair of flat labels: index 1 "Show ID SYNCRO", shown
// at first, and index 0 "ID SYNCRO :" with the ID, hidden; a click on either shows the other.
using IdSyncroLabels = std::array<QPushButton*, 2>;
IdSyncroLabels MakeIdSyncroLabels(QWidget* parent, QRect at);
void ShowIdSyncro(const IdSyncroLabels& labels, const std::string& id);
void LabelIdSyncro_Click(const IdSyncroLabels& labels, int index);

}  // namespace tb
