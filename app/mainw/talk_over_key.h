#pragma once
#include <cstdint>

namespace tb {

class LyricAreaPanel;
class SongListPanel;

// Talk-over on the keyboard sink's P key: both master volumes drop to "Tko Vol" while the key
// is held and come back when it is released or the window loses the focus; the stored volumes
// keep the performer's levels.
class TalkOverKey {
 public:
  // lyrics: whose notice line tells of it; list: the song list, over which the key types instead.
  void Create(LyricAreaPanel& lyrics, const SongListPanel& list);
  void Picture1_TalkOver(bool keyDown);
  void EndTalkOver();
  bool TalkOverActive = false;
  int32_t TalkOverAudioLevel = 0, TalkOverMidiLevel = 0;

 private:
  LyricAreaPanel* lyrics_ = nullptr;
  const SongListPanel* list_ = nullptr;
};

}  // namespace tb
