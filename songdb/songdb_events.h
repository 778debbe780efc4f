#pragma once
#include <QObject>

#include <cstdint>
#include <string>

#include "songdb/database_window_options.h"

namespace tb::songdb {

// The main window's sliders that the song parameter readers move.
enum class Slider { MidiVol, AudioVol, EfxMaster0, EfxMaster1, EfxSecond0, EfxSecond1, CHGain, Pan, Mpx };

// What the song database tells the windows: any number of them connect, always with a
// context object of theirs. Everything here is raised on the UI thread, so a window's
// handler runs before the engine goes on; nobody listening is fine. The captions of the
// main window go through midi::Events().CaptionChanged.
class SongDbEvents : public QObject {
  Q_OBJECT
 public:
  SongDbEvents();

 signals:
  // Song load: the main window's controls.
  void SliderPositionSet(tb::songdb::Slider slider, int pos);
  // The four effect lists Comboefxa, ComboefxB, Comboefxc, Comboefxd (0..3).
  void EffectListIndexSet(int list, int index);
  // While on, the effect lists' change handlers do nothing.
  void EffectChangeGuardSet(bool on);
  void CurrentFadeDurationSet(double ms);
  void EditorLocatorRefreshSet(bool on);              // the song editor's locator refresh
  void LocatorsSaveRequested();                       // Edit.SaveLOCATORS
  void CheckDrumSet(int part, int value);             // CheckDrum(0..7): 1 pressed
  void MelodyButtonSet(int value);                    // vbkMic: 1 pressed
  void MelodyChannelMuteSet(int channel, bool muted); // its labels, its mute, vbkMic
  void MpxButtonsSet(uint8_t first, uint8_t second);  // MpxButton(0), MpxButton(1)
  void PanVisibilitySet(bool visible);                // SliderPan and its label
  void SamplePadsVisibilitySet(bool visible);
  void ChordsTranspositorShowRequested();
  void ChordOffsetRefreshRequested();                 // ChordsTranspositor.RefreshValue
  void EqSliderScrollRequested(int band, int value);  // Mainw.SliderEq_Scroll
  void EqSliderPositionSet(int band, int value);
  // Song load: the neighbours that take the next step of the song.
  void CombiChangeRequested(uint8_t combi);  // the digital piano's COMBI_CHANGE
  void PdfSongRequested(const std::string& path, int page, int step, bool linked, const std::string& mark);
  // The booked MIDI song's locators from its file, then the second locator row redrawn.
  void MidiFileAnalysisRequested(const std::string& path, bool takeMarkers);
  void SecondLocatorRowRefreshRequested();

  // The database window: its grid, lists, labels and busy state.
  void GridRedrawSet(bool on);
  void GridVisibilitySet(bool visible);
  void SelectionViewLeaveRequested();
  // RefreshList: the grid query rebuilt with empty sort arguments, set as Data1's record
  // source and refreshed.
  void ListRefreshRequested();
  void GridFillRequested();                  // Fill_DB_GRID
  void SelectedRowsPaintRequested();         // PaintSelectedRows
  void SelectionListSongsSelectRequested();
  void CombosFillRequested(bool listsOnly);  // CompletaLeCombo
  void SongListNameAddRequested();           // AddSongListName
  void SongListNamesCompleteRequested();     // CompletaSongListName
  // One list of the song-list panel's memory: its name and its three options.
  void SongListEntrySet(int list, const std::string& name, uint8_t stopAfter, uint8_t melodyOff,
                        uint8_t order);
  void MousePauseRequested();
  void MouseReadyRequested();
  void BusyPointerSet(bool busy);
  void DatabaseWindowBusySet(bool busy);  // its panels disabled during a long command
  void DatabaseNameShown(const std::string& name);
  void InfoLineShown(const std::string& text);
  void TotalShown(const std::string& text);
  void ComputerNameShown(const std::string& text);
  void DatabaseWindowCloseRequested();  // its unload runs
  // Fonts and colours of the grid, the explorer lists, the combos and the edit fields.
  void DisplayOptionsApplied(const tb::DatabaseWindowOptions& options);
  void ControlCharsetsRequested();
  void ExplorerFolderSet(const std::string& folder);  // Dir1
  // The unload's other steps: the tool window and the long loops' stop flags, then the
  // way back to the main window.
  void ToolWindowUnloadRequested();
  void PerformanceViewRequested();  // goto_Performance

  // The song's settings were saved in its row: the notice line in the first karaoke colour.
  void SettingsSavedNoticeShown(const std::string& text);

  // The sync service's account reply named the user's account code: the program holds it.
  void AccountCodeReceived(const std::string& code);
};

SongDbEvents& Events();  // the one instance

}  // namespace tb::songdb
