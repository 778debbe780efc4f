// The state the File and Tools menus show as they open, and the File menu's play-mode and
// lyric-priority options.
#include <QAction>
#include <QLabel>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "audio/audio_song_state.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "settings/companion_files.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/booking_list.h"

namespace tb {

// Returns the caption and reports through enabled whether there is anything to import. With 12
// booked songs the text ends in " : 12 Files"; with none it is the bare caption and enabled is
// false.
QString BrowseW::ImportAllF10Caption(bool& enabled) const {
  const std::string base = InterfaceTexts().GetOr("import_into_database", "Import into Database") + " " +
                           InterfaceTexts().GetOr("all_f10", "All F10");
  const int32_t count = Booking().F10Count;
  enabled = count >= 1;
  return QString::fromStdString(enabled ? base + " : " + std::to_string(count) + " Files" : base);
}

// Works out the menu's whole state from the settings each time. The click handlers for play mode
// and automatic lock call it too, so that their ticks are right at once.
void BrowseW::PopFile_Click() {
  const ProgramSettings& o = Settings();
  QString import;
  const bool importable = ImportCaption(import);
  Item("popImportPerfFile")->setText(import);
  Enable(Item("popImportPerfFile"), importable);
  bool any = false;
  Item("popImportAllF10")->setText(ImportAllF10Caption(any));
  Enable(Item("popImportAllF10"), any);

  Enable(Item("SavingFileMenu", 1), AudioState().MultitrackLoaded);
  Item("SavingFileMenu", 1)->setText(QString::fromStdString(
      InterfaceTexts().GetOr("create_or_edit_tmt_file_audio", "Create or edit TMT file (Audio-Multitrack)")));
  Item("SavingFileMenu", 0)->setText(QStringLiteral("Save File"));

  // Items 0 and 3 are ticked the other way round from their settings: item 0 when AutoNext is off,
  // item 3 when Autostart is anything but 1.
  Check(Item("PopFileFuncEx", 0), !o.AutoNext);
  Check(Item("PopFileFuncEx", 1), o.StopAllaFine);
  Check(Item("PopFileFuncEx", 2), o.NextRNDM);
  Check(Item("PopFileFuncEx", 3), o.Autostart != 1);
  Check(Item("popAutoLockK"), Companion().AutomaticLock);
  // The stored number is the index of the chosen item, so at most one item in each group carries a
  // tick.
  for (int i = 0; i < 3; ++i) Check(Item("popZazozPryMode", i), o.MLIVEPRY == i);
  for (int i = 0; i < 2; ++i) Check(Item("popSyltPryMode", i), o.syltPry == i);
}

void BrowseW::PopStrumenti_Click() {
  const bool multitrack = AudioState().MultitrackLoaded;
  // The caption follows MultitrackLoaded, the same test by which the item's click chooses between
  // SaveMultitrack_Click and SaveFile_Click.
  Item("SalvataggioFisicoSong")->setText(QString::fromStdString(
      multitrack ? InterfaceTexts().GetOr("create_or_edit_tmt_file_audio", "Create or edit TMT file (Audio-Multitrack)")
                 : InterfaceTexts().GetOr("saving_songs", "Saving Songs")));
  // One syllable is not enough: the item needs an MP3 with at least two.
  Enable(Item("popLyrics3"), CurrentSongSlot().Type == "MP3" && Lyrics().SyllableCount > 1);
  Enable(Item("popTFFVideo"), Settings().Tbffmode);
}

// Sets only whether items can be used, from the output settings and the state of the karaoke view,
// and leaves captions and ticks alone.
void BrowseW::PrepareToolsFromBar() {
  const ProgramSettings& o = Settings();
  Enable(Item("popVsti"), o.vstiout);
  Enable(Item("popSynthTSE"), o.SoundFonts);
  Enable(Item("popAnimatedKar", 0), !o.AnimatedKaraokeOneOff);
  Enable(Item("popAnimatedKar", 1), !Ui().DxViewUnusable);
}

void BrowseW::PopFileFuncEx_Click(int Index) {
  ProgramSettings& o = Settings();
  switch (Index) {
    case 0: o.AutoNext = !o.AutoNext; break;
    case 1: o.StopAllaFine = !o.StopAllaFine; break;
    case 2: o.NextRNDM = !o.NextRNDM; break;
    // Autostart is a number and not a bool, so it is flipped by subtraction: 1 becomes 0 and 0
    // becomes 1.
    case 3: o.Autostart = uint8_t(1 - o.Autostart); break;
    default: break;
  }
  if (Index >= 0 && Index <= 3) PopFile_Click();
  o.SettingsChanged = true;
}

void BrowseW::popZazozPryMode_Click(int Index) {
  // The item's index is itself the stored value. No tick is changed here; the submenu's opening
  // runs PopFile_Click, which shows the new choice.
  Settings().MLIVEPRY = uint8_t(Index);
  Settings().SettingsChanged = true;
}

void BrowseW::popSyltPryMode_Click(int Index) {
  Settings().syltPry = uint8_t(Index);
  Settings().SettingsChanged = true;
}

void BrowseW::popAutoLockK_Click() {
  Companion().AutomaticLock = !Companion().AutomaticLock;
  // The lock is written out at once through SaveLockStates, while the other options here only
  // raise SettingsChanged.
  SaveLockStates();
  PopFile_Click();
}

void BrowseW::BindStateCommands() {
  OnOpen("popFile", [this] { PopFile_Click(); });
  OnOpen("PopStrumenti", [this] { PopStrumenti_Click(); });
  // The priority submenus show the current choice.
  OnOpen("popZazozPry(0)", [this] { PopFile_Click(); });
  OnOpen("popZazozPry(1)", [this] { PopFile_Click(); });
  OnClick("PopFileFuncEx", [this](int i) { PopFileFuncEx_Click(i); });
  OnClick("popZazozPryMode", [this](int i) { popZazozPryMode_Click(i); });
  OnClick("popSyltPryMode", [this](int i) { popSyltPryMode_Click(i); });
  OnClick("popAutoLockK", [this](int) { popAutoLockK_Click(); });
}

}  // namespace tb
