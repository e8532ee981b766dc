// Small lettering from our own six-row pixel glyphs: the beat labels and the contributor lines.
#pragma once

#include <QImage>
#include <QRgb>
#include <string_view>

namespace quillforge::picturegen {

inline constexpr int kPixelGlyphHeight = 6;

// The width in pixels of text set with one blank column between glyphs.
int PixelTextWidth(std::string_view text);

// Sets every pixel of the text's glyphs to colour; (left, top) is the first glyph's top left.
void DrawPixelText(QImage& image, std::string_view text, int left, int top, QRgb colour);

}  // namespace quillforge::picturegen
