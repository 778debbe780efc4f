#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "karaoke/classic_renderer.h"
#include "karaoke/karaoke_surface.h"

namespace tb {

// One display tick of the monitor's text modes.
void DrawMonitorClassic();       // "Tamboro Classic"
void DrawMonitorModern4Lines();  // "Modern Style - 4 lines"
void DrawMonitorMusicStand();    // "Music stand 4 + 1"
void DrawMonitorLineByLine();    // "Line by Line (5 rows)"
void DrawMonitorZoom();          // "Karaoke Zoom mode"

// The text broken once, at the space before the first word that would take it past maxWidth;
// the rest follows on the second line whatever its width.
std::string FitZoomLine(const std::string& text, int32_t maxWidth);

// The frame the four share.
// False when the monitor draws no lyrics this tick (CD+G, the logo, a linked text or PDF,
// a seek).
bool MonitorDrawingGate();
// The song's line and position once the gate has passed; nothing when it has not, for a song
// that is not MIDI or audio, or for an audio song without synchronised syllables when
// needsSyllables.
std::optional<RendererInputs> MonitorTimeBase(bool needsSyllables);
// Row k's text starts centred on the row rectangle rect, at y.
void CentreMonitorRow(int k, int rect, int32_t y);
// Row k from the stored text t: fitted when too wide, erased first when erase is given,
// the text style, then the text in colours[AltColorIndex of t].
void DrawMonitorRow(int k, const std::string& t, const std::array<int32_t, 2>& colours, float scale,
                    const KaraokeRect* erase = nullptr);
// The sung text over row k in the karaoke colour, in the row's own font and place. Returns
// the width of what it drew, measured in that font.
int32_t DrawMonitorSungOverlay(int k, const std::string& sung);
void MoveMonitorBall(int32_t x, int32_t y);
void UpdateMonitorCountdown(const RendererInputs& in);

// However a tick ends, the monitor font it created is given back.
struct MonitorFontRelease {
  MonitorFontRelease() = default;
  MonitorFontRelease(const MonitorFontRelease&) = delete;
  MonitorFontRelease& operator=(const MonitorFontRelease&) = delete;
  ~MonitorFontRelease();
};

}  // namespace tb
