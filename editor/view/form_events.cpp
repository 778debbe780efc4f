#include "editor/view/form_events.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>
#include <filesystem>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_event_exec.h"
#include "editor/song_event_types.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/song_events_file.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "sound/styles/style_table.h"

namespace tb {
namespace {

using dbw::LeadingNumber;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
std::string Warning() { return Tx("warning_title", "Warning!"); }
std::string Info() { return Tx("info_title", "Info"); }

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

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

FormEvents::FormEvents(FormEventsHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)) {
  setWindowTitle(QStringLiteral("Events Editor"));
  setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  resize(900, 620);
  Ui().SideWindowOpenFlag = true;  // the main window's key commands rest meanwhile
  SongEvents().List.clear();
  BuildTransport();
  BuildGrid();
  BuildEntryArea();
  BuildCommonMidi();
  for (int type = 1; type <= kSongEventTypes; ++type) ComboFunction->AddItem(Q(SongEventCaption(type)));
  ComboFunction->setListIndex(0);
  for (const char* kind : {"Sound change (pc-msb-lsb)", "Play Note", "Change Track Volume", "Change Expression Volume"}) {
    ComboMidiCommon->AddItem(QString::fromLatin1(kind));
  }
  ComboMidiCommon->setListIndex(0);
  ComboPort->AddItem(QStringLiteral("0: Default or TSE port"));
  if (Settings().allowMMout) {
    for (int n = 1; n <= MidiOutPortCount(); ++n) ComboPort->AddItem(Q(EventPortListText(MidiOutDeviceText(n))));
  }
  ComboPort->setListIndex(0);
  if (const QLabel* title = hooks_.titleLabel ? hooks_.titleLabel() : nullptr) {
    LabelTitle->setText(title->text());
    LabelTitle->setPalette(title->palette());
    LabelTitle->setAutoFillBackground(true);
  }
  const bool priority = Song().SongKind == kDocumentSong;
  LabelCap[0]->setText(priority ? QStringLiteral("Priority") : QStringLiteral("TIME - Milliseconds"));
  grid_.SetTimeHeader(priority ? QStringLiteral("Priority") : QStringLiteral("Time"));
  if (hooks_.nextSongStop) hooks_.nextSongStop();
  LoadEventsFile();
  const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
  Par[0]->setValidator(digits);
  TextFlex->setValidator(digits);
  margins_ = QSize(width() - Grid1->width(), height() - Grid1->height());
  bottomMargin_ = height() - FrameBottom->y();
  qApp->installEventFilter(this);
  RSTimer1->start();
}

FormEvents::~FormEvents() {
  qApp->removeEventFilter(this);
  SongEvents().RealtimeEventsTest = false;
  Ui().SideWindowOpenFlag = false;
}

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
  connect(CheckRealtime, &QCheckBox::clicked, this, [this] { SongEvents().RealtimeEventsTest = CheckRealtime->isChecked(); });
  vbkPlay = Button(frame, ">", "Play", {216, 8, 32, 24});
  vbkPause = Button(frame, "||", "Pause / Play", {252, 8, 32, 24});
  vbkRw = Button(frame, "<<", "Rewind", {288, 8, 32, 24});
  vbkSTOP = Button(frame, "[]", "Stop", {324, 8, 32, 24});
  vbkFF = Button(frame, ">>", "Forward", {360, 8, 32, 24});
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
  Grid1->setColumnWidth(1, 1200 / 15);
  Grid1->setColumnWidth(2, 2000 / 15);
  Grid1->setColumnWidth(7, 4000 / 15);
  connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            Par[0]->setEnabled(false);
            TextFlex->hide();
            if (now.isValid() && grid_.IsEventRow(now.row() + 1)) SelectRow(now.row() + 1);
          });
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
  FrameCommonMidi->setGeometry(8, 30, 660, 140);
  FrameCommonMidi->setFrameShape(QFrame::Box);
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
  LabelCap[5] = Label(FrameCommonMidi, QStringLiteral("Midi track (1-16)"), {8, 50, 100, 16});
  midic[0] = Field(FrameCommonMidi, {8, 68, 100, 20});
  for (int i = 1; i <= 4; ++i) {
    LabelCommon[size_t(i - 1)] = Label(FrameCommonMidi, {}, {8 + i * 108, 50, 100, 16});
    midic[size_t(i)] = Field(FrameCommonMidi, {8 + i * 108, 68, 100, 20});
  }
  LabelCommon[4] = Label(FrameCommonMidi, {}, {8, 94, 644, 40});
  LabelCommon[4]->setWordWrap(true);
  LabelCommon[4]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const char* const starts[] = {"1", "1", "0", "0", "0"};
  for (size_t i = 0; i < midic.size(); ++i) {
    midic[i]->setText(QString::fromLatin1(starts[i]));
    midic[i]->installEventFilter(this);
  }
  FrameCommonMidi->hide();
}

void FormEvents::LoadEventsFile() {
  const std::string& song = CurrentSongSlot().File;
  songEventsPath_ = song.empty() ? std::string() : song + ".tevn";
  loadFailed_ = false;
  if (!songEventsPath_.empty() && FileExists(songEventsPath_)) {
    if (!LoadSongEvents(songEventsPath_)) {
      loadFailed_ = true;
      DialogBox().QueryEx(nullptr, "elinimare il file tevn", "", "OK", 0, false);
      grid_.Fill({});
      return;
    }
  }
  grid_.Fill(SongEvents().List);
}

void FormEvents::Form_Activate() {
  const SongKind kind = Song().SongKind;
  if (kind < kMidiSong || kind > kDocumentSong) {
    DialogBox().QueryEx(this, "Format not supported", Warning(), DialogBox().OKOnly(), 0, false);
    close();
    return;
  }
  const bool exists = !songEventsPath_.empty() && FileExists(songEventsPath_);
  LabelFile->setText(exists ? Q(songEventsPath_) : QStringLiteral("No tevn file"));
  SongEvents().RealtimeEventsTest = CheckRealtime->isChecked();
  Grid1->setCurrentIndex({});
}

void FormEvents::ShowEventParameterFields(int typeIndex) {
  for (QLineEdit* p : Par) p->setEnabled(false), p->setText(QStringLiteral("0"));
  for (int i = 1; i <= 4; ++i) LabelCap[size_t(i)]->setText(QStringLiteral("-"));
  CmdFile->setEnabled(false);
  CmdDelete->setEnabled(false);
  FrameCommonMidi->hide();
  if (StyleSelector1) StyleSelector1->hide();
  CmdCommonMidi->hide();
  ComboPort->hide();
  if (typeIndex < 0 || typeIndex >= kSongEventTypes) return;
  const EventFieldSetup s = EventParameterFields(typeIndex, Song().SongKind, hooks_.mixPresetNames);
  for (size_t i = 0; i < Par.size(); ++i) {
    Par[i]->setEnabled(s.Enabled[i]);
    Par[i]->setText(Q(s.Value[i]));
  }
  for (int i = 1; i <= 4; ++i) LabelCap[size_t(i)]->setText(Q(s.Label[size_t(i)]));
  CmdFile->setEnabled(s.FileButtons);
  CmdDelete->setEnabled(s.FileButtons);
  CmdCommonMidi->setVisible(s.CommonMidiButton);
  if (s.PortList) {
    // Beside the byte fields of a message, beside the text of a SysEx.
    ComboPort->move(typeIndex == 0 ? QPoint(556, 30) : QPoint(556, 76));
    ComboPort->show();
  }
  Descriptor->setText(Q(s.Help));
  if (s.StyleSelector && hooks_.styleSelector) {
    if (!StyleSelector1) {
      StyleSelector1 = hooks_.styleSelector(this, [this] { StyleSelector1_Hidden(); });
      StyleSelector1->move(FrameBottom->x() + 556, FrameBottom->y() - StyleSelector1->height());
    }
    StyleSelector1->show();
    StyleSelector1->raise();
  }
}

EventFieldCheck FormEvents::FieldCheck() const {
  EventFieldCheck c;
  c.Kind = Song().SongKind;
  const int32_t end = EventSongEndMs(c.Kind);
  c.SongLengthMs = end < 0 ? std::numeric_limits<int32_t>::max() : end;
  c.VlcTempo = Settings().vlctempo;
  return c;
}

EventEntryFields FormEvents::EntryFields() const {
  EventEntryFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(Par[i]->text());
  return f;
}

void FormEvents::SetEntryFields(const EventEntryFields& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (Par[i]->text() != Q(fields[i])) Par[i]->setText(Q(fields[i]));
  }
}

int FormEvents::CurrentRow() const {
  const QModelIndex at = Grid1->currentIndex();
  return at.isValid() ? at.row() + 1 : 0;
}

void FormEvents::SelectRow(int r) {
  const EventRowCells& cells = grid_.Row(r);
  const int type = SongEventTypeOfCaption(cells[2]);
  if (type >= 1 && type <= kSongEventTypes) ComboFunction->setListIndex(type - 1);
  else ShowEventParameterFields(-1);
  Par[0]->setEnabled(true);
  Par[0]->setText(Q(cells[1]));
  for (size_t i = 1; i <= 5; ++i) Par[i]->setText(Q(cells[i + 2]));
  if (Settings().allowMMout) {
    const int n = int(LeadingNumber(cells[7]));
    if (n >= 0 && n < ComboPort->ListCount()) ComboPort->setListIndex(n);
  }
}

void FormEvents::FocusTimeField() {
  if (Par[0]->isEnabled()) Par[0]->setFocus();
  else Grid1->setFocus();
}

void FormEvents::SortGrid(QTableView* grid, int column) {
  auto* model = dynamic_cast<EventsGrid*>(grid->model());
  if (!model || column != 1) return;
  grid->setUpdatesEnabled(false);
  grid->setCurrentIndex(model->index(-1, column));
  model->SortByTime();
  grid->setUpdatesEnabled(true);
}

void FormEvents::ButtonADD_Click() {
  int32_t t = EventPlayTimeMs(ReadSongEventClock());
  const int type = ChosenType();
  EventEntryFields f = EntryFields();
  const EventEntryProblem problem = CheckEventEntry(type, ComboPort->ListIndex(), FieldCheck(), f);
  SetEntryFields(f);
  if (problem != EventEntryProblem::kNone) {
    DialogBox().QueryEx(this, EventEntryMessage(problem), Warning(), DialogBox().OKOnly(), 0, false);
    return;
  }
  if (type == 1 && !FrameCommonMidi->isHidden()) return AddCommonMidi(t);
  if (type == 1) f[5] = EventPortText(ComboPort->ListIndex());
  if (type == 16) f[4] = PageScrollStepText(f[4]);
  SetEntryFields(f);
  t = std::max(t, int32_t(1));
  const int r = grid_.AddAtEnd({std::to_string(addedRows_), std::to_string(t), SongEventCaption(type), f[1], f[2], f[3], f[4], f[5]});
  Grid1->scrollTo(grid_.index(r - 1, 0), QAbstractItemView::PositionAtTop);
  SortGrid(Grid1, 1);
  ++addedRows_;
  Par[0]->setText(QString::number(t));
  FocusTimeField();
}

void FormEvents::AddCommonMidi(int32_t t) {
  CommonMidiFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(midic[i]->text());
  const std::vector<CommonMidiMessage> messages = ComposeCommonMidi(ComboMidiCommon->ListIndex(), t, Settings().PCfrom1, f);
  for (size_t i = 0; i < f.size(); ++i) midic[i]->setText(Q(f[i]));
  const std::string port = EventPortText(ComboPort->ListIndex());
  Par[5]->setText(Q(port));
  for (const CommonMidiMessage& m : messages) {
    const int r = grid_.AddAtEnd({std::to_string(addedRows_), std::to_string(m.Time), SongEventCaption(1),
                                  std::to_string(m.Status), std::to_string(m.Data1), std::to_string(m.Data2), "0", port});
    Grid1->scrollTo(grid_.index(r - 1, 0), QAbstractItemView::PositionAtTop);
    ++addedRows_;
  }
  SortGrid(Grid1, 1);
  Par[0]->setText(QString::number(t));
  FocusTimeField();
}

void FormEvents::ButtonSet_Click() {
  const int r = CurrentRow();
  if (!grid_.IsEventRow(r)) return FocusTimeField();
  const int type = ChosenType();
  const EventFieldCheck check = FieldCheck();
  EventEntryFields f = EntryFields();
  ValidateEventField(0, type, check, f);
  grid_.SetCell(r, 1, f[0]);
  const EventEntryProblem problem = CheckEventEntry(type, ComboPort->ListIndex(), check, f);
  SetEntryFields(f);
  if (problem != EventEntryProblem::kNone) {
    DialogBox().QueryEx(this, EventEntryMessage(problem), Warning(), DialogBox().OKOnly(), 0, false);
    if (problem != EventEntryProblem::kPdfPart) return FocusTimeField();
  }
  grid_.SetCell(r, 2, SongEventCaption(type));
  for (int c = 3; c <= 6; ++c) grid_.SetCell(r, c, f[size_t(c - 2)]);
  if (type == 1 && Settings().allowMMout) {
    f[5] = EventPortText(ComboPort->ListIndex());
    Par[5]->setText(Q(f[5]));
  }
  grid_.SetCell(r, 7, f[5]);
  FocusTimeField();
}

void FormEvents::CopyGridToList() { SongEvents().List = grid_.Events(FieldCheck()); }

void FormEvents::ButtonSave_Click() {
  if (grid_.RowCount() < 3) {
    DialogBox().QueryEx(this, "Nothing to save!", Info(), DialogBox().OKOnly(), 0, false);
    return;
  }
  if (songEventsPath_.empty()) return;
  // A file the editor could not read would lose whatever it holds past the bad line.
  if (loadFailed_ && FileExists(songEventsPath_) &&
      DialogBox().QueryEx(this, "The events file could not be read when the editor opened: overwrite it?", Warning(),
                          DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  SortGrid(Grid1, 1);
  CopyGridToList();
  if (!SaveSongEvents(songEventsPath_)) {
    DialogBox().QueryEx(this, "Error while saving", Warning(), DialogBox().OKOnly(), 0, false);
    return;
  }
  loadFailed_ = false;
  DialogBox().QueryEx(this, "Saved in :\r\n" + songEventsPath_, Info(), DialogBox().OKOnly(), 0, false);
  LabelFile->setText(Q(songEventsPath_));
}

void FormEvents::CommandDelete_Click() {
  if (songEventsPath_.empty() || !FileExists(songEventsPath_)) return;
  if (DialogBox().QueryEx(this, Tx("delete_tevn_question", "Are you sure you want to delete the .tevn file (linked events)?"),
                          Warning(), DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  std::error_code ec;
  std::filesystem::remove(songEventsPath_, ec);
  loadFailed_ = false;
  if (DialogBox().QueryEx(this, "Exit Events", Warning(), DialogBox().YesNo(), 0, false) == 1) close();
}

void FormEvents::DeleteCurrentEvent() {
  const int r = CurrentRow();
  if (!grid_.IsEventRow(r)) return;
  if (DialogBox().QueryEx(this, Tx("delete_event_question", "Are you sure you want to delete the event?"), Warning(),
                          DialogBox().YesNo(), 0, false) == 1) {
    grid_.RemoveRow(r);
  }
}

void FormEvents::TestRow(bool moveSong) {
  const int r = CurrentRow();
  if (moveSong && grid_.IsEventRow(r)) {
    MoveSongToEventTime(ReadSongEventClock(), int32_t(std::nearbyint(LeadingNumber(grid_.Row(r)[1]))));
  }
  CopyGridToList();
  ExecuteSongEvent(r);
}

void FormEvents::popTest_Click() { TestRow(true); }

void FormEvents::ButtonTestingPoint_Click() {
  MoveSongToEventTime(ReadSongEventClock(), int32_t(std::nearbyint(LeadingNumber(S(Par[0]->text())))));
  TestRow(false);
  FocusTimeField();
}

void FormEvents::popEditTime_Click() {
  const QModelIndex at = Grid1->currentIndex();
  if (!at.isValid()) return;
  const QRect cell = Grid1->visualRect(at).translated(Grid1->viewport()->mapTo(this, QPoint(0, 0)));
  TextFlex->setGeometry(cell);
  TextFlex->setFont(Grid1->font());
  TextFlex->setText(Q(grid_.Row(at.row() + 1)[1]));
  TextFlex->show();
  TextFlex->raise();
  TextFlex->setFocus();
  TextFlex->selectAll();
}

void FormEvents::TextFlex_Enter() {
  const int r = CurrentRow();
  if (grid_.IsEventRow(r)) {
    grid_.SetCell(r, 1, EditedEventTimeText(S(TextFlex->text()), EventSongEndMs(Song().SongKind)));
  }
  TextFlex->hide();
}

void FormEvents::CmdFile_Click() {
  const std::string supported = Tx("supported_files", "Supported files");
  if (ChosenType() == 5) fileFilter_ = Q(supported + " (*.bmp;*.jpg;*.gif;*.pdf;*.txt;*.rtf)|*.bmp;*.jpg;*.gif;*.pdf;*.txt;*.rtf");
  if (ChosenType() == 8) fileFilter_ = Q(supported + " (*.mp3;*.wav)|*.mp3;*.wav");
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, "", S(fileFilter_));
  if (chosen) Par[5]->setText(Q(*chosen));
}

void FormEvents::StyleSelector1_Hidden() {
  const auto& style = CurrentSongSettings().StyleBytes;
  Par[1]->setText(QString::number(style[0]));
  Par[2]->setText(QString::number(style[1]));
  if (style[0] == 255) {
    Par[5]->setText(QStringLiteral("Original Style"));
    Par[3]->setText(QStringLiteral("0"));
  } else if (style[0] < kStyleGroups && style[1] < kStyleSlots) {
    Par[5]->setText(Q(StyleTable()[style[0]][style[1]].Name));
  }
}

void FormEvents::ComboMidiCommon_Click() {
  CommonMidiFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(midic[i]->text());
  const CommonMidiLayout l = LayOutCommonMidi(ComboMidiCommon->ListIndex(), f);
  for (size_t i = 0; i < f.size(); ++i) {
    midic[i]->setEnabled(l.Enabled[i]);
    midic[i]->setText(Q(f[i]));
  }
  for (size_t i = 0; i < l.Labels.size(); ++i) LabelCommon[i]->setText(Q(l.Labels[i]));
  LabelCommon[4]->setText(Q(l.Help));
}

void FormEvents::midic_Validate(int index) {
  CommonMidiFields f;
  for (size_t i = 0; i < f.size(); ++i) f[i] = S(midic[i]->text());
  const SongKind kind = Song().SongKind;
  LimitCommonMidiField(index, EventPlayTimeMs(ReadSongEventClock()), EventSongEndMs(kind), f);
  midic[size_t(index)]->setText(Q(f[size_t(index)]));
}

void FormEvents::Par_Validate(int index) {
  EventEntryFields f = EntryFields();
  const bool warn = ValidateEventField(index, ChosenType(), FieldCheck(), f);
  SetEntryFields(f);
  if (warn) DialogBox().QueryEx(this, EventEntryMessage(EventEntryProblem::kPdfPart), Warning(), DialogBox().OKOnly(), 0, false);
}

void FormEvents::RSTimer1_Timer() {
  const SongEventClock clock = ReadSongEventClock();
  const int32_t t = EventPlayTimeMs(clock);
  int f = 0;
  for (int r = 0; r <= grid_.RowCount() - 2; ++r) {
    const double time = r == 0 ? 0 : LeadingNumber(grid_.Row(r)[1]);
    if (time < t) {
      f = r;
      if (r > lastMarkedRow_) break;
    }
  }
  if (f != lastMarkedRow_) {
    grid_.Mark(f);
    if (CheckRealtime->isChecked() && grid_.IsEventRow(f)) {
      CopyGridToList();
      ExecuteSongEvent(f);
    }
    lastMarkedRow_ = f;
  }
  LabelCurrent[0]->setText(QString::number(t));
  if (clock.Kind == kMidiSong && Settings().mticks && clock.MsPerTick > 0) {
    LabelCurrent[1]->setText(QString::number(int64_t(std::floor(t / double(clock.MsPerTick)))) + QStringLiteral(" tick"));
  }
}

bool FormEvents::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    for (size_t i = 0; i + 1 < Par.size(); ++i) {
      if (watched == Par[i]) Par_Validate(int(i));
    }
    for (size_t i = 0; i < midic.size(); ++i) {
      if (watched == midic[i]) midic_Validate(int(i));
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this || w == this) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == TextFlex) {
    if (key->key() == Qt::Key_Escape) TextFlex->hide();
    else if (IsEnter(key->key())) TextFlex_Enter();
    else return false;
    return true;
  }
  // The window hears every key before its controls.
  keyPressEvent(key);
  return key->isAccepted();
}

void FormEvents::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (focusWidget() == Par[5]) return event->ignore();
  switch (event->key()) {
    case Qt::Key_S: ButtonSet_Click(); break;
    case Qt::Key_T: ButtonTestingPoint_Click(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!TextFlex->isHidden()) return event->ignore();
      ButtonADD_Click();
      break;
    case Qt::Key_Delete: DeleteCurrentEvent(); break;
    case Qt::Key_Space: if (hooks_.pauseResume) hooks_.pauseResume(); break;
    case Qt::Key_O: if (hooks_.play) hooks_.play(); break;
    case Qt::Key_R: if (hooks_.rewind) hooks_.rewind(); break;
    case Qt::Key_F: if (hooks_.forward) hooks_.forward(); break;
    default: event->ignore();
  }
}

void FormEvents::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!FrameBottom || margins_.isEmpty()) return;
  if (width() > margins_.width() && height() > margins_.height() && height() > bottomMargin_) {
    Grid1->resize(width() - margins_.width(), height() - margins_.height());
    FrameBottom->setGeometry(FrameBottom->x(), height() - bottomMargin_, width() - margins_.width(), FrameBottom->height());
  }
}

void FormEvents::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void FormEvents::closeEvent(QCloseEvent* event) {
  RSTimer1->stop();
  SongEvents().RealtimeEventsTest = false;
  Ui().SideWindowOpenFlag = false;
  QWidget::closeEvent(event);
}

}  // namespace tb
