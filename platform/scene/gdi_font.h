#pragma once
#include <QFont>

namespace tb {

// A font of that family made the way a GDI font is asked for: a cell height and an average
// character width in pixels; the face is condensed or widened to reach that width (0 keeps
// its own width).
QFont GdiFont(const QFont& family, int cellHeight, int averageWidth, bool bold, bool italic, bool antialiased);

}  // namespace tb
