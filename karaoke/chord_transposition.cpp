/*
 * Moves the loaded song's chord names and key text by semitones and refreshes what is shown of
 * them. ShiftChordTransposition checks the range and hands its step to TransposeChordList, which
 * rewrites the stored texts through MoveList and then runs RefreshChordDisplay. The texts are
 * overwritten in place, so a move starts from the current state: callers pass the step, not the
 * total offset.
 */
#include "karaoke/chord_transposition.h"

#include <algorithm>
#include <mutex>

#include "core/numbered_kinds.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "karaoke/chord_lines.h"
#include "karaoke/chord_names.h"
#include "karaoke/chord_notation.h"
#include "karaoke/chord_tracker.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_events.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kOffsetLimit = 12;

std::string Moved(const std::string& name, int32_t semitones, bool english) {
  return english ? TransposeChordName(name, semitones) : TransposeItalianChordName(name, semitones);
}

void MoveList(int32_t semitones) {
  std::lock_guard lock(EngineMutex());
  const bool english = NotationInForce(ChordListNotation()) == kEnglishChords;
  ChordList& c = Chords();
  std::string& key = SongTextData().Params.SongKeyText;
  key = Moved(key, semitones, english);
  // ChordCount serves as the index of the last chord, hence the inclusive loop, and -1 means none.
  // With 200 names and a ChordCount of 250 last is 199; with no names both bounds are -1 and the
  // loop does not run.
  const int32_t last = std::clamp(c.ChordCount, -1, static_cast<int32_t>(c.ChordName.size()) - 1);
  for (int32_t slot = 0; slot <= last; ++slot) c.ChordName[slot] = Moved(c.ChordName[slot], semitones, english);
}

void SetPlayedPart(int32_t line) {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  if (line < 0 || line >= kLyricLineCount) return;
  // A negative length counts as 0, and one past the end takes the whole row.
  c.ChordLineSung[line] = c.ChordLineText[line].substr(0, std::max(c.PlayedChordLength, 0));
}

void RefreshChordDisplay(int32_t positionMs) {
  GenerateChordLines();
  emit midi::Events().PrepareMelodyBarRequested();
  std::string key;
  SongKind kind;
  {
    // The mutex covers just the two copies, so this lock is gone when SongKeyShown is emitted and
    // when SetPlayedPart locks again.
    std::lock_guard lock(EngineMutex());
    key = SongTextData().Params.SongKeyText;
    kind = Song().SongKind;
  }
  emit karaoke::Events().SongKeyShown(key);
  if (kind == kMidiSong) {
    SetPlayedPart(Lyrics().CurrentLine);
  } else if (kind == kAudioSong || kind == kVideoSong) {
    TrackChordsAtEvent(positionMs, true);
    SetPlayedPart(Lyrics().AudioCurrentLine);
  }
  const uint8_t mode = Settings().ModalitaKaraoke;
  if (Chords().HasChords && (mode == 3 || mode == 6 || Ui().EditViewShown || Ui().MediaExplorerShown))
    ResetKaraokeScreen();
}

int32_t PlayerPositionMs() {
  switch (Song().SongKind) {
    case kAudioSong: return AudioState().SongPositionMs;
    case kVideoSong: return Ui().VideoPositionMs;
    default: return 0;
  }
}

}  // namespace

void TransposeChordList(int32_t semitones) {
  if (Settings().ChrdTransposition && semitones != 0) MoveList(semitones);
  RefreshChordDisplay(PlayerPositionMs());
}

std::string TransposeChordByNotation(const std::string& name, int32_t semitones) {
  return Moved(name, semitones, NotationInForce(FileChordNotation()) == kEnglishChords);
}

bool ShiftChordTransposition(int32_t& offset, int32_t step) {
  // With offset 10 a step of 2 gives 12 and is taken; a step of 3 gives 13, so offset and list
  // both stay as they were.
  const int32_t moved = offset + step;
  const bool inRange = moved >= -kOffsetLimit && moved <= kOffsetLimit;
  if (inRange) {
    offset = moved;
    TransposeChordList(step);
  }
  if (Song().SongKind == kMidiSong) TrackChordsAtEvent(Song().PlayIndex, true);
  return inRange;
}

}  // namespace tb
