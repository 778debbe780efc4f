/*
 * Moves an audio song's lyrics forward to a playback position and fills the screen slots, which
 * the lines share in turn by line number modulo the slot count. AdvanceAudioLyrics keeps its place
 * in SyllableIndex, AudioCurrentLine and AudioSungText between calls, so it only goes forward;
 * SeekAudioLyrics resets these three first and then replays up to the new position.
 */
#include "karaoke/audio_lyric_playback.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "karaoke/chord_tracker.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/display_frame.h"
#include "karaoke/lyric_model.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"

namespace tb {
namespace {

int32_t SlotOf(const KaraokeLyrics& k, int32_t line) {
  const int32_t count = std::clamp(k.ScreenSlotCount, 1, int32_t{kSlotEntries});
  return ((line % count) + count) % count;
}

// The character position (from 1) of the first line break.
int32_t FirstLfPosition(const std::string& s) {
  return static_cast<int32_t>(LyricLength(std::string_view(s).substr(0, s.find('\n')))) + 1;
}

}  // namespace

void AdvanceAudioLyrics(int32_t position) {
  std::lock_guard lock(EngineMutex());
  KaraokeLyrics& k = Lyrics();
  const int32_t s = SlotOf(k, k.AudioCurrentLine);
  k.SlotLineText[size_t(s)] = k.Line(k.AudioCurrentLine);
  k.SlotLineText[size_t(SlotOf(k, s + 1))] = k.Line(k.AudioCurrentLine + 1);
  // The entry after the last syllable is passed too; the index stops one past it.
  const int32_t last = std::min(k.SyllableCount, kLyricLineCount - 2);
  while (k.SyllablesTimed) {
    const int32_t i = std::clamp(k.SyllableIndex, 0, last + 1);
    // A syllable timed exactly at the position is not passed yet.
    if (k.SyllableMs[size_t(i)] >= position) break;
    const std::string& syllable = k.Syllable[size_t(i)];
    if (syllable.find('\n') != std::string::npos) {
      // The place of the LF sets the step: "\nWorld" moves one line on, "x\n" two.
      k.AudioCurrentLine = std::min(k.AudioCurrentLine + FirstLfPosition(syllable), kLyricLineCount - 1);
      const int32_t t = SlotOf(k, k.AudioCurrentLine);
      if (t < int32_t(k.SlotRedraw.size())) k.SlotRedraw[size_t(t)] = true;
      k.SlotSungText[size_t(t)].clear();
      k.AudioSungText.clear();
    }
    k.AudioSungText += StripLineBreaks(syllable);
    const int32_t c = SlotOf(k, k.AudioCurrentLine);
    const std::string& line = k.Line(k.AudioCurrentLine);
    k.SlotLineText[size_t(c)] = line;
    k.SlotSungText[size_t(c)] = LyricLeft(line, LyricLength(k.AudioSungText));
    if (i > last) break;
    k.SyllableIndex = i + 1;
  }
}

void SeekAudioLyrics(int32_t position) {
  {
    std::lock_guard lock(EngineMutex());
    KaraokeLyrics& k = Lyrics();
    k.AudioCurrentLine = 0;
    k.SyllableIndex = 0;
    k.CurrentLine = 0;
    k.AudioSungText.clear();
  }
  // AdvanceAudioLyrics takes EngineMutex itself, so the lock above ends before this call.
  if (Lyrics().SyllablesTimed) AdvanceAudioLyrics(position);
  if (Chords().HasChords) TrackChordsAtEvent(position, false);
  std::lock_guard lock(EngineMutex());
  KaraokeLyrics& k = Lyrics();
  // Only the slots are emptied: SyllableIndex and AudioSungText keep the replayed state, from
  // which the next advance fills them again.
  for (size_t i = 0; i < 4; ++i) {
    k.SlotSungText[i].clear();
    k.SlotLineText[i].clear();
  }
  k.SlotRedraw.fill(true);
  ResetSingStartCountdowns();
  // The four-line view starts its next page on a cleared area.
  KarFrame().FullClearPending = true;
}

}  // namespace tb
