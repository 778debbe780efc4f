// The melody bar of the main window: the strip of the loaded song drawn once, moved under its
// cursor by the refresh tick, and the melody area's mode cycled between nothing, the running
// music sheet and the bar.
#include <QWidget>

#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/melody_bar_panel.h"
#include "app/mainw/window_look.h"
#include "app/apply_options.h"
#include "controls/midi_sheet_ctl.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "karaoke/melody_bar.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/songs_events.h"

namespace tb {

// Keeps the melody strip and the running music sheet of the main window in step with the song, the
// options and the monitor's copies. PrepareMelodyBar draws the strip once, and ScrollMelodyBar
// then turns the playing position into a place for strip and cursor at each tick. The mode methods
// choose whether sheet, bar or neither shows, by Mel_mode and MelodyBarMON. Create must run before
// the rest, which use its widgets and callbacks mostly unchecked; the monitor is asked for anew in
// each method, as it may be null.
void MelodyBarPanel::Create(QWidget* window, QWidget* statusFrame, QWidget* bottomFrame, QWidget* listFrame,
                            std::function<KarMonitor*()> monitor, std::function<void()> placeChordBar,
                            const int32_t* audioPositionMs) {
  window_ = window;
  statusFrame_ = statusFrame;
  bottomFrame_ = bottomFrame;
  listFrame_ = listFrame;
  monitor_ = std::move(monitor);
  placeChordBar_ = std::move(placeChordBar);
  audioPositionMs_ = audioPositionMs;
  MelodyBarPICALL = new MelodyBar(window);
  MelodyBarPICALL->hide();
  connect(&midi::Events(), &midi::MidiEvents::PrepareMelodyBarRequested, this, &MelodyBarPanel::PrepareMelodyBar);
  connect(&songs::Events(), &songs::SongsEvents::ScoreRefreshRequested, this, [this] {
    // The pointer is tested when the signal comes, so a refresh or reset doesn't make a sheet that
    // nobody has needed yet.
    if (MidiSheetCtl1) MidiSheetCtl1->REFRESH_SCORE();
  });
  connect(&songs::Events(), &songs::SongsEvents::ScoreResetRequested, this, [this] {
    if (MidiSheetCtl1) MidiSheetCtl1->RESET();
  });
  connect(&OptionEvents(), &OptionsEvents::MelodyBarPlacementRequested, this, &MelodyBarPanel::Move_MelodySheet);
}

MidiSheetCtl& MelodyBarPanel::Sheet() {
  return look::MadeAtFirstNeed(MidiSheetCtl1, MelodyBarPICALL, [this] {
    auto* sheet = new MidiSheetCtl(window_);
    connect(sheet, &MidiSheetCtl::LayoutRequested, this, [this] {
      // A hidden sheet isn't moved, but the chord bar is placed again in either case, since its
      // place depends on what shows.
      if (MidiSheetCtl1->isVisible()) Move_MelodySheet();
      placeChordBar_();
    });
    return sheet;
  });
}

void MelodyBarPanel::HideSheet() {
  if (MidiSheetCtl1) MidiSheetCtl1->hide();
}

void MelodyBarPanel::Move_MelodySheet() {
  // A sheet not made yet is placed by its first showing.
  if (!MidiSheetCtl1) return;
  const int h = MidiSheetCtl1->GetHeight();
  MidiSheetCtl1->resize(MidiSheetCtl1->width(), h);
  int top = 0;
  // With a window 600 high, a bottom bar of 75 and a sheet of 100, option 0 gives a top of 600 -
  // 100 - 75 = 425. Any other value than 0 or 1 leaves the sheet where it is, with only its height
  // renewed.
  switch (Settings().PosMelodybar) {
    case 0: top = window_->height() - h - bottomFrame_->height(); break;
    case 1: top = statusFrame_->height(); break;
    default: return;
  }
  MidiSheetCtl1->setGeometry(0, top, window_->frameGeometry().width(), h);
  if (MidiSheetCtl1->isVisible()) MidiSheetCtl1->raise();
}

void MelodyBarPanel::ShowMidiSheet() {
  KarMonitor* const kar = monitor_();
  // 0 means the main window alone, 1 the monitor alone and 2 both; larger values change nothing.
  const uint8_t where = Settings().MelodyBarMON;
  if (where > 2) return;
  MidiSheetCtl* monitor = kar ? kar->MidiSheetCtl1 : nullptr;
  // Hidden first: hiding a sheet clears the one shown flag that the other sets again.
  if (where == 1) HideSheet();
  if (where == 0 && monitor) monitor->hide();
  // Sheet() makes the sheet if need be, so it is called only when the main window is to show one.
  if (where != 1) Sheet().show();
  if (where != 0 && monitor && Ui().KarMonitorOpen) monitor->show();
  placeChordBar_();
  if (kar) kar->Form_Resize();
}

void MelodyBarPanel::ShowMelodyBar(bool shown) {
  MelodyBarPICALL->setVisible(shown);
  if (shown) MelodyBarPICALL->raise();
  // The View menu takes its check mark from this flag, so the bar should be shown and hidden
  // through this method, not on the widget directly.
  Ui().MelodyBarVisible = shown;
}

void MelodyBarPanel::PrepareMelodyBar() {
  MelodyBarPage = 0;
  MelodyBarInputs in = ReadMelodyBarInputs();
  in.HasLocators = CurrentSongParamsSlot.Get().HasLocators();
  const LocatorState& loc = Locators();
  // The slots count from 1, and all ten are passed on, used or not; HasLocators travels beside
  // them. A third slot named Verse gets the label "3:Verse".
  for (size_t k = 1; k <= 10; ++k) {
    in.Locators.push_back({loc.Current[k].Position, std::to_string(k) + ":" + loc.Current[k].Name});
  }
  in.HasSongEvents = LoadState().SongEventsLoaded;
  for (const TimedSongEvent& e : SongEvents().List) in.SongEvents.push_back({e.Time, "E:" + std::to_string(e.Kind)});
  MelodyBarPICALL->SetPicture(DrawMelodyBar(in));
  // A new drawing starts at the song's start: a strip that ran out with the last song moves again.
  MelodyBarPICALL->move(0, MelodyBarTop());
  MelodyBarPICALL->MoveCursor(kMelodyBarMargin);
  // Comes last, so that the monitor gets the new picture and not the previous song's.
  MirrorOnMonitor();
}

int MelodyBarPanel::MelodyBarTop() const {
  switch (Settings().PosMelodybar) {
    case 0: return window_->height() - MelodyBarPICALL->height() - bottomFrame_->height();
    case 1: return statusFrame_->height();
    default: return MelodyBarPICALL->y();
  }
}

void MelodyBarPanel::MirrorOnMonitor() {
  // The test includes a null check of the monitor, which is why the pointer can be used straight
  // after it.
  if (MonitorMelodyBarShown()) monitor_()->MirrorMelodyBar(MelodyBarPICALL->Picture());
}

bool MelodyBarPanel::MonitorMelodyBarShown() const {
  return monitor_() && Ui().KarMonitorOpen && Settings().MelodyBarMON != 0;
}

void MelodyBarPanel::ScrollMelodyBar() {
  // Past this limit the ticks do nothing until PrepareMelodyBar moves the strip back to 0.
  if (MelodyBarPICALL->x() < kMelodyBarRunOut) return;
  const ProgramSettings& o = Settings();
  // The song list's width counts only while the list is visible and PosSlist is 0. It shifts the
  // main window's strip alone: for the monitor it is taken off again, so a scrolled left of -200
  // beside a list 300 wide becomes -500 there.
  const int panel = o.PosSlist == 0 && listFrame_->isVisible() ? listFrame_->width() : 0;
  MelodyBarClock clock;
  {
    const SongSnapshot song = ReadSongSnapshot();
    const LyricFacts lyrics = ReadLyricFacts();
    clock.Kind = song.kind;
    clock.SongPosition = song.position;
    clock.Synced = lyrics.syllablesTimed;
    clock.ChordsPresent = lyrics.hasChords;
  }
  clock.MsPerTick = LoadState().MsPerTickAverageTempo;
  clock.AudioMs = *audioPositionMs_;
  clock.VideoMs = Ui().VideoPositionMs;
  const std::optional<double> x = MelodyBarPlaybackX(clock);
  // Without a position for this clock, strip and cursor stay where they are.
  if (!x) return;
  MelodyBarPlace place;
  if (o.MBARSCROLL) {
    place = ScrolledMelodyBar(*x, panel);
  } else {
    // A video's cursor follows its sound while its pages follow the picture.
    const double cursor = clock.Kind == kVideoSong
                              ? Viz3od().Position(static_cast<int16_t>(AudioState().CurrentMainPlayer)) / 50.0
                              : *x;
    // The page is held in a member between ticks and starts from 0 again with each new drawing.
    place = PagedMelodyBar(*x, cursor, MelodyBarPage);
  }
  // The strip and its cursor move as one: nothing repaints between the two moves.
  MelodyBarPICALL->setUpdatesEnabled(false);
  MelodyBarPICALL->move(place.Left, MelodyBarPICALL->y());
  MelodyBarPICALL->MoveCursor(place.Cursor);
  MelodyBarPICALL->setUpdatesEnabled(true);
  // The monitor's copy keeps its cursor 100 pixels from its own left edge.
  if (MonitorMelodyBarShown()) monitor_()->MoveMelodyBar(o.MBARSCROLL ? place.Left - panel : place.Left, place.Cursor);
}

// Applies the stored mode without changing it: 1 shows the sheets, 2 the bars, and other values
// nothing. It only shows and doesn't hide what an earlier mode left; CycleMelodyBarMode does that.
void MelodyBarPanel::Set_MelBarMode() {
  KarMonitor* const kar = monitor_();
  const ProgramSettings& o = Settings();
  if (o.Mel_mode == 1) {
    if ((o.MelodyBarMON == 0 || o.MelodyBarMON == 2) && Ui().MainWindowLoaded) Sheet().show();
    if ((o.MelodyBarMON == 1 || o.MelodyBarMON == 2) && kar && Ui().KarMonitorOpen) {
      kar->MidiSheetCtl1->show();
    }
    return;
  }
  if (o.Mel_mode != 2) return;
  if ((o.MelodyBarMON == 0 || o.MelodyBarMON == 2) && Ui().MainWindowLoaded) {
    // Shown before any song drew it, it stands where the option puts it, not over the menus.
    MelodyBarPICALL->move(MelodyBarPICALL->x(), MelodyBarTop());
    ShowMelodyBar(true);
  }
  if ((o.MelodyBarMON == 1 || o.MelodyBarMON == 2) && kar && Ui().KarMonitorOpen) {
    kar->ShowMelodyBar(true);
  }
}

void MelodyBarPanel::CycleMelodyBarMode() {
  KarMonitor* const kar = monitor_();
  ProgramSettings& o = Settings();
  const std::optional<MelodyAreaStep> step = NextMelodyAreaMode(o.MelodyBarMON, o.Mel_mode);
  // No next step means that mode and display both stay as they were.
  if (!step) return;
  o.Mel_mode = step->Mode;
  if (kar) kar->ShowMelodyBar(step->MonitorBar);
  if (!step->Sheet) {
    HideSheet();
    if (kar && o.MelodyBarMON != 0) kar->MidiSheetCtl1->hide();
  }
  // The strip is drawn before it is shown, so the old drawing doesn't appear first.
  if (step->Prepare) PrepareMelodyBar();
  ShowMelodyBar(step->MainBar);
  // Sheets that must go were hidden above, before the bar changed; the new ones come after it,
  // since ShowMidiSheet places the chord bar by what shows then.
  if (step->Sheet) ShowMidiSheet();
  placeChordBar_();
}

bool MelodyBarPanel::MelodyBarShown() const { return MelodyBarPICALL->isVisible(); }

bool MelodyBarPanel::AnyMelodyBarShown() const {
  return MelodyBarShown() || (MonitorMelodyBarShown() && monitor_()->MelodyBarPICALL->isVisible());
}

int MelodyBarPanel::ShownHeight() const {
  // The bar's pointer is tested here, so this can be asked before Create and then gives 0.
  // MelodyBarShown has no such test.
  if (MelodyBarPICALL && MelodyBarPICALL->isVisible()) return MelodyBarPICALL->height();
  if (MidiSheetCtl1 && MidiSheetCtl1->isVisible()) return MidiSheetCtl1->height();
  return 0;
}

}  // namespace tb
