#pragma once
#include <cstdint>
#include <string>

#include "editor/lyric_timeline.h"

namespace tb {

inline constexpr TimelineColour kInsertedColour{128, 255, 255};

// The edits of the time line's labels. They change the labels only: the song takes them at the
// next test play or save. Times are label times (song units plus the scroll offset). UI thread.

// The text typed for the selected label, without "$", line feeds and carriage returns.
std::string CleanTypedText(std::string text);
// The selected label's caption; a label that begins a line recolours its line (yellow when it
// now starts with "&"). Nothing without a selection.
void SetSelectedText(LyricTimeline& t, const std::string& text);
// A dragged label's new time, kept after its predecessor, before its successor and above 0.
void DragLabelTo(LyricTimeline& t, int32_t index, int32_t time);
// A label with the text at the play position P, its left at the play pointer; false (nothing
// changed) when no label lies at or after P.
bool InsertLabel(LyricTimeline& t, const std::string& text, int32_t position);
// The selected label emptied; it stays in place.
void DeleteSelectedLabel(LyricTimeline& t);
// Every label, or in selection mode those in the selection, in upper or lower case.
void ChangeCase(LyricTimeline& t, bool upper);
// Line breaks put three quarters of the way to the next line's first syllable, runs of breaks
// collapsed into one; false for the chord time line or fewer than 4 labels.
bool OptimiseLineBreaks(LyricTimeline& t);
// The selected label timed at P; the next syllable becomes the selected one. False without a
// selection.
bool AlignSelected(LyricTimeline& t, int32_t position);
// Every label, or those in the selection, emptied.
void EraseLabels(LyricTimeline& t);
// The alternate colour toggled on the line being sung at P, or on every line in the selection.
// False when no line qualified.
bool ToggleLineColour(LyricTimeline& t, int32_t position);
// Every label, or those in the selection and the selection itself, moved by step; none below 1.
void ShiftLabels(LyricTimeline& t, int32_t step);
// Selection mode switched on, or off with the selection spanning the whole song.
void SetSelectionMode(LyricTimeline& t, bool on);
// A click on the empty time line in selection mode: the left button sets the start, the right
// the end; a click on the wrong side of the other end switches the mode off.
void SelectionClick(LyricTimeline& t, bool left, int32_t time);

}  // namespace tb
