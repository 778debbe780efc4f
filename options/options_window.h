#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "controls/options_dialogs.h"
#include "settings/program_settings.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tb {

class AudioPage;
class ChordsPage;
class ColourSwatch;
class GeneralPage;
class KaraokePage;
class MidiAdvancedPage;
class MidiPage;
class OptionsHost;
class OptionsPage;
class SongListPage;
class VideoPage;

// The options window: eight pages of the program-wide settings, each a class of its own,
// filled once per opening, stored back by Apply into a copy swapped in whole. Nothing
// reaches the settings before Apply, Reset or the minimum settings; Cancel and Esc leave
// the settings and the options file as they were.
class OpzioniW : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPages = 8;

  explicit OpzioniW(OptionsHost& host, OptionsDialogs dialogs = DefaultOptionsDialogs());
  ~OpzioniW() override;

  // The opening sequence; also run again on the open window by the import.
  void Load();
  void FillOptionsPage(uint8_t page);
  void Option1Press(int index);
  bool PageFilled(int page) const { return pageFilled_[page]; }
  int CurrentPage() const;

  // The commands.
  void CmdAPPLY_Click();
  void CommandExit_Click();
  void Command3_Press(int index);
  void cmdAuto_Click();
  void vbkExport_Click();
  void vbkimport_Click();
  void ReadOptionsFromDialog();

  // The pages, for the pages that ask each other and for tests.
  QWidget* Page(int index) const;
  QPushButton* PageButton(int index) const { return Option1[index]; }
  // The page shown as its button shows it.
  void ShowPage(int index);
  GeneralPage& General() { return *general_; }
  MidiPage& Midi() { return *midi_; }
  AudioPage& Audio() { return *audio_; }
  ChordsPage& Chords() { return *chords_; }
  KaraokePage& Karaoke() { return *karaoke_; }
  VideoPage& Video() { return *video_; }
  SongListPage& SongList() { return *songList_; }
  MidiAdvancedPage& MidiAdvanced() { return *midiAdvanced_; }

  // What the pages share: the host, the dialogs and the swatch colour picked through them;
  // while the window fills its controls, their handlers leave the change flags alone.
  OptionsHost& Host() { return host_; }
  const OptionsDialogs& Dialogs() const { return dialogs_; }
  bool Filling() const { return isFilling_; }
  void PickSwatchColour(ColourSwatch* swatch);
  // A change of the devices or their modes: the engines are set up again at Apply.
  void MarkAudioChange();
  // New devices are read at the next start.
  void RestartMessage();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Build();
  void BuildCommands();
  void Unload();
  void Closing();
  bool Ask(const std::string& text);
  std::string OptionsFilter() const;
  void RestoreImportedFile();
  void LocalizeOptionsDialog();

  OptionsHost& host_;
  OptionsDialogs dialogs_;
  std::array<bool, 9> pageFilled_{};
  bool isFilling_ = false;
  bool activated_ = false;
  bool unloading_ = false;
  // The options as the pages store them; the clock thread reads the live set, so it is swapped in whole.
  ProgramSettings edited_;
  std::string optionsFileExtension_;
  std::string lastImport_;
  // After an import: the options file as it was, put back by Cancel.
  std::optional<std::string> importBackup_;

  std::array<QPushButton*, kPages> Option1{};
  std::array<OptionsPage*, kPages> Frame{};
  GeneralPage* general_ = nullptr;
  MidiPage* midi_ = nullptr;
  AudioPage* audio_ = nullptr;
  ChordsPage* chords_ = nullptr;
  KaraokePage* karaoke_ = nullptr;
  VideoPage* video_ = nullptr;
  SongListPage* songList_ = nullptr;
  MidiAdvancedPage* midiAdvanced_ = nullptr;

 public:
  // Window-level controls.
  QPushButton* CmdAPPLY = nullptr;
  QPushButton* CommandExit = nullptr;
  std::array<QPushButton*, 2> Command3{};
  QPushButton* cmdAuto = nullptr;
  QPushButton* vbkExport = nullptr;
  QPushButton* vbkimport = nullptr;
  std::array<QLabel*, 2> Label4{};
  QPlainTextEdit* Text1 = nullptr;
};

// The main window's Options button: refused while MIDI recording runs, a question while
// audio plays; otherwise the current song closes and the options window opens in place of
// the main window. The window that opened, nullptr when none did.
OpzioniW* OpenOptionsWindow(OptionsHost& host, OptionsDialogs dialogs = DefaultOptionsDialogs());

}  // namespace tb
