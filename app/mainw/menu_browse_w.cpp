#include "app/mainw/menu_browse_w.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <initializer_list>
#include <utility>

#include "karaoke/view/auto_chords.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_options_host.h"
#include "controls/window_helpers.h"
#include "audio/audio_song_state.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/song_grid.h"
#include "texts/language_loading.h"

namespace tb {

BrowseW::BrowseW(Mainw& main, SongListPanel& list, MixerPanel& mixer, WindowLayout& layout, WindowFrame& frame,
                 StatusBarPanel& status, LyricAreaPanel& lyric, SongTitlePanel& titles, NoticeTimer& notify,
                 AudienceMonitor& audience, PerformanceViewPanel& performance, ChordBarPanel& chords,
                 MelodyBarPanel& melody, TempoKeyPanel& tempoKey, LowerAreaPanels& lower, WebVideoPanel& webVideo,
                 StageWindows& sideWindows, BackgroundSongsButtons& backgroundSongs, OpenFileCommands& openFile,
                 KeyMapRows& keyRows, ShellCommands& shellCmds, ProgramExit& exit, PadWindowPanel& pad)
    : MenuHolder(BrowseWMenus().Items()), main_(main), list_(list), mixer_(mixer), layout_(layout), frame_(frame),
      status_(status), lyric_(lyric), titles_(titles), notify_(notify), audience_(audience), performance_(performance),
      chords_(chords), melody_(melody), tempoKey_(tempoKey), lower_(lower), webVideo_(webVideo),
      sideWindows_(sideWindows), backgroundSongs_(backgroundSongs), openFile_(openFile), keyRows_(keyRows),
      shellCmds_(shellCmds), exit_(exit), pad_(pad) {
  BindStateCommands();
  BindFileCommands();
  BindMonitorCommands();
  BindWindowSizeCommands();
  BindLayoutCommands();
  BindKaraokeTextCommands();
  BindToolCommands();
  BindDatabaseCommands();
  BindDeviceCommands();
  BindSoundCommands();
  OnOpen("popMen", [this] { popMen_Click(); });
  GreyItemsWithoutCommand();
}

BrowseW::~BrowseW() { DeleteDatabaseWindow(); }

void BrowseW::SetMenuCaptions(const CaptionTexts& kept) { SetCaptions(kept); }

void BrowseW::Form_Load() {
  // In the language of the main window's load, however late this window comes.
  SetMenuCaptions(main_.BrowseCaptions);
  CompletaSongListName();
  PopFile_Click();
  Item("PopWebCam")->setVisible(false);
  Item("popMenuUs", 1)->setVisible(true);
  Item("popTamboroDP")->setVisible(true);
  Item("popSynthTSE")->setVisible(true);
  Item("popVsti")->setVisible(false);
  Check(Item("popKaraokeMode", 0), !Ui().SongbookMode);
  Check(Item("popKaraokeMode", 1), Ui().SongbookMode);
  // The marks the main window's load asked for, which came before this window.
  Check(Item("Txt5"), Settings().ModalitaKaraoke == kNoKaraokeMode);
  CheckMonitorFontSize(Settings().KarMonitorFont);
  for (const auto& [name, index] : std::initializer_list<std::pair<const char*, int>>{{"PopDimW", 1}, {"PopRiduciAIcona", -1}, {"PopYouTube", 0},
                                    {"PopYouTube", 1}, {"popOpenStore", -1}, {"popInstallCodec", -1},
                                    {"popDBimporta", 0}, {"popFileTransfer", -1}, {"popVideoRecorder", -1}}) {
    Item(name, index)->setVisible(false);
  }
  Item("popDbDbCtrl")->setVisible(true);
  Item("SepMac1")->setVisible(true);
  if (LanguageCode() == "EN") Item("popCatalogue")->setVisible(false);
  Item("popTamboroAiStudio")->setVisible(false);
}

void BrowseW::CompletaSongListName() {
  const auto& names = SongLists().SongListNames;
  auto caption = [&](int list, int key) { return QString::fromStdString(names[size_t(list)] + " - F" + std::to_string(key)); };
  for (int i = 1; i <= 9; ++i) Item("PopOpSonglist", i)->setText(caption(i, i));
  for (const auto& [family, first] : std::initializer_list<std::pair<const char*, int>>{
           {"PopOpSonglistS", 10}, {"PopOpSonglistC", 20}, {"PopOpSonglistSC", 30}}) {
    for (int i = 1; i <= 10; ++i) Item(family, i)->setText(caption(first + i, i));
  }
}

bool BrowseW::RunBrowseCommand(const char* item, int index) {
  if (!HasCommand(item, index)) return false;
  emit Item(item, index)->triggered();
  return true;
}

bool BrowseW::ImportCaption(QString& caption) const {
  const SongEntry& song = CurrentSongSlot();
  caption = QTx("import_into_database", "Import into Database");
  if (song.File.size() < 3 || song.Id != 0) return false;
  // No blank after the colon.
  if (AudioState().MultitrackLoaded) caption += QStringLiteral(" :") + titles_.Title().left(24) + QStringLiteral("...");
  else caption += QStringLiteral(" :") + QString::fromStdString(GetFileNameFromPath(song.File, false));
  return true;
}

void BrowseW::popMen_Click() {
  const ProgramSettings& o = Settings();
  const SongEntry& song = CurrentSongSlot();
  Enable(Item("PopExpSongBook"), Song().SongKind == kMidiSong || Song().SongKind == kAudioSong);
  QString import;
  const bool importable = ImportCaption(import);
  Item("popImportPerf")->setText(import);
  Enable(Item("popImportPerf"), importable);
  if (song.Type == "YTB" && song.Id != 0) {
    Item("PopStartYtb")->setText(QTx("enter_youtube_start_point", "Enter Youtube start point") + QStringLiteral(" :") +
                                 QString::fromStdString(song.Title));
    Enable(Item("PopStartYtb"), true);
  } else {
    Enable(Item("PopStartYtb"), false);
  }
  Item("PopSaveFile", 1)->setText(QTx("create_or_edit_tmt_file_audio", "Create or edit TMT file (Audio-Multitrack)"));
  Item("PopSaveFile", 0)->setText(QStringLiteral("Save File"));
  Enable(Item("Txt8"), !Ui().DxViewUnusable);
  Enable(Item("Txt1k"), !Ui().DxViewUnusable);

  // The main screen's modes by "Modalita Karaoke", the monitor's by "KaraokeMonitorMode".
  const char* mainModes[] = {"Txt1", "Txt2", "Txt3", "Txt4", "txt6", "Txt5", "Txt7", "Txt8", "Txt9", "Txt10"};
  for (int mode = 0; mode < 10; ++mode) Check(Item(mainModes[mode]), o.ModalitaKaraoke == mode);
  const char* monitorModes[] = {"Txt1k", "Txt2k", "Txt3k", "Txt4k", "Txt5k", "Txt6k", "Txt7k"};
  for (int mode = 1; mode <= 7; ++mode) Check(Item(monitorModes[mode - 1]), o.KaraokeMonitorMode == mode);

  Enable(Item("PopSaveFile", 1), AudioState().MultitrackLoaded);
  Check(Item("popUsaSfondo"), o.UsaSfondo);
  Check(Item("popNotSiae"), Ui().RoyaltyLogOff);
  for (int i = 0; i < 3; ++i) Check(Item("popSetUcaseMode", i), o.ulcaseKar == i);
  Check(Item("popKarSubtitles"), o.scroen);
}

}  // namespace tb
