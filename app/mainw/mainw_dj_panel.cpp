// What the DJ panel in the main window's lower area reads and asks of the window.
#include <QLabel>

#include "app/mainw/mainw.h"
#include "audio/audio_song_state.h"
#include "audio/view/dj_control.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"

namespace tb {

void Mainw::CreateDjPanel() {
  DjControlHooks h;
  h.mainWindowReady = [] { return bool(Ui().MainWindowLoaded); };
  h.mixNow = [this] {
    bool manual = false;
    Mixing.Mix_now(manual);
  };
  h.manualMix = [this] { Mixing.Manual_MIX(); };
  h.manualMixActive = [this] { return Mixing.Crossfade.ManualRunning; };
  h.cancelNextSong = [this] {
    SongTitles.labelTitleNext->setText(QStringLiteral("STOP"));
    Viz3od().ClosePlayer(int16_t(1 - (AudioState().CurrentMainPlayer & 1)));
    AudioState().Preloaded = false;
    AudioState().PreloadedPath.clear();
  };
  h.preloadNextSong = [this] { PrenotaSong(false, false); };
  h.arrangeArea = [] {
    ResetKaraokeScreen();
    ArrangeKaraokeArea(false);
  };
  h.focusMain = [this] { Keys.FocusPicture1(); };
  h.labels = [this] {
    DjSongLabels l;
    l.currentTitle = SongTitles.LabelTitle->text();
    l.currentColour = SongTitles.LabelTitle->palette().color(QPalette::WindowText);
    l.nextTitle = SongTitles.labelTitleNext->text();
    l.nextColour = SongTitles.labelTitleNext->palette().color(QPalette::WindowText);
    l.currentTempo = (Song().TempoRatio != 1.0 ? TempoKey.LbLtempo2 : TimeLine.LblTempo)->text();
    l.nextTempo = TempoKey.LblTempo_2->text();
    l.nextShownTempo = TempoKey.LblTempo2_2->text();
    l.mixCaption = Mixing.labelmixt->text();
    return l;
  };
  h.showNextTempo = [this](const QString& text) { TempoKey.LblTempo2_2->setText(text); };
  LowerArea.CreateDjPanel(std::move(h));
}

}  // namespace tb
