// Talk-over: while the performer holds P the music steps back so the microphone is heard.
#include <QFrame>
#include <QLabel>

#include <mutex>

#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/key_level_commands.h"

namespace tb {

void Mainw::Picture1_TalkOver(bool keyDown) {
  if (SongList.FrameList->isVisible() || Ui().ChannelDetailWidth != 0 || Ui().MediaExplorerShown) return;
  if (!keyDown) {
    EndTalkOver();
    return;
  }
  // A held key repeats the press: the levels to come back to are those before the first.
  if (!TalkOverActive) {
    TalkOverAudioLevel = Settings().AudioVol;
    std::lock_guard lock(EngineMutex());
    TalkOverMidiLevel = Song().MasterMidiVolume;
  }
  TalkOverActive = true;
  SetTemporaryMasterVolumes(Settings().TkoVol, Settings().TkoVol);
  LyricArea.LabelSave->setText(QStringLiteral("* TALK OVER *"));
  LyricArea.LabelSave->show();
}

void Mainw::EndTalkOver() {
  if (!TalkOverActive) return;
  TalkOverActive = false;
  SetTemporaryMasterVolumes(TalkOverAudioLevel, TalkOverMidiLevel);
  LyricArea.LabelSave->hide();
  LyricArea.LabelSave->clear();
}

}  // namespace tb
