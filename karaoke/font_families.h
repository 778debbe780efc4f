#pragma once
#include <QFont>

#include <string>
#include <string_view>

namespace tb {

// The family that stands in on this system for a face the settings name: the metric twins
// of the Windows faces (Carlito for Calibri, Liberation for Arial, Times New Roman and
// Courier New, DejaVu for Verdana and the console face). Other faces pass unchanged and
// fontconfig picks the nearest family it has.
std::string FontFamilyFor(std::string_view face);
// A font of that face, resolved through fontconfig.
QFont FontForFace(std::string_view face);

}  // namespace tb
