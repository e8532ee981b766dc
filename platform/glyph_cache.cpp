// The glyph cache: glyphs rendered once by Qt's raster engine, blended again by the same rule.
#include "platform/glyph_cache.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillforge::platform {
namespace {

// x * a / 255 on each byte of x, rounded as Qt's raster engine rounds it.
constexpr quint32 ByteMul(quint32 x, quint32 a) {
  // Red and blue are multiplied in one step: each has 16 bits of room, and a product of at most
  // 255 * 255 fits, so neither runs into the other.
  quint32 t = (x & 0xff00ffu) * a;
  // Adding the product's own high byte and 128 before the shift divides by 255 with rounding: 255
  // * 128 = 32640, plus 127 plus 128 is 32895, and the high byte is 128.
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  // Alpha and green came down by 8 bits for the product; their results already lie in the high
  // bytes, so a mask replaces the shift.
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

// An opaque colour over the target pixel with this coverage, as Qt blends a glyph's coverage.
constexpr quint32 Blend(quint32 target, quint32 color, quint32 alpha) {
  // The two parts of a byte are at most alpha and 255 - alpha, so their sum stays within 255 and
  // carries nothing into the next byte.
  return ByteMul(color, alpha) + ByteMul(target, 255 - alpha);
}

}  // namespace

GlyphCache::GlyphCache(const QFont& font) : font_(font), raw_font_(QRawFont::fromFont(font)) {
  const QFontMetrics metrics(font_);
  ascent_ = metrics.ascent();
  height_ = metrics.height();
}

// Fills the slot on first use. A character the font lacks is kept as well, with present false, so
// the font is asked once. Glyphs live on the heap, so the pointers Draw collects stay good while
// others_ grows.
GlyphCache::Glyph& GlyphCache::GlyphOf(char16_t character) {
  std::unique_ptr<Glyph>& slot =
      character < latin_.size() ? latin_[character] : others_[character];
  if (slot) return *slot;
  slot = std::make_unique<Glyph>();
  const QChar qchar(character);
  const QList<quint32> indexes = raw_font_.glyphIndexesForString(QString(qchar));
  // Index 0 is the font's missing-glyph shape, and half a surrogate pair is no character by
  // itself.
  if (!qchar.isSurrogate() && indexes.size() == 1 && indexes.front() != 0) {
    slot->present = true;
    slot->index = indexes.front();
    // Kept in whole 64ths so that sums in Draw are exact integers: 7.3 pixels become 467.
    slot->advance =
        static_cast<int>(std::lround(QFontMetricsF(font_).horizontalAdvance(qchar) * kSubpixels));
  }
  return *slot;
}

// The offset must be 0 to 63. The slot is filled before rendering, so a glyph without ink, such as
// a space, keeps an empty coverage and is not rendered again.
GlyphCache::Coverage& GlyphCache::CoverageOf(Glyph& glyph, int offset) {
  std::unique_ptr<Coverage>& slot = glyph.at_offset[offset];
  if (slot) return *slot;
  slot = std::make_unique<Coverage>();

  // White on black: each pixel's colour is the glyph's coverage there.
  const int margin = height_;
  // Ink may reach left of the pen, past the advance or outside the line, so free space surrounds
  // the glyph; the search below finds what was really used.
  QImage scratch(glyph.advance / kSubpixels + 3 * margin, height_ + 2 * margin,
                 QImage::Format_RGB32);
  scratch.fill(Qt::black);
  QGlyphRun run;
  run.setRawFont(raw_font_);
  run.setGlyphIndexes({glyph.index});
  run.setPositions({QPointF(static_cast<double>(offset) / kSubpixels, 0)});
  QPainter painter(&scratch);
  painter.setPen(Qt::white);
  painter.drawGlyphRun(QPointF(margin, margin + ascent_), run);
  painter.end();

  // Uniting an empty rectangle with a pixel gives that pixel, so the box grows from nothing.
  QRect ink;
  for (int y = 0; y < scratch.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < scratch.width(); ++x) {
      if (qRed(line[x]) != 0) ink |= QRect(x, y, 1, 1);
    }
  }
  if (ink.isEmpty()) return *slot;
  // Taking the margin off makes the box relative to the pen; ink starting at margin - 1 gives left
  // = -1.
  slot->left = ink.left() - margin;
  slot->top = ink.top() - margin;
  slot->width = ink.width();
  slot->height = ink.height();
  slot->alpha.reserve(static_cast<std::size_t>(ink.width()) * ink.height());
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = ink.left(); x <= ink.right(); ++x) slot->alpha.push_back(qRed(line[x]));
  }
  return *slot;
}

// All glyphs are looked up before the first pixel is written, so a refusal leaves the target as it
// was. Text longer than kMaxText is refused too. The target must have 32-bit pixels, as its rows
// are accessed as QRgb.
bool GlyphCache::Draw(QImage& target, QPoint at, QStringView text, QRgb color,
                      QRgb background) {
  if (text.size() > kMaxText) return false;
  std::array<Glyph*, kMaxText> glyphs;
  int count = 0;
  for (const QChar character : text) {
    Glyph& glyph = GlyphOf(character.unicode());
    if (!glyph.present) return false;
    glyphs[count++] = &glyph;
  }

  // The cell is the text's advance rounded to whole pixels, as QFontMetrics measures it.
  int advance = 0;
  for (int i = 0; i < count; ++i) advance += glyphs[i]->advance;
  const QRect cell =
      QRect(at, QSize((advance + kSubpixels / 2) / kSubpixels, height_)).intersected(target.rect());
  const qsizetype stride = target.bytesPerLine();
  uchar* bits = target.bits();
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bits + y * stride) + cell.left();
    std::fill(line, line + cell.width(), background);
  }

  int pen = 0;
  for (int i = 0; i < count; ++i) {
    // A pen at 467 stands in pixel 7 at offset 19.
    Coverage& coverage = CoverageOf(*glyphs[i], pen % kSubpixels);
    BlendOver(target, at + QPoint(pen / kSubpixels + coverage.left, coverage.top), coverage,
              color, background);
    pen += glyphs[i]->advance;
  }
  return true;
}

void GlyphCache::BlendOver(QImage& target, QPoint origin, Coverage& coverage, QRgb color,
                           QRgb background) {
  // The blended copy is reused while both colours stay the same. The size test makes the first
  // drawing compute it even if the colours equal the initial zeros.
  if (coverage.color != color || coverage.background != background ||
      coverage.over_background.size() != coverage.alpha.size()) {
    coverage.color = color;
    coverage.background = background;
    coverage.over_background.resize(coverage.alpha.size());
    for (std::size_t i = 0; i < coverage.alpha.size(); ++i) {
      coverage.over_background[i] = Blend(background, color, coverage.alpha[i]);
    }
  }
  const QRect box =
      QRect(origin, QSize(coverage.width, coverage.height)).intersected(target.rect());
  if (box.isEmpty()) return;
  const qsizetype stride = target.bytesPerLine();
  uchar* bits = target.bits();
  for (int y = box.top(); y <= box.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bits + y * stride) + origin.x();
    const std::size_t row = static_cast<std::size_t>(y - origin.y()) * coverage.width;
    const uchar* alpha = coverage.alpha.data() + row;
    const QRgb* over = coverage.over_background.data() + row;
    // Here x counts the glyph's columns, not the target's: with origin.x() = -2 it starts at 2, so
    // the clipped columns are skipped.
    for (int x = box.left() - origin.x(); x <= box.right() - origin.x(); ++x) {
      // A pixel equal to the background blends to the stored value whether or not another glyph
      // was there; a different one has to be blended with what it holds.
      if (line[x] == background) {
        line[x] = over[x];
      } else if (alpha[x] != 0) {
        line[x] = Blend(line[x], color, alpha[x]);
      }
    }
  }
}

}  // namespace quillforge::platform
