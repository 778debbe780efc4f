// The melody bar of the main window: the strip of the loaded song drawn once, moved under its
// cursor by the refresh tick, and the melody area's mode cycled between nothing, the running
// music sheet and the bar.
#include <QFrame>

#include <mutex>

#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/mainw.h"
#include "app/apply_options.h"
#include "controls/midi_sheet_ctl.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "karaoke/melody_bar.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/songs_events.h"

namespace tb {

// Both widgets are children of the window, which deletes them, and both start hidden. This has to
// run before the other methods here, since they use the two pointers without a null test.
void Mainw::CreateMelodyBar() {
  MelodyBarPICALL = new MelodyBar(this);
  MelodyBarPICALL->hide();
  connect(&midi::Events(), &midi::MidiEvents::PrepareMelodyBarRequested, this, &Mainw::PrepareMelodyBar);
  MidiSheetCtl1 = new MidiSheetCtl(this);
  MidiSheetCtl1->hide();
  // A hidden sheet is not placed, but the chord bar is arranged again either way.
  connect(MidiSheetCtl1, &MidiSheetCtl::LayoutRequested, this, [this] {
    if (MidiSheetCtl1->isVisible()) Move_MelodySheet();
    Move_barraAccordi();
  });
  connect(&songs::Events(), &songs::SongsEvents::ScoreRefreshRequested, MidiSheetCtl1, &MidiSheetCtl::REFRESH_SCORE);
  connect(&songs::Events(), &songs::SongsEvents::ScoreResetRequested, MidiSheetCtl1, &MidiSheetCtl::RESET);
  connect(&OptionEvents(), &OptionsEvents::MelodyBarPlacementRequested, this, &Mainw::Move_MelodySheet);
}

// Places the sheet by its own height: in a window 600 high with a sheet of 109 and a bottom panel
// of 50, position 0 gives a top of 441. A position other than 0 or 1 still takes the new height
// but leaves the sheet where it stands.
void Mainw::Move_MelodySheet() {
  const int h = MidiSheetCtl1->GetHeight();
  MidiSheetCtl1->resize(MidiSheetCtl1->width(), h);
  int top = 0;
  switch (Settings().PosMelodybar) {
    case 0: top = height() - h - FrameBottom->height(); break;
    case 1: top = StatusBar.FrameStatus->height(); break;
    default: return;
  }
  MidiSheetCtl1->setGeometry(0, top, frameGeometry().width(), h);
  if (MidiSheetCtl1->isVisible()) MidiSheetCtl1->raise();
}

// The setting reads 0 for the main window, 1 for the monitor and 2 for both; a higher value
// changes nothing.
void Mainw::ShowMidiSheet() {
  const uint8_t where = Settings().MelodyBarMON;
  if (where > 2) return;
  MidiSheetCtl* monitor = KarMonitorWindow ? KarMonitorWindow->MidiSheetCtl1 : nullptr;
  // Hidden first: hiding a sheet clears the one shown flag that the other sets again.
  if (where == 1) MidiSheetCtl1->hide();
  if (where == 0 && monitor) monitor->hide();
  if (where != 1) MidiSheetCtl1->show();
  // The monitor object can outlive its closing, so the pointer alone does not tell that it is
  // open.
  if (where != 0 && monitor && Ui().KarMonitorOpen) monitor->show();
  Move_barraAccordi();
  if (KarMonitorWindow) KarMonitorWindow->Form_Resize();
}

void Mainw::ShowMelodyBar(bool shown) {
  MelodyBarPICALL->setVisible(shown);
  if (shown) MelodyBarPICALL->raise();
  Ui().MelodyBarVisible = shown;
}

// Draws the strip for the song now loaded and puts page, strip and cursor back to the start. The
// height is read after the picture is set, so that the bottom placement fits the new drawing.
void Mainw::PrepareMelodyBar() {
  MelodyBarPage = 0;
  MelodyBarInputs in = ReadMelodyBarInputs();
  in.HasLocators = CurrentSongParamsSlot.Get().HasLocators();
  const LocatorState& loc = Locators();
  // Locators count from 1, and the label carries the number: slot 3 named Solo becomes "3:Solo".
  for (size_t k = 1; k <= 10; ++k) {
    in.Locators.push_back({loc.Current[k].Position, std::to_string(k) + ":" + loc.Current[k].Name});
  }
  in.HasSongEvents = LoadState().SongEventsLoaded;
  for (const TimedSongEvent& e : SongEvents().List) in.SongEvents.push_back({e.Time, "E:" + std::to_string(e.Kind)});
  MelodyBarPICALL->SetPicture(DrawMelodyBar(in));
  const int h = MelodyBarPICALL->height();
  // A new drawing starts at the song's start: a strip that ran out with the last song moves again.
  int top = MelodyBarPICALL->y();
  switch (Settings().PosMelodybar) {
    case 0: top = height() - h - FrameBottom->height(); break;
    case 1: top = StatusBar.FrameStatus->height(); break;
    default: break;
  }
  MelodyBarPICALL->move(0, top);
  MelodyBarPICALL->MoveCursor(kMelodyBarMargin);
  if (MonitorMelodyBarShown()) KarMonitorWindow->MirrorMelodyBar(MelodyBarPICALL->Picture());
}

// Tells whether the monitor's copy is kept up to date, not whether it is visible: Mel_mode is not
// asked, so a hidden copy is moved too.
bool Mainw::MonitorMelodyBarShown() const {
  return KarMonitorWindow && Ui().KarMonitorOpen && Settings().MelodyBarMON != 0;
}

void Mainw::ScrollMelodyBar() {
  if (MelodyBarPICALL->x() < kMelodyBarRunOut) return;
  const ProgramSettings& o = Settings();
  // The song list covers the strip's left part only when it stands at position 0 and is visible;
  // the scrolled strip is placed with this width, and the monitor's copy takes it off again.
  const int panel = o.PosSlist == 0 && SongList.FrameList->isVisible() ? SongList.FrameList->width() : 0;
  MelodyBarClock clock;
  {
    // The song's fields are copied together under the engine lock, which is released before any
    // widget moves.
    std::lock_guard lock(EngineMutex());
    clock.Kind = Song().SongKind;
    clock.SongPosition = Song().SongPosition;
    clock.Synced = Lyrics().SyllablesTimed;
    clock.ChordsPresent = Chords().HasChords;
  }
  clock.MsPerTick = LoadState().MsPerTickAverageTempo;
  clock.AudioMs = DisplayTick.AudioPosition;
  clock.VideoMs = Ui().VideoPositionMs;
  const std::optional<double> x = MelodyBarPlaybackX(clock);
  // Without a playback position the strip and cursor stay as they are.
  if (!x) return;
  MelodyBarPlace place;
  if (o.MBARSCROLL) {
    place = ScrolledMelodyBar(*x, panel);
  } else {
    // A video's cursor follows its sound while its pages follow the picture.
    const double cursor = clock.Kind == kVideoSong
                              ? Viz3od().Position(static_cast<int16_t>(AudioState().CurrentMainPlayer)) / 50.0
                              : *x;
    // The page is kept between ticks: at 40000 ms page 0 still shows with the strip at -2, at
    // 40050 ms page 1 shows with the strip at -800.
    place = PagedMelodyBar(*x, cursor, MelodyBarPage);
  }
  // The strip and its cursor move as one: nothing repaints between the two moves.
  MelodyBarPICALL->setUpdatesEnabled(false);
  MelodyBarPICALL->move(place.Left, MelodyBarPICALL->y());
  MelodyBarPICALL->MoveCursor(place.Cursor);
  MelodyBarPICALL->setUpdatesEnabled(true);
  // The monitor's copy keeps its cursor 100 pixels from its own left edge.
  if (MonitorMelodyBarShown()) KarMonitorWindow->MoveMelodyBar(o.MBARSCROLL ? place.Left - panel : place.Left, place.Cursor);
}

// Shows what the stored mode asks for and hides nothing. The main window's part waits for
// MainWindowLoaded, which is why Form_Load sets that flag just before calling this.
void Mainw::Set_MelBarMode() {
  const ProgramSettings& o = Settings();
  if (o.Mel_mode == 1) {
    if ((o.MelodyBarMON == 0 || o.MelodyBarMON == 2) && Ui().MainWindowLoaded) MidiSheetCtl1->show();
    if ((o.MelodyBarMON == 1 || o.MelodyBarMON == 2) && KarMonitorWindow && Ui().KarMonitorOpen) {
      KarMonitorWindow->MidiSheetCtl1->show();
    }
    return;
  }
  if (o.Mel_mode != 2) return;
  if ((o.MelodyBarMON == 0 || o.MelodyBarMON == 2) && Ui().MainWindowLoaded) ShowMelodyBar(true);
  if ((o.MelodyBarMON == 1 || o.MelodyBarMON == 2) && KarMonitorWindow && Ui().KarMonitorOpen) {
    KarMonitorWindow->ShowMelodyBar(true);
  }
}

// Steps from off to sheet to bar and back to off, as NextMelodyAreaMode decides; without a step
// nothing changes, not even the stored mode.
void Mainw::CycleMelodyBarMode() {
  ProgramSettings& o = Settings();
  const std::optional<MelodyAreaStep> step = NextMelodyAreaMode(o.MelodyBarMON, o.Mel_mode);
  if (!step) return;
  o.Mel_mode = step->Mode;
  if (KarMonitorWindow) KarMonitorWindow->ShowMelodyBar(step->MonitorBar);
  if (!step->Sheet) {
    MidiSheetCtl1->hide();
    if (KarMonitorWindow && o.MelodyBarMON != 0) KarMonitorWindow->MidiSheetCtl1->hide();
  }
  // Drawn before it is shown, so the bar does not appear with the last song's strip.
  if (step->Prepare) PrepareMelodyBar();
  ShowMelodyBar(step->MainBar);
  if (step->Sheet) ShowMidiSheet();
  // Comes last because the chord bar stands on the sheet and needs its final state.
  Move_barraAccordi();
}

}  // namespace tb
