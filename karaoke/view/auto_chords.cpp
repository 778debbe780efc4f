#include "karaoke/view/auto_chords.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/u_combo_box.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "karaoke/chord_detector.h"
#include "karaoke/chord_lines.h"
#include "karaoke/chord_midi_save.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "platform/forms/forms.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"

namespace tb {
namespace {

constexpr int kMaxGridRows = 4000;
constexpr int kEsc = 27, kEnter = 13, kUp = 38, kDown = 40, kSpace = 32, kPause = 19;

std::string Std(const QString& s) { return s.toStdString(); }

// The leading whole number of a cell; 0 when it does not start with one.
int32_t CellNumber(const QString& cell) {
  const std::string s = Std(cell.trimmed());
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return end == s.c_str() || !std::isfinite(v) ? 0 : static_cast<int32_t>(std::nearbyint(std::clamp(v, -2e9, 2e9)));
}

QPushButton* Button(QWidget* parent, const QString& caption, const QRect& r) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(r);
  return b;
}

// Windows key codes of the keys the window and its editor answer to.
int KeyCode(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape: return kEsc;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Up: return kUp;
    case Qt::Key_Down: return kDown;
    case Qt::Key_Space: return kSpace;
    case Qt::Key_Pause: return kPause;
    default: return e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z ? e->key() : 0;
  }
}

double QuarterLength() {
  const SongModel& m = Song();
  return Settings().mticks ? double(m.Ppqn) : m.TempoQuarter[size_t(std::clamp(m.TempoIndex, 0, kTempoEntries - 1))];
}

}  // namespace

int ChordRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int ChordRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ChordRowsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= rows_.size()) return {};
  return rows_[size_t(index.row())][size_t(index.column())];
}

QVariant ChordRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const char* const kHeaders[] = {"Chord Name", "Position (ms)", "Measure"};
  return section >= 0 && section < 3 ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

void ChordRowsModel::SetRows(std::vector<Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void ChordRowsModel::SetName(int entry, const QString& name) {
  if (entry < 0 || size_t(entry) >= rows_.size()) return;
  rows_[size_t(entry)][0] = name;
  emit dataChanged(index(entry, 0), index(entry, 0));
}

AutoChords::AutoChords(Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("AutoChords"));
  setWindowTitle(QStringLiteral("Auto Chords"));
  resize(640, 560);
  LabelFile = new QLabel(this);
  LabelFile->setGeometry(8, 4, 624, 18);
  MidiFrame = new QGroupBox(QStringLiteral("Midi settings"), this);
  MidiFrame->setGeometry(8, 24, 260, 528);
  ComboMeasure = new UComboBox(MidiFrame);
  ComboMeasure->setGeometry(8, 20, 244, 22);
  auto* heading = new QLabel(QStringLiteral("TrackMute     Instrument   "), MidiFrame);
  heading->setGeometry(8, 46, 244, 16);
  for (int k = 1; k <= 16; ++k) {
    const int y = 64 + (k - 1) * 20;
    CheckSave[size_t(k)] = new QCheckBox(MidiFrame);
    CheckSave[size_t(k)]->setGeometry(8, y, 20, 18);
    LabelChind[size_t(k - 1)] = new QLabel(QString::number(k), MidiFrame);
    LabelChind[size_t(k - 1)]->setGeometry(30, y, 20, 18);
    PCNG[size_t(k)] = new QLabel(MidiFrame);
    PCNG[size_t(k)]->setGeometry(52, y, 200, 18);
  }
  CheckSimplyChords = new QCheckBox(MidiFrame);
  CheckSimplyChords->setGeometry(8, 388, 244, 20);
  Cmd_calculate = Button(MidiFrame, {}, {8, 412, 244, 32});
  vbkPlay = Button(MidiFrame, QStringLiteral("Play"), {8, 452, 44, 28});
  vbkPause = Button(MidiFrame, QStringLiteral("Pause"), {56, 452, 44, 28});
  vbkSTOP = Button(MidiFrame, QStringLiteral("Stop"), {104, 452, 44, 28});
  RWk = Button(MidiFrame, QStringLiteral("<<"), {152, 452, 44, 28});
  vbkFF = Button(MidiFrame, QStringLiteral(">>"), {200, 452, 44, 28});

  MSHFlexChords = new QTableView(this);
  MSHFlexChords->setGeometry(276, 28, 356, 484);
  MSHFlexChords->setModel(&model_);
  MSHFlexChords->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFlexChords->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFlexChords->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFlexChords->verticalHeader()->hide();
  TextFlex = new QLineEdit(MSHFlexChords->viewport());
  TextFlex->hide();
  TextFlex->installEventFilter(this);
  CmdMagic = Button(this, QStringLiteral("*"), {276, 520, 40, 32});
  CommandSAVEfile = Button(this, QStringLiteral("Save"), {488, 520, 70, 32});
  CmdAnnulla = Button(this, QStringLiteral("Cancel"), {562, 520, 70, 32});
  TimerScroll.setInterval(100);

  connect(Cmd_calculate, &QPushButton::clicked, this, &AutoChords::Cmd_calculate_Click);
  connect(CmdMagic, &QPushButton::clicked, this, &AutoChords::CmdMagic_Click);
  connect(CommandSAVEfile, &QPushButton::clicked, this, &AutoChords::CommandSAVEfile_Click);
  connect(CmdAnnulla, &QPushButton::clicked, this, &AutoChords::CMDAnnulla_Click);
  connect(MSHFlexChords, &QTableView::clicked, this, &AutoChords::MSHFlexChords_Click);
  connect(vbkPlay, &QPushButton::clicked, this, &AutoChords::vbkPlay_Click);
  connect(vbkPause, &QPushButton::clicked, this, &AutoChords::vbkPause_Click);
  connect(vbkSTOP, &QPushButton::clicked, this, &AutoChords::vbkSTOP_Click);
  connect(vbkFF, &QPushButton::clicked, this, &AutoChords::vbkFF_Click);
  connect(RWk, &QPushButton::clicked, this, &AutoChords::RWk_Click);
  connect(&TimerScroll, &QTimer::timeout, this, &AutoChords::TimerScroll_Timer);
  Form_Load();
}

void AutoChords::Form_Load() {
  ComboMeasure->CLEAR();
  ComboMeasure->AddItem(QTx("2_chords_by_measure", "2 Chords by measure"));
  ComboMeasure->AddItem(QTx("1_chord_by_measure", "1 Chord by measure"));
  ComboMeasure->setListIndex(0);
  CheckSave[4]->setChecked(true);
  MSHFlexChords->setColumnWidth(0, forms::Twips(3000));
  MSHFlexChords->setColumnWidth(1, forms::Twips(1200));
  model_.SetRows({});
  // The song stops after this one: the next-song captions say so.
  ClearBookedSong();
  Cmd_calculate->setText(QTx("calculate_chords_now", "CALCULATE CHORDS NOW"));
  CmdMagic->setToolTip(QTx("optimize_chords", "Optimize chords"));
  CheckSimplyChords->setText(QTx("simplified_chords", "Simplified chords"));
  MidiFrame->setEnabled(Song().SongKind == kMidiSong);
  LabelFile->setText(QString::fromStdString(LoadState().CurrentSongPath));
  for (int k = 1; k <= 16; ++k) {
    PCNG[size_t(k)]->setText(hooks_.channelSound(k));
  }
}

void AutoChords::Form_Activate() {
  const SongSnapshot song = ReadSongSnapshot();
  if (song.kind != kMidiSong || !song.ownSyncLyrics) return;
  // Such a song has to be saved in the standard format first, which this window cannot do.
  DialogBox().QueryEx(this,
                      "The Midi song uses the text encapsulated in the SysEx messages! \r\n In order to synchronize / edit "
                      "a text, convert the song into standard format by physically saving it. ",
                      "Warning!", DialogBox().OKOnly(), 0, false);
  close();
}

uint32_t AutoChords::ChannelMask() const {
  uint32_t mask = 0;
  for (int k = 1; k <= 16; ++k) {
    if (CheckSave[size_t(k)]->isChecked()) mask |= 1u << (k - 1);
  }
  return mask;
}

void AutoChords::Cmd_calculate_Click() {
  if (Song().Transpose != 0) {
    DialogBox().QueryEx(this, "Key pitch will be set to 0", "Warning!", DialogBox().OKOnly(), 0, false);
    hooks_.resetTone();
  }
  const auto args = DetailedChordDetectorArguments(os::ProgramFolder() + "/TBC", Std(LabelFile->text()),
                                                   ComboMeasure->ListIndex() == 0, ChannelMask(),
                                                   CheckSimplyChords->isChecked());
  const int32_t n = RunDetailedChordExtractor(args).value_or(0);
  if (n <= 0) {
    TimerScroll.stop();
    DialogBox().Query("ERROR EXCTRACT CHORD", DialogBox().OKOnly(), "Error!", 0);
  } else {
    FillChordGrid(n);
    TimerScroll.start();
  }
  MSHFlexChords->setFocus();
}

void AutoChords::FillChordGrid(int n) {
  const std::vector<DetectedChord>& table = DetectedChordTable();
  std::vector<ChordRowsModel::Row> rows(size_t(std::max(n, 0)));
  for (int r = 0; r < std::min(n, kMaxGridRows); ++r) {
    const DetectedChord& d = table[size_t(r)];
    rows[size_t(r)] = {QString::fromStdString(d.Name), QString::number(d.Position),
                       QString::number(d.Measure) + QStringLiteral(" - ") + QString::number(d.MeasurePart)};
  }
  model_.SetRows(std::move(rows));
}

int AutoChords::CurrentRow() const {
  const QModelIndex i = MSHFlexChords->currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

void AutoChords::SetCurrentRow(int row) {
  if (row <= 0 || row >= GridRows()) {
    MSHFlexChords->setCurrentIndex({});
    MSHFlexChords->clearSelection();
    MSHFlexChords->scrollToTop();
    return;
  }
  const QModelIndex i = model_.index(row - 1, 0);
  MSHFlexChords->setCurrentIndex(i);
  MSHFlexChords->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void AutoChords::TimerScroll_Timer() {
  if (!PlaybackTimerRunning()) return;
  const double position = Song().SongPosition;
  const auto& rows = model_.Rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (CellNumber(rows[r][1]) > position) {
      // The row before is the chord that sounds now (the header before the first chord).
      SetCurrentRow(int(r));
      break;
    }
  }
  if (TextFlex->isVisible()) TextFlex->hide();
}

void AutoChords::CmdMagic_Click() {
  TextFlex->hide();
  std::vector<DetectedChord>& table = DetectedChordTable();
  std::vector<DetectedChord> kept;
  for (size_t i = 1; i < table.size(); ++i) {
    const DetectedChord& d = table[i - 1];
    if (!d.Name.empty() && d.Name != "?" && d.Name != table[i].Name) kept.push_back(d);
  }
  const int n = int(kept.size());
  kept.resize(table.size());
  table = std::move(kept);
  FillChordGrid(n);
}

void AutoChords::MSHFlexChords_Click() {
  if (!PlaybackTimerRunning()) BeginChordNameEdit();
}

void AutoChords::BeginChordNameEdit() {
  const int row = CurrentRow();
  if (row <= 0) return;
  const QModelIndex cell = model_.index(row - 1, 0);
  MSHFlexChords->setCurrentIndex(cell);
  const QRect r = MSHFlexChords->visualRect(cell);
  TextFlex->setGeometry(r);
  TextFlex->setFont(MSHFlexChords->font());
  TextFlex->setText(model_.Rows()[size_t(row - 1)][0]);
  TextFlex->selectAll();
  TextFlex->show();
  TextFlex->setFocus();
}

void AutoChords::StoreEdit() {
  const int row = CurrentRow();
  if (row <= 0) return;
  model_.SetName(row - 1, TextFlex->text());
  std::vector<DetectedChord>& table = DetectedChordTable();
  if (size_t(row - 1) < table.size()) table[size_t(row - 1)].Name = Std(TextFlex->text());
}

void AutoChords::TextFlex_KeyDown(int keyCode) {
  const int row = CurrentRow();
  switch (keyCode) {
    case kEsc: TextFlex->hide(); break;
    case kDown:
      StoreEdit();
      if (row + 1 < GridRows()) SetCurrentRow(row + 1);
      BeginChordNameEdit();
      break;
    case kUp:
      if (row == 1) break;
      StoreEdit();
      SetCurrentRow(row - 1);
      BeginChordNameEdit();
      break;
    case kEnter:
      model_.SetName(row - 1, TextFlex->text());
      TextFlex->hide();
      break;
    default: break;
  }
}

void AutoChords::TextFlex_Validate() {
  if (TextFlex->isVisible()) StoreEdit();
}

void AutoChords::vbkPlay_Click() {
  const std::string path = Std(LabelFile->text());
  if (path.size() < 5) return;
  ProgramSettings& o = Settings();
  const uint8_t autostart = o.Autostart;
  o.Autostart = 1;
  if (Song().SongKind == kMidiSong) {
    LoadSong(path, false, false);
    if (Song().Transpose != 0) hooks_.resetTone();
  }
  o.Autostart = autostart;
}

void AutoChords::vbkPause_Click() { hooks_.pauseResume(); }
void AutoChords::vbkSTOP_Click() { StopSong(); }

void AutoChords::Wind(int quarters) {
  if (Song().SongKind != kMidiSong) return;
  const bool running = PlaybackTimerRunning();
  if (running) StopPlaybackTimer();
  const auto to = static_cast<int32_t>(std::lround(Song().SongPosition + quarters * QuarterLength()));
  if (quarters < 0) {
    JumpToTime(to);
  } else {
    ChaseToTime(to);
  }
  if (running) StartPlaybackTimer();
}

void AutoChords::vbkFF_Click() { Wind(4); }
void AutoChords::RWk_Click() { Wind(-4); }

void AutoChords::Form_KeyDown(int keyCode) {
  if (TextFlex->isVisible() || !MidiFrame->isEnabled()) return;
  switch (keyCode) {
    case kEnter:
    case 'O': vbkPlay_Click(); break;
    case kPause:
    case kSpace: vbkPause_Click(); break;
    case kEsc: vbkSTOP_Click(); break;
    case 'F': vbkFF_Click(); break;
    case 'R': RWk_Click(); break;
    default: break;
  }
}

void AutoChords::CommandSAVEfile_Click() {
  if (Song().SongKind != kMidiSong) {
    close();
    return;
  }
  const std::string path = Std(LabelFile->text());
  // The chords were found in the file the window opened on: another song loaded since then
  // must not be written with them, nor lose its own chords.
  if (path != LoadState().CurrentSongPath) {
    DialogBox().Query(InterfaceTexts().GetOr("auto_chords_other_song",
                                             "The loaded song is not the one whose chords were calculated."),
                      DialogBox().OKOnly(), "Warning!", 0);
    return;
  }
  if (!Settings().mticks) {
    // Positions in milliseconds have no place in the file's ticks.
    DialogBox().Query(InterfaceTexts().GetOr("auto_chords_need_ticks",
                                             "The chords can be saved only when the MIDI engine counts in ticks."),
                      DialogBox().OKOnly(), "Warning!", 0);
    return;
  }
  // Nothing of the song changes before the answer.
  const int answer = DialogBox().Query("Save the chords within the midifile?", DialogBox().YesNo(),
                                       "Physically save the song? \r\n NB: The midi stream will be interrupted", 0);
  if (answer != 1) {
    close();
    return;
  }
  StopSong();
  std::vector<TimedChordName> chords;
  for (const ChordRowsModel::Row& row : model_.Rows()) {
    chords.push_back({CellNumber(row[1]), Std(QString(row[0]).remove(QLatin1Char('%')))});
  }
  if (!SaveChordsIntoMidiFile(path, chords)) {
    DialogBox().Query(InterfaceTexts().GetOr("error_saving_file", "Error saving file. ") + path, DialogBox().OKOnly(),
                      "Error!", 0);
    return;
  }
  SetLoadedSongChords(chords);
  MapChordsToLyricLines();
  GenerateChordLines();
  close();
}

void AutoChords::CMDAnnulla_Click() { close(); }

void AutoChords::keyPressEvent(QKeyEvent* event) {
  const int code = KeyCode(event);
  if (code == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  Form_KeyDown(code);
}

void AutoChords::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

bool AutoChords::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextFlex) {
    if (event->type() == QEvent::KeyPress) {
      const int code = KeyCode(static_cast<QKeyEvent*>(event));
      if (code == kEsc || code == kEnter || code == kUp || code == kDown) {
        TextFlex_KeyDown(code);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      TextFlex_Validate();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tb
