// The mixer's upkeep on the refresh tick: the style button's caption, the second track's
// part of the mixer and the light of the second-track button.
#include <QFrame>
#include <QLabel>

#include <mutex>

#include "controls/kaw_button.h"
#include "app/mainw/mainw.h"
#include "midi/view/quick_volumes.h"
#include "core/numbered_kinds.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "sound/styles/style_table.h"

namespace tb {
namespace {

constexpr uint8_t kMutedSecondTrack = 2;  // a level below this is a muted second track

}  // namespace

void Mainw::MixerUpkeepStep() {
  if (Settings().mxrmod == 1 && QuickVolumes1->isHidden()) QuickVolumes1->show();
  QuickVolumes1->TimerEnable(FrameMixer->isVisible() && QuickVolumes1->isVisible());
  if (FrameMixer->isVisible()) {
    // While the song's style replaces its drums the button names that style.
    const SongSettings& song = CurrentSongSettings();
    const int group = song.StyleBytes[0], slot = song.StyleBytes[1];
    const QString style = song.StyleFlag && group <= 15 && slot <= 63
                              ? QString::fromStdString(StyleTable()[group][slot].Name)
                              : QStringLiteral("Original style");
    if (ButtonRemixStyle->Caption() != style) ButtonRemixStyle->setCaption(style);
    SongKind kind;
    {
      std::lock_guard lock(EngineMutex());
      kind = Song().SongKind;
    }
    const bool second = kind == kAudioSong && AudioSide().SecondTrackOn();
    if (FrameMixer2ndTrack->isVisible() != second) {
      FrameMixer2ndTrack->setVisible(second);
      Label8[3]->setText(second ? QStringLiteral("2d.Vol") : QStringLiteral("V.Att"));
    }
  }
  if (ButtonSecondTrack->isVisible()) {
    const uint32_t target =
        CurrentSongSettings().SecondTrackVolume < kMutedSecondTrack ? ButtonSecondTrack->StateColor() : ButtonNormalColour;
    if (ButtonSecondTrack->FaceColor() != target) ButtonSecondTrack->setFaceColor(target);
  }
}

}  // namespace tb
