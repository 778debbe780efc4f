/*
 * Presents the program's general settings and writes the edited values back. The constructor lays
 * out three columns, Open sets the boxes, Fill builds the lists and selects the stored entries,
 * and Store turns both into settings, limiting typed numbers on the way. Language takes a separate
 * path: choosing one raises a shared change flag, and StoreLanguage applies the selection, while
 * Store leaves it alone. Fill has to come before either storing method, since both read the lists.
 */
#include "options/page_general.h"

#include <QLabel>

#include "options/options_host.h"
#include "options/options_window_parts.h"
#include "settings/program_settings.h"
#include "texts/language_loading.h"

namespace tb {

namespace {

// Typed numbers are kept within what their settings mean.
constexpr int64_t kMaxStartDelayMs = 60000;
// In KB, so the limit equals 1 GB; a number of 2000000 is stored as 1048576.
constexpr int64_t kMaxDatabaseBufferKb = 1048576;

}  // namespace

// Several lists have an empty caption because their entries already say what they set. The
// trailing true on the waiting time and the talkover volume makes those lists editable, which Fill
// relies on when it writes values with setEditText.
GeneralPage::GeneralPage(OpzioniW& window, int index) : ListedOptionsPage(window, index) {
  PagePlacer p(this, 3);
  CheckStop[0] = p.Check("CheckStop(0)", "Stop at the end of each song");
  CheckStop[1] = p.Check("CheckStop(1)", "Stop of the song even if booked");
  CheckRand = p.Check("CheckRand", "Random next song");
  NOStartSubito = p.Check("NOStartSubito", "Disable automatic song start");
  CheckMelodyBar = p.Check("CheckMelodyBar", "Sliding melody bar");
  CheckLocMelody = p.Check("CheckLocMelody", "View markers and events in the melody bar");
  Check_Usa_tacche_metr = p.Check("Check_Usa_tacche_metr", "Use measure indicators in Melody bar");
  CheckDoubleEsc = p.Check("CheckDoubleEsc", "Use 'ESC twice' for Stop instead of ESC");
  CheckWatch = p.Check("CheckWatch", "View clock");
  CheckContrastoElevato =
      p.Check("CheckContrastoElevato", "Use high contrast indications (requires restarting the program)", 2);
  CheckLed = p.Check("CheckLed", "Do not use flashing leds");
  CheckVU = p.Check("CheckVU", "Do not use VU-Meters");
  CheckCountDown[0] = p.Check("CheckCountDown(0)", "CountDown flashing end song");
  CheckCountDown[1] = p.Check("CheckCountDown(1)", "Show Countdown and Watch in karaoke Monitor");
  CheckAutoM[0] = p.Check("CheckAutoM(0)", "Automatically hide Tablet keyboard");
  CheckAutoM[1] = p.Check("CheckAutoM(1)", "Auto-open Visual Mixer when audio multitrak starts.", 2);
  CheckAutoM[2] = p.Check("CheckAutoM(2)", "Show scrolling-bar in tablet mode");

  p.Column(1);
  ComboMelody[0] = p.Combo("ComboMelody(0)", "");
  ComboMelody[1] = p.Combo("ComboMelody(1)", "");
  ComboMelody[2] = p.Combo("ComboMelody(2)", "");
  ComboAutoMix = p.Combo("ComboAutoMix", "Automatic mixing");
  ComboWait = p.Combo("ComboWait", Caption(QTx("Waiting before the start") + QStringLiteral(" (ms)")), true);
  ComboTko = p.Combo("ComboTko", Fixed("Talkover Volume"), true);
  ComboTablet = p.Combo("ComboTablet", "");
  ComboTast10 = p.Combo("ComboTast10", "Keys 1,2, ... 0");
  ComboSpacebar = p.Combo("ComboSpacebar", "Use the Space for bar");
  ComboSearchPos = p.Combo("ComboSearchPos", Fixed("Search Window position"));
  ComboInfoKmon[0] = p.Combo("ComboInfoKmon(0)", "Song booked in Karaoke Monitor");
  ComboInfoKmon[1] = p.Combo("ComboInfoKmon(1)", "Key and Title information in Karaoke monitor");

  p.Column(2);
  p.Label("LabelGen(1)", "Advanced settings (Expert users)");
  CheckAutoUpgrade = p.Check("CheckAutoUpgrade", "Check for updates at startup");
  CheckFrameSkip = p.Check("CheckFrameSkip", "Enable frame jump");
  ComboDBBuffer = p.Combo("ComboDBBuffer", Fixed("Database Buffer (KB)"));
  ComboFps = p.Combo("ComboFps", "Interface update");
  ComboLanguage = p.Combo("ComboLanguage", Fixed("LANGUAGE"));
  ComboCpuArch = p.Combo("ComboCpuArch", "Processor architecture");

  // Any choice marks the change, the language already in use too.
  const auto languageChosen = [this] {
    // The index also moves when the list is cleared and refilled. Such moves, made while the
    // window is filling its controls, must not count as a choice by the user.
    if (!window_.Filling()) OptionsChangeFlags().languageChanged = true;
  };
  // Two signals are needed: currentIndexChanged is silent when the user picks the entry already
  // shown, while activated reports that pick too. An ordinary change may raise the flag twice,
  // which does no harm.
  connect(ComboLanguage, &QComboBox::currentIndexChanged, this, languageChosen);
  connect(ComboLanguage, &QComboBox::activated, this, languageChosen);
}

void GeneralPage::Open() {
  const ProgramSettings& o = Settings();
  ComboCpuArch->show();
  // The box says the opposite of the setting: AutoNext on means the box is clear. Store inverts it
  // again, so both places must change together.
  SetChecked(CheckStop[0], !o.AutoNext);
  SetChecked(CheckStop[1], o.StopAllaFine);
  SetChecked(CheckRand, o.NextRNDM);
  // Also reversed, and only 1 counts as automatic start. Any other value shows the box ticked and
  // is stored back as 0.
  SetChecked(NOStartSubito, o.Autostart != 1);
  SetChecked(CheckMelodyBar, o.MBARSCROLL);
  SetChecked(CheckLocMelody, o.Locmelody);
  SetChecked(Check_Usa_tacche_metr, o.Metricsinbars);
  SetChecked(CheckDoubleEsc, o.DBEsc);
  SetChecked(CheckWatch, o.Watch);
  SetChecked(CheckContrastoElevato, o.HI_Contr);
  SetChecked(CheckLed, o.noled);
  SetChecked(CheckVU, o.novu);
  SetChecked(CheckCountDown[0], o.flashcw);
  SetChecked(CheckCountDown[1], o.extrkmn);
  SetChecked(CheckAutoM[0], o.hideT);
  SetChecked(CheckAutoM[1], o.autovismixer);
  // The tablet scrolling-bar box is tied to hvidsync2, here and in Store.
  SetChecked(CheckAutoM[2], o.hvidsync2);
  SetChecked(CheckAutoUpgrade, o.autocheck);
  SetChecked(CheckFrameSkip, o.Frameskip);
}

void GeneralPage::Fill() {
  const ProgramSettings& o = Settings();
  FillList(ComboMelody[0], {"Melody bar below", "Melody bar at the top"}, true);
  SelectPosition(ComboMelody[0], o.PosMelodybar);
  FillList(ComboMelody[1],
           {"Vertical Melody Indicators", "Fixed Horizontal Melody Indicators", "Horizontal Melody indicators with height"},
           true);
  SelectPosition(ComboMelody[1], o.MbarMode);
  FillList(ComboMelody[2],
           {"Melody Bar Only on Main Screen", "Melody Bar Only on Karaoke Monitor", "Melody Bar On Both Monitors"}, true);
  SelectPosition(ComboMelody[2], o.MelodyBarMON);
  FillList(ComboAutoMix, {"Off", "Audio only", "Audio and Midi", "All"}, true);
  SelectPosition(ComboAutoMix, o.AutoMix);
  FillList(ComboWait, {"0", "250", "500", "1000", "2000", "3000", "4000", "5000", "9999"}, false);
  // Written as text and not selected, so a delay outside the list, such as 750, is still shown as
  // it is.
  ComboWait->setEditText(QString::number(o.DelayMS));
  FillList(ComboTko, {"80 %", "70 %", "60 %", "50 %", "40 %", "30 %", "25 %", "20 %", "15 %", "10 %", "5 %", "2 %", "0 %"},
           false);
  // A volume of 35 appears as "35 %" though the list has no such entry; Store reads the number in
  // front of the sign.
  ComboTko->setEditText(QString::number(o.TkoVol) + QStringLiteral(" %"));
  FillList(ComboTablet, {"Tablet keyboard on the right", "Tablet keyboard on the left", "Turn off Tablet Keyboard"}, true);
  SelectPosition(ComboTablet, o.TabletPosMode);
  FillList(ComboTast10, {"Song markers", "Mute tracks"}, true);
  SelectPosition(ComboTast10, o.Key10);
  FillList(ComboSpacebar, {"Play / Pause", "Pause / Restart", "Open / Hide SongList"}, true);
  SelectPosition(ComboSpacebar, o.SpaceFN);
  FillList(ComboSearchPos, {"'Search song' window at the bottom", "'Search song' window at the top"}, true);
  SelectPosition(ComboSearchPos, o.searchontop);
  // Both karaoke monitor lists offer the same sizes, each with its own setting.
  for (int k = 0; k < 2; ++k) FillList(ComboInfoKmon[k], {"Nobody", "Normal", "Middle", "Great", "Very big"}, true);
  SelectPosition(ComboInfoKmon[0], o.showKmonpr);
  SelectPosition(ComboInfoKmon[1], o.kmoninfo);
  ComboLanguage->clear();
  // The position in this list is what StoreLanguage later passes on, so the entries must be added
  // in the order given, without sorting or leaving one out.
  for (const std::string& name : OptionsLanguageEntries()) ComboLanguage->addItem(QString::fromStdString(name), 0);
  SelectPosition(ComboLanguage, OptionsPositionOfLanguageCode(LanguageCode()));
  FillList(ComboFps, {"Very fast 50ms", "Fast 100ms", "Medium 200ms", "Slow 400ms"}, true);
  SelectPosition(ComboFps, o.Fps);
  FillList(ComboDBBuffer, {"AUTO (Restart)", "8192", "16384", "32768", "65535", "98304", "131071", "262143"}, false);
  // A size of 0 stands for the first entry, AUTO (Restart), and has no text of its own to search
  // for. Other sizes are found by their digits, so 16384 selects "16384".
  if (o.dbbuff != 0) {
    SelectText(ComboDBBuffer, QString::number(o.dbbuff));
  } else {
    ComboDBBuffer->setCurrentIndex(0);
  }
  FillList(ComboCpuArch, {"ARM CPU (M1,M2,etc..)", "Intel CPU"}, false);
  SelectPosition(ComboCpuArch, o.cpuarch);
}

void GeneralPage::Store(ProgramSettings& o) {
  o.AutoNext = !Checked(CheckStop[0]);
  o.StopAllaFine = Checked(CheckStop[1]);
  o.NextRNDM = Checked(CheckRand);
  // Only 0 and 1 are ever written, whatever value was loaded.
  o.Autostart = Checked(NOStartSubito) ? 0 : 1;
  o.MBARSCROLL = Checked(CheckMelodyBar);
  o.Locmelody = Checked(CheckLocMelody);
  o.Metricsinbars = Checked(Check_Usa_tacche_metr);
  o.DBEsc = Checked(CheckDoubleEsc);
  o.Watch = Checked(CheckWatch);
  o.HI_Contr = Checked(CheckContrastoElevato);
  o.noled = Checked(CheckLed);
  o.novu = Checked(CheckVU);
  o.flashcw = Checked(CheckCountDown[0]);
  o.extrkmn = Checked(CheckCountDown[1]);
  o.hideT = Checked(CheckAutoM[0]);
  o.autovismixer = Checked(CheckAutoM[1]);
  o.hvidsync2 = Checked(CheckAutoM[2]);
  o.autocheck = Checked(CheckAutoUpgrade);
  o.Frameskip = Checked(CheckFrameSkip);

  StorePosition(ComboMelody[0], o.PosMelodybar);
  StorePosition(ComboMelody[1], o.MbarMode);
  StorePosition(ComboMelody[2], o.MelodyBarMON);
  StorePosition(ComboAutoMix, o.AutoMix);
  // The user may type anything here, so the number is held between 0 and 60000: 90000 becomes
  // 60000, although the longest delay in the list is 9999.
  o.DelayMS = int32_t(RoundClamped(LeadingNumber(ComboWait->currentText()), 0, kMaxStartDelayMs));
  // The limit has to come before the narrowing to eight bits; a typed 300 becomes 100, where a
  // bare conversion would wrap round to 44.
  o.TkoVol = uint8_t(RoundClamped(LeadingNumber(ComboTko->currentText()), 0, 100));
  StorePosition(ComboTablet, o.TabletPosMode);
  StorePosition(ComboTast10, o.Key10);
  StorePosition(ComboSpacebar, o.SpaceFN);
  // Runs on every Store, whether or not the search window's position was changed, and before the
  // new position is written.
  window_.Host().ClearShownSongList();
  // An empty selection is -1 and must not reach the setting, so the old position is kept.
  if (ComboSearchPos->currentIndex() >= 0) o.searchontop = ComboSearchPos->currentIndex();
  StorePosition(ComboInfoKmon[0], o.showKmonpr);
  StorePosition(ComboInfoKmon[1], o.kmoninfo);
  if (ComboFps->currentIndex() >= 0) o.Fps = ComboFps->currentIndex();
  // Read from the entry's text, as the sizes do not follow from their positions.
  o.dbbuff = int32_t(RoundClamped(LeadingNumber(ComboDBBuffer->currentText()), 0, kMaxDatabaseBufferKb));
  StorePosition(ComboCpuArch, o.cpuarch);
}

// Kept apart from Store because the language is not part of ProgramSettings. The index is passed
// on unchecked, -1 included when nothing is selected.
void GeneralPage::StoreLanguage() {
  ApplyOptionsLanguageSelection(ComboLanguage->currentIndex());
}

}  // namespace tb
