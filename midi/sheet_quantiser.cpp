/*
 * Counts how many note starts lie near each of five grids, picks one grid unit from the counts,
 * then walks the slots upward once to correct bar lines and snap. The walk rewrites the list in
 * place, so a slot sees its predecessor already snapped and its successor still raw. The start
 * counts are taken before anything moves.
 */
#include "midi/sheet_quantiser.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

int32_t Nearest(double x) { return int32_t(std::nearbyint(x)); }

// x snapped to the grid of unit u: the whole units of the nearest of x + u / 2.
int32_t Snap(int32_t x, int32_t u) { return (Nearest(x + u / 2.0) / u) * u; }

}  // namespace

SheetRhythm QuantizeSheetNotes(SheetNoteList& list, int32_t n, int32_t ppqn, int32_t beatsPerBar,
                               bool tripletsOption) {
  SheetRhythm rhythm;
  const double p = ppqn;
  if (ppqn < 4 || beatsPerBar <= 0) return rhythm;
  // The walk reads slot n + 1, so n stops two short of the slot count.
  n = std::clamp(n, 0, kSheetNoteSlots - 2);
  auto& s = list.start;
  auto& l = list.length;

  struct Grid {
    double g;
    double before, after;
    int count = 0;
  };
  Grid grids[] = {{p / 6, 6, 12}, {p / 4, 8, 8}, {p / 3, 12, 12}, {p / 2, 16, 16}, {2.0 / 3 * p, 18, 18}};
  for (int i = 0; i <= n; ++i) {
    if (s[size_t(i)] <= 0) continue;
    for (Grid& grid : grids) {
      const int32_t step = Nearest(grid.g);
      if (step <= 0) continue;
      const int32_t r = s[size_t(i)] % step;
      // At PPQN 480 the sixteenth step is 120: a start at 235 leaves 115, not below 120 - 8, and
      // counts.
      if (r >= Nearest(grid.g - grid.before) || (r >= 0 && r <= grid.after)) ++grid.count;
    }
  }
  const int c6 = grids[0].count, c16 = grids[1].count, c3 = grids[2].count, c8 = grids[3].count,
            c3q = grids[4].count;

  rhythm.tripletsFound = tripletsOption && c3 > c16 && c3 > n / 2.0;
  int32_t d = 4;
  if (rhythm.tripletsFound) {
    d = 3;
    if (c6 > 1.1 * c3) {
      d = 6;
      rhythm.sextupletsFound = true;
    }
  } else if (c8 >= n - 2 || c3q >= n - 2) {
    // A start at 0 was counted on no grid, so it uses up one of the two misses allowed here.
    d = 2;
  }
  const int32_t u = ppqn / d;
  // PPQN 5 with sextuplets gives 5 / 6 = 0, which Snap would divide by.
  if (u <= 0) return rhythm;
  const int32_t bar = beatsPerBar * ppqn;

  for (int i = 0; i <= n; ++i) {
    const size_t k = size_t(i);
    const int32_t r = s[k] % bar;
    if (r > bar - 1.5 * u && l[k] > 1.5 * u) {
      const int32_t barStart = (s[k] / bar) * bar;
      if (s[k + 1] >= barStart + bar + u) s[k] = barStart + bar;
    } else if (r > 0 && r < u) {
      if (l[k] > 2 * u) l[k] -= u;
      if (i > 0 && s[k - 1] < (s[k] / bar) * bar) s[k] = (s[k] / bar) * bar;
    }
    s[k] = Snap(s[k], u);
    l[k] = Snap(l[k], u);
    // An empty slot after the last note starts at 0 and so passes this test, giving that note its
    // unit.
    if (l[k] == 0 && i < n && Snap(s[k + 1], u) <= s[k] + u) l[k] = u;
  }
  return rhythm;
}

}  // namespace tb
