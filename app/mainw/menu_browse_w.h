#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/font_dialog.h"
#include "app/mainw/menu_holder.h"
#include "karaoke/view/auto_chords.h"
#include "karaoke/view/mp3_chords_ai.h"
#include "sound/view/easy_instrument.h"

namespace tb {

class AudienceMonitor;
class BackgroundSongsButtons;
class ChordBarPanel;
class DataBaseW;
class KeyMapRows;
class LowerAreaPanels;
class LyricAreaPanel;
class Mainw;
class MainwOptionsHost;
class MelodyBarPanel;
class MidiRecordingCtl;
class MixerPanel;
class NoticeTimer;
class OpenFileCommands;
class PadWindowPanel;
class PerformanceViewPanel;
class ProgramExit;
class ShellCommands;
class SongListPanel;
class SongTitlePanel;
class StageWindows;
class StatusBarPanel;
class TempoKeyPanel;
class WebVideoPanel;
class WindowFrame;
class WindowLayout;

// The browse holder's menus, kept for the run: the quick icons and the display tick ask them
// which commands there are without building the holder.
const MenuDefinition& BrowseWMenus();

// What the "Auto Chords" window asks of the main window: its channels' sound names, its key
// reset and its pause.
AutoChords::Hooks AutoChordsHooks(MixerPanel& mixer, TempoKeyPanel& tempoKey);
// What the online chord analysis asks: the version check of the vendor's services and the
// program's account code.
Mp3ChordsAi::Hooks Mp3ChordsAiHooks(Mainw& main);

// The browse holder: the main window's right-click menu, File, Tools, the song lists, View
// and the database menus. Its commands forward to the main window and the shared routines.
class BrowseW : public MenuHolder, public SoundMenuView {
 public:
  // Its commands act on the window's layout and the panels given here, most on the song list
  // and the mixer; pad is handed on to the options window's host.
  BrowseW(Mainw& main, SongListPanel& list, MixerPanel& mixer, WindowLayout& layout, WindowFrame& frame,
          StatusBarPanel& status, LyricAreaPanel& lyric, SongTitlePanel& titles, NoticeTimer& notify,
          AudienceMonitor& audience, PerformanceViewPanel& performance, ChordBarPanel& chords,
          MelodyBarPanel& melody, TempoKeyPanel& tempoKey, LowerAreaPanels& lower, WebVideoPanel& webVideo,
          StageWindows& sideWindows, BackgroundSongsButtons& backgroundSongs, OpenFileCommands& openFile,
          KeyMapRows& keyRows, ShellCommands& shellCmds, ProgramExit& exit, PadWindowPanel& pad);
  ~BrowseW() override;

  // Captions, the song-list names, the File menu's state and the items hidden for the run.
  void Form_Load();
  // Every item's caption in the current language; the load keeps those its main window took.
  void SetMenuCaptions(const CaptionTexts& kept = {});
  // The song lists' items carry the lists' names and their function keys.
  void CompletaSongListName();
  // The command behind an item, as its click runs it, whatever the menu shows now; false when
  // it has none. An item whose window is still to come has no command; one hidden in this
  // language still has.
  bool RunBrowseCommand(const char* item, int index = -1);

  // Preparation of the menus as they open (app/mainw/menu_browse_w.cpp, app/mainw/menu_states.cpp).
  void popMen_Click();
  void PopFile_Click();
  void PopStrumenti_Click();
  // The Tools items that depend on the engines, set before the menu opens from the bar.
  void PrepareToolsFromBar();

  // The File menu's options (app/mainw/menu_states.cpp).
  void PopFileFuncEx_Click(int Index);
  void popZazozPryMode_Click(int Index);
  void popSyltPryMode_Click(int Index);
  void popAutoLockK_Click();

  // The commands of the File, song-list and right-click menus (app/mainw/menu_file_commands.cpp).
  void FolderList_Click(int Index);  // popMenF11 and PopFolderSel
  void popNotSiae_Click();
  void SaveFile_Click();
  void SaveMultitrack_Click();
  void panic_Click();
  void PopBloccaTasti_Click();
  void PopStartYtb_Click();  // the start point of the loaded video link
  void popListClose_Click();
  void Close_Click();
  void PopOpzioni_Click();

  // The window's sizes and bars (app/mainw/menu_window_size.cpp).
  void PopDimW_Click(int Index);
  void PopDim600_Click();
  void PopDimMax_Click();
  void PopDimWin_Click();
  void PopNormalFull_Click();
  void LabelMaximize_Click();  // the size switch of the status bar
  bool BarsHidden = false;

  // The views of the main window and the panel toggles (app/mainw/menu_layouts.cpp).
  void PopPerformanceView_Click();
  void PopExplorer_Click();
  void popCatalogue_Click();
  void Catalog_RESIZE();
  void PopEditView_Click();
  void popVisualMixer_Click();
  void popKaraokeMode_Click(int Index);
  void KaraMon_Click();
  void PopChdBar_Click();
  void popNotePad_Click();
  void PopChdBarMon_Click();

  // How the lyrics look, on the main screen and on the monitor (app/mainw/menu_karaoke_text.cpp).
  void MainScreenMode_Click(uint8_t mode);
  void MonitorMode_Click(uint8_t mode);
  void basekmn_Click(int Index);
  void PopfontSize_Click(int Index);
  void PopFont_Click();
  void popSetUcaseMode_Click(int Index);
  void popUsaSfondo_Click();
  void popChangeBackground_Click();
  // The Tools menu's commands (app/mainw/menu_tools.cpp).
  void PopMidiRecorder_Click();
  void popInstallCodecSubMenu_Click(int Index);
  void PopGuida_Click();
  static bool GuideAvailable();  // a guide address for the interface language is set
  void popOpenDocuments_Click();
  void PopAggiornamenti_Click();
  // The MIDI chord extraction window, loaded afresh when it was closed; not modal.
  void AutoChordsFromMidi_Click();
  void PopSyncrotext_Click();
  void OpenSongbookWindow(bool optionMode);
  void popLyrics3_Click();
  std::unique_ptr<AutoChords> AutoChords1;
  // The panel of a running MIDI recording, made at the first recording.
  MidiRecordingCtl* MidiRecordingCtl1 = nullptr;

  // The database menu (app/mainw/menu_database.cpp).
  void popDBGold_Click();
  void popDB_Prepare();
  // One value for one field of the chosen songs: typed, a file chosen, or emptied after a yes.
  void PopMulti_Click(int Index);
  // The database window while it is open, else nullptr.
  DataBaseW* DatabaseWindowOpen() const;
  // The remote control's song list button: the database window with its web report marked;
  // true once that window shows.
  bool MarkWebReport();
  // The folder that takes the song files of the companion export; a test replaces it.
  std::function<std::string()> PickExportFolder;

  // The font dialog, owned by the main window; it gives the start font back when cancelled.
  // A test replaces it.
  std::function<StdFont(const StdFont& start)> ChooseKaraokeFont;

 private:
  void BindWindowSizeCommands();
  void CheckSize(int index);
  void BindStateCommands();
  void BindFileCommands();
  void BindMonitorCommands();
  void BindLayoutCommands();
  void BindKaraokeTextCommands();
  void BindToolCommands();
  void BindDatabaseCommands();
  void DeleteDatabaseWindow();
  void BindDeviceCommands();
  void BindSoundCommands();
  // The sound menu PopSuoni with a family's sounds, opened for the instrument chooser.
  void ShowFamilyMenu(const FamilyMenu& menu, QWidget* owner, const QPoint& at) override;
  void SetViewChecks(const char* on);
  void CheckMonitorFontSize(uint8_t size);
  // "Import into Database" for the loaded song: its name after the colon while it can be
  // imported; false when there is nothing to import.
  bool ImportCaption(QString& caption) const;
  QString ImportAllF10Caption(bool& enabled) const;

  Mainw& main_;
  SongListPanel& list_;
  MixerPanel& mixer_;
  WindowLayout& layout_;
  WindowFrame& frame_;
  StatusBarPanel& status_;
  LyricAreaPanel& lyric_;
  SongTitlePanel& titles_;
  NoticeTimer& notify_;
  AudienceMonitor& audience_;
  PerformanceViewPanel& performance_;
  ChordBarPanel& chords_;
  MelodyBarPanel& melody_;
  TempoKeyPanel& tempoKey_;
  LowerAreaPanels& lower_;
  WebVideoPanel& webVideo_;
  StageWindows& sideWindows_;
  BackgroundSongsButtons& backgroundSongs_;
  OpenFileCommands& openFile_;
  KeyMapRows& keyRows_;
  ShellCommands& shellCmds_;
  ProgramExit& exit_;
  PadWindowPanel& pad_;
  std::unique_ptr<MainwOptionsHost> optionsHost_;  // made when the options first open
};

}  // namespace tb
