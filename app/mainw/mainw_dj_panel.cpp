// What the DJ panel in the main window's lower area reads and asks of the window.
#include <QLabel>

#include "app/mainw/mainw.h"
#include "audio/audio_song_state.h"
#include "audio/view/dj_control.h"
#include "core/commands.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "songdb/booked_song.h"

namespace tb {

void WindowWiring::CreateDjPanel() {
  DjControlHooks h;
  h.mainWindowReady = [] { return bool(Ui().MainWindowLoaded); };
  h.mixNow = [] { RunCommand(CommandName::Mix); };
  h.manualMix = [this] { main_.Mixing.Manual_MIX(); };
  h.manualMixActive = [this] { return main_.Mixing.ManualMixRunning(); };
  h.cancelNextSong = [] {
    ClearBookedSong();
    Viz3od().ClosePlayer(int16_t(1 - (AudioState().CurrentMainPlayer & 1)));
    AudioState().Preloaded = false;
    AudioState().PreloadedPath.clear();
  };
  h.preloadNextSong = [this] { main_.Road.PrenotaSong(false, false); };
  h.arrangeArea = [] {
    ResetKaraokeScreen();
    ArrangeKaraokeArea(false);
  };
  h.focusMain = keysBack_;
  h.labels = [this] {
    DjSongLabels l;
    l.currentTitle = main_.SongTitles.Title();
    l.currentColour = main_.SongTitles.TitleColour();
    l.nextTitle = main_.SongTitles.NextTitle();
    l.nextColour = main_.SongTitles.NextTitleColour();
    l.currentTempo = Song().TempoRatio != 1.0 ? main_.TempoKey.PlayedTempoText() : main_.TimeLine.TempoText();
    l.nextTempo = main_.TempoKey.NextTempoText();
    l.nextShownTempo = main_.TempoKey.NextShownTempoText();
    l.mixCaption = main_.Mixing.MixCaption();
    return l;
  };
  h.showNextTempo = [this](const QString& text) { main_.TempoKey.ShowNextTempo(text); };
  main_.LowerArea.CreateDjPanel(std::move(h));
}

}  // namespace tb
