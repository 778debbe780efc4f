// How the lyrics look, changed from the right-click menu: the display mode of each screen,
// the karaoke font and its size, capital conversion and the background picture.
#include <QAction>
#include <QLabel>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "karaoke/view/karaoke_monitor.h"
#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/chord_lines.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_utility.h"
#include "karaoke/lyric_model.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "platform/scene/lyric_view.h"
#include "settings/interface_pictures.h"
#include "settings/karaoke_background.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kMonitorFontPoints[] = {22, 26, 30, 34, 40, 46, 52, 60, 72, 86, 112, 130};
// The largest background picture taken, and the message that names it.
constexpr std::uintmax_t kMaxBackgroundBytes = 33'554'432;
constexpr const char* kBackgroundTooLarge = "Image file too large! \r\n Maximum size allowed 32MB";

bool ChordsOverLyrics() {
  const uint8_t mode = Settings().ModalitaKaraoke;
  return Chords().HasChords && (mode == kMusicStandChordsMode || mode == kTwoLinesMusicianMode || Ui().EditViewShown);
}

}  // namespace

void BrowseW::MainScreenMode_Click(uint8_t mode) {
  Settings().ModalitaKaraoke = mode;
  if (mode == kNoKaraokeMode) {
    if (Ui().HasCdg) performance_.ClearCdgPicture();
  } else if (mode == kMusicStandChordsMode) {
    GenerateChordLines();
  }
  layout_.DIM_FIxedKarw();
  ResetKaraokeScreen();
  Check(Item("txt6"), mode == kNoKaraokeMode);
  Settings().SettingsChanged = true;
}

void BrowseW::MonitorMode_Click(uint8_t mode) {
  Settings().KaraokeMonitorMode = mode;
  emit midi::Events().SetKarMonitorBackgroundRequested(false);
  Settings().SettingsChanged = true;
  audience_.FitMonitor();
  if (mode >= kMonitorFourLinesMode) KarMonitorState().circleText.Visible = false;
}

void BrowseW::CheckMonitorFontSize(uint8_t size) {
  for (int i = 0; i < 12; ++i) Check(Item("basekmn", i), kMonitorFontPoints[i] == size);
}

void BrowseW::basekmn_Click(int Index) {
  if (Index < 0 || Index >= 12) return;
  const auto size = uint8_t(kMonitorFontPoints[Index]);
  Settings().KarMonitorFont = size;
  emit midi::Events().SetKarMonitorBackgroundRequested(false);
  // The monitor's size is kept at once, not with the next write of the options.
  SaveOptions();
  audience_.RestyleMonitor();
  audience_.FitMonitor();
  CheckMonitorFontSize(size);
  SendKaraokeFontToWebcam(SendWebcamMessage);
}

void BrowseW::PopfontSize_Click(int Index) {
  if (Index == 0) performance_.cmdFont2_Click();
  else if (Index == 1) performance_.cmdFont1_Click();
}

void BrowseW::PopFont_Click() {
  ProgramSettings& o = Settings();
  StdFont start;
  start.Name = QString::fromStdString(o.KaraokeFont);
  start.Size = o.FontSizeMain;
  start.Bold = o.Mbld;
  start.Italic = o.Mitlc;
  start.Underline = o.fontUnlind;
  start.Strikethrough = o.fontStrk;
  start.Charset = uint8_t(o.fCharset);
  const StdFont f = ChooseKaraokeFont(start);
  // The size is kept in a byte: a larger choice takes the largest size it holds.
  o.FontSizeMain = uint8_t(std::clamp(int(f.Size), 1, 255));
  o.KaraokeFont = f.Name.toStdString();
  o.Mbld = f.Bold;
  o.Mitlc = f.Italic;
  o.fontStrk = f.Strikethrough;
  o.fontUnlind = f.Underline;
  o.fCharset = f.Charset;
  lyric_.SetLogStripFamily(f.Name);
  ApplyKaraokeWindowFont();
  DxView1().SET_TEXT_COLORS(o.OutColorShadow, o.BackText[0], o.ScLineCol, o.BackText[1], o.ColoreKaraoke[0],
                            o.ColoreKaraoke[1]);
  audience_.RestyleMonitor();
  ApplyKaraokeFontSize();
  if (ChordsOverLyrics()) GenerateChordLines();
  o.SettingsChanged = true;
}

void BrowseW::popSetUcaseMode_Click(int Index) {
  if (Index < 0 || Index > 2) return;
  Settings().ulcaseKar = int16_t(Index);
  if (Index != 0) SetLyricsCase(Index == 2);
  ResetKaraokeScreen();
  Settings().SettingsChanged = true;
}

void BrowseW::popUsaSfondo_Click() {
  // The mark shows the setting (the menu sets it as it opens); a click has toggled it already.
  Settings().UsaSfondo = !Settings().UsaSfondo;
  Check(Item("popUsaSfondo"), Settings().UsaSfondo);
  ReloadKaraokeBackground();
  layout_.Form_Resize();
  lyric_.ShowKaraokeBackground();
  audience_.FitMonitor();
}

void BrowseW::popChangeBackground_Click() {
  const std::string filter =
      InterfaceTexts().GetOr("supported_image_files", "Supported image files") +
      " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|File BITMAP(*.bmp)|*.bmp|"
      "File JOINT PHOTOGRAPHIC EXPERTS GROUP (*.jpg)|*.jpg|File GRAPHIC INTERCHANGE FORMAT (*.gif)|*.gif|";
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(&main_, "", filter);
  if (!path || path->empty()) return;
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(*path, error);
  if (error) return;
  if (bytes > kMaxBackgroundBytes) {
    DialogBox().QueryEx(this, kBackgroundTooLarge, "Warning!", DialogBox().OKOnly(), 1, false);
    return;
  }
  ProgramSettings& o = Settings();
  o.randomimg = false;
  o.ImageKar = *path;
  o.UsaSfondo = true;
  if (!ReloadKaraokeBackground()) return;
  layout_.Form_Resize();
  lyric_.ShowKaraokeBackground();
  audience_.FitMonitor();
}

void BrowseW::BindKaraokeTextCommands() {
  const std::pair<const char*, uint8_t> modes[] = {
      {"Txt1", kClassicMode},         {"Txt2", kModernFourLinesMode}, {"Txt3", kMusicStandMode},
      {"Txt4", kMusicStandChordsMode}, {"txt6", kNoKaraokeMode},      {"Txt5", kMusicStandSixLinesMode},
      {"Txt7", kTwoLinesMusicianMode}, {"Txt8", kScrollingKaraokeMode}, {"Txt9", kTwoLinesKaraokeMode},
      {"Txt10", kLineByLineMode}};
  for (const auto& [item, mode] : modes) {
    OnClick(item, [this, mode = mode](int) { MainScreenMode_Click(mode); });
  }
  OnClick("basekmn", [this](int i) { basekmn_Click(i); });
  // Applied options mark the six-line music stand and the monitor's font size.
  connect(&OptionEvents(), &OptionsEvents::KaraokeModeMenuChecked, this,
          [this](bool checked) { Check(Item("Txt5"), checked); });
  connect(&OptionEvents(), &OptionsEvents::KarMonitorFontMenuRequested, this,
          [this] { CheckMonitorFontSize(Settings().KarMonitorFont); });
  OnClick("PopfontSize", [this](int i) { PopfontSize_Click(i); });
  OnClick("PopFont", [this](int) { PopFont_Click(); });
  OnClick("popSetUcaseMode", [this](int i) { popSetUcaseMode_Click(i); });
  OnClick("popUsaSfondo", [this](int) { popUsaSfondo_Click(); });
  OnClick("popChangeBackground", [this](int) { popChangeBackground_Click(); });
  ChooseKaraokeFont = [this](const StdFont& start) {
    uint32_t colour = 0;
    return ShowFontDialog(&main_, start, colour, -1, &main_);
  };
}

}  // namespace tb
