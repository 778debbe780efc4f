/*
 * Creates the events editor's controls, places them at fixed pixel positions and connects their
 * signals to the handlers. The builders run once, from the constructor, and BuildCommonMidi
 * depends on the frame and button that BuildEntryArea makes. The controls are children of the form
 * or of one of its frames, so Qt deletes them with the window. Transport buttons go through the
 * hooks given by the main window, apart from Stop, and a change of the current grid cell carries
 * that row's cells into the entry fields.
 */
#include "editor/view/form_events.h"

#include <QHeaderView>

#include "core/interface_texts.h"
#include "midi/play_stop.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Label(QWidget* parent, const QString& text, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

QLineEdit* Field(QWidget* parent, QRect at) {
  auto* f = new QLineEdit(parent);
  f->setGeometry(at);
  return f;
}

}  // namespace

KawButton* FormEvents::Button(QWidget* parent, const char* caption, const char* tip, QRect at) {
  auto* b = new KawButton(QString::fromLatin1(caption), parent);
  b->setGeometry(at);
  if (tip) b->setToolTip(QString::fromLatin1(tip));
  return b;
}

void FormEvents::BuildTransport() {
  auto* frame = new QFrame(this);
  frame->setGeometry(0, 0, 900, 40);
  CheckRealtime = new QCheckBox(QStringLiteral("Realtime Events (TEST MODE)"), frame);
  CheckRealtime->setGeometry(8, 10, 200, 20);
  // The clicked signal comes from the user's action and not from setChecked, so a change made in
  // code takes effect at the next Form_Activate, which copies the box again.
  connect(CheckRealtime, &QCheckBox::clicked, this, [this] { SongEvents().RealtimeEventsTest = CheckRealtime->isChecked(); });
  vbkPlay = Button(frame, ">", "Play", {216, 8, 32, 24});
  vbkPause = Button(frame, "||", "Pause / Play", {252, 8, 32, 24});
  vbkRw = Button(frame, "<<", "Rewind", {288, 8, 32, 24});
  vbkSTOP = Button(frame, "[]", "Stop", {324, 8, 32, 24});
  vbkFF = Button(frame, ">>", "Forward", {360, 8, 32, 24});
  // Takes a pointer to a member of FormEventsHooks, so the function is looked up in hooks_ at the
  // click; a hook left empty makes the button do nothing.
  const auto hook = [this](KawButton* b, std::function<void()> FormEventsHooks::*fn) {
    connect(b, &KawButton::Click, this, [this, fn] {
      if (hooks_.*fn) (hooks_.*fn)();
    });
  };
  hook(vbkPlay, &FormEventsHooks::play);
  hook(vbkPause, &FormEventsHooks::pauseResume);
  hook(vbkRw, &FormEventsHooks::rewind);
  hook(vbkFF, &FormEventsHooks::forward);
  connect(vbkSTOP, &KawButton::Click, this, [] { StopSong(); });
  LabelCurrent[0] = Label(frame, QStringLiteral("000000"), {404, 12, 70, 16});
  LabelCurrent[1] = Label(frame, {}, {478, 12, 90, 16});
  LabelTitle = Label(frame, QStringLiteral("No song Loaded"), {572, 10, 320, 20});
  RSTimer1 = new QTimer(this);
  RSTimer1->setInterval(100);
  connect(RSTimer1, &QTimer::timeout, this, &FormEvents::RSTimer1_Timer);
}

void FormEvents::BuildGrid() {
  Grid1 = new QTableView(this);
  Grid1->setGeometry(8, 44, 884, 300);
  // setModel gives the view a new selection model, so the currentChanged connection below must
  // come after it.
  Grid1->setModel(&grid_);
  Grid1->verticalHeader()->hide();
  Grid1->verticalHeader()->setDefaultSectionSize(18);
  Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
  Grid1->setWordWrap(false);
  // Column widths in twips at 15 twips a pixel.
  Grid1->setColumnWidth(0, 400 / 15);
  // Integer division drops the remainder: 1200 / 15 is 80 pixels and 2000 / 15 is 133. Columns 3
  // to 6 keep the view's default width.
  Grid1->setColumnWidth(1, 1200 / 15);
  Grid1->setColumnWidth(2, 2000 / 15);
  Grid1->setColumnWidth(7, 4000 / 15);
  // The time field is locked and a half-typed time dropped before the new cell is looked at;
  // SelectRow unlocks the field again for an event row. On the end row, or with no current cell,
  // it stays locked. Model rows start at 0 below the header, hence the + 1.
  connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            Par[0]->setEnabled(false);
            TextFlex->hide();
            if (now.isValid() && grid_.IsEventRow(now.row() + 1)) SelectRow(now.row() + 1);
          });
  // A press on the cell that is already current raises no currentChanged, so this brings the time
  // field back to the row's stored time.
  connect(Grid1, &QTableView::pressed, this, [this](const QModelIndex& at) {
    if (!grid_.IsEventRow(at.row() + 1)) return;
    Par[0]->setEnabled(true);
    Par[0]->setText(Q(grid_.Row(at.row() + 1)[1]));
  });
  connect(Grid1, &QTableView::doubleClicked, this, [this] { popEditTime_Click(); });
  popGrid = new QMenu(this);
  popTest = popGrid->addAction(Q(Tx("test_event_point", "Test the event to the point")), this, &FormEvents::popTest_Click);
  popDelete = popGrid->addAction(Q(Tx("cancel_event", "Cancel the event")), this, &FormEvents::DeleteCurrentEvent);
  QMenu* edit = popGrid->addMenu(Q(Tx("edit_event", "Edit Event")));
  popEditTime = edit->addAction(QStringLiteral("Time"), this, &FormEvents::popEditTime_Click);
  popOrder = popGrid->addAction(Q(Tx("order_a_z", "Order A-> Z")), this, [this] { SortGrid(Grid1, 1); });
  // For a scroll area the signal's position is in viewport coordinates, so the viewport does the
  // mapping to the screen.
  connect(Grid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (grid_.IsEventRow(CurrentRow())) popGrid->popup(Grid1->viewport()->mapToGlobal(at));
  });
  TextFlex = new QLineEdit(this);
  TextFlex->hide();
}

void FormEvents::BuildEntryArea() {
  FrameBottom = new QFrame(this);
  FrameBottom->setGeometry(8, 350, 884, 262);
  FrameBottom->setFrameShape(QFrame::Box);
  ComboFunction = new UComboBox(FrameBottom);
  ComboFunction->setGeometry(8, 8, 230, 20);
  connect(ComboFunction, &UComboBox::Click, this, [this] { ShowEventParameterFields(ComboFunction->ListIndex()); });
  // The first five fields stand 110 pixels apart: Par[2] begins at 8 + 2 * 110 = 228 and ends at
  // 332, 6 pixels before Par[3].
  for (int i = 0; i < 5; ++i) {
    LabelCap[size_t(i)] = Label(FrameBottom, {}, {8 + i * 110, 36, 104, 16});
    Par[size_t(i)] = Field(FrameBottom, {8 + i * 110, 54, 104, 20});
  }
  LabelCap[0]->setText(QStringLiteral("TIME - Milliseconds"));
  Label(FrameBottom, QStringLiteral("Text value"), {8, 80, 200, 16});
  Par[5] = Field(FrameBottom, {8, 98, 540, 20});
  for (size_t i = 0; i < Par.size(); ++i) Par[i]->installEventFilter(this);
  Descriptor = Label(FrameBottom, {}, {8, 124, 640, 44});
  Descriptor->setWordWrap(true);
  Descriptor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ComboPort = new UComboBox(FrameBottom);
  ComboPort->setGeometry(338, 8, 210, 20);
  CmdFile = Button(FrameBottom, "..File", nullptr, {556, 98, 60, 20});
  CmdDelete = Button(FrameBottom, "X", "Remove File", {620, 98, 28, 20});
  connect(CmdFile, &KawButton::Click, this, &FormEvents::CmdFile_Click);
  // Empties the text field alone; the file it names stays on disk.
  connect(CmdDelete, &KawButton::Click, this, [this] { Par[5]->clear(); });
  CmdCommonMidi = Button(FrameBottom, "Common Msgs", "Compile midi common message", {556, 54, 92, 20});
  ButtonADD = Button(FrameBottom, "ADD", "Add event (Key:Return)", {8, 176, 80, 28});
  ButtonSet = Button(FrameBottom, "SET", "SET POINT (Key:S)", {94, 176, 80, 28});
  ButtonTestingPoint = Button(FrameBottom, "Test", nullptr, {180, 176, 80, 28});
  ButtonSave = Button(FrameBottom, "SAVE", "Save .tevn file", {266, 176, 80, 28});
  CommandDelete = Button(FrameBottom, "Delete", "Delete .tevn file", {352, 176, 80, 28});
  Exit = Button(FrameBottom, "Exit", nullptr, {796, 176, 80, 28});
  connect(ButtonADD, &KawButton::Click, this, &FormEvents::ButtonADD_Click);
  connect(ButtonSet, &KawButton::Click, this, &FormEvents::ButtonSet_Click);
  connect(ButtonTestingPoint, &KawButton::Click, this, &FormEvents::ButtonTestingPoint_Click);
  connect(ButtonSave, &KawButton::Click, this, &FormEvents::ButtonSave_Click);
  connect(CommandDelete, &KawButton::Click, this, &FormEvents::CommandDelete_Click);
  connect(Exit, &KawButton::Click, this, &QWidget::close);
  LabelFile = Label(FrameBottom, QStringLiteral("No tevn file"), {8, 212, 868, 16});
}

void FormEvents::BuildCommonMidi() {
  FrameCommonMidi = new QFrame(FrameBottom);
  // The frame spans y 30 to 170 of FrameBottom and so covers the entry fields, while ADD at y 176
  // stays within reach. For a type 1 event ButtonADD_Click looks at whether this frame is open to
  // choose which set of fields to read.
  FrameCommonMidi->setGeometry(8, 30, 660, 140);
  FrameCommonMidi->setFrameShape(QFrame::Box);
  // Without a background of its own the covered fields would show through.
  FrameCommonMidi->setAutoFillBackground(true);
  Label(FrameCommonMidi, QStringLiteral("Common midi messages"), {8, 4, 200, 16});
  ButtonCloseMcommon = Button(FrameCommonMidi, "X", "Close", {628, 4, 24, 20});
  connect(ButtonCloseMcommon, &KawButton::Click, FrameCommonMidi, &QWidget::hide);
  connect(CmdCommonMidi, &KawButton::Click, this, [this] {
    FrameCommonMidi->show();
    FrameCommonMidi->raise();
  });
  ComboMidiCommon = new UComboBox(FrameCommonMidi);
  ComboMidiCommon->setGeometry(8, 24, 260, 20);
  connect(ComboMidiCommon, &UComboBox::Click, this, &FormEvents::ComboMidiCommon_Click);
  // Heads midic[0], not Par[5]. ShowEventParameterFields rewrites LabelCap[1] to LabelCap[4], so
  // this text stays.
  LabelCap[5] = Label(FrameCommonMidi, QStringLiteral("Midi track (1-16)"), {8, 50, 100, 16});
  midic[0] = Field(FrameCommonMidi, {8, 68, 100, 20});
  for (int i = 1; i <= 4; ++i) {
    // Field i has its caption at index i - 1, which leaves LabelCommon[4] for the help text.
    LabelCommon[size_t(i - 1)] = Label(FrameCommonMidi, {}, {8 + i * 108, 50, 100, 16});
    midic[size_t(i)] = Field(FrameCommonMidi, {8 + i * 108, 68, 100, 20});
  }
  LabelCommon[4] = Label(FrameCommonMidi, {}, {8, 94, 644, 40});
  LabelCommon[4]->setWordWrap(true);
  LabelCommon[4]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const char* const starts[] = {"1", "1", "0", "0", "0"};
  for (size_t i = 0; i < midic.size(); ++i) {
    // The fields hold numbers from the start, since ComboMidiCommon_Click reads them to lay out a
    // message.
    midic[i]->setText(QString::fromLatin1(starts[i]));
    midic[i]->installEventFilter(this);
  }
  FrameCommonMidi->hide();
}

}  // namespace tb
