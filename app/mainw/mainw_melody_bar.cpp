// The melody bar of the main window: the strip of the loaded song drawn once, moved under its
// cursor by the refresh tick, and the melody area's mode cycled between nothing, the MIDI
// sheet and the bar.
#include <QFrame>

#include <mutex>

#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/mainw.h"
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

namespace tb {

void Mainw::CreateMelodyBar() {
  MelodyBarPICALL = new MelodyBar(this);
  MelodyBarPICALL->hide();
  connect(&midi::Events(), &midi::MidiEvents::PrepareMelodyBarRequested, this, &Mainw::PrepareMelodyBar);
}

void Mainw::ShowMelodyBar(bool shown) {
  MelodyBarPICALL->setVisible(shown);
  if (shown) MelodyBarPICALL->raise();
  Ui().MelodyBarVisible = shown;
}

void Mainw::PrepareMelodyBar() {
  MelodyBarPage = 0;
  MelodyBarInputs in = ReadMelodyBarInputs();
  in.HasLocators = CurrentSongParamsSlot.Get().HasLocators();
  const LocatorState& loc = Locators();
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
    case 1: top = FrameStatus->height(); break;
    default: break;
  }
  MelodyBarPICALL->move(0, top);
  MelodyBarPICALL->MoveCursor(kMelodyBarMargin);
  if (MonitorMelodyBarShown()) KarMonitorWindow->MirrorMelodyBar(MelodyBarPICALL->Picture());
}

bool Mainw::MonitorMelodyBarShown() const {
  return KarMonitorWindow && Ui().KarMonitorOpen && Settings().MelodyBarMON != 0;
}

void Mainw::ScrollMelodyBar() {
  if (MelodyBarPICALL->x() < kMelodyBarRunOut) return;
  const ProgramSettings& o = Settings();
  const int panel = o.PosSlist == 0 && FrameList->isVisible() ? FrameList->width() : 0;
  MelodyBarClock clock;
  {
    std::lock_guard lock(EngineMutex());
    clock.Kind = Song().SongKind;
    clock.SongPosition = Song().SongPosition;
    clock.Synced = Lyrics().SyllablesTimed;
    clock.ChordsPresent = Chords().HasChords;
  }
  clock.MsPerTick = LoadState().MsPerTickAverageTempo;
  clock.AudioMs = AudioPosition;
  clock.VideoMs = Ui().VideoPositionMs;
  const std::optional<double> x = MelodyBarPlaybackX(clock);
  if (!x) return;
  MelodyBarPlace place;
  if (o.MBARSCROLL) {
    place = ScrolledMelodyBar(*x, panel);
  } else {
    // A video's cursor follows its sound while its pages follow the picture.
    const double cursor = clock.Kind == kVideoSong
                              ? Viz3od().Position(static_cast<int16_t>(AudioState().CurrentMainPlayer)) / 50.0
                              : *x;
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

void Mainw::Set_MelBarMode() {
  const ProgramSettings& o = Settings();
  if (o.Mel_mode != 2) return;
  if ((o.MelodyBarMON == 0 || o.MelodyBarMON == 2) && Ui().MainWindowLoaded) ShowMelodyBar(true);
  if ((o.MelodyBarMON == 1 || o.MelodyBarMON == 2) && KarMonitorWindow && Ui().KarMonitorOpen) {
    KarMonitorWindow->ShowMelodyBar(true);
  }
}

void Mainw::CycleMelodyBarMode() {
  ProgramSettings& o = Settings();
  const std::optional<MelodyAreaStep> step = NextMelodyAreaMode(o.MelodyBarMON, o.Mel_mode);
  if (!step) return;
  o.Mel_mode = step->Mode;
  if (KarMonitorWindow) KarMonitorWindow->ShowMelodyBar(step->MonitorBar);
  if (step->Prepare) PrepareMelodyBar();
  ShowMelodyBar(step->MainBar);
  Move_barraAccordi();
}

}  // namespace tb
