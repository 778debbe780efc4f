// Talk-over: while the performer holds P the music steps back so the microphone is heard.
#include "app/mainw/talk_over_key.h"
#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/song_list_panel.h"
#include "core/ui_state.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/key_level_commands.h"

namespace tb {

void TalkOverKey::Create(LyricAreaPanel& lyrics, const SongListPanel& list) {
  lyrics_ = &lyrics;
  list_ = &list;
}

void TalkOverKey::Picture1_TalkOver(bool keyDown) {
  if (list_->ListShown() || Ui().ChannelDetailWidth != 0 || Ui().MediaExplorerShown) return;
  if (!keyDown) {
    EndTalkOver();
    return;
  }
  // A held key repeats the press: the levels to come back to are those before the first.
  if (!TalkOverActive) {
    TalkOverAudioLevel = Settings().AudioVol;
    TalkOverMidiLevel = ReadSongSnapshot().masterVolume;
  }
  TalkOverActive = true;
  SetTemporaryMasterVolumes(Settings().TkoVol, Settings().TkoVol);
  lyrics_->ShowNotice(QStringLiteral("* TALK OVER *"));
}

void TalkOverKey::EndTalkOver() {
  if (!TalkOverActive) return;
  TalkOverActive = false;
  SetTemporaryMasterVolumes(TalkOverAudioLevel, TalkOverMidiLevel);
  lyrics_->ClearNotice();
}

}  // namespace tb
