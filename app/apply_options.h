#pragma once
#include <QObject>

#include <string>

namespace tb {

// The steps of applying the options that the windows carry out, raised in the order of the
// steps on the UI thread; each window reads the settings it needs itself. A window not
// created yet takes the settings when it is.
class OptionsEvents : public QObject {
  Q_OBJECT
 public:
  OptionsEvents();

 signals:
  // The main window.
  void MainWindowLayoutRequested();        // Dim_FINESTRE, then DIM_FIxedKarw
  // KaraokeBackgroundPicture scaled to the inner width by the inner height less
  // BottomPanelExtra, BackgroundCropPercent() as its vertical offset.
  void KaraokeBackgroundScaleRequested();
  // ExProgressBar1, ExProgressBar2 and ChordProgressBar; the karaoke monitor's
  // ChordProgressBar too while the monitor is shown.
  void ProgressBarColoursRequested();
  void ClockLabelShown(bool shown);        // LabelWatch; shown also enables TimerLed
  void MainWindowShowRequested();
  void MainWindowExStyleCleared();         // "DoubleBuffer" is off
  void ChannelVolumeLabelsCleared();       // ChVol(1) to ChVol(16) read "0"
  void MelodyBarPlacementRequested();      // MidiSheetCtl1 by "PosMelodybar"
  // DxView1: the window's font, the six text colours, the background picture.
  void MainLyricViewStyleRequested();
  void SynthSettingsButtonShown(bool shown);  // ButtonTseSettings

  // The menus window.
  void KaraokeModeMenuChecked(bool checked);  // Txt5
  void KarMonitorFontMenuRequested();         // basekmn(0) to basekmn(11) by "KarMonitorFont"

  // The karaoke monitor.
  void KarMonitorFontSet(const std::string& face);  // its font name; its back colour "BGcl"
  void KarMonitorBannerRequested();  // ImageBANNER from BannerPicture, FrameBanner shown with one
  // While the monitor is shown: SET_OV_INTERVAL, DxViewK's font and colours, Refresh and
  // Form_Resize.
  void KarMonitorRefreshRequested();

  void SongListLayoutRequested();           // ApplySongListLayout
  void SoundTablesReloadRequested();        // LoadSoundTables(false)
  void VideoOutputsRequested();             // PrepareVideoOutputs
};

OptionsEvents& OptionEvents();  // the one instance

// Reads the options file into Settings() while holding the engine mutex, so that the clock
// thread never sees a half-read set; the notice that the defaults were used comes after
// the mutex is released. The start-up and ApplyOptions hand the settings over this way.
void ReloadOptions();

// Makes a changed set of options take effect in the running program, in the order of its
// steps. Callers save the options first (the file is read back) and set
// OptionsChangeFlags() for a changed audio, MIDI or synth setting or a changed language;
// neither flag is cleared here. UI thread only.
void ApplyOptions();

}  // namespace tb
