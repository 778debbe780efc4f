/*
 * Keeps one channel's notes, tables and view settings in s_ and its drawn page in surface_, which
 * a timer updates through DrawSheetPage while the sheet is shown. Init_sheet chooses the host slot
 * and channel, then BuildNoteTables and BuildScore refill s_ from the playing song. Settings
 * travel from the panel through cmdOK_Click into the program settings, and from there through
 * LoadSettingsSet back into s_. Code that makes the drawn page out of date sets lastDrawnPage to
 * -1.
 */
#include "controls/midi_sheet_ctl.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/midi_events.h"
#include "midi/sheet_quantiser.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// One host's set of sheet settings in the program settings.
struct SheetSettingsSet {
  // The members are references, so assigning to one changes the program settings directly, even
  // through a const set.
  int32_t& chordFontSize;
  int32_t& lyricFontSize;
  float& zoom;
  int32_t& measures;
  bool &onlyChords, &guitarChords, &pianoChords, &guitarTab, &triplets, &simpleSheet, &keySignature;
};

// Slot 1 gets the monitor's fields and every other slot the main window's. The values are matched
// to the members by position, so both lists must keep the order of the struct.
SheetSettingsSet SettingsSet(uint8_t slot) {
  ProgramSettings& s = Settings();
  if (slot == 1)
    return {s.sheetcfsz2, s.sheetkfsz2, s.sheetfact2, s.sheetmes2, s.kchrdonly, s.mchrdguit2,
            s.sheetcpk,   s.guittabk,   s.shtrpl2,    s.shsimple2, s.shkeysig2};
  return {s.sheetcfsz, s.sheetkfsz, s.sheetfact, s.sheetmes, s.mchrdonly, s.mchrdguit,
          s.sheetcpm,  s.guittabm,  s.shtrpl,    s.shsimple, s.shkeysig};
}

// The zoom list's entry for a stored zoom, -1 when it lies between the ranges.
int ZoomItem(float z) {
  // Both zoom lists in cmdOK_Click must fall into these ranges: 1.25 and 1.21 both give entry 2,
  // 1.5 and 1.46 both give 3. A zoom of 0.95 fits none and gives -1.
  if (z >= 0 && z <= 0.9f) return 0;
  if (z >= 0.99f && z <= 1.1f) return 1;
  if (z >= 1.11f && z <= 1.3f) return 2;
  if (z >= 1.31f && z <= 1.65f) return 3;
  if (z >= 1.66f && z <= 1.85f) return 4;
  if (z > 1.85f) return 5;
  return -1;
}

QString Q(std::string_view slot, std::string_view english) { return QString::fromStdString(Tx(slot, english)); }

}  // namespace

MidiSheetCtl::MidiSheetCtl(QWidget* parent) : QWidget(parent) {
  setFont([] {
    QFont f = QFont();
    f.setBold(true);
    return f;
  }());
  // Only set up here; showEvent starts it and hideEvent stops it.
  TimerSheet = new QTimer(this);
  TimerSheet->setInterval(100);
  connect(TimerSheet, &QTimer::timeout, this, [this] {
    if (Ui().MainWindowLoaded) DrawSheetPage();
  });

  CheckLockTrack = new KawButton("Lock", this);
  CheckLockTrack->setToggle(true);
  CheckLockTrack->setGeometry(2, 2, 34, 16);
  ComboTrack = new UComboBox(this);
  ComboTrack->setGeometry(38, 2, 44, 16);
  connect(ComboTrack, &UComboBox::Click, this, &MidiSheetCtl::ComboTrack_Click);
  ImageExit = new QLabel("X", this);
  ImageExit->setFixedSize(14, 14);
  // Sized to its text where it is placed: a sheet hidden at start measures no font.
  LabelSettings = new QLabel("Settings", this);
  PopMenu = new QMenu(this);
  PopMenu->addAction(Q("options", "Options") + " 'Sheet-Bar'", this, &MidiSheetCtl::LabelSettings_Click);

  FrameSettings = new QFrame(this);
  FrameSettings->setFrameShape(QFrame::Box);
  FrameSettings->setAutoFillBackground(true);
  FrameSettings->setGeometry(70, 0, 420, 110);
  FrameSettings->hide();
  auto check = [this](const QString& caption, int x, int y) {
    auto* box = new QCheckBox(caption, FrameSettings);
    box->setGeometry(x, y, 200, 16);
    return box;
  };
  CheckOnlyChord = check(Q("show_chords_only_acronyms", "Show chords only (acronyms)"), 4, 4);
  CheckChordsGuitar = check(Q("show_chords_in_guitar_mode", "Show chords in guitar mode"), 4, 20);
  CheckChordsPiano = check(Q("show_chords_in_piano_mode", "Show chords in piano mode"), 4, 36);
  CheckChordsSheet = check(Q("sheet_lyrics", "Sheet \\ Lyrics"), 4, 52);
  CheckGuitarTab = check(Q("guitar_tablature_mode_tab", "Guitar tablature mode (TAB)"), 4, 68);
  CheckTriplets = check(Q("use_triplets_general_sign", "Use Triplets general sign"), 4, 84);
  CheckSimpleSheet = check(Q("show_semplified_sheet", "Show semplified sheet"), 210, 4);
  CheckKeySign = check(Q("use_key_signature", "Usa alterazioni in chiave"), 210, 20);
  // clicked is raised for the user's clicks but not by setChecked, so LoadSettingsSet and
  // ViewChecked can set the boxes without running ViewChecked again.
  for (QCheckBox* view : {CheckOnlyChord, CheckChordsGuitar, CheckChordsPiano, CheckChordsSheet})
    connect(view, &QCheckBox::clicked, this, [this, view] { ViewChecked(view); });
  auto combo = [this](const char* caption, int x, int y, std::initializer_list<const char*> items) {
    auto* label = new QLabel(caption, FrameSettings);
    label->setGeometry(x, y, 110, 14);
    auto* c = new UComboBox(FrameSettings);
    c->setGeometry(x + 112, y, 50, 16);
    for (const char* item : items) c->AddItem(item);
    return c;
  };
  // The order of the entries is shared with ZoomItem and with the zoom lists in cmdOK_Click, which
  // work by index.
  ComboPerc = combo("Staff zoom (%)", 210, 38, {"80%", "100%", "125%", "150%", "175%", "200%"});
  ComboMeasures = combo("Measures", 210, 54, {"1", "2", "3", "4", "5", "6"});
  ComboChrd = combo("Chord Size", 210, 70,
                    {"8", "9", "10", "11", "12", "13", "14", "16", "18", "20", "24", "28", "32", "36", "40"});
  ComboLyr = combo("Lyrics size (Audio)", 210, 86, {"8", "9", "10", "11", "12"});
  cmdOK = new KawButton("OK", FrameSettings);
  cmdOK->setGeometry(376, 38, 40, 20);
  CMDAnnulla = new KawButton("Cancel", FrameSettings);
  CMDAnnulla->setGeometry(376, 62, 40, 20);
  connect(cmdOK, &KawButton::Click, this, &MidiSheetCtl::cmdOK_Click);
  connect(CMDAnnulla, &KawButton::Click, this, &MidiSheetCtl::CMDAnnulla_Click);

  // Song loads and transpositions re-initialise the sheets of the host they name.
  connect(&midi::Events(), &midi::MidiEvents::MusicSheetInitRequested, this, [this](int monitor) {
    if (!s_.editMode && monitor == s_.hostSlot) Init_sheet(monitor);
  });
  // Comes last because it reads the lock button and fills the channel list, which must exist by
  // now.
  Init_sheet(0);
}

MidiSheetCtl::~MidiSheetCtl() = default;

int32_t MidiSheetCtl::GET_C_SHEET_TRACK() const { return Settings().SheetTracks[std::min<size_t>(s_.hostSlot, 2)]; }

bool MidiSheetCtl::IS_LOCKED_SHEET_TRACK() const { return CheckLockTrack->Value() == 1; }

bool MidiSheetCtl::TimerRunning() const { return TimerSheet->isActive(); }

// Gives the song editor's sheet fixed view values. They last because showEvent returns before
// LoadSettingsSet in edit mode. The host slot is not set here but by Init_sheet.
void MidiSheetCtl::SetForEditMode() {
  s_.editMode = true;
  LabelSettings->hide();
  ImageExit->hide();
  s_.measuresPerRow = 4;
  s_.chordFontSize = 10;
  s_.zoom = 1.0f;
  s_.onlyChords = s_.guitarChords = s_.pianoChords = s_.guitarTab = false;
}

void MidiSheetCtl::Init_sheet(int slot) {
  if (slot < 0 || slot > 2) return;
  // While this is set ComboTrack_Click does nothing, so refilling the list and selecting in it
  // cannot start a BuildScore of its own.
  s_.initialising = true;
  ComboTrack->RedrawStop();
  ComboTrack->CLEAR();
  for (int c = 1; c <= 16; ++c) ComboTrack->AddItem(QString::number(c));
  // A locked sheet keeps its slot and channel, but its tables and score are still rebuilt below
  // for the current song.
  if (!IS_LOCKED_SHEET_TRACK()) {
    s_.hostSlot = uint8_t(slot);
    // The clamp keeps the list index below within 0 to 15; a stored 0 becomes channel 1.
    s_.channel = uint8_t(std::clamp<int>(GET_C_SHEET_TRACK(), 1, 16));
  }
  ComboTrack->RedrawOn();
  ComboTrack->setListIndex(s_.channel - 1);
  BuildNoteTables();
  BuildScore();
  if (!ChordView()) ComboTrack->show();
  s_.lastDrawnPage = -1;
  s_.initialising = false;
}

void MidiSheetCtl::BuildNoteTables() {
  s_.keyText = ReadSongSnapshot().keyText;
  // The tb:: is needed because the member function of the same name hides the free one.
  tb::BuildNoteTables(s_.keySignature, s_.keyText, s_.spelling, s_.tab);
}

// Takes the channel from the list's selection, so callers set the list first. The channel is also
// stored as the host slot's track on each build.
void MidiSheetCtl::BuildScore() {
  const int index = ComboTrack->ListIndex();
  // Index 3 means channel 4; with nothing selected the channel stays as it was.
  if (index >= 0 && index < 16) s_.channel = uint8_t(index + 1);
  Settings().SheetTracks[std::min<size_t>(s_.hostSlot, 2)] = s_.channel;
  const int32_t n = BuildPlayingSheetNoteList(s_.channel, s_.notes);
  const SongSnapshot song = ReadSongSnapshot();
  const int32_t ppqn = song.ppqn, beats = song.numerator;
  if (!s_.simpleSheet) {
    const SheetRhythm r = QuantizeSheetNotes(s_.notes, n, ppqn, beats, s_.tripletsOption);
    s_.tripletsFound = r.tripletsFound;
    s_.sextupletsFound = r.sextupletsFound;
  }
  // Made after the quantising above, because the table depends on whether triplets were found.
  s_.durations = MakeDurationTable(ppqn, s_.tripletsFound);
  REFRESH_SCORE();
}

void MidiSheetCtl::REFRESH_SCORE() {
  // A key shift of 2 with a transposition of -3 gives a base of -1. The notes are reused as they
  // are, so a changed transposition needs no new note list.
  const int32_t base = ReadChannel(s_.channel).keyShift + ReadSongSnapshot().transpose;
  s_.pitchOffset = ComputePitchOffset(s_.notes, base);
}

int32_t MidiSheetCtl::GetHeight() const {
  // With zoom 1.25, chord size 9 and lyrics size 10 this is 112 + 9 + 10 = 131.
  return int32_t(std::floor(s_.zoom * 90)) + s_.chordFontSize + s_.lyricFontSize;
}

void MidiSheetCtl::RESET() {
  // A sheet never laid out has no page yet: its first layout draws the empty staff.
  if (surface_.isNull()) return;
  surface_.fill(Qt::white);
  QPainter p(&surface_);
  DrawStaff(p, s_.staffTop);
  p.end();
  update();
}

// Copies the host's stored settings into s_ and the check boxes. CheckChordsSheet has no setting
// of its own; LabelSettings_Click works it out from the other three.
void MidiSheetCtl::LoadSettingsSet() {
  const SheetSettingsSet set = SettingsSet(s_.hostSlot);
  s_.chordFontSize = set.chordFontSize;
  s_.lyricFontSize = set.lyricFontSize;
  s_.zoom = set.zoom;
  s_.measuresPerRow = set.measures;
  s_.onlyChords = set.onlyChords;
  s_.guitarChords = set.guitarChords;
  s_.pianoChords = set.pianoChords;
  s_.guitarTab = set.guitarTab;
  s_.tripletsOption = set.triplets;
  s_.simpleSheet = set.simpleSheet;
  s_.keySignature = set.keySignature;
  CheckOnlyChord->setChecked(s_.onlyChords);
  CheckChordsGuitar->setChecked(s_.guitarChords);
  CheckChordsPiano->setChecked(s_.pianoChords);
  CheckGuitarTab->setChecked(s_.guitarTab);
  CheckTriplets->setChecked(s_.tripletsOption);
  CheckSimpleSheet->setChecked(s_.simpleSheet);
  CheckKeySign->setChecked(s_.keySignature);
  // Diagrams take the whole height on the main window; the monitor keeps its zoom for them.
  const bool diagrams = (s_.guitarChords || s_.pianoChords) && s_.hostSlot == 0;
  // Only the working copy changes; the stored zoom stays, and returns when the staff view is
  // chosen again.
  if (diagrams) s_.zoom = 0.99f;
  else if (s_.onlyChords) s_.zoom = 0.15f;
  // On the monitor diagrams is false, so the lock and the channel list stay visible there beside
  // chord diagrams.
  const bool channelShown = !diagrams && !s_.onlyChords;
  CheckLockTrack->setVisible(channelShown);
  ComboTrack->setVisible(channelShown);
}

void MidiSheetCtl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Must come before BuildScore, which reads the channel from the list. A locked sheet skips this
  // and stores its own channel instead.
  if (!IS_LOCKED_SHEET_TRACK()) ComboTrack->setListIndex(GET_C_SHEET_TRACK() - 1);
  BuildScore();
  TimerSheet->start();
  Ui().MusicSheetShown = true;
  // The editor's slot has no settings set; SettingsSet would hand it the main window's.
  if (s_.editMode || s_.hostSlot > 1) return;
  LoadSettingsSet();
  emit LayoutRequested();
}

void MidiSheetCtl::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Stops for both kinds of hiding told apart below; showEvent starts it again.
  TimerSheet->stop();
  // Hidden with its window (the monitor closed, the window minimised) the sheet stays on: it
  // comes back with the window and songs loaded meanwhile still rebuild it.
  if (!isHidden()) return;
  Ui().MusicSheetShown = false;
  if (Ui().MainWindowLoaded) emit LayoutRequested();
}

void MidiSheetCtl::resizeEvent(QResizeEvent* e) {
  // cmdOK_Click also calls this with a null event to renew the image at an unchanged size, so
  // nothing here may read e.
  QWidget::resizeEvent(e);
  // The minimum of 1 by 1 keeps the image valid for painting when the widget has no size yet.
  surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  surface_.fill(Qt::white);
  // One ten-thousandth of the width: 500 pixels give 0.05.
  s_.widthUnit = float(width()) / 10000.0f;
  const SongKind kind = PlayingSongKind();
  // With another kind of song the new image stays white, without a staff.
  if (kind == kNoSong || kind == kMidiSong) {
    QPainter p(&surface_);
    DrawStaff(p, s_.staffTop);
  }
  ImageExit->move(width() - 32, 2);
  LabelSettings->adjustSize();
  LabelSettings->move(width() - 6 - LabelSettings->width(), height() - 4 - LabelSettings->height());
  s_.lastDrawnPage = -1;
}

void MidiSheetCtl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_);
  // The cursor is painted over the image and not into it, so it can move without the page being
  // drawn again.
  p.setPen(QColor(255, 0, 0));
  p.drawLine(QPointF(s_.cursorX, 0), QPointF(s_.cursorX, height()));
}

void MidiSheetCtl::mousePressEvent(QMouseEvent* e) {
  // Outside edit mode the X takes only the left button and the settings label any button; a press
  // elsewhere opens the menu.
  if (!s_.editMode) {
    if (e->button() == Qt::LeftButton && ImageExit->geometry().contains(e->position().toPoint())) return ImageExit_Click();
    if (LabelSettings->geometry().contains(e->position().toPoint())) return LabelSettings_Click();
    PopMenu->popup(e->globalPosition().toPoint());
    return;
  }
  if (e->button() == Qt::LeftButton && PlayingSongKind() == kMidiSong) {
    // With 2 ticks per pixel and a page start of 100, a click at x = 164 gives 200 + 200 = 400. A
    // click at x = 64 gives the position of the page start itself.
    const double x = e->position().x();
    emit SeekClicked(int32_t(std::nearbyint(double(s_.ticksPerPixel) * s_.pageStartX +
                                            double(s_.ticksPerPixel) * (x - 64))));
  } else if (e->button() == Qt::RightButton && !Ui().FrameMixerVisible) {
    emit LocatorMenuRequested(e->globalPosition().toPoint());
  }
}

void MidiSheetCtl::ComboTrack_Click() {
  if (!s_.initialising) BuildScore();
}

void MidiSheetCtl::ImageExit_Click() {
  // On a visible sheet hideEvent runs inside this call, so the timer is stopped and the new layout
  // requested while Mel_mode still has its old value.
  hide();
  Settings().Mel_mode = 0;
}

void MidiSheetCtl::LabelSettings_Click() {
  if (s_.hostSlot <= 1 && !s_.editMode) {
    // Reads the stored zoom, because s_.zoom may hold the 0.15 of the chords-only view, which
    // would show as 80%.
    const int item = ZoomItem(SettingsSet(s_.hostSlot).zoom);
    if (item >= 0) ComboPerc->setListIndex(item);
  }
  ComboMeasures->setText(QString::number(s_.measuresPerRow));
  ComboChrd->setText(QString::number(s_.chordFontSize));
  ComboLyr->setText(QString::number(s_.lyricFontSize));
  if (!CheckOnlyChord->isChecked() && !CheckChordsGuitar->isChecked() && !CheckChordsPiano->isChecked())
    CheckChordsSheet->setChecked(true);
  FrameSettings->show();
  FrameSettings->raise();
}

// Makes the four view boxes exclude each other. Unticking one of the three chord views brings back
// the sheet view; unticking the sheet box itself leaves all four off, which cmdOK_Click stores
// just like the sheet view.
void MidiSheetCtl::ViewChecked(QCheckBox* box) {
  QCheckBox* views[] = {CheckOnlyChord, CheckChordsGuitar, CheckChordsPiano, CheckChordsSheet};
  if (box->isChecked())
    for (QCheckBox* other : views)
      if (other != box) other->setChecked(false);
  if (box != CheckChordsSheet && !CheckOnlyChord->isChecked() && !CheckChordsGuitar->isChecked() &&
      !CheckChordsPiano->isChecked())
    CheckChordsSheet->setChecked(true);
}

void MidiSheetCtl::cmdOK_Click() {
  if (s_.hostSlot <= 1 && !s_.editMode) {
    const SheetSettingsSet set = SettingsSet(s_.hostSlot);
    set.chordFontSize = ComboChrd->Text().toInt();
    set.lyricFontSize = ComboLyr->Text().toInt();
    // Text that is not a number reads as 0 and becomes 1 measure.
    set.measures = std::clamp(ComboMeasures->Text().toInt(), 1, 6);
    set.onlyChords = CheckOnlyChord->isChecked();
    set.guitarChords = CheckChordsGuitar->isChecked();
    set.pianoChords = CheckChordsPiano->isChecked();
    set.triplets = CheckTriplets->isChecked();
    set.simpleSheet = CheckSimpleSheet->isChecked();
    set.keySignature = CheckKeySign->isChecked();
    set.guitarTab = CheckGuitarTab->isChecked();
    static constexpr float kMainZooms[] = {0.8f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    static constexpr float kMonitorZooms[] = {0.8f, 1.0f, 1.21f, 1.46f, 1.76f, 2.0f};
    const int item = ComboPerc->ListIndex();
    // With no entry selected the stored zoom is kept.
    if (item >= 0 && item < 6) set.zoom = (s_.hostSlot == 0 ? kMainZooms : kMonitorZooms)[item];
    // The order matters: Init_sheet builds with the triplet, simple-sheet and key options that
    // this call puts into s_. The layout request comes last, when GetHeight already uses the new
    // zoom and font sizes.
    LoadSettingsSet();
    Init_sheet(s_.hostSlot);
    resizeEvent(nullptr);
    emit LayoutRequested();
  }
  FrameSettings->hide();
}

// The panel's choices reach the settings only in cmdOK_Click, so closing here changes neither them
// nor the score.
void MidiSheetCtl::CMDAnnulla_Click() { FrameSettings->hide(); }

}  // namespace tb
