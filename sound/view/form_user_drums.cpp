/*
 * Shows one user drum kit at a time as header fields and a 128-row grid, and writes edits into the
 * shared kit table. A grid value goes into the table when its editor hides, while name, base kit
 * and bank wait in their fields until ApplySelectedKit stores them, as the pad, the Ctrl key,
 * Apply and Export do before using the kit. A changed sound key needs FillKitGrid afterwards,
 * because the red marks are worked out only in ShowKit. The loading_ flag keeps list changes made
 * by code from acting as the user's choices.
 */
#include "sound/view/form_user_drums.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "midi/output_router.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/drum_note_map.h"
#include "sound/sound_file_dialogs.h"
#include "sound/sound_tables.h"
#include "sound/user_kit_edits.h"
#include "sound/user_sounds.h"
#include "sound/view/window_controls.h"

namespace tb {
namespace {

using forms::Twips;

// Indexed by grid column, in step with kWidthPercent and with the column numbers given to
// UserKitNoteValue.
constexpr std::array<const char*, 9> kCaptions{"Note", "Drum Note Sound", "Vol",  "Tune", "Rev (add)",
                                               "Cho (add)", "Cutff",       "Res", "Pan"};
// The shares add up to 94, leaving 6 percent of the grid for its frame and scroll bar.
constexpr std::array<int, 9> kWidthPercent{18, 18, 10, 8, 8, 8, 8, 8, 8};
constexpr int kGridWidth = 9000;  // twips
constexpr const char* kKitFilterSave = "Tamboro User DrumKit  (*.udk)|*.udk";
constexpr const char* kKitFilterOpen = "Tamboro User Program  (*.udk)|*.udk";

// The family colour of a note's name, none for the notes outside the drum set.
QVariant NoteColour(int note) {
  const auto in = [note](std::initializer_list<int> notes) {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
  };
  // Notes 27 to 87 each belong to exactly one group, so the order of these tests doesn't matter.
  // The empty result for other notes also keeps their text in the default colour, since data()
  // turns it white only over a valid background.
  if (note >= 27 && note <= 34) return QColor(88, 22, 64);
  if (note == 35 || note == 36) return QColor(122, 10, 15);
  if (note >= 37 && note <= 40) return QColor(120, 55, 13);
  if (in({41, 43, 45, 47, 48, 50})) return QColor(26, 120, 12);
  if (in({42, 44, 46, 49, 51, 52, 53, 55, 57, 59})) return QColor(100, 90, 19);
  if (in({54, 56, 58}) || (note >= 60 && note <= 87)) return QColor(13, 119, 119);
  return {};
}

// The clamp keeps a key outside 0..127 from indexing past the names.
QString NoteName(int note) { return QString::fromStdString(Drums().Names[size_t(std::clamp(note, 0, 127))]); }

// The number a text starts with, to the nearest whole number (halves to even); 0 for none.
long TextNumber(const QString& text) {
  // strtod stops at the first character it can't use, so "12x" gives 12 and "abc" gives 0.
  const double v = std::strtod(text.toStdString().c_str(), nullptr);
  // strtod also accepts "inf" and "nan", and lrint has no defined result for a value too big for a
  // long. Such input becomes 0 rather than the column's maximum: 3000000000 gives 0, while 300
  // goes on to be limited by the caller.
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return std::lrint(v);
}

// Columns 3 to 8 reach the synth only as drum NRPNs: they edit while the synth engine plays.
bool SynthValueColumn(int column) { return column >= 3 && column <= 8; }

std::string Text(const char* key, const char* english) { return InterfaceTexts().GetOr(key, english); }

// Answer 1 is Yes; any other result counts as No.
bool AskYesNo(QWidget* owner, const std::string& text) {
  return DialogBox().QueryEx(owner, text, Text("save_title", "Save"), DialogBox().YesNo(), 0, false) == 1;
}

}  // namespace

// The row is the note played and the stored key is the sound it triggers: with key 36 on row 38,
// row 38 shows the name of note 36.
QString UserDrumKitModel::SoundText(int row) const {
  return NoteName(UserKitNoteKey(kit_, row));
}

// Values come from the kit table at each call, so a change made there shows at the next repaint.
// The red marks are the exception: they stay as ShowKit left them.
QVariant UserDrumKitModel::data(const QModelIndex& index, int role) const {
  const int row = index.row(), column = index.column();
  // An invalid index has row -1, so this check must come before repeated_ is indexed.
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignTop);
  if (role == Qt::BackgroundRole) {
    if (column == 0) return NoteColour(row);
    if (column == 1) return repeated_[size_t(row)] ? QColor(255, 0, 0) : QColor(36, 36, 36);
    return {};
  }
  // Asks for the cell's own background, so that white text appears only on a coloured cell.
  if (role == Qt::ForegroundRole && column <= 1 && data(index, Qt::BackgroundRole).isValid()) return QColor(Qt::white);
  if (role != Qt::DisplayRole) return {};
  if (column == 0) return NoteName(row);
  if (column == 1) return SoundText(row);
  return int(UserKitNoteValue(kit_, row, column));
}

QVariant UserDrumKitModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Other sections go to the base class, which keeps the caption index within the nine columns.
  if (orientation != Qt::Horizontal || section < 0 || section > 8)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) return QString::fromLatin1(kCaptions[size_t(section)]);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignTop);
  // Greys the same columns that BeginCellEdit refuses to edit while the synth is off.
  if (role == Qt::ForegroundRole && SynthValueColumn(section) && !Settings().SoundFonts)
    return QColor(Qt::gray);
  return {};
}

// The model reset makes the view forget its current cell; FillKitGrid saves and restores it around
// this call.
void UserDrumKitModel::ShowKit(int kit) {
  beginResetModel();
  // Must be set before SoundText runs, which reads kit_. With nothing selected SelectedKit may be
  // 0, and kit 1 is shown.
  kit_ = std::clamp(kit, 1, kUserSoundCount);
  // Names are compared, not keys, so two keys with the same name count as one sound. Fetching them
  // once saves a lookup for each pair.
  std::array<QString, 128> sounds;
  for (int i = 0; i < 128; ++i) sounds[size_t(i)] = SoundText(i);
  repeated_.reset();
  // Each row is scanned against all the others until its first match, so both rows of a pair get
  // marked: with key 36 on rows 36 and 38, both turn red.
  for (int i = 0; i < 128; ++i)
    for (int j = 0; j < 128 && !repeated_[size_t(i)]; ++j)
      if (i != j && sounds[size_t(i)] == sounds[size_t(j)]) repeated_.set(size_t(i));
  endResetModel();
}

long UserDrumKitModel::Store(int row, int column, const QString& text) {
  // Columns 0 and 1 are refused: the note is fixed, and its sound goes through SetSoundKey.
  if (row < 0 || row > 127 || column < 2 || column > 8) return 0;
  // Typed "300" becomes 200 in the volume column and 127 in the others, and "-5" becomes 0. After
  // the clamp the value fits in the byte it is stored in.
  const long value = std::clamp(TextNumber(text), 0L, column == 2 ? 200L : 127L);
  SetUserKitNoteValue(kit_, row, column, uint8_t(value));
  emit dataChanged(index(row, column), index(row, column));
  return value;
}

// Sends no change signal and leaves the red marks alone, so the caller must refill the grid. A key
// of -1, from a list without a choice, is ignored.
void UserDrumKitModel::SetSoundKey(int row, int key) {
  if (row < 0 || row > 127 || key < 0 || key > 127) return;
  SetUserKitNoteKey(kit_, row, uint8_t(key));
}

// Widgets are built and filled before the signals are connected, so filling runs none of the
// handlers. The one preview at the end needs the bank fields and the base kit list already set.
FormUserDrums::FormUserDrums(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormUserDrums"));
  setWindowTitle(QStringLiteral("User Drumkit creator"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(Twips(kGridWidth + 3000), Twips(7080));
  loading_ = true;
  Label2 = AddSoundLabel(this, QStringLiteral("User drumkit selecor"), 120, 120, 2600);
  ComboUdrum = new UComboBox(this);
  ComboUdrum->setGeometry(Twips(120), Twips(400), Twips(2600), Twips(330));
  AddSoundLabel(this, QStringLiteral("Name"), 120, 900, 2600);
  TextName = new QLineEdit(this);
  TextName->setGeometry(Twips(120), Twips(1160), Twips(2600), Twips(330));
  AddSoundLabel(this, QStringLiteral("Patch"), 120, 1650, 2600);
  ComboPatch = new UComboBox(this);
  ComboPatch->setGeometry(Twips(120), Twips(1910), Twips(2600), Twips(330));
  AddSoundLabel(this, QStringLiteral("MSB"), 120, 2400, 1200);
  AddSoundLabel(this, QStringLiteral("LSB"), 1520, 2400, 1200);
  E_MSB = new QLineEdit(QStringLiteral("0"), this);
  E_MSB->setGeometry(Twips(120), Twips(2660), Twips(1200), Twips(330));
  E_LSB = new QLineEdit(QStringLiteral("0"), this);
  E_LSB->setGeometry(Twips(1520), Twips(2660), Twips(1200), Twips(330));
  Label35 = AddSoundLabel(this, QStringLiteral("TEST [Left Ctrl]"), 120, 3200, 2600);
  PictureTest = new ExtraSoundTestPad(this);
  PictureTest->setGeometry(Twips(120), Twips(3480), Twips(885), Twips(975));
  PictureTest->setStyleSheet(QStringLiteral("background: #303848; border: 1px solid #8090a0;"));
  Model = new UserDrumKitModel(this);
  MSFlexGridSounds = new QTableView(this);
  MSFlexGridSounds->setModel(Model);
  MSFlexGridSounds->setGeometry(Twips(2880), Twips(120), Twips(kGridWidth), Twips(6800));
  // The view's own editing is off; KeyCombo and TextFlex, floated over the cell, do it instead.
  MSFlexGridSounds->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGridSounds->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGridSounds->verticalHeader()->hide();
  MSFlexGridSounds->verticalHeader()->setDefaultSectionSize(Twips(255));
  MSFlexGridSounds->setWordWrap(false);
  // As children of the viewport, both editors can take a cell's visualRect as their position
  // without converting it.
  KeyCombo = new UComboBox(MSFlexGridSounds->viewport());
  KeyCombo->hide();
  TextFlex = new QLineEdit(MSFlexGridSounds->viewport());
  TextFlex->hide();
  CommandApply = AddSoundButton(this, QString::fromStdString(Text("apply", "Apply")), 120, 4700);
  CommandResetKit = AddSoundButton(this, QStringLiteral("Reset Kit"), 1520, 4700);
  CommandResetNote = AddSoundButton(this, QStringLiteral("Reset Note"), 1520, 5200);
  ButtonImport = AddSoundButton(this, QStringLiteral("Import Kit"), 120, 5700);
  ButtonExport = AddSoundButton(this, QStringLiteral("Export Kit"), 1520, 5700);
  Discard = AddSoundButton(this, QString(), 120, 5200);
  auto* discardIcon = new QLabel(Discard);
  discardIcon->setPixmap(style()->standardIcon(QStyle::SP_DialogDiscardButton).pixmap(16, 16));
  discardIcon->setAlignment(Qt::AlignCenter);
  discardIcon->setGeometry(Discard->rect());
  discardIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  LayoutGridColumns();
  FillKitList();
  ComboPatch->RedrawStop();
  // The list gets 128 entries even if fewer names exist, so an entry's index is its program
  // number.
  for (int k = 0; k < 128; ++k)
    ComboPatch->AddItem(QString::fromStdString(k < int(SoundTables().DrumKitNameTable.size())
                                                   ? SoundTables().DrumKitNameTable[size_t(k)]
                                                   : std::string()));
  ComboPatch->RedrawOn();
  KeyCombo->RedrawStop();
  // One entry for each note in order, so the list index can be stored directly as the sound key.
  for (int n = 0; n < 128; ++n) KeyCombo->AddItem(NoteName(n));
  KeyCombo->RedrawOn();
  ComboUdrum->setListIndex(0);
  ShowKitHeader();
  FillKitGrid();
  // Opens at note 35, where the General MIDI percussion set begins.
  SetCurrentCell(35, 0);
  MSFlexGridSounds->scrollTo(Model->index(35, 0), QAbstractItemView::PositionAtTop);
  loading_ = false;

  connect(ComboUdrum, &UComboBox::Click, this, [this] {
    if (loading_) return;
    ShowKitHeader();
    ShowKitChoice();
  });
  connect(ComboPatch, &UComboBox::Click, this, [this] {
    if (!loading_) PreviewBasePatch();
  });
  // The view has made the clicked cell current by now, so BeginCellEdit reads it from there.
  connect(MSFlexGridSounds, &QTableView::clicked, this, &FormUserDrums::BeginCellEdit);
  // Stores to the row the list was opened on, then rebuilds the grid because other rows may gain
  // or lose their red mark.
  connect(KeyCombo, &UComboBox::Click, this, [this] {
    Model->SetSoundKey(editRow_, KeyCombo->ListIndex());
    FillKitGrid();
  });
  // The choice was stored as soon as it was made, so Esc only closes the list and undoes nothing.
  connect(KeyCombo, &UComboBox::KeyDown, this, [this](int& key, int16_t&) {
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
      KeyCombo->hide();
      FillKitGrid();
    }
  });
  // textEdited reports typing but not setText, so the correction in LimitBankField doesn't call
  // itself again.
  for (QLineEdit* field : {E_MSB, E_LSB})
    connect(field, &QLineEdit::textEdited, this, [this, field] { LimitBankField(field); });
  // The window sees every key before its controls: Ctrl tests wherever the focus is.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  connect(CommandApply, &KawButton::Click, this, &FormUserDrums::CommandApply_Click);
  connect(CommandResetKit, &KawButton::Click, this, &FormUserDrums::CommandResetKit_Click);
  connect(CommandResetNote, &KawButton::Click, this, &FormUserDrums::CommandResetNote_Click);
  connect(Discard, &KawButton::Click, this, &FormUserDrums::Discard_Click);
  // Hiding the field stores its text, so it is emptied first: the cell then keeps the value it
  // shows instead of half-typed text.
  connect(ButtonImport, &KawButton::Click, this, [this] {
    TextFlex->clear();
    TextFlex->hide();
    ImportCustomKIT();
  });
  connect(ButtonExport, &KawButton::Click, this, &FormUserDrums::saveCustumKit);
  connect(PictureTest, &ExtraSoundTestPad::Pressed, this, [this](int, int y) { PadDown(y); });
  connect(PictureTest, &ExtraSoundTestPad::Released, this, &FormUserDrums::PadUp);
  PreviewBasePatch();
}

// A step past either end stays on the edge row, which the Down key relies on at row 127.
void FormUserDrums::SetCurrentCell(int row, int column) {
  MSFlexGridSounds->setCurrentIndex(Model->index(std::clamp(row, 0, 127), std::clamp(column, 0, 8)));
}

// Kits count from 1 and list entries from 0, hence the + 1 in SelectedKit. The refilled list has
// no choice restored, so the callers set the index themselves.
void FormUserDrums::FillKitList() {
  ComboUdrum->CLEAR();
  ComboUdrum->RedrawStop();
  for (int k = 1; k <= kUserSoundCount; ++k) {
    const std::string name = ReadUserDrumKit(k).Name;
    ComboUdrum->AddItem(QString::fromLatin1(name.data(), int(name.size())));
  }
  ComboUdrum->RedrawOn();
}

void FormUserDrums::ShowKitChoice() {
  FillKitGrid();
  TextFlex->hide();
  KeyCombo->hide();
}

void FormUserDrums::ShowKitHeader() {
  const UserDrumKitRecord header = ReadUserDrumKit(SelectedKit());
  TextName->setText(QString::fromLatin1(header.Name.data(), int(header.Name.size())));
  // Setting the index raises Click as a user's choice would. The earlier value is put back rather
  // than false, because the constructor calls this while still loading.
  const bool wasLoading = std::exchange(loading_, true);  // showing a kit previews nothing
  ComboPatch->setListIndex(header.BaseKit);
  loading_ = wasLoading;
  E_LSB->setText(QString::number(header.BankLsb));
  E_MSB->setText(QString::number(header.BankMsb));
}

void FormUserDrums::StoreKitHeader() {
  const int kit = SelectedKit();
  // Without a selected kit there is no record to write to.
  if (kit < 1) return;
  // Keeps the kit list in step with the new name; entry kit - 1 belongs to this kit.
  ComboUdrum->list(kit - 1, TextName->text());
  std::string name = TextName->text().toLatin1().toStdString();
  // The stored name has exactly 32 characters: "Rock" gains 28 spaces, and a longer name is cut.
  name.resize(32, ' ');
  SetUserKitHeader(kit, name, uint8_t(std::clamp(ComboPatch->ListIndex(), 0, 127)),
                   uint8_t(std::clamp(TextNumber(E_MSB->text()), 0L, 127L)),
                   uint8_t(std::clamp(TextNumber(E_LSB->text()), 0L, 127L)));
}

void FormUserDrums::FillKitGrid() {
  // Read before ShowKit, whose reset clears it. If no cell was current, both parts are -1 and the
  // grid lands on row 0, column 0.
  const QModelIndex current = MSFlexGridSounds->currentIndex();
  MSFlexGridSounds->setUpdatesEnabled(false);
  Model->ShowKit(SelectedKit());
  MSFlexGridSounds->setCurrentIndex(Model->index(std::max(current.row(), 0), std::max(current.column(), 0)));
  MSFlexGridSounds->setUpdatesEnabled(true);
}

void FormUserDrums::LayoutGridColumns() {
  const int width = Twips(kGridWidth);
  for (int c = 0; c < 9; ++c)
    MSFlexGridSounds->setColumnWidth(c, int(std::lround(width * kWidthPercent[size_t(c)] / 100.0)));
  MSFlexGridSounds->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FormUserDrums::BeginCellEdit() {
  // Hiding an open field stores its text through eventFilter, using the old editRow_ and
  // editColumn_. This must happen before they change below, or the value would land in the new
  // cell.
  TextFlex->hide();
  KeyCombo->hide();
  const int row = CurrentRow(), column = CurrentColumn();
  // Column 0 is the note itself and has no editor; row -1 means no cell is current.
  if (row < 0 || column < 1) return;
  editRow_ = row;
  editColumn_ = column;
  const QRect cell = MSFlexGridSounds->visualRect(Model->index(row, column));
  if (column == 1) {
    // The list is at least 330 twips high against rows of 255, so it may cover part of the next
    // row.
    KeyCombo->setGeometry(cell.left(), cell.top(), cell.width(), std::max(cell.height(), Twips(330)));
    KeyCombo->setFont(MSFlexGridSounds->font());
    const uint8_t key = UserKitNoteKey(SelectedKit(), row);
    KeyCombo->blockSignals(true);  // showing the sound chooses nothing
    KeyCombo->setListIndex(key);
    KeyCombo->blockSignals(false);
    KeyCombo->show();
    KeyCombo->setFocus();
    return;
  }
  // Volume, column 2, passes this check and can be edited with or without the synth.
  if (SynthValueColumn(column) && !Settings().SoundFonts) {
    DialogBox().QueryEx(parentWidget(), Text("field_vivod_only", "Field available only with Vivod active"),
                        Text("info_title", "Info"), DialogBox().OKOnly(), 0, false);
    return;
  }
  TextFlex->setGeometry(cell);
  TextFlex->setFont(MSFlexGridSounds->font());
  TextFlex->setText(Model->data(Model->index(row, column), Qt::DisplayRole).toString());
  TextFlex->selectAll();
  TextFlex->show();
  TextFlex->setFocus();
}

void FormUserDrums::StoreCellEdit() {
  // The cell the editor opened on: a click elsewhere has moved the current cell already.
  const QString typed = TextFlex->text();
  // An empty field stores the shown value again, which leaves the cell unchanged; Esc depends on
  // this.
  Model->Store(editRow_, editColumn_,
               typed.isEmpty() ? Model->data(Model->index(editRow_, editColumn_), Qt::DisplayRole).toString()
                               : typed);
}

bool FormUserDrums::eventFilter(QObject* watched, QEvent* event) {
  // The keys below and BeginCellEdit all close the field by hiding it, so storing here serves them
  // all.
  if (watched == TextFlex && event->type() == QEvent::Hide) StoreCellEdit();
  if (watched == KeyCombo->InnerList && event->type() == QEvent::FocusOut) FillKitGrid();
  if ((watched == E_MSB || watched == E_LSB) && event->type() == QEvent::FocusIn) {
    auto* field = static_cast<QLineEdit*>(watched);
    // The selection waits until the current event is done, because the mouse press that gave the
    // focus would otherwise clear it. Three characters cover the largest value, 127.
    QMetaObject::invokeMethod(field, [field] { field->setSelection(0, 3); }, Qt::QueuedConnection);
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl ends here for each filtered control, on press and release alike, so the focused control
  // doesn't see it.
  if (CtrlKey(key)) return true;
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  if (watched == MSFlexGridSounds && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    BeginCellEdit();
    return true;
  }
  if (watched != TextFlex) return QDialog::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_Escape:
      TextFlex->clear();  // an empty field stores the value the cell shows
      TextFlex->hide();
      MSFlexGridSounds->setFocus();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Hiding stores the value through the filter; the focus then returns to the grid, where
      // Enter opens the editor again.
      TextFlex->hide();
      MSFlexGridSounds->setFocus();
      return true;
    case Qt::Key_Down:
      TextFlex->hide();
      // On the last row the clamp keeps the cell, so the editor reopens on it showing the stored
      // value.
      SetCurrentCell(CurrentRow() + 1, CurrentColumn());
      BeginCellEdit();
      return true;
    case Qt::Key_Up:
      // On row 0 the field stays open with its text not yet stored, unlike Down on the last row.
      if (CurrentRow() > 0) {
        TextFlex->hide();
        SetCurrentCell(CurrentRow() - 1, CurrentColumn());
        BeginCellEdit();
      }
      return true;
    default: return QDialog::eventFilter(watched, event);
  }
}

bool FormUserDrums::CtrlKey(QKeyEvent* key) {
  if (key->key() != Qt::Key_Control) return false;
  // Repeats of a held key are swallowed, so they neither strike the note again nor end it.
  if (key->isAutoRepeat()) return true;
  if (key->type() == QEvent::KeyPress) KeyTestDown();
  else KeyTestUp();
  return true;
}

// The filter sits on the children only; this and keyReleaseEvent catch Ctrl when the window itself
// has the focus.
void FormUserDrums::keyPressEvent(QKeyEvent* e) {
  if (!CtrlKey(e)) QDialog::keyPressEvent(e);
}

void FormUserDrums::keyReleaseEvent(QKeyEvent* e) {
  if (!CtrlKey(e)) QDialog::keyReleaseEvent(e);
}

void FormUserDrums::LimitBankField(QLineEdit* field) {
  bool number = false;
  const long value = field->text().toLong(&number);
  const QString shown = QString::number(number ? std::min(value, 127L) : 0L);
  // Written only when different, since setText moves the cursor to the end. Typing 5 after 0 gives
  // "05", which becomes "5"; "200" becomes "127".
  if (shown != field->text()) field->setText(shown);
}

// Sends to MIDI channel 10, whose status bytes end in 9. Bank select (controllers 0 and 32) has to
// precede the program change, because it takes effect with the next one. The fields are read
// directly, so a bank not yet stored is heard too.
void FormUserDrums::PreviewBasePatch() {
  OpenMidiOutputs();
  SendMidiShort(0xB9, 0, uint8_t(std::clamp(TextNumber(E_MSB->text()), 0L, 127L)), false);
  SendMidiShort(0xB9, 32, uint8_t(std::clamp(TextNumber(E_LSB->text()), 0L, 127L)), false);
  SendMidiShort(0xC9, uint8_t(std::clamp(ComboPatch->ListIndex(), 0, 127)), 0, false);
}

void FormUserDrums::ApplySelectedKit() {
  // The header must be in the kit table before ApplyUserDrumKit uses the kit.
  StoreKitHeader();
  // A playing song holds while the drum tables are rewritten, so no note falls between two kits.
  const bool playing = PlaybackTimerRunning();
  if (playing) StopPlaybackTimer();
  ApplyUserDrumKit(SelectedKit());
  // Only a song that was running is started again.
  if (playing) StartPlaybackTimer();
}

void FormUserDrums::PlayTestNote(int velocity) {
  // A note-on with velocity 0 ends the note. The clamp matters because a volume may reach 200,
  // which is sent as 127.
  SendMidiShort(0x99, DrumTargetKey(testNote_), uint8_t(std::clamp(velocity, 0, 127)), false);
}

void FormUserDrums::PadDown(int y) {
  ApplySelectedKit();
  // Remembered so that PadUp ends this note even if the current cell has moved since.
  testNote_ = std::max(CurrentRow(), 0);
  // Pressing lower on the pad plays louder: y = 0 gives 30 and y = 40 gives 90. The note's volume
  // then scales it as a percentage, so 90 at volume 50 plays at 45.
  const long pad = std::lrint(y * 1.5 + 30);
  PlayTestNote(int(std::lrint(UserKitNoteValue(SelectedKit(), testNote_, 2) / 100.0 * double(pad))));
}

void FormUserDrums::PadUp() { PlayTestNote(0); }

void FormUserDrums::KeyTestDown() {
  // A second press before the release does nothing. Unlike the pad, this test plays the volume
  // itself as the velocity.
  if (keyTest_) return;
  keyTest_ = true;
  ApplySelectedKit();
  testNote_ = std::max(CurrentRow(), 0);
  PlayTestNote(UserKitNoteValue(SelectedKit(), testNote_, 2));
}

void FormUserDrums::KeyTestUp() {
  ApplySelectedKit();
  testNote_ = std::max(CurrentRow(), 0);
  PlayTestNote(0);
  keyTest_ = false;
}

void FormUserDrums::ResetKitNote(int note) {
  if (note < 0 || note > 127) return;
  // The reset can also change the sound of other rows that played this note's sound, so the whole
  // grid is refilled rather than one row.
  ResetUserKitNote(SelectedKit(), note);
  FillKitGrid();
}

void FormUserDrums::ResetKit(int kit) {
  ResetUserKit(kit);
  FillKitGrid();
}

void FormUserDrums::CommandApply_Click() {
  if (!AskYesNo(this, Text("save_user_drumkits", "Are you sure you want to save the User DrumKits changes?"))) return;
  // Stores the header fields first, so that the save includes them.
  ApplySelectedKit();
  SaveUserDrumKits();
  KeyCombo->hide();
}

void FormUserDrums::CommandResetKit_Click() {
  const int kit = SelectedKit();
  // Read before the reset, which replaces the name. It comes from the table, so the question shows
  // the stored name and not one still being typed.
  const std::string name = ReadUserDrumKit(kit).Name;
  if (!AskYesNo(this, Text("reset_user_drumkit", "Reset for the User DrumKit") + name)) return;
  ResetKit(kit);
  // Stops the kit list's Click handler while the list is rebuilt; the header is then shown by the
  // direct call at the end.
  loading_ = true;
  FillKitList();
  // The list comes back on the kit just reset, so the header and grid still show one kit.
  ComboUdrum->setListIndex(kit - 1);
  loading_ = false;
  ShowKitHeader();
}

void FormUserDrums::CommandResetNote_Click() {
  const int row = std::max(CurrentRow(), 0);
  if (!AskYesNo(this, Text("reset_note", "Reset for note") + NoteName(row).toStdString())) return;
  ResetKitNote(row);
}

void FormUserDrums::Discard_Click() {
  LoadUserDrumKits();
  reject();
}

void FormUserDrums::saveCustumKit() {
  const auto path = ChooseSoundExportFile(Paths().UserFolderPath + "/TamboroUserDK", kKitFilterSave, ".udk");
  if (!path) return;
  // Comes after the dialog, so cancelling stores nothing; the export then includes the header as
  // typed.
  ApplySelectedKit();
  ExportUserDrumKit(SelectedKit(), *path);
}

void FormUserDrums::ImportCustomKIT() {
  const auto path = ChooseSoundImportFile(Paths().UserFolderPath + "/TamboroUserDK", kKitFilterOpen);
  // A cancelled dialog takes the same path as a failed import: the message appears, and header and
  // grid aren't refreshed.
  if (!path || !ImportUserDrumKit(SelectedKit(), *path)) {
    ShowSoundImportResult(false);
    return;
  }
  ShowKitHeader();
  ShowKitChoice();
}

}  // namespace tb
