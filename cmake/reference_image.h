#pragma once
// For tests: what is drawn is compared with a committed reference picture.
#include <QImage>
#include <QRect>
#include <QWidget>

#include <string>

namespace tb::testing {

// Compares got with the PNG at referencePath (relative to the source tree) within a small
// tolerance: each channel may differ by up to channelTolerance, and at most
// maxDifferentFraction of the pixels may differ beyond it. On a mismatch the picture got is
// written beside the reference as NAME.actual.png and the reason goes to *why. With
// TB_UPDATE_REFERENCES=1 in the environment the reference is rewritten instead.
bool MatchesReference(const QImage& got, const std::string& referencePath, std::string* why,
                      int channelTolerance = 16, double maxDifferentFraction = 0.002);

// How far apart the darkest and the brightest grey drawn inside area lie (0 to 255): text
// that reads stands far from what is behind it.
int GreySpread(const QImage& image, const QRect& area);

// A host window of the main window's look, black with the system's dark text, for panels
// that float on it.
void PaintLikeTheMainWindow(QWidget& host);

}  // namespace tb::testing
