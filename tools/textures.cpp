// Wood grain and grid bands, computed per pixel from seeded noise.
#include "tools/textures.h"

#include <cmath>
#include <numbers>

#include "geometry/layout.h"
#include "tools/noise.h"

namespace quillforge::picturegen {

namespace bg = layout::background;

namespace {

constexpr std::uint32_t kWoodSeed = 0x51F0'7A11;
constexpr std::uint32_t kGridSeed = 0x6B1D'0042;

// Built on the first call and reused, so the noise is not set up again for each pixel; the fixed
// seed belongs to the wood alone.
const ValueNoise& WoodNoise() {
  static const ValueNoise noise(kWoodSeed);
  return noise;
}

const ValueNoise& GridNoise() {
  static const ValueNoise noise(kGridSeed);
  return noise;
}

constexpr Rgb kWoodLight{240, 158, 70};
constexpr Rgb kWoodDark{178, 88, 30};
constexpr Rgb kWoodLine{132, 58, 18};

constexpr Rgb kHeaderTop{104, 18, 26};
constexpr Rgb kHeaderBottom{62, 6, 14};
constexpr Rgb kRedTop{222, 58, 66};
constexpr Rgb kRedBottom{112, 16, 32};
constexpr Rgb kBlueTop{66, 104, 224};
constexpr Rgb kBlueBottom{18, 30, 108};
constexpr Rgb kFootGrey{60, 60, 62};

// Right and bottom are exclusive, so rectangles that share an edge never both claim a pixel.
bool Inside(const layout::Rect& r, int x, int y) {
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// Runs from 0 on the first row to 1 on the last, hence height - 1: in a height of 11, the row 5
// below top gives 0.5. The height must be at least 2.
double Fraction(int row, int top, int height) {
  return static_cast<double>(row - top) / static_cast<double>(height - 1);
}

}  // namespace

Rgb WoodAt(int x, int y) {
  const ValueNoise& noise = WoodNoise();
  // The grain runs along x; slow warps bend the rings and long streaks give the fibres.
  const double warp = noise.Fractal(x / 95.0, y / 16.0, 3) * 12.0;
  // Without the warp and the small noise term, a ring would repeat every 4.6 pixels down the
  // picture; those terms shift it from pixel to pixel.
  const double ring = (y + warp + noise.At(x / 28.0, y / 4.0) * 1.2) / 4.6;
  const double wave = 0.5 + 0.5 * std::sin(ring * 2.0 * std::numbers::pi);
  // The eighth power leaves only the crests as thin dark lines: a wave of 0.9 gives about 0.43,
  // one of 0.5 only about 0.004.
  const double line = std::pow(wave, 8.0);
  const double streak = noise.Fractal(x / 24.0, y / 1.5, 2);
  // The offset of 40 samples another region of the same noise, so patches don't line up with the
  // streaks.
  const double patch = noise.Fractal(x / 70.0 + 40.0, y / 30.0, 2);
  // Streak and patch are multiplied, so fibres show strongly only where both are high; the wave
  // adds at most 0.125.
  Rgb c = Mix(kWoodLight, kWoodDark, 0.25 + 0.5 * streak * patch + 0.25 * wave * 0.5);
  c = Mix(c, kWoodLine, 0.45 * line);
  return Plus(c, noise.Grain(x, y) * 5.0);
}

// Tries the header, the foot strip, then each beat's halves, and returns at the first rectangle
// that holds the pixel.
Rgb GridAt(int x, int y) {
  const ValueNoise& noise = GridNoise();
  // x is divided by far less than y, so these fibres run vertically, unlike the wood's.
  // Subtracting 0.5 lets them darken as well as lighten.
  const double fibre = noise.Fractal(x / 3.0, y / 17.0, 2) - 0.5;
  const double speck = noise.Grain(x, y);
  if (Inside(bg::kArrowHeader, x, y)) {
    const double t = Fraction(y, bg::kArrowHeader.top, bg::kArrowHeader.height());
    return Plus(Mix(kHeaderTop, kHeaderBottom, t), fibre * 10.0 + speck * 2.0);
  }
  if (Inside(bg::kFootStrip, x, y)) {
    // A fine diagonal weave keeps the grey from looking like a flat fill.
    const double weave = ((x + y) % 4 == 0) ? -5.0 : ((x - y + 400) % 4 == 0 ? 3.0 : 0.0);
    const double t = Fraction(y, bg::kFootStrip.top, bg::kFootStrip.height());
    // The grey fades from 1.08 times its value on the top row to 0.88 on the bottom one.
    return Plus(Scaled(kFootGrey, 1.08 - 0.2 * t), weave + speck * 2.5);
  }
  for (int beat = 1; beat <= bg::kBeatCount; ++beat) {
    const layout::Rect red = bg::BeatRedHalf(beat);
    const layout::Rect blue = bg::BeatBlueHalf(beat);
    Rgb c{};
    if (Inside(red, x, y)) {
      c = Mix(kRedTop, kRedBottom, Fraction(y, red.top, red.height()));
    } else if (Inside(blue, x, y)) {
      c = Mix(kBlueTop, kBlueBottom, Fraction(y, blue.top, blue.height()));
    } else {
      continue;
    }
    // The fibre multiplies the colour here instead of being added, so it weakens as the band
    // darkens.
    return Plus(Scaled(c, 1.0 + fibre * 0.12), speck * 2.0);
  }
  // The separators sit on band rows; outside every band only the separator rows remain.
  return Mix(kRedTop, kBlueBottom, 0.5);
}

}  // namespace quillforge::picturegen
