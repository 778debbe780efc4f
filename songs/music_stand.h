#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/interface_slot.h"

namespace tb {

// A text box that scrolls vertically the way the music stand's boxes and the other windows'
// lists do: scroll codes 0 line up, 1 line down, 2 page up, 3 page down, 4 to a thumb
// position.
class ScrollableText {
 public:
  virtual ~ScrollableText() = default;
  virtual int32_t ThumbPosition() = 0;
  virtual void SetRedraw(bool on) = 0;
  virtual void Scroll(int code, int32_t position) = 0;
  virtual void Refresh() = 0;
};

// A grid that scrolls sideways: codes 0 column left, 1 right, 2 page left, 3 page right.
class SidewaysScrollable {
 public:
  virtual ~SidewaysScrollable() = default;
  virtual void ScrollSideways(int code) = 0;
};

// The music stand's two boxes, LeggioRTF of the main window and of the karaoke monitor;
// nullptr for one that is not visible. The main window registers it when it loads.
class MusicStandBoxes {
 public:
  virtual ~MusicStandBoxes() = default;
  virtual ScrollableText* VisibleMainStand() = 0;
  virtual ScrollableText* VisibleMonitorStand() = 0;
};
extern InterfaceSlot<MusicStandBoxes> MusicStandBoxesSlot;

// Shows a TXT or RTF file on the music stand of the main window, the karaoke monitor or both
// ("txtKmon") with the look of the options; other files are shown as plain text.
void ShowLeggioText(const std::string& path);
// A text box lays out a paragraph whole, in time and memory that grow faster than its length:
// a line of a plain text longer than kLongestStandLine characters is broken into pieces of at
// most that many, after the piece's last space when it has one in its second half.
inline constexpr size_t kLongestStandLine = 1000;
std::string BoundedStandLines(std::string text);
// A long text goes into a box a few pieces at a time, so that the box lays out and keeps
// only what is near its view: a piece ends at a line's end (a paragraph's in the HTML of an
// RTF file) once it holds kStandPieceLines lines or kStandPieceBytes bytes. The ends of the
// pieces, the last one the text's size.
inline constexpr size_t kStandPieceLines = 200;
inline constexpr size_t kStandPieceBytes = 64 * 1024;
std::vector<size_t> StandPieceEnds(const std::string& text, bool rich);
// The CR LF pairs put before a text so that the auto-scroll brings it up from below: a box
// of that height in pixels, speed 1 to 4, the font in points.
int32_t AutoScrollBlankLines(int32_t boxHeight, int speed, int32_t fontSize);

// Scrolls count steps of code (thumb mode: moves the thumb by count instead; count 255: to
// the top), painting the box once.
void ScrollTextControl(ScrollableText& control, int code, int count, bool thumbMode);
void ScrollGridSideways(SidewaysScrollable& control, int code, int count);
// One page or one line on every visible music stand box.
void ScrollLeggioDown(bool byPage);
void ScrollLeggioUp(bool byPage);

}  // namespace tb
