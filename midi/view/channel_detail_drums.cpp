// The channel editor's drum editing page: up to eight drum notes of the song replaced by
// others at a percentage, the song's drum notes listed and flashed as they play.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "midi/song_model.h"
#include "midi/view/channel_detail_interface.h"
#include "midi/view/channel_detail_parts.h"
#include "platform/forms/forms.h"
#include "sound/channel_banks.h"
#include "sound/drum_edit_rows.h"
#include "songdb/drum_note_map.h"

namespace tb {

using namespace channel_detail;

namespace {

constexpr int kDrumViewWidth = 476, kDrumViewHeight = 107;

}  // namespace

// Handlers get the row number counted from 1, while the widget arrays count from 0. The note lists
// stay empty here and are filled when the page is first opened.
void ChannelDetailInterface::BuildDrumPage() {
  Frame2 = MakePage(this, QStringLiteral("Drum Editing"));
  MakeLabel(Frame2, QStringLiteral("From Note"), {6, 20, 140, 14});
  MakeLabel(Frame2, QStringLiteral("To Note"), {156, 20, 140, 14});
  MakeLabel(Frame2, QStringLiteral("% Dyn"), {312, 20, 90, 14});
  for (int i = 0; i < kDrumEditRows; ++i) {
    // Rows are 22 apart, so the third sits at y 80. row is a constant of this pass, which lets the
    // lambdas below keep it by value.
    const int y = 36 + i * 22, row = i + 1;
    DmKey[size_t(i)] = MakeLabel(Frame2, QString(), {6, y, 146, 18});
    DmKey[size_t(i)]->setFrameShape(QFrame::Panel);
    DmKey[size_t(i)]->setCursor(Qt::PointingHandCursor);
    // A QLabel has no signal for a plain click, so mouse events reach this object through the
    // filter.
    DmKey[size_t(i)]->installEventFilter(this);
    DMKeyTo[size_t(i)] = new QComboBox(Frame2);
    DMKeyTo[size_t(i)]->setGeometry(156, y, 150, 18);
    DMKeyTo[size_t(i)]->setFont(DmKey[size_t(i)]->font());
    // activated is sent for a choice by the user only, so the setCurrentIndex in RefreshDrumRows
    // does not come back as an edit.
    connect(DMKeyTo[size_t(i)], &QComboBox::activated, this, [this, row](int note) { DMKeyTo_Click(row, note); });
    DMDyn[size_t(i)] = MakeSlider(Frame2, {"", 1, 200, 100}, {312, y + 1, 100, 16}, false);
    connect(DMDyn[size_t(i)], &CustomSlider::Scroll, this, [this, row](int16_t v) { DMDyn_Scroll(row, v); });
    connect(DMDyn[size_t(i)], &CustomSlider::DblClick, this, [this, row] { DMDyn_DblClick(row); });
    PrWOld[size_t(i)] = MakeButton(Frame2, QStringLiteral("Old"), {416, y, 28, 18});
    connect(PrWOld[size_t(i)], &KawButton::Click, this, [this, row] { PrWOld_Click(row); });
    PrWNew[size_t(i)] = MakeButton(Frame2, QStringLiteral("New"), {448, y, 28, 18});
    connect(PrWNew[size_t(i)], &KawButton::Click, this, [this, row] { PrWNew_Click(row); });
  }
  ResetNote = MakeButton(Frame2, QStringLiteral("Reset"), {6, 214, 80, 18});
  connect(ResetNote, &KawButton::Click, this, &ChannelDetailInterface::ResetNote_Click);
  CmdPrev = MakeButton(Frame2, QStringLiteral("<<<"), {90, 214, 60, 18});
  connect(CmdPrev, &KawButton::Click, this, &ChannelDetailInterface::CmdPrev_Click);
  DrumView = new QLabel(Frame2);
  DrumView->setGeometry(2, 238, kDrumViewWidth, kDrumViewHeight);
  // One list serves all rows: DmKey_Click moves it over the clicked label and shows it.
  DMfromSelector = new QListWidget(Frame2);
  DMfromSelector->resize(146, 140);
  DMfromSelector->setFont(DmKey[0]->font());
  connect(DMfromSelector, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { DMfromSelector_Click(DMfromSelector->row(item)); });
  DMfromSelector->hide();
}

// Opens the page and fills the lists the first time only. The names go in by note number, so a
// list index is the note itself, and the choice handlers rely on that.
void ChannelDetailInterface::CmdDrumEdit_Click() {
  ShowPage(Frame2);
  // It may still be open from an earlier visit that ended without a choice.
  DMfromSelector->hide();
  if (!State.drumListsFilled) {
    QStringList names;
    for (int n = 0; n < 128; ++n) names << QString::fromStdString(Drums().Names[size_t(n)]);
    // Painting is off while the 128 names go in, so the widget is not redrawn for them one by one.
    DMfromSelector->setUpdatesEnabled(false);
    DMfromSelector->addItems(names);
    DMfromSelector->setUpdatesEnabled(true);
    for (QComboBox* to : DMKeyTo) {
      to->setUpdatesEnabled(false);
      to->addItems(names);
      to->setUpdatesEnabled(true);
    }
    State.drumListsFilled = true;
  }
  // Comes after the filling, so that the boxes can take their selection.
  RefreshDrumRows();
  State.songDrumNotesUsed = CollectSongDrumNotes();
}

void ChannelDetailInterface::CmdPrev_Click() { ShowPage(Frame1); }

// Makes channel 10 the selected one just for the restore, then puts the shown channel back so the
// editor's selection does not change.
void ChannelDetailInterface::RestoreDrum() {
  const uint8_t shown = SelectedChannel;
  SelectedChannel = 10;
  RestoreChannel(10);
  SelectedChannel = shown;
}

void ChannelDetailInterface::RefreshDrumRows() {
  for (int row = 1; row <= kDrumEditRows; ++row) {
    const DrumEditRow r = DrumEditRowAt(row);
    // Before the page is first opened the lists are empty and keep no selection.
    if (State.drumListsFilled) DMKeyTo[size_t(row - 1)]->setCurrentIndex(r.Target);
    // The mask keeps the index within the 128 names.
    DmKey[size_t(row - 1)]->setText(QString::fromStdString(Drums().Names[r.Source & 0x7F]));
  }
}

// Does nothing while another page is shown. The callers have stored their change in the row by
// then, so only the table and the display wait.
void ChannelDetailInterface::ApplyDrumRowsIfShown() {
  if (!OnShow(Frame2)) return;
  ApplyDrumEditTable();
  RefreshDrumRows();
}

void ChannelDetailInterface::DmKey_Click(int row) {
  if (row < 1 || row > kDrumEditRows) return;
  // The list's click reports a note but no row, so the row is kept here for DMfromSelector_Click.
  State.selectedDrumRow = static_cast<uint8_t>(row);
  QLabel* key = DmKey[size_t(row - 1)];
  DMfromSelector->move(key->pos());
  DMfromSelector->setCurrentRow(DrumEditRowAt(row).Source);
  DMfromSelector->show();
  // The list is 140 high over rows 22 apart, so it covers the widgets below its label and has to
  // lie on top of them.
  DMfromSelector->raise();
}

void ChannelDetailInterface::DMfromSelector_Click(int note) {
  DMfromSelector->hide();
  ChooseDrumFromNote(State.selectedDrumRow, note);
  ApplyDrumRowsIfShown();
}

void ChannelDetailInterface::DMKeyTo_Click(int row, int note) {
  ChooseDrumToNote(row, note);
  ApplyDrumRowsIfShown();
}

void ChannelDetailInterface::DMDyn_Scroll(int row, int value) {
  if (row < 1 || row > kDrumEditRows) return;
  CustomSlider* slider = DMDyn[size_t(row - 1)];
  slider->setToolTip(QStringLiteral("%1 %").arg(value));
  // Stores the slider's own position; value only feeds the tooltip.
  SetDrumPercent(row, slider->Pos());
  ApplyDrumEditTable();
  RefreshDrumRows();
}

void ChannelDetailInterface::DMDyn_DblClick(int row) {
  if (row < 1 || row > kDrumEditRows) return;
  // The position must be set before the call below, which stores what the slider holds and not the
  // 100 it is given.
  DMDyn[size_t(row - 1)]->setPos(100);
  DMDyn_Scroll(row, 100);
  ApplyDrumRowsIfShown();
}

void ChannelDetailInterface::PrWOld_Click(int row) {
  // A row out of range is moved to the nearest one, so 0 plays row 1, where DmKey_Click would
  // ignore it.
  const DrumEditRow r = DrumEditRowAt(std::clamp(row, 1, kDrumEditRows));
  PreviewDrumNote(r.Source, r.Dynamics);
}

void ChannelDetailInterface::PrWNew_Click(int row) {
  const DrumEditRow r = DrumEditRowAt(std::clamp(row, 1, kDrumEditRows));
  PreviewDrumNote(r.Target, r.Dynamics);
}

void ChannelDetailInterface::ResetNote_Click() {
  // Works from the song's drum notes as last collected, either when the page was opened or by the
  // timer.
  ResetDrumRows(State.songDrumNotesUsed);
  ApplyDrumEditTable();
  RefreshDrumRows();
  DMDyn[0]->setFocus();
}

void ChannelDetailInterface::CheckTimer2_Timer() {
  // Set before the page test, so the flag is also cleared on ticks where neither page is shown.
  SoundEditorOnShow() = isVisible() && OnShow(Frame3);
  if (!OnShow(Frame2)) return;
  // Collected again on each tick for a MIDI song; for other kinds the result from opening the page
  // stays.
  if (Song().SongKind == kMidiSong) State.songDrumNotesUsed = CollectSongDrumNotes();
  for (int row = 1; row <= kDrumEditRows; ++row) {
    CustomSlider* slider = DMDyn[size_t(row - 1)];
    const int percent = DrumEditRowAt(row).Dynamics;
    // Follows a percent that was changed without the slider, and leaves a slider that already
    // agrees untouched.
    if (slider->Pos() != percent) slider->setPos(percent);
  }
  DrawDrumView();
}

// Paints the whole list into an image and then gives it to the label in one go, so a half-drawn
// list is never shown. The colours come from DrumViewLines at each call, so a note can only flash
// if this runs again and again.
void ChannelDetailInterface::DrawDrumView() {
  QImage view(kDrumViewWidth, kDrumViewHeight, QImage::Format_RGB32);
  view.fill(Qt::black);
  QPainter p(&view);
  QFont f = p.font();
  f.setPixelSize(10);
  p.setFont(f);
  for (const DrumViewLine& line : DrumViewLines(State.songDrumNotesUsed)) {
    p.setPen(QColor::fromRgb(line.Rgb));
    p.drawText(QRect(line.X, line.Y, 128, 13), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(line.Name));
  }
  // Painting must be finished before the image is converted, and p itself lives on to the end of
  // the method.
  p.end();
  DrumView->setPixmap(QPixmap::fromImage(view));
}

}  // namespace tb
