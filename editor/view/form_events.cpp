/*
 * Runs the events editor window: it loads the song's .tevn file into the grid, follows the playing
 * song on a timer, and saves or deletes the file. The grid rows are the working copy;
 * CopyGridToList turns them into SongEvents().List, the shared list, before an event is executed
 * or the file is saved. The constructor builds the controls, loads the rows and starts the timer
 * last. An event filter on the whole application brings key presses to keyPressEvent and focus
 * losses to the field checks.
 */
#include "editor/view/form_events.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <cmath>
#include <filesystem>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_event_exec.h"
#include "editor/song_event_types.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/song_events_file.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

using dbw::LeadingNumber;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Warning() { return Tx("warning_title", "Warning!"); }
std::string Info() { return Tx("info_title", "Info"); }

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
  // This order matters: BuildCommonMidi puts its frame inside FrameBottom and wires CmdCommonMidi,
  // both made by BuildEntryArea. The lists are filled after the four builders, since the Click
  // handlers reach controls from several of them.
  BuildEntryArea();
  BuildCommonMidi();
  for (int type = 1; type <= kSongEventTypes; ++type) ComboFunction->AddItem(Q(SongEventCaption(type)));
  ComboFunction->setListIndex(0);
  for (const char* kind : {"Sound change (pc-msb-lsb)", "Play Note", "Change Track Volume", "Change Expression Volume"}) {
    ComboMidiCommon->AddItem(QString::fromLatin1(kind));
  }
  ComboMidiCommon->setListIndex(0);
  // The default port takes list index 0, so output n lands at index n, and SelectRow can use a
  // row's port number as the list index.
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
  // Distances at the starting size: 900 - 884 and 620 - 300 give margins of 16 by 320, and 620 -
  // 350 gives a bottom margin of 270. At 1000 by 800 resizeEvent then makes the grid 984 by 480
  // and puts FrameBottom at y 530.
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

void FormEvents::LoadEventsFile() {
  const std::string& song = CurrentSongSlot().File;
  // Without a song file the path stays empty, and saving and deleting both return early on that.
  // The ending is appended to the full name, so "a.mid" gives "a.mid.tevn".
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
  // Clearing the current cell makes the grid's currentChanged handler lock the time field and hide
  // the time editor, so a row has to be picked again after the window comes back.
  Grid1->setCurrentIndex({});
}

void FormEvents::ButtonSave_Click() {
  // The header and the end row make two, so a single event gives three.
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
  // Sorting comes first so that the list is copied in time order. SaveSongEvents is handed the
  // path alone, so the shared list must be filled before the call.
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

// A tick goes at most one row past the last marked one, so events passed together run one after
// another. With rows at 100 and 150, lastMarkedRow_ 0 and t = 200, this tick stops at row 1 and
// the next reaches row 2. The comparison is strict, so a row at exactly t waits. After a rewind f
// falls back, and in test mode the event row it lands on is executed again.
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
      // ExecuteSongEvent gets just the row number, so the shared list has to match the grid first.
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
  // The filter sits on the application, so keys for other windows are let through. Keys sent to
  // the form itself reach keyPressEvent without help.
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
  // An accepted key ends here; an ignored one goes on to the control that has the focus.
  return key->isAccepted();
}

void FormEvents::keyPressEvent(QKeyEvent* event) {
  event->accept();
  // Text typed in Par[5] may contain the command letters, so they must reach the field.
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
  // A default QSize counts as empty, so a resize before the constructor has measured the margins
  // is skipped.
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
  // Closing a QWidget by default hides it without destroying it, so a running timer would go on
  // marking rows and executing events.
  RSTimer1->stop();
  SongEvents().RealtimeEventsTest = false;
  Ui().SideWindowOpenFlag = false;
  QWidget::closeEvent(event);
}

}  // namespace tb
