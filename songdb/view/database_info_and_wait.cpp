// The database window's info bar and wait frame.
#include "songdb/view/database_info_and_wait.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/folder_scans.h"
#include "core/http_requests.h"
#include "songdb/database_controls.h"
#include "songdb/songdb_events.h"
#include "songdb/view/database_window.h"
#include "songdb/view/database_window_part.h"

namespace tb {

using namespace dbview;

DatabaseInfoAndWait::DatabaseInfoAndWait(DataBaseW& window)
    : DatabaseWindowPart(window) {
  FrameInfo = new QFrame(&window);
  FrameInfo->setObjectName("FrameInfo");
  LabeldbTOTAL = Label(FrameInfo, "", 4, 2, 120);
  LabelShown = Label(FrameInfo, "", 128, 2, 170);
  LabelSelezionati = Label(FrameInfo, "", 302, 2, 150);
  LabelDBAdvice = Label(FrameInfo, Q(DbText("Database divided into pages!")), 456, 2, 190);
  LabelPrev = new QPushButton(Q(DbText("<<< Previous ")), FrameInfo);
  LabelPrev->setGeometry(650, 0, 100, 22);
  LabelNext = new QPushButton(Q(DbText("Next >>>")), FrameInfo);
  LabelNext->setGeometry(754, 0, 100, 22);
  LabelDBName = Label(FrameInfo, "", 860, 2, 300);
  LabelOthersInfo = Label(FrameInfo, "", 1164, 2, 220);
  for (QWidget* w : {static_cast<QWidget*>(LabelDBAdvice), static_cast<QWidget*>(LabelPrev),
                     static_cast<QWidget*>(LabelNext)}) {
    w->hide();
  }
  connect(LabelPrev, &QPushButton::clicked, this, [this] { window_.Grid().ShowPrevGridPage(); });
  connect(LabelNext, &QPushButton::clicked, this, [this] { window_.Grid().ShowNextGridPage(); });

  FrameWait = OverGridBox(&window, 300, 90);
  FrameWait->setObjectName("FrameWait");
  LabelWait = Label(FrameWait, Q(DbText("Processing ") + "\n" + DbText(" Please wait ...")), 10, 6, 280, 40);
  LabelInfoWait = Label(FrameWait, "", 10, 48, 180);
  CMDSTOP = Button(FrameWait, "STOP", 200, 56, 80);
  connect(CMDSTOP, &KawButton::Click, this, &DatabaseInfoAndWait::CMDSTOP_Click);
  Label13 = Label(FrameWait, "-", 284, 2, 12);
  Label13->installEventFilter(this);

  dbw::DatabaseGrid* g = &window.Grid();
  connect(g, &dbw::DatabaseGrid::WaitShown, this, &DatabaseInfoAndWait::ShowWait);
  connect(g, &dbw::DatabaseGrid::WaitHidden, FrameWait, &QWidget::hide);
  connect(g, &dbw::DatabaseGrid::TotalShown, this, [this](const std::string& t) { LabeldbTOTAL->setText(Q(t)); });
  connect(g, &dbw::DatabaseGrid::OthersInfoShown, this, [this](const std::string& t) { LabelOthersInfo->setText(Q(t)); });
  connect(g, &dbw::DatabaseGrid::ShownCountShown, this, [this](const std::string& t) { LabelShown->setText(Q(t)); });
  connect(g, &dbw::DatabaseGrid::SelectedCountShown, this, &DatabaseInfoAndWait::ShowSelectedCount);
  connect(g, &dbw::DatabaseGrid::PageLabelsSet, this, [this](bool advice, bool previous, bool next) {
    LabelDBAdvice->setVisible(advice);
    LabelPrev->setVisible(previous);
    LabelNext->setVisible(next);
  });
  connect(&songdb::Events(), &songdb::SongDbEvents::DatabaseNameShown, this,
          [this](const std::string& name) { LabelDBName->setText(Q(name)); });
}

void DatabaseInfoAndWait::Place(const QRect& bar) {
  FrameInfo->setGeometry(bar);
  const int w = window_.width(), h = window_.height();
  FrameWait->move(w / 2 - FrameWait->width() / 2, h / 2 - FrameWait->height() / 2 - FrameWait->height());
}

void DatabaseInfoAndWait::ShowSelectedCount(const std::string& text) { LabelSelezionati->setText(Q(text)); }

void DatabaseInfoAndWait::ShowWait(const std::string& caption) {
  ShowWaitCaption(caption);
  FrameWait->show();
  FrameWait->raise();
  FrameWait->repaint();
}

void DatabaseInfoAndWait::ShowWaitCaption(const std::string& caption) { LabelInfoWait->setText(Q(caption)); }

void DatabaseInfoAndWait::ShowWaitProgress(const std::string& text) { LabelWait->setText(Q(text)); }

void DatabaseInfoAndWait::HideWait() { FrameWait->hide(); }

void DatabaseInfoAndWait::CMDSTOP_Click() {
  ImportStopRequested = true;
  ScanStopRequested = true;
  StopRequested = true;
  ActiveDownloadId = 0;
}

bool DatabaseInfoAndWait::eventFilter(QObject* watched, QEvent* e) {
  // The minimise label of the wait frame: the window goes to the task bar.
  if (watched == Label13 && e->type() == QEvent::MouseButtonRelease) {
    window_.showMinimized();
    return true;
  }
  return false;
}

}  // namespace tb
