// The jumps the time slider asks for, carried by the loaded song's player.
#include <cmath>

#include "app/mainw/mainw.h"
#include "songs/song_player.h"

namespace tb {

void WindowWiring::CreateTimeLine() {
  main_.TimeLine.Create(main_.FrameBottom, main_.Tablet, main_.FrameMixer, main_.LyricArea);
  QObject::connect(&main_.TimeLine, &TimeLinePanel::JumpRequested, &main_, [this](int32_t pos) { JumpToSliderPosition(pos); });
  QObject::connect(&main_.TimeLine, &TimeLinePanel::DragEnded, &main_, keysBack_);
}

void WindowWiring::JumpToSliderPosition(int32_t pos) {
  if (main_.LyricArea.LogoShown()) return;
  SongPlayer* player = CurrentPlayer();
  if (!player) return;
  // The slider's place in percent of the song's length.
  player->SetPosition(static_cast<int32_t>(std::floor(pos / 100.0 * player->Length())));
}

}  // namespace tb
