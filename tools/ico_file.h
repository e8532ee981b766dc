// Encodes the icon as a Windows ICO: one 4-bit image in the standard palette with its AND mask.
#pragma once

#include <QByteArray>
#include <QImage>

namespace quillforge::picturegen {

// icon: every pixel fully transparent or one of the 16 standard colours.
QByteArray EncodeIco(const QImage& icon);

}  // namespace quillforge::picturegen
