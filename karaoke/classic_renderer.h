#pragma once
#include <cstdint>
#include <string>

#include "core/numbered_kinds.h"
#include "karaoke/display_frame.h"

namespace tb {

// What a renderer works from on one tick, by song kind (MIDI, audio, or none for the others).
struct RendererInputs {
  SongKind kind = kNoSong;
  int32_t line = 0;        // the current line
  int32_t now = 0;         // the song position in its units
  float speed = 0;         // the tempo factor
  int32_t oneSecond = 1000;  // one second in position units
};

// The drawing gate every main-window renderer passes first; false when it draws nothing
// more this tick. withDjStep: nothing at all is drawn while the DJ panel is shown.
bool KaraokeDrawingGate(bool withDjStep);
// The per-kind inputs; for an audio song this also toggles the beat blink and, without
// syllables, puts the current-song label into slot 0.
RendererInputs KaraokeRendererInputs();
// The width every renderer has: that of KaraokeRow[1].
int32_t KaraokeAvailableWidth();
// A base line as the text style draws it: outline or shadow (shadowDrop px lower), then the
// text in the base colour of AltColorIndex.
void DrawKaraokeBaseLine(const std::string& text, const KaraokeTextPos& pos, int shadowDrop);
// The first characters of text, as many as sungText holds without its alternate-colour marker.
QString SungPrefix(const std::string& text, const std::string& sungText);

void DrawKaraokeClassic();    // display mode 0
void DrawKaraokeNoLyrics();   // display mode 4, and every renderer's fallback
void MoveSingMarker(int32_t x, int32_t y, const std::string& sungText);
void UpdateSingStartBar(int32_t now, int32_t oneSecond, float speed);

}  // namespace tb
