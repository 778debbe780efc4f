#pragma once
// GIF89a output for the picture generator: Qt reads GIF but cannot write it.
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace tb::pictures {

// The image as one GIF89a frame. Pixels whose alpha is below transparentBelow become the
// transparent colour; the others are laid over matte, the colour the picture is shown on,
// so that their soft edges blend into it. More than 255 colours are reduced by median cut.
QByteArray EncodeGif(const QImage& image, QColor matte, int transparentBelow = 64);

}  // namespace tb::pictures
