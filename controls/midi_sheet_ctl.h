#pragma once
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "midi/key_signature_state.h"
#include "midi/score_notes.h"
#include "midi/sheet_tables.h"

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

namespace tb {

class KawButton;
class UComboBox;

// The state of one sheet.
struct MidiSheetState {
  DurationTable durations{};
  NoteSpellingTable spelling{};
  BarAccidentalTable barAccidentals{};
  TabTable tab{};
  SheetNoteList notes;
  int32_t lastDrawnPage = -1;
  int32_t currentPage = 0;
  uint8_t pageBeatsPerBar = 0, pageBeatUnit = 0;
  int32_t noteGlyphY = 0, dotGlyphY = 0;
  int32_t pageStartX = 0;
  float ticksPerPixel = 0;
  int32_t staffTop = 0;
  int32_t pitchOffset = 0;
  int32_t measuresPerRow = 4;
  uint8_t channel = 4;
  uint8_t hostSlot = 0;  // 0 main window, 1 karaoke monitor, 2 song editor
  bool editMode = false;
  bool tripletsFound = false, sextupletsFound = false;
  float widthUnit = 0;
  int32_t chordFontSize = 9, lyricFontSize = 10;
  float zoom = 1.0f;
  bool onlyChords = false, guitarChords = false, pianoChords = false;
  bool tripletsOption = false, simpleSheet = false, keySignature = false, guitarTab = false;
  bool initialising = false;
  std::string keyText;  // the song's key when the tables were built
  float cursorX = 0;    // LinePointScore
};

// The running music sheet of one MIDI channel: notes on a staff or tablature with chord
// names or diagrams, or an audio song's chords and lyrics, one page at a time. Its follow
// timer draws the page into an image while the sheet is shown; paint shows that image.
class MidiSheetCtl : public QWidget {
  Q_OBJECT
 public:
  explicit MidiSheetCtl(QWidget* parent = nullptr);
  ~MidiSheetCtl() override;

  int32_t GET_C_SHEET_TRACK() const;
  bool IS_LOCKED_SHEET_TRACK() const;
  void SetForEditMode();
  void Init_sheet(int slot);
  void REFRESH_SCORE();
  int32_t GetHeight() const;
  void RESET();

  // One run of the follow timer: the page when it changed, the cursor always.
  void DrawSheetPage();

  const MidiSheetState& State() const { return s_; }
  const QImage& Surface() const { return surface_; }
  bool TimerRunning() const;

  QFrame* FrameSettings = nullptr;
  QCheckBox *CheckOnlyChord = nullptr, *CheckChordsGuitar = nullptr, *CheckChordsPiano = nullptr,
            *CheckChordsSheet = nullptr;
  QCheckBox *CheckGuitarTab = nullptr, *CheckTriplets = nullptr, *CheckSimpleSheet = nullptr,
            *CheckKeySign = nullptr;
  UComboBox *ComboPerc = nullptr, *ComboMeasures = nullptr, *ComboChrd = nullptr, *ComboLyr = nullptr;
  KawButton *cmdOK = nullptr, *CMDAnnulla = nullptr;
  KawButton* CheckLockTrack = nullptr;
  UComboBox* ComboTrack = nullptr;
  QLabel* ImageExit = nullptr;
  QLabel* LabelSettings = nullptr;
  QMenu* PopMenu = nullptr;

  void LabelSettings_Click();
  void cmdOK_Click();
  void CMDAnnulla_Click();
  void ImageExit_Click();

 signals:
  // Edit mode: a left click asks the song editor to seek to the song position under it,
  // a right click to open its locator menu at the global position.
  void SeekClicked(int32_t position);
  void LocatorMenuRequested(QPoint globalPosition);
  // The host places the sheet again (its height may have changed).
  void LayoutRequested();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  struct PageInput;
  void BuildNoteTables();
  void BuildScore();
  void LoadSettingsSet();
  void ViewChecked(QCheckBox* box);
  void ComboTrack_Click();
  // The page drawing (midi_sheet_page.cpp).
  bool ReadPage(PageInput& in);
  void DrawMidiPage(const PageInput& in);
  void DrawAudioPage(const PageInput& in);
  void DrawChordLayer(QPainter& p, const PageInput& in);
  void DrawChord(QPainter& p, int32_t x0, int32_t xName, int32_t xGrid, int32_t xMarkBase,
                 const std::string& name, bool audioPage);
  void DrawStaff(QPainter& p, int32_t y);
  void DrawKeySignature(QPainter* p, int32_t x, int32_t staffTopY);
  int32_t DrawNoteGlyph(QPainter& p, int32_t length, int32_t start, int direction, int32_t drawn);
  void DrawRests(QPainter& p, int32_t span, int32_t x);
  void Picture(QPainter& p, const QImage& picture, double x, double y);
  bool ChordView() const { return s_.onlyChords || s_.guitarChords || s_.pianoChords; }

  MidiSheetState s_;
  QImage surface_;
  QTimer* TimerSheet = nullptr;
};

}  // namespace tb
