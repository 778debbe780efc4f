#pragma once
class QLabel;

namespace tb {

class KaraokeSurface;

// The lyric strip over a video is drawn on a surface and shown on a label of a window: the
// main window's and the monitor's `PictureLogVid`.
// The surface the label's size, on the strip's ground, before the strip is drawn on it.
void FitVideoStrip(const QLabel& label, KaraokeSurface& strip);
// What the surface holds now, on the label while that shows.
void ShowVideoStrip(QLabel& label, const KaraokeSurface& strip);

}  // namespace tb
