#pragma once
#include <cstdint>

class QLabel;

namespace tb {

class SongListPanel;

// Talk-over on the keyboard sink's P key: both master volumes drop to "Tko Vol" while the key
// is held and come back when it is released or the window loses the focus; the stored volumes
// keep the performer's levels.
class TalkOverKey {
 public:
  // notice: the window's notice line; list: the song list, over which the key types instead.
  void Create(QLabel* notice, const SongListPanel& list);
  void Picture1_TalkOver(bool keyDown);
  void EndTalkOver();
  bool TalkOverActive = false;
  int32_t TalkOverAudioLevel = 0, TalkOverMidiLevel = 0;

 private:
  QLabel* notice_ = nullptr;
  const SongListPanel* list_ = nullptr;
};

}  // namespace tb
