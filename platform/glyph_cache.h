// Text composed from glyphs that Qt rendered once, with the pixels of Qt's own text drawing.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quillforge::platform {

// Each character's glyph is rendered by Qt the first time it stands at a given subpixel offset
// and kept as coverage; drawing blends the kept glyphs as Qt's raster engine blends text, so the
// result is the same as QPainter::drawText's for the same font, pen and place. Characters stand
// at the sum of the advances before them, which is where Qt puts them when the font's kerning is
// off and no two characters combine (Latin letters, digits, punctuation).
class GlyphCache {
 public:
  explicit GlyphCache(const QFont& font);
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Fills the text cell (the text's advance wide, the font's height high) whose top-left corner
  // is `at` with `background`, then blends the glyphs in `color` over it, clipped to the target.
  // False, with nothing drawn, for text that holds a character the font lacks or one outside
  // the basic plane: Qt's text engine must draw that (it falls back to other fonts).
  bool Draw(QImage& target, QPoint at, QStringView text, QRgb color, QRgb background);

 private:
  // Advances and positions are in 64ths of a pixel, as Qt lays out text.
  static constexpr int kSubpixels = 64;
  static constexpr int kMaxText = 64;

  // A glyph rendered at one subpixel offset: its coverage (0-255) over the box where it is not
  // 0, relative to the pen's pixel and the text cell's top; and the glyph blended over the
  // background in the colours of the last drawing, for the pixels that no other glyph touched.
  struct Coverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uchar> alpha;
    QRgb color = 0;
    QRgb background = 0;
    std::vector<QRgb> over_background;
  };
  struct Glyph {
    bool present = false;
    quint32 index = 0;
    int advance = 0;
    std::array<std::unique_ptr<Coverage>, kSubpixels> at_offset;
  };

  Glyph& GlyphOf(char16_t character);
  Coverage& CoverageOf(Glyph& glyph, int offset);
  static void BlendOver(QImage& target, QPoint origin, Coverage& coverage, QRgb color,
                        QRgb background);

  QFont font_;
  QRawFont raw_font_;
  int ascent_;
  int height_;
  std::array<std::unique_ptr<Glyph>, 256> latin_;
  std::unordered_map<char16_t, std::unique_ptr<Glyph>> others_;
};

}  // namespace quillforge::platform
