// The audio song on the main window: the idle screens after a stop.
#include <QLabel>

#include "app/mainw.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {

void Mainw::ConnectAudioSong() {
  connect(&midi::Events(), &midi::MidiEvents::StopAudioSongRequested, this, &Mainw::StopAudioSong);
  connect(&midi::Events(), &midi::MidiEvents::ShowImageCdgRequested, this, [this] { ImageCDG->show(); });
}

void Mainw::StopAudioSong() {
  const ProgramSettings& o = Settings();
  UiState& ui = Ui();
  midi::MidiEvents& ev = midi::Events();
  // A song that follows at once keeps the song screen.
  if (!ui.LoadedByAutoAdvance) {
    ImageLogo->show();
    ui.LogoVisible = true;
    if (!ui.SamplePadPicture) emit songs::Events().MainPictureCleared();
  }
  ImageCDG->hide();
  if (o.BallBnc) emit ev.MoveCircleTextRequested(-40, -40);
  PreAscolto1->hide();
  emit ev.ActivityDisplaysResetRequested();
  emit ev.MoveChordBarRequested();
  if (ui.SamplePadPicture) emit ev.SetMainBackgroundRequested(false);
  if (FrameYoutube->isVisible()) FrameYoutube->hide();
  Imagezoom->hide();
}

}  // namespace tb
