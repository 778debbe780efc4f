// The edits of the time line's labels: typing, dragging, inserting, deleting, case, line
// breaks, aligning to the play position, erasing, the alternate line colour and shifting.
#include "editor/syllable_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tb {
namespace {

// A single "$" anywhere in the text makes the label a line break, so clearing or replacing that
// text also joins the two lines.
bool IsBreak(const TimelineLabel& l) { return l.Text.find('$') != std::string::npos; }

int32_t Count(const LyricTimeline& t) { return int32_t(t.Labels.size()); }

// Both ends of the selection count as inside. Outside selection mode the bounds are ignored and
// each label qualifies.
bool InSelection(const LyricTimeline& t, const TimelineLabel& l) {
  return !t.SelectionMode || (t.SelStart <= l.Time && l.Time <= t.SelEnd);
}

void RemoveAll(std::string& s, const char* chars) {
  // strchr also matches the terminating zero of chars, so zero bytes inside the text are removed
  // too.
  s.erase(std::remove_if(s.begin(), s.end(), [&](char c) { return std::strchr(chars, c) != nullptr; }), s.end());
}

}  // namespace

std::string CleanTypedText(std::string text) {
  RemoveAll(text, "$\r\n");
  return text;
}

void SetSelectedText(LyricTimeline& t, const std::string& text) {
  const int32_t s = t.KarSelected;
  if (s < 0 || s >= Count(t)) return;
  t.Labels[size_t(s)].Text = text;
  // Only a label directly after a break recolours its line. The colour then runs from that label
  // up to the next break or the slot limit.
  if (s == 0 || !IsBreak(t.Labels[size_t(s - 1)])) return;
  const TimelineColour colour = !text.empty() && text[0] == '&' ? kAlternateLineColour : kLineColour;
  for (int32_t i = s; i < Count(t) && i < kTimelineSlots && !IsBreak(t.Labels[size_t(i)]); ++i)
    t.Labels[size_t(i)].Colour = colour;
}

void DragLabelTo(LyricTimeline& t, int32_t index, int32_t time) {
  if (index < 0 || index >= Count(t)) return;
  int32_t& k = t.Labels[size_t(index)].Time;
  k = time;
  // Later corrections override earlier ones: predecessor, successor, then the floor of 1. Between
  // neighbours at 100 and 200, a drop at 80 becomes 101 and a drop at 250 becomes 199.
  if (index > 0 && t.Labels[size_t(index - 1)].Time >= k) k = t.Labels[size_t(index - 1)].Time + 1;
  if (index < Count(t) - 1 && k >= 1 && t.Labels[size_t(index + 1)].Time <= k) k = t.Labels[size_t(index + 1)].Time - 1;
  if (k <= 0) k = 1;
}

bool InsertLabel(LyricTimeline& t, const std::string& text, int32_t position) {
  if (t.Labels.empty() || Count(t) >= kTimelineSlots) return false;
  int32_t latest = 0;
  for (const TimelineLabel& l : t.Labels) latest = std::max(latest, l.Time);
  // This also guarantees that the search below stops on an existing label, whose Top the new one
  // takes over.
  if (latest < position) return false;
  size_t at = 0;
  while (at < t.Labels.size() && t.Labels[at].Time < position) ++at;
  // All colours are reset first, so an earlier insertion loses its highlight and only the new
  // label stands out.
  for (TimelineLabel& l : t.Labels) l.Colour = IsBreak(l) ? kLineBreakColour : kLineColour;
  TimelineLabel added{text, position, t.Labels[at].Top, t.LinePointX, text == "$" ? kLineBreakColour : kInsertedColour};
  t.Labels.insert(t.Labels.begin() + std::ptrdiff_t(at), added);
  return true;
}

// Emptying instead of removing keeps the indices of the labels behind it, and the selection,
// valid.
void DeleteSelectedLabel(LyricTimeline& t) { SetSelectedText(t, {}); }

void ChangeCase(LyricTimeline& t, bool upper) {
  for (TimelineLabel& l : t.Labels) {
    if (!InSelection(t, l)) continue;
    for (char& c : l.Text) c = char(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
  }
}

bool OptimiseLineBreaks(LyricTimeline& t) {
  const int32_t n = Count(t);
  if (t.SyncChordMode || n < 4) return false;
  std::vector<TimelineLabel>& l = t.Labels;
  for (int32_t i = 1; i <= n - 2; ++i) {
    if (!IsBreak(l[size_t(i)])) continue;
    const double before = l[size_t(i - 1)].Time, after = l[size_t(i + 1)].Time;
    // With syllables at 1000 and 2000 the break goes to 1750. Both neighbours are read, which is
    // why the loop leaves out the first and last label.
    l[size_t(i)].Time = int32_t(std::nearbyint(before + 0.75 * std::abs(before - after)));
  }
  for (int32_t i = 0; i <= n - 2; ++i) {
    if (!IsBreak(l[size_t(i)])) continue;
    // Up to 20 breaks following the first are emptied but stay in the list. They no longer contain
    // "$", so the outer loop passes over them.
    for (int32_t j = 1; j <= 20 && i + j < n && IsBreak(l[size_t(i + j)]); ++j) l[size_t(i + j)].Text.clear();
  }
  for (TimelineLabel& label : l) RemoveAll(label.Text, "\r\n");
  return true;
}

bool AlignSelected(LyricTimeline& t, int32_t position) {
  const int32_t s = t.KarSelected, n = Count(t);
  if (s < 0 || s >= n) return false;
  t.Labels[size_t(s)].Time = position;
  t.Labels[size_t(s)].Left = t.LinePointX;
  if (s < n - 1) {
    // A break is not sung, so it is only moved to the play pointer and the selection jumps over
    // it, provided the label beyond comes before the last one.
    if (!IsBreak(t.Labels[size_t(s + 1)])) {
      t.KarSelected = s + 1;
    } else {
      t.Labels[size_t(s + 1)].Left = t.LinePointX;
      if (s + 2 < n - 1) t.KarSelected = s + 2;
    }
  }
  return true;
}

void EraseLabels(LyricTimeline& t) {
  for (TimelineLabel& l : t.Labels)
    if (InSelection(t, l)) l.Text.clear();
}

bool ToggleLineColour(LyricTimeline& t, int32_t position) {
  bool any = false;
  // Walks backwards from the last label but one, because each step reads the label behind it.
  // Without a selection the first match is the latest line already begun, and the loop ends there.
  for (int32_t i = Count(t) - 2; i >= 0; --i) {
    const TimelineLabel& l = t.Labels[size_t(i)];
    const int32_t next = t.Labels[size_t(i + 1)].Time;
    const bool taken = IsBreak(l) && (t.SelectionMode ? next >= t.SelStart && l.Time <= t.SelEnd : next < position);
    if (!taken) continue;
    any = true;
    if (!IsBreak(t.Labels[size_t(i + 1)])) {
      t.KarSelected = i + 1;
      const std::string& text = t.Labels[size_t(i + 1)].Text;
      // The "&" at the front is the mark itself: adding or removing it through SetSelectedText
      // recolours the whole line. That function works on the selected label, so the selection has
      // to move first.
      SetSelectedText(t, !text.empty() && text[0] == '&' ? text.substr(1) : "&" + text);
    }
    if (!t.SelectionMode) break;
  }
  return any;
}

void ShiftLabels(LyricTimeline& t, int32_t step) {
  for (TimelineLabel& l : t.Labels)
    if (InSelection(t, l)) l.Time += step;
  // The floor comes after the shift, so labels pushed below it meet at 1: times 5 and 8 moved by
  // -10 both end there. The selection bounds move last, since the loop above still tests against
  // the old ones.
  for (TimelineLabel& l : t.Labels) l.Time = std::max(l.Time, 1);
  if (t.SelectionMode) {
    t.SelStart += step;
    t.SelEnd += step;
  }
}

void SetSelectionMode(LyricTimeline& t, bool on) {
  t.SelectionMode = on;
  // Switching on keeps the bounds as they are; switching off widens them, so the next selection
  // starts from the whole song.
  if (on) return;
  t.SelStart = 0;
  t.SelEnd = t.SongLength;
}

void SelectionClick(LyricTimeline& t, bool left, int32_t time) {
  // With a selection from 1000 to 5000, a left click at 2000 moves the start there, while one at
  // 5000 or later switches the mode off.
  if (left ? time < t.SelEnd : time > t.SelStart) (left ? t.SelStart : t.SelEnd) = time;
  else SetSelectionMode(t, false);
}

}  // namespace tb
