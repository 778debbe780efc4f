// The mixer's upkeep on the refresh tick: the style button's caption, the second track's
// part of the mixer, the light of the second-track button and of the remix buttons.
#include <QFrame>
#include <QLabel>

#include "controls/kaw_button.h"
#include "app/mainw/mixer_panel.h"
#include "midi/song_commands.h"
#include "midi/view/quick_volumes.h"
#include "core/numbered_kinds.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"

namespace tb {
namespace {

constexpr uint8_t kMutedSecondTrack = 2;  // a level below this is a muted second track

}  // namespace

void MixerPanel::MixerUpkeepStep() {
  if (Settings().mxrmod == 1 && (!QuickVolumes1 || QuickVolumes1->isHidden())) QuickVolumesBars().show();
  if (QuickVolumes1) QuickVolumes1->TimerEnable(mixer_->isVisible() && QuickVolumes1->isVisible());
  if (mixer_->isVisible()) {
    // While the song's style replaces its drums the button names that style.
    const SongSettings& song = CurrentSongSettings();
    const int group = song.StyleBytes[0], slot = song.StyleBytes[1];
    const QString style = song.StyleFlag && group <= 15 && slot <= 63
                              ? QString::fromStdString(StyleTable()[group][slot].Name)
                              : QStringLiteral("Original style");
    if (ButtonRemixStyle->Caption() != style) ButtonRemixStyle->setCaption(style);
    const SongKind kind = PlayingSongKind();
    const bool second = kind == kAudioSong && AudioSide().SecondTrackOn();
    if (FrameMixer2ndTrack->isVisible() != second) {
      FrameMixer2ndTrack->setVisible(second);
      Label8[3]->setText(second ? QStringLiteral("2d.Vol") : QStringLiteral("V.Att"));
    }
  }
  if (ButtonSecondTrack->isVisible()) LightButton(ButtonSecondTrack, CurrentSongSettings().SecondTrackVolume < kMutedSecondTrack);
}

void MixerPanel::LightButton(KawButton* button, bool lit) {
  const uint32_t target = lit ? button->StateColor() : buttonFace_;
  if (button->FaceColor() != target) button->setFaceColor(target);
}

void MixerPanel::RemixLightStep() {
  if (!CurrentSongSettings().StyleFlag) return;
  const StylePlayerState& s = StylePlayer();
  LightButton(RemixControl[0], s.IntroRequest);
  // Another variation value leaves both variation buttons as they are.
  const uint8_t variation = s.Variation;
  if (variation == 1 || variation == 2) {
    LightButton(RemixControl[1], variation == 1);
    LightButton(RemixControl[2], variation == 2);
  }
  LightButton(RemixControl[3], s.PercOn);
}

}  // namespace tb
