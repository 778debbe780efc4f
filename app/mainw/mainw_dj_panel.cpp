// What the DJ panel in the main window's lower area reads and asks of the window.
#include <QLabel>

#include "app/mainw/mainw.h"
#include "audio/audio_song_state.h"
#include "audio/view/dj_control.h"
#include "core/commands.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "platform/audioctl/audio_control.h"
#include "songdb/booked_song.h"

namespace tb {

// Fills the hooks through which the DJ panel reads and steers the window, then moves them into the
// lower area. The state is looked up when a hook is called, not here, so titles, tempos and the
// mix caption are those of that moment. The captures are references to the window's own members,
// so the hooks must not outlive it.
void WindowWiring::CreateDjPanel() {
  DjControlHooks h;
  h.mainWindowReady = [] { return bool(Ui().MainWindowLoaded); };
  h.mixNow = [] { RunCommand(CommandName::Mix); };
  h.manualMix = [&mixing = main_.Mixing] { mixing.Manual_MIX(); };
  h.manualMixActive = [&mixing = main_.Mixing] { return mixing.ManualMixRunning(); };
  h.cancelNextSong = [] {
    ClearBookedSong();
    // Picks the other of two players: with CurrentMainPlayer 1 this closes 0, with 0 it closes 1.
    // The mask keeps the result to 0 or 1.
    Viz3od().ClosePlayer(int16_t(1 - (AudioState().CurrentMainPlayer & 1)));
    AudioState().Preloaded = false;
    AudioState().PreloadedPath.clear();
  };
  h.preloadNextSong = [&road = main_.Road] { road.PrenotaSong(false, false); };
  h.arrangeArea = [] {
    ResetKaraokeScreen();
    ArrangeKaraokeArea(false);
  };
  h.focusMain = keysBack_;
  h.labels = [&titles = main_.SongTitles, &tempoKey = main_.TempoKey, &mixing = main_.Mixing] {
    DjSongLabels l;
    l.currentTitle = titles.Title();
    l.currentColour = titles.TitleColour();
    l.nextTitle = titles.NextTitle();
    l.nextColour = titles.NextTitleColour();
    l.currentTempo = tempoKey.PlayedTempoText();
    l.nextTempo = tempoKey.NextTempoText();
    l.nextShownTempo = tempoKey.NextShownTempoText();
    l.mixCaption = mixing.MixCaption();
    return l;
  };
  h.showNextTempo = [&tempoKey = main_.TempoKey](const QString& text) { tempoKey.ShowNextTempo(text); };
  main_.LowerArea.CreateDjPanel(std::move(h));
}

}  // namespace tb
